// The sound figures each played note must meet (targets.tsv of the notes folder).
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/base/result.h"

namespace notes {

struct Range {
    double min = 0, max = 0;
};

// Where every note's last stretch lies, in dBFS.
constexpr Range kEndLevelDbfs{-63, -47};

struct SoundTargets {
    char letter = 'a';
    double peak_dbfs = 0;
    double rms_1s_dbfs = 0;
    double fall_20db_s = 0;
    double end_db = 0;
    bool swell = false;                  // false: smooth decay
    std::optional<Range> partial_db[3];  // partials 2 to 4; empty when above the band limit
};

// Reads targets.tsv of `notes_dir`: 26 rows, a to z.
base::Result<std::vector<SoundTargets>> load_sound_targets(const std::filesystem::path& notes_dir);

}  // namespace notes
