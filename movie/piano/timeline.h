// Timelines as data: the steps of timelines.tsv, and the tag stream of a timeline built from its
// steps, its frame scripts and any further tags of its frames (the key clips' sound starts).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/swf/tags.h"

namespace piano {

enum class StepAction { Place, Replace, Remove, Morph };

struct TimelineStep {
    int frame = 1;
    int last_frame = 1;  // Morph: the range runs frame..last_frame
    StepAction action = StepAction::Place;
    swf::Depth depth = 0;
    swf::CharacterId character = 0;     // Place, Replace
    std::optional<swf::Matrix> matrix;  // Place always has one; Replace may keep the old one
    std::optional<std::string> name;
    std::optional<swf::Depth> clip_depth;
    std::optional<std::uint16_t> ratio;
};

struct TimelineLayout {
    int frame_count = 1;
    std::vector<TimelineStep> steps;  // in file order
};

// Clip id (0 for the root timeline) to its layout, from timelines.tsv.
using TimelineLayouts = std::map<swf::CharacterId, TimelineLayout>;
base::Result<TimelineLayouts> load_timelines(const std::filesystem::path& file);

// A matrix translating by (tx, ty) px and scaling by (sx, sy).
swf::Matrix placement_matrix(double tx, double ty, std::optional<double> sx = {},
                             std::optional<double> sy = {});

// Builds a timeline's tags frame by frame (ShowFrame closing each frame). Each frame holds, in
// this order: in frame 1 the stream head announcing no streamed sound, the removals, the frame
// script, the other display steps, then the extra tags of that frame.
struct TimelineContent {
    TimelineLayout layout;
    std::map<int, swf::DoAction> scripts;             // by frame
    std::map<int, std::vector<swf::Tag>> extra_tags;  // by frame
};
base::Result<std::vector<swf::Tag>> timeline_tags(const TimelineContent& content);

// The head every timeline carries in its first frame: a stream of 0 samples.
swf::SoundStreamHead empty_stream_head();

}  // namespace piano
