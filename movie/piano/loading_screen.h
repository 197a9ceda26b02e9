// The loading screen's own characters: the credit hotspot, the device font and percent field,
// and the clips laid out in timelines.tsv (credit group, progress bar, loading label).
#pragma once

#include <filesystem>
#include <vector>

#include "movie/piano/timeline.h"
#include "platform/swf/tags.h"

namespace piano {

// The clips of the loading screen whose ids the layouts hold; the progress bar (the clip that
// morphs) stops itself in its first frame.
constexpr swf::CharacterId kCreditGroupId = 5;
constexpr swf::CharacterId kProgressBarId = 16;
constexpr swf::CharacterId kLoadingLabelId = 21;

// Reads loading_screen.tsv from `dir` (assets/movie) and builds the hotspot button, the device
// font and the percent field, and the three clips from `layouts`.
base::Result<std::vector<swf::Tag>> loading_screen_characters(const std::filesystem::path& dir,
                                                              const TimelineLayouts& layouts);

}  // namespace piano
