// The frame scripts and the handlers of the main script, read back from the movie and
// disassembled.
#include <gtest/gtest.h>

#include "tests/movie/piano/built_movie.h"
#include "tests/movie/piano/listing.h"

namespace piano_test {
namespace {

// The root frame script of `frame` (1-based), disassembled.
std::vector<std::string> root_script(int frame) {
    // Marker lines such as "no frame" or "2 scripts" are returned instead of failing, so a
    // mismatch shows up in the EXPECT_EQ output.
    auto frames = root_frames();
    if (static_cast<int>(frames.size()) < frame) return {"no frame"};
    std::vector<std::string> lines;
    int scripts = 0;
    for (const swf::Tag* tag : frames[frame - 1]) {
        if (const auto* script = tag->get<swf::DoAction>()) {
            lines = listing_of(script->actions);
            ++scripts;
        }
    }
    if (scripts != 1) return {std::to_string(scripts) + " scripts"};
    return lines;
}

TEST(PianoScripts, Frame1ShowsTheTruncatedPercentageOfBytesLoaded) {
    EXPECT_EQ(root_script(1), (std::vector<std::string>{
                                  "Push \"xx\", 0, \"_root\"",
                                  "GetVariable",
                                  "Push \"getBytesLoaded\"",
                                  "CallMethod",
                                  "SetVariable",
                                  "Push \"yy\", 0, \"_root\"",
                                  "GetVariable",
                                  "Push \"getBytesTotal\"",
                                  "CallMethod",
                                  "SetVariable",
                                  "Push \"i\", \"xx\"",
                                  "GetVariable",
                                  "Push \"yy\"",
                                  "GetVariable",
                                  "Divide",
                                  "Push 100",
                                  "Multiply",
                                  "ToInteger",
                                  "SetVariable",
                                  "Push \"text1\", \"i\"",
                                  "GetVariable",
                                  "Push \"%\"",
                                  "Add2",
                                  "SetVariable",
                                  "Push \"i\"",
                                  "GetVariable",
                                  "Push 1, \"load1\"",
                                  "GetVariable",
                                  "Push \"gotoAndStop\"",
                                  "CallMethod",
                                  "Pop",
                                  "End",
                              }));
}

// When xx < yy is false, everything is loaded, so If jumps to L0 and plays from 0-based frame 2,
// which is frame 3. Otherwise it goes back to 0-based frame 0 and replays frame 1.
TEST(PianoScripts, Frame2LoopsToFrame1UntilAllBytesAreThere) {
    EXPECT_EQ(root_script(2), (std::vector<std::string>{
                                  "Push \"xx\"",
                                  "GetVariable",
                                  "Push \"yy\"",
                                  "GetVariable",
                                  "Less2",
                                  "Not",
                                  "If L0",
                                  "GotoFrame 0",
                                  "Play",
                                  "Jump L1",
                                  "L0:",
                                  "GotoFrame 2",
                                  "Play",
                                  "L1:",
                                  "End",
                              }));
}

TEST(PianoScripts, Frame3HasNoScript) {
    // root_script reports the count when a frame holds no DoAction.
    EXPECT_EQ(root_script(3), std::vector<std::string>{"0 scripts"});
}

// The lines of `qing.<letter>.<method>(args)` as the main script and handlers write them.
std::vector<std::string> key_clip_call(char letter, const std::string& args,
                                       const std::string& method, const std::string& indent) {
    // args is text placed before "qing" in the first push. "3, 1, " pushes argument 3 and a count
    // of 1, giving gotoAndStop(3); "0, " gives a call with no arguments.
    return {indent + "Push " + args + "\"qing\"",
            indent + "GetVariable",
            indent + "Push \"" + std::string(1, letter) + "\"",
            indent + "GetMember",
            indent + "Push \"" + method + "\"",
            indent + "CallMethod",
            indent + "Pop"};
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

std::vector<std::string> expected_main_script() {
    // Function bodies are indented four spaces in listings.
    const std::string body = "    ";
    std::vector<std::string> lines = {"Stop"};
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        append(lines, key_clip_call(letter, "0, ", "stop", ""));
    }
    append(lines, {"Push \"myan\", 0, \"Object\"", "NewObject", "SetVariable", "Push \"myan\"",
                   "GetVariable", "Push \"onKeyDown\"",
                   "DefineFunction2 \"\" () registers 1 "
                   "suppress_this|suppress_arguments|suppress_super {",
                   body + "Push 0, \"Key\"", body + "GetVariable", body + "Push \"getAscii\"",
                   body + "CallMethod", body + "Trace"});
    // Each letter tests Key.isDown at code 65 plus its index ('a' is 65, 'c' is 67). A key that is
    // down is sent to frame 3.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string label = "L" + std::to_string(letter - 'a');
        append(lines, {body + "Push " + std::to_string(letter - 'a' + 65) + ", 1, \"Key\"",
                       body + "GetVariable", body + "Push \"isDown\"", body + "CallMethod",
                       body + "Not", body + "If " + label});
        append(lines, key_clip_call(letter, "3, 1, ", "gotoAndStop", body));
        // Each label ends its letter's test; z's label, L25, is expected after the closing brace
        // instead.
        if (letter != 'z') lines.push_back(label + ":");
    }
    append(lines, {"}", "L25:", "SetMember", "Push \"myan\"", "GetVariable", "Push \"onKeyUp\"",
                   "DefineFunction2 \"\" () registers 1 "
                   "suppress_this|suppress_arguments|suppress_super {"});
    // onKeyUp sends every key to frame 1 without testing which key rose.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        append(lines, key_clip_call(letter, "1, 1, ", "gotoAndStop", body));
    }
    append(lines, {"}", "SetMember", "Push \"myan\"", "GetVariable", "Push 1, \"Key\"",
                   "GetVariable", "Push \"addListener\"", "CallMethod", "Pop"});
    // Two registers with preload_this put the clip in r1, which the handler bodies use as the
    // target of gotoAndStop.
    const std::string handler_flags =
        "DefineFunction2 \"\" () registers 2 preload_this|suppress_arguments|suppress_super {";
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string name = "Push \"" + std::string(1, letter) + "\"";
        append(lines, {"Push \"qing\"", "GetVariable", name, "GetMember", "Push \"onPress\"",
                       handler_flags, body + "Push 3, 1, r1", body + "Push \"gotoAndStop\"",
                       body + "CallMethod", body + "Pop", "}", "SetMember"});
        // StoreRegister keeps the onReleaseOutside function in r0, so the next block assigns that
        // same function as onRelease.
        append(lines,
               {"Push \"qing\"", "GetVariable", name, "GetMember", "Push \"onReleaseOutside\"",
                handler_flags, body + "Push 1, 1, r1", body + "Push \"gotoAndStop\"",
                body + "CallMethod", body + "Pop", "}", "StoreRegister r0", "SetMember"});
        append(lines, {"Push \"qing\"", "GetVariable", name, "GetMember", "Push \"onRelease\", r0",
                       "SetMember"});
    }
    lines.push_back("End");
    return lines;
}

// Sizes are compared first, then lines one by one with ASSERT, so the first mismatched index ends
// the test instead of printing every line.
TEST(PianoScripts, MainScriptStopsTheKeysAndInstallsTheHandlers) {
    std::vector<std::string> actual = root_script(4);
    std::vector<std::string> expected = expected_main_script();
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "line " << i;
    }
}

}  // namespace
}  // namespace piano_test
