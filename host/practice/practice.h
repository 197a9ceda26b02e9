// A practice take over a passage of a piece: the learner's key presses, with their times, come in;
// judgements (right, early, late, wrong, missed) and a running tally come out. It knows no
// windows and no clock: the caller passes the time of every event and asks it to catch up.
//
// Two modes:
//   - wait for me: the passage advances only on the right key (or, continuing past mistakes, on
//     any key); holds take no key and there is no time limit;
//   - in time: after a one-bar count-in the steps fall on their beats; a key within
//     ±kOnTimeBeats of its beat is on time, within ±kWindowBeats early or late, and a step whose
//     window passes unplayed is missed. A key that no step awaits is wrong.
// A pair asks for both of its keys, in either order, the second within kPairSeconds of the first.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/score/score_reader.h"

namespace practice {

enum class Mode { kWaitForMe, kInTime };

// How close together the two keys of a pair must come.
inline constexpr double kPairSeconds = 0.25;
// The windows around a step's beat, in beats, for playing in time.
inline constexpr double kOnTimeBeats = 0.15;
inline constexpr double kWindowBeats = 0.5;
// The count-in before the first beat: one bar of four.
inline constexpr int kCountInBeats = 4;
// After a pass in time without a mistake, a loop with speed-up plays this much faster.
inline constexpr double kSpeedUpFactor = 1.05;

struct Options {
    Mode mode = Mode::kWaitForMe;
    bool continue_past_mistakes = false;  // wait for me only: a wrong key moves on too
    double beat_seconds = 0.43;           // in time only
    bool loop = false;                    // start over after the last step until stopped
    bool speed_up = false;                // in time, looping: faster after a clean pass
};

enum class Verdict {
    kRight,    // the step is played (in time: on its beat)
    kEarly,    // in time: played, before its beat's on-time window
    kLate,     // in time: played, after it
    kPending,  // the first key of a pair: the second is awaited
    kWrong,    // a key no step awaits, or a pair whose second key came too late
    kMissed,   // in time: the step's window passed without it
};

struct Judgement {
    Verdict verdict;
    std::size_t step;   // index in the passage: the step judged, or for kWrong the one awaited
    char key = 0;       // the key pressed; 0 for kMissed
    double offset = 0;  // in time: press time minus beat time, in seconds
    bool operator==(const Judgement&) const = default;
};

struct Tally {
    int right = 0;  // steps played; in time this includes the early and late ones
    int early = 0;
    int late = 0;
    int wrong = 0;
    int missed = 0;
    bool clean() const { return wrong == 0 && missed == 0; }
    bool operator==(const Tally&) const = default;
};

struct Summary {
    Tally tally;              // all passes together
    int passes = 0;           // passes completed
    double seconds = 0;       // from the first beat (wait for me: the start) to the last step
    double spread_ms = 0;     // in time: standard deviation of the played steps' offsets
    double beat_seconds = 0;  // the tempo at the end, after any speed-ups
    double accuracy() const;  // played steps among all judged, in percent; 0 when none
};

class Practice {
  public:
    // `steps` is the passage, in order; their beats may start anywhere.
    Practice(std::span<const score::Step> steps, Options options);

    // Starts the take at `now`. In time, the first step's beat comes kCountInBeats later.
    void start(double now);
    // A key of the piano went down at `now` (a to z). Steps whose time passed before it are
    // judged missed first; the result lists every judgement made, in order.
    std::vector<Judgement> key_down(char key, double now);
    // Judges what the time `now` decides: steps whose window has passed, pairs whose second key
    // did not come. Call it as time goes by.
    std::vector<Judgement> catch_up(double now);

    bool finished() const { return finished_; }
    const Options& options() const { return options_; }
    std::size_t step_count() const { return steps_.size(); }
    // The step the learner should play next, or none when the take is over.
    std::optional<std::size_t> next_step() const;
    // The keys of the next step still to press: one letter, or the missing one of a pair.
    std::string next_keys() const;
    const score::Step& step(std::size_t index) const { return steps_[index]; }
    // Steps judged in the current pass (the "12" of "12 / 48").
    std::size_t done_in_pass() const { return next_; }
    // The tally of the pass under way.
    const Tally& pass_tally() const { return pass_; }

    // In time: when step `index` of the current pass is due, and the current tempo.
    double beat_time(std::size_t index) const;
    double beat_seconds() const { return beat_seconds_; }
    // In time: the metronome's beats in (from, to]: the count-in and every beat of the pass.
    std::vector<double> clicks_between(double from, double to) const;

    Summary summary() const;

  private:
    void judge(Verdict verdict, char key, double offset, std::vector<Judgement>& out);
    void end_step(std::size_t step, Verdict verdict, char key, double offset, double now,
                  std::vector<Judgement>& out);
    void end_pass(double now);
    double pass_end_time() const;
    std::vector<Judgement> press_waiting(char key, double now);
    std::vector<Judgement> press_in_time(char key, double now);

    std::vector<score::Step> steps_;
    Options options_;
    int first_beat_ = 0;
    double beat_seconds_ = 0;
    bool started_ = false;
    bool finished_ = false;

    std::size_t next_ = 0;  // the first step not yet judged in this pass
    char pending_key_ = 0;  // a pair's first key, pressed at pending_time_
    double pending_time_ = 0;
    double start_time_ = 0;  // when start() was called
    double pass_start_ = 0;  // in time: the first step's beat in this pass
    double last_time_ = 0;   // when the last step was judged

    Tally pass_;
    Tally total_;
    int passes_ = 0;
    std::vector<double> offsets_;  // in time: seconds off the beat of every played step
};

// The steps a selection asks to practise: those whose text lies inside it, when it holds at least
// two; otherwise the whole piece.
std::span<const score::Step> passage_of(const score::Piece& piece, score::TextSpan selection);

}  // namespace practice
