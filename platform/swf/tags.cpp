/*
 * Maps each modelled tag value back to the SWF tag code it is written with, and turns any 16-bit
 * tag code into a readable name. Tag::code() visits the Tag's variant, so a struct's version field
 * picks among the codes that share that struct, and an UnknownTag passes its stored number
 * through. tag_name() stands apart from the model: it names every TagCode enumerator, whether or
 * not a struct models that tag, and answers "Unknown" for any other number.
 */
#include "platform/swf/tags.h"

#include "platform/swf/overloaded.h"

namespace swf {

namespace {

// Indexed by DefineShape::version after clamping it to 4. Slots 0 and 1 both hold DefineShape, so
// a version of 0 still yields a valid code. For example, version 3 gives DefineShape3 and version
// 9 clamps to slot 4, giving DefineShape4.
constexpr TagCode kShapeCodes[] = {TagCode::DefineShape, TagCode::DefineShape,
                                   TagCode::DefineShape2, TagCode::DefineShape3,
                                   TagCode::DefineShape4};

}  // namespace

// Versioned structs test for one version and send every other value to the remaining code, so an
// out-of-range version still produces one of that struct's own codes.
TagCode Tag::code() const {
    // std::visit needs every lambda to return the same type. All of them return TagCode, and
    // UnknownTag's raw number is cast even when no enumerator has that value.
    return std::visit(
        Overloaded{
            [](const ShowFrame&) { return TagCode::ShowFrame; },
            [](const FileAttributes&) { return TagCode::FileAttributes; },
            [](const SetBackgroundColor&) { return TagCode::SetBackgroundColor; },
            [](const FrameLabel&) { return TagCode::FrameLabel; },
            [](const DefineShape& t) { return kShapeCodes[t.version <= 4 ? t.version : 4]; },
            [](const DefineMorphShape&) { return TagCode::DefineMorphShape; },
            [](const DefineBitsLossless& t) {
                // Only version 1 yields DefineBitsLossless; the default 2, and any other value,
                // yields DefineBitsLossless2.
                return t.version == 1 ? TagCode::DefineBitsLossless : TagCode::DefineBitsLossless2;
            },
            [](const DefineFont& t) {
                // Version 2 yields DefineFont2; any other value, including the default 3, yields
                // DefineFont3.
                return t.version == 2 ? TagCode::DefineFont2 : TagCode::DefineFont3;
            },
            [](const DefineText& t) {
                // Unlike the neighbouring branches, the test is for the higher version, so version
                // 1 and any value other than 2 yield plain DefineText.
                return t.version == 2 ? TagCode::DefineText2 : TagCode::DefineText;
            },
            [](const DefineEditText&) { return TagCode::DefineEditText; },
            [](const DefineButton2&) { return TagCode::DefineButton2; },
            [](const DefineSprite&) { return TagCode::DefineSprite; },
            [](const PlaceObject& t) {
                // Version 3 yields PlaceObject3 and everything else, including the default 2,
                // yields PlaceObject2, so the plain PlaceObject code is never produced here.
                return t.version == 3 ? TagCode::PlaceObject3 : TagCode::PlaceObject2;
            },
            [](const RemoveObject& t) {
                // Version 1 is the form that carries a character id; any other version is written
                // as RemoveObject2.
                return t.version == 1 ? TagCode::RemoveObject : TagCode::RemoveObject2;
            },
            [](const DoAction&) { return TagCode::DoAction; },
            [](const DoInitAction&) { return TagCode::DoInitAction; },
            [](const DefineSound&) { return TagCode::DefineSound; },
            [](const StartSound&) { return TagCode::StartSound; },
            [](const SoundStreamHead& t) {
                // Version 1 yields SoundStreamHead; the default 2, and any other value, yields
                // SoundStreamHead2.
                return t.version == 1 ? TagCode::SoundStreamHead : TagCode::SoundStreamHead2;
            },
            [](const UnknownTag& t) { return static_cast<TagCode>(t.code); },
        },
        value);
}

// Casting first lets one switch cover both enumerators and arbitrary numbers. A code with no case,
// such as 3, leaves the switch without a match.
const char* tag_name(std::uint16_t code) {
    switch (static_cast<TagCode>(code)) {
        case TagCode::End:
            return "End";
        case TagCode::ShowFrame:
            return "ShowFrame";
        case TagCode::DefineShape:
            return "DefineShape";
        case TagCode::PlaceObject:
            return "PlaceObject";
        case TagCode::RemoveObject:
            return "RemoveObject";
        case TagCode::DefineBits:
            return "DefineBits";
        case TagCode::DefineButton:
            return "DefineButton";
        case TagCode::SetBackgroundColor:
            return "SetBackgroundColor";
        case TagCode::DefineFont:
            return "DefineFont";
        case TagCode::DefineText:
            return "DefineText";
        case TagCode::DoAction:
            return "DoAction";
        case TagCode::DefineFontInfo:
            return "DefineFontInfo";
        case TagCode::DefineSound:
            return "DefineSound";
        case TagCode::StartSound:
            return "StartSound";
        case TagCode::SoundStreamHead:
            return "SoundStreamHead";
        case TagCode::SoundStreamBlock:
            return "SoundStreamBlock";
        case TagCode::DefineBitsLossless:
            return "DefineBitsLossless";
        case TagCode::DefineShape2:
            return "DefineShape2";
        case TagCode::Protect:
            return "Protect";
        case TagCode::PlaceObject2:
            return "PlaceObject2";
        case TagCode::RemoveObject2:
            return "RemoveObject2";
        case TagCode::DefineShape3:
            return "DefineShape3";
        case TagCode::DefineText2:
            return "DefineText2";
        case TagCode::DefineButton2:
            return "DefineButton2";
        case TagCode::DefineBitsLossless2:
            return "DefineBitsLossless2";
        case TagCode::DefineEditText:
            return "DefineEditText";
        case TagCode::DefineSprite:
            return "DefineSprite";
        case TagCode::FrameLabel:
            return "FrameLabel";
        case TagCode::SoundStreamHead2:
            return "SoundStreamHead2";
        case TagCode::DefineMorphShape:
            return "DefineMorphShape";
        case TagCode::DefineFont2:
            return "DefineFont2";
        case TagCode::ExportAssets:
            return "ExportAssets";
        case TagCode::ImportAssets:
            return "ImportAssets";
        case TagCode::DoInitAction:
            return "DoInitAction";
        case TagCode::FileAttributes:
            return "FileAttributes";
        case TagCode::PlaceObject3:
            return "PlaceObject3";
        case TagCode::DefineFontAlignZones:
            return "DefineFontAlignZones";
        case TagCode::DefineFont3:
            return "DefineFont3";
        case TagCode::DefineShape4:
            return "DefineShape4";
        case TagCode::DefineMorphShape2:
            return "DefineMorphShape2";
    }
    // Reached only for numbers that have no TagCode enumerator, since every case above returns.
    return "Unknown";
}

}  // namespace swf
