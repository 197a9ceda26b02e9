// Timeline steps from timelines.tsv and the tag streams built from them.
#include "movie/piano/timeline.h"

#include <cmath>

#include "movie/formats/table.h"

namespace piano {

namespace {

// Upper bound for single frame numbers and for a clip's frame count. A morph range is not checked
// against it here; its last frame is checked against the clip's frame count after loading.
constexpr long kMaxFrames = 16000;

// The "frames" action never reaches this function because load_timelines handles it first. Any
// other unlisted word becomes a row error quoting the text.
base::Result<StepAction> action_of(const formats::TableRow& row) {
    std::string text = TRY(row.text("action"));
    if (text == "place") return StepAction::Place;
    if (text == "replace") return StepAction::Replace;
    if (text == "remove") return StepAction::Remove;
    if (text == "morph") return StepAction::Morph;
    return row.error("unknown action '" + text + "'");
}

// A frame number, or for morph steps a range "first..last".
base::Result<std::pair<int, int>> frames_of(const formats::TableRow& row, bool range_allowed) {
    std::string text = TRY(row.text("frame"));
    // Only morph steps may use "first..last". For any other action, range text falls through to
    // the single-integer read below.
    if (range_allowed && text.find("..") != std::string::npos) {
        auto [first, last] = TRY(row.range("frame"));
        // The first frame must be a whole number from 1 and the last must be whole, so "3.5..6"
        // and "0..4" are rejected.
        if (first < 1 || first != std::floor(first) || last != std::floor(last)) {
            return row.error("frame range '" + text + "' is not whole frames from 1");
        }
        return std::pair{static_cast<int>(first), static_cast<int>(last)};
    }
    // A single frame becomes the pair {n, n}, so every step carries a frame..last_frame span: "5"
    // gives 5..5.
    int frame = static_cast<int>(TRY(row.integer("frame", 1, kMaxFrames)));
    return std::pair{frame, frame};
}

// An empty cell yields no value rather than an error, so a missing sx or sy stays unset for
// placement_matrix.
base::Result<std::optional<double>> optional_number(const formats::TableRow& row,
                                                    std::string_view column) {
    if (row.is_empty(column)) return std::optional<double>{};
    return std::optional<double>{TRY(row.number(column))};
}

// Only the depth is set here; timeline_tags fills in the character, the move flag, the ratio and
// the optional fields for each action.
swf::PlaceObject place(swf::Depth depth) {
    swf::PlaceObject tag;
    tag.version = 2;
    tag.depth = depth;
    return tag;
}

}  // namespace

// Pixel positions are converted to twips. The scale is set only when at least one factor is
// present; otherwise the matrix is a pure translation.
swf::Matrix placement_matrix(double tx, double ty, std::optional<double> sx,
                             std::optional<double> sy) {
    swf::Matrix matrix = swf::Matrix::translation(swf::twips_from_px(tx), swf::twips_from_px(ty));
    if (sx || sy) {
        matrix.scale = swf::Matrix::Scale{swf::Fixed16::from(sx.value_or(*sy)),
                                          swf::Fixed16::from(sy.value_or(*sx))};
    }
    return matrix;
}

// Every timeline's first frame carries this head. Its sample count of 0 says that the timeline
// streams no sound.
swf::SoundStreamHead empty_stream_head() {
    swf::SoundStreamHead head;
    head.version = 2;
    head.playback_rate = 1;  // 11 kHz, 16-bit, mono like the note sounds; nothing is streamed
    head.playback_16_bit = true;
    head.stream = swf::SoundFormatByte{swf::SoundFormat::UncompressedLittleEndian, 1, true, false};
    head.sample_count = 0;
    return head;
}

// Rows may name clips in any order. A "frames" row sets a clip's count, and every other row
// becomes a step appended in file order. A clip's frames row may come after its steps, so all
// checks against frame_count wait until the whole file is read.
base::Result<TimelineLayouts> load_timelines(const std::filesystem::path& file) {
    formats::Table table = TRY(formats::Table::load(file));
    TimelineLayouts layouts;
    // Marks the clips that had a frames row. The layout itself is created for any clip a row
    // mentions, with a default frame_count of 1.
    std::map<swf::CharacterId, bool> counted;
    for (const formats::TableRow& row : table.rows()) {
        auto clip = static_cast<swf::CharacterId>(TRY(row.integer("clip", 0, 65535)));
        std::string action = TRY(row.text("action"));
        TimelineLayout& layout = layouts[clip];
        if (action == "frames") {
            // A second frames row for the same clip overwrites the first.
            layout.frame_count = static_cast<int>(TRY(row.integer("frame", 1, kMaxFrames)));
            counted[clip] = true;
            continue;
        }
        TimelineStep step;
        step.action = TRY(action_of(row));
        auto [first, last] = TRY(frames_of(row, step.action == StepAction::Morph));
        step.frame = first;
        step.last_frame = last;
        step.depth = static_cast<swf::Depth>(TRY(row.integer("depth", 1, 16000)));
        // Place and replace steps must name a character from 1; remove and morph steps must leave
        // that cell empty.
        if (step.action == StepAction::Place || step.action == StepAction::Replace) {
            step.character = static_cast<swf::CharacterId>(TRY(row.integer("character", 1, 65535)));
        } else if (!row.is_empty("character")) {
            return row.error("a " + action + " step names no character");
        }
        // Either coordinate being present requires both to be numbers. A replace step with neither
        // keeps no matrix; a place step with neither is rejected.
        if (!row.is_empty("tx") || !row.is_empty("ty")) {
            double tx = TRY(row.number("tx"));
            double ty = TRY(row.number("ty"));
            step.matrix = placement_matrix(tx, ty, TRY(optional_number(row, "sx")),
                                           TRY(optional_number(row, "sy")));
        } else if (step.action == StepAction::Place) {
            return row.error("a place step needs its position tx, ty");
        }
        if (!row.is_empty("name")) step.name = TRY(row.text("name"));
        if (!row.is_empty("clip_depth")) {
            step.clip_depth = static_cast<swf::Depth>(TRY(row.integer("clip_depth", 1, 16000)));
        }
        if (!row.is_empty("ratio")) {
            step.ratio = static_cast<std::uint16_t>(TRY(row.integer("ratio", 0, 65535)));
        }
        layout.steps.push_back(std::move(step));
    }
    // Runs only after every row is read. It rejects clips that never had a frames row, and steps
    // ending past the count: with frames 10, a morph over 4..12 fails.
    for (const auto& [clip, layout] : layouts) {
        if (!counted[clip]) {
            return base::Error{file.string() + ": clip " + std::to_string(clip) +
                               " has no frames row"};
        }
        for (const TimelineStep& step : layout.steps) {
            if (step.last_frame > layout.frame_count) {
                return base::Error{file.string() + ": clip " + std::to_string(clip) +
                                   " has a step in frame " + std::to_string(step.last_frame) +
                                   " of " + std::to_string(layout.frame_count)};
            }
        }
    }
    return layouts;
}

// Scripts outside 1..frame_count are rejected before any tag is built, so a failure returns no
// partial stream.
base::Result<std::vector<swf::Tag>> timeline_tags(const TimelineContent& content) {
    const TimelineLayout& layout = content.layout;
    for (const auto& [frame, script] : content.scripts) {
        if (frame < 1 || frame > layout.frame_count) {
            return base::Error{"a frame script in frame " + std::to_string(frame) +
                               " of a timeline of " + std::to_string(layout.frame_count)};
        }
    }
    std::vector<swf::Tag> tags;
    for (int frame = 1; frame <= layout.frame_count; ++frame) {
        // The stream head leads frame 1, ahead of even the removals.
        if (frame == 1) tags.emplace_back(empty_stream_head());
        // Removals are emitted before any placement in the same frame, so a remove and a place at
        // depth 3 in frame 5 empty the depth before refilling it.
        for (const TimelineStep& step : layout.steps) {
            if (step.action == StepAction::Remove && step.frame == frame) {
                swf::RemoveObject remove;
                remove.version = 2;
                remove.depth = step.depth;
                tags.emplace_back(remove);
            }
        }
        if (auto script = content.scripts.find(frame); script != content.scripts.end()) {
            tags.emplace_back(script->second);
        }
        // A step is emitted in every frame of its span: once for place, replace and remove, and in
        // each frame of a morph's range.
        for (const TimelineStep& step : layout.steps) {
            if (frame < step.frame || frame > step.last_frame) continue;
            swf::PlaceObject tag = place(step.depth);
            switch (step.action) {
                case StepAction::Remove:
                    // The removal was already emitted above, so the shared fields below are
                    // skipped.
                    continue;
                case StepAction::Place:
                    tag.character = step.character;
                    break;
                case StepAction::Replace:
                    // With move set, the object already at this depth is changed instead of a new
                    // one being placed.
                    tag.move = true;
                    tag.character = step.character;
                    break;
                case StepAction::Morph: {
                    // Reaches the full ratio one frame after the range.
                    tag.move = true;
                    // The divisor is the last frame number, not the range's length. For a morph
                    // over 1..4, frames 1 to 4 get 0, 16384, 32768 and 49152. Since frame is at
                    // most last_frame, the value stays below 65536 and fits the uint16.
                    double span = step.last_frame;
                    tag.ratio =
                        static_cast<std::uint16_t>(std::lround((frame - 1) * 65536.0 / span));
                    break;
                }
            }
            tag.matrix = step.matrix;
            tag.name = step.name;
            tag.clip_depth = step.clip_depth;
            // An explicit ratio column overrides the morph ratio computed above.
            if (step.ratio) tag.ratio = step.ratio;
            tags.emplace_back(std::move(tag));
        }
        // The extra tags come last in the frame, just before ShowFrame closes it.
        if (auto extra = content.extra_tags.find(frame); extra != content.extra_tags.end()) {
            tags.insert(tags.end(), extra->second.begin(), extra->second.end());
        }
        tags.emplace_back(swf::ShowFrame{});
    }
    return tags;
}

}  // namespace piano
