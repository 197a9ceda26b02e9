// A practice take: matching key presses to the passage's steps, in either mode.
#include "host/practice/practice.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace practice {

namespace {

// A step's keys string lists the letters it asks for; a pair is a step with exactly two.
bool holds(const score::Step& step, char key) {
    return step.keys.find(key) != std::string::npos;
}

bool is_pair(const score::Step& step) {
    return step.keys.size() == 2;
}

// Adds field by field; end_pass and summary() use it to fold a pass's tally into the total.
Tally operator+(Tally a, const Tally& b) {
    a.right += b.right;
    a.early += b.early;
    a.late += b.late;
    a.wrong += b.wrong;
    a.missed += b.missed;
    return a;
}

}  // namespace

double Summary::accuracy() const {
    // Early and late presses are already counted in right, so they are not added again: right 8,
    // wrong 1, missed 1 gives 80 percent.
    const int judged = tally.right + tally.wrong + tally.missed;
    return judged == 0 ? 0 : 100.0 * tally.right / judged;
}

// The steps are copied into a vector, so the take does not depend on the span's owner. first_beat_
// lets beat times count from the passage's first step, not from the piece's start.
Practice::Practice(std::span<const score::Step> steps, Options options)
    : steps_(steps.begin(), steps.end()),
      options_(options),
      first_beat_(steps.empty() ? 0 : steps.front().beat),
      beat_seconds_(options.beat_seconds) {
    assert(beat_seconds_ > 0 && "a beat takes some time");
}

void Practice::start(double now) {
    started_ = true;
    // An empty passage is finished as soon as it starts.
    finished_ = steps_.empty();
    start_time_ = now;
    // With now 10 and 0.5 s per beat, the first beat falls at 12. In time, last_time_ starts there
    // so that the summary's seconds count from the first beat.
    pass_start_ = now + kCountInBeats * beat_seconds_;
    last_time_ = options_.mode == Mode::kInTime ? pass_start_ : now;
}

std::optional<std::size_t> Practice::next_step() const {
    if (!started_ || finished_) return std::nullopt;
    return next_;
}

std::string Practice::next_keys() const {
    if (!next_step()) return {};
    std::string keys = steps_[next_].keys;
    // While a pair waits, the key already pressed is removed: for a pair "ab" with 'a' pending,
    // this returns "b".
    if (pending_key_ != 0) std::erase(keys, pending_key_);
    return keys;
}

double Practice::beat_time(std::size_t index) const {
    // With pass_start_ 12, first_beat_ 8, a step on beat 10 and 0.5 s per beat, the step is due at
    // 13.
    return pass_start_ + (steps_[index].beat - first_beat_) * beat_seconds_;
}

double Practice::pass_end_time() const {
    // Requires a non-empty passage.
    const score::Step& last = steps_.back();
    return pass_start_ + (last.beat + last.beats - first_beat_) * beat_seconds_;
}

std::vector<double> Practice::clicks_between(double from, double to) const {
    std::vector<double> clicks;
    if (options_.mode != Mode::kInTime || !next_step()) return clicks;
    // The count-in clicks only before the first pass; later passes start clicking at beat 0. The
    // interval is half-open, so calls over adjoining intervals never click the same beat twice.
    const int first = passes_ == 0 ? -kCountInBeats : 0;
    const int beats = steps_.back().beat + steps_.back().beats - first_beat_;
    for (int beat = first; beat < beats; ++beat) {
        const double time = pass_start_ + beat * beat_seconds_;
        if (time > from && time <= to) clicks.push_back(time);
    }
    return clicks;
}

std::vector<Judgement> Practice::key_down(char key, double now) {
    if (!next_step()) return {};
    return options_.mode == Mode::kInTime ? press_in_time(key, now) : press_waiting(key, now);
}

std::vector<Judgement> Practice::catch_up(double now) {
    std::vector<Judgement> out;
    if (options_.mode != Mode::kInTime) return out;  // waiting has no deadlines
    // Each missed step advances next_, so one call can miss several steps. A step is recorded as
    // ended at its deadline, not at now; a waiting pair's deadline is its first key plus
    // kPairSeconds. At 0.5 s per beat, a step due at 13 is missed once now passes 13.25.
    while (next_step()) {
        const double window_end = beat_time(next_) + kWindowBeats * beat_seconds_;
        const double deadline = pending_key_ != 0 ? pending_time_ + kPairSeconds : window_end;
        if (now <= deadline) break;
        end_step(next_, Verdict::kMissed, 0, 0, deadline, out);
    }
    return out;
}

// ---- wait for me ----

std::vector<Judgement> Practice::press_waiting(char key, double now) {
    std::vector<Judgement> out;
    const score::Step& step = steps_[next_];
    const bool moves_on = options_.continue_past_mistakes;
    // Without continue_past_mistakes, a wrong key only adds to the tally, and the same step is
    // still awaited.
    if (!holds(step, key)) {
        if (moves_on) {
            end_step(next_, Verdict::kWrong, key, 0, now, out);
        } else {
            ++pass_.wrong;
            out.push_back({Verdict::kWrong, next_, key});
        }
        return out;
    }
    if (!is_pair(step)) {
        end_step(next_, Verdict::kRight, key, 0, now, out);
        return out;
    }
    if (pending_key_ == 0 || pending_key_ == key) {
        // The first key of the pair; pressing it again starts the wait for the second anew.
        pending_key_ = key;
        pending_time_ = now;
        out.push_back({Verdict::kPending, next_, key});
    } else if (now - pending_time_ <= kPairSeconds) {
        end_step(next_, Verdict::kRight, key, 0, now, out);
    } else if (moves_on) {
        end_step(next_, Verdict::kWrong, key, 0, now, out);
    } else {
        // Not together: a mistake, and this key opens the pair again.
        ++pass_.wrong;
        out.push_back({Verdict::kWrong, next_, key});
        pending_key_ = key;
        pending_time_ = now;
    }
    return out;
}

// ---- in time ----

std::vector<Judgement> Practice::press_in_time(char key, double now) {
    // Catching up first means a late press is weighed against the step now due, after the overdue
    // ones are missed.
    std::vector<Judgement> out = catch_up(now);
    if (!next_step()) return out;
    const double window = kWindowBeats * beat_seconds_;
    // On time means within kOnTimeBeats of the beat: at 0.5 s per beat, ±0.075 s is right, and
    // anything further out within the window is early or late.
    auto judge_at = [&](std::size_t index, double pressed) {
        const double offset = pressed - beat_time(index);
        const Verdict verdict = std::abs(offset) <= kOnTimeBeats * beat_seconds_ ? Verdict::kRight
                                : offset < 0                                     ? Verdict::kEarly
                                                                                 : Verdict::kLate;
        end_step(index, verdict, key, offset, now, out);
    };
    // A step accepts the key only when it holds it and its window has opened, at most kWindowBeats
    // before its beat; catch_up enforces where the window ends.
    auto opens = [&](std::size_t index) {
        return index < steps_.size() && holds(steps_[index], key) &&
               now >= beat_time(index) - window;
    };
    if (pending_key_ != 0) {
        // The pair's second key: the step is judged at the time of the first key's press.
        if (key != pending_key_ && holds(steps_[next_], key)) {
            judge_at(next_, pending_time_);
            return out;
        }
        // A key that neither completes the pair nor opens the following step is wrong, and the
        // pair keeps waiting.
        if (!opens(next_ + 1)) {
            ++pass_.wrong;
            out.push_back({Verdict::kWrong, next_, key});
            return out;
        }
        // The next step's key while the pair still waits: the pair was not played.
        end_step(next_, Verdict::kMissed, 0, 0, now, out);
        if (!next_step()) return out;
    }
    if (!opens(next_)) {
        ++pass_.wrong;
        out.push_back({Verdict::kWrong, next_, key});
    } else if (is_pair(steps_[next_])) {
        pending_key_ = key;
        pending_time_ = now;
        // The pending judgement carries the first key's offset from the beat so far.
        out.push_back({Verdict::kPending, next_, key, now - beat_time(next_)});
    } else {
        judge_at(next_, now);
    }
    return out;
}

// ---- passes ----

void Practice::end_step(std::size_t step, Verdict verdict, char key, double offset, double now,
                        std::vector<Judgement>& out) {
    // The fall-throughs make an early press count as early and right, and a late press as late and
    // right; offsets are kept only in time, for the summary's spread.
    switch (verdict) {
        case Verdict::kEarly:
            ++pass_.early;
            [[fallthrough]];
        case Verdict::kLate:
            if (verdict == Verdict::kLate) ++pass_.late;
            [[fallthrough]];
        case Verdict::kRight:
            ++pass_.right;
            if (options_.mode == Mode::kInTime) offsets_.push_back(offset);
            break;
        case Verdict::kWrong:
            ++pass_.wrong;
            break;
        case Verdict::kMissed:
            ++pass_.missed;
            break;
        case Verdict::kPending:
            assert(false && "a pending pair ends no step");
            break;
    }
    out.push_back({verdict, step, key, offset});
    // Every ended step clears a waiting pair; reaching the passage's end ends the pass.
    pending_key_ = 0;
    last_time_ = now;
    if (++next_ == steps_.size()) end_pass(now);
}

void Practice::end_pass(double now) {
    ++passes_;
    total_ = total_ + pass_;
    if (!options_.loop) {
        finished_ = true;
        return;
    }
    if (options_.mode == Mode::kInTime) {
        // The next pass starts where this one's last step ends, at the new tempo.
        pass_start_ = std::max(pass_end_time(), now);
        if (options_.speed_up && pass_.clean()) beat_seconds_ /= kSpeedUpFactor;
    }
    // The pass tally is cleared only after total_ has taken it in.
    pass_ = {};
    next_ = 0;
}

Summary Practice::summary() const {
    Summary summary;
    // Once finished, the last pass is already in total_; otherwise the pass under way is added, as
    // when a loop is stopped.
    summary.tally = finished_ ? total_ : total_ + pass_;
    summary.passes = passes_;
    // The count-in used the starting tempo, options_.beat_seconds, not the tempo reached after
    // speed-ups.
    const double begin = options_.mode == Mode::kInTime
                             ? start_time_ + kCountInBeats * options_.beat_seconds
                             : start_time_;
    summary.seconds = std::max(0.0, last_time_ - begin);
    summary.beat_seconds = beat_seconds_;
    // The standard deviation over all offsets, divided by n; with fewer than two offsets the
    // spread stays 0. Offsets -0.02 and +0.02 give a mean of 0, a variance of 0.0002 and about
    // 14.1 ms.
    if (offsets_.size() > 1) {
        double mean = 0;
        for (double offset : offsets_) mean += offset;
        mean /= double(offsets_.size());
        double variance = 0;
        for (double offset : offsets_) variance += (offset - mean) * (offset - mean);
        summary.spread_ms = 1000 * std::sqrt(variance / double(offsets_.size()));
    }
    return summary;
}

std::span<const score::Step> passage_of(const score::Piece& piece, score::TextSpan selection) {
    const std::span<const score::Step> steps(piece.steps);
    // A step is inside when its text lies wholly in the selection. Only the first run of
    // consecutive inside steps counts, and fewer than two, an empty selection included, gives the
    // whole piece.
    auto inside = [&](const score::Step& step) {
        return step.span.start >= selection.start && step.span.end() <= selection.end();
    };
    auto first = std::find_if(steps.begin(), steps.end(), inside);
    auto last = std::find_if_not(first, steps.end(), inside);
    if (last - first < 2) return steps;
    return steps.subspan(std::size_t(first - steps.begin()), std::size_t(last - first));
}

}  // namespace practice
