// Turning steps into key events.
#include "host/score/score_cues.h"

#include <algorithm>

namespace score {

std::vector<Cue> cues_of(const Piece& piece, double beat_seconds) {
    using Kind = ui::PlayerInput::Kind;
    std::vector<Cue> cues;
    for (std::size_t i = 0; i < piece.steps.size(); ++i) {
        const Step& step = piece.steps[i];
        // At 0.43 s a beat, a step on beat 4 that lasts 2 beats goes down at 1.72 s and up at (4 +
        // 2 − 0.2) × 0.43 = 2.494 s.
        const double down = step.beat * beat_seconds;
        const double up = (step.beat + step.beats - kReleaseBeats) * beat_seconds;
        for (char key : step.keys) {
            // The key code is the upper-case letter, and the text is the lower-case key itself.
            const int code = key - 'a' + 'A';
            cues.push_back({down, {Kind::KeyDown, code, key, 0, 0}, i});
            cues.push_back({up, {Kind::KeyUp, code, key, 0, 0}, i});
        }
    }
    // At equal times a key-up sorts before a key-down, so a key the next step repeats is released
    // first. stable_sort keeps the other cues in step order.
    std::stable_sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) {
        if (a.time != b.time) return a.time < b.time;
        return a.input.kind == Kind::KeyUp && b.input.kind != Kind::KeyUp;
    });
    return cues;
}

}  // namespace score
