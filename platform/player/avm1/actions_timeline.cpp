// Actions on timelines and the movie's host: frames, targets, web addresses, trace, time,
// random numbers, and the clip actions the player does not support.
#include <algorithm>

#include "platform/player/avm1/frame.h"
#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {

using swf::avm1::Op;

// ---- frames ----

void Interpreter::action_next_or_previous_frame(Step& step) {
    // Frames count from 1. NextFrame on the last frame and PreviousFrame on frame 1 stop the clip
    // instead of wrapping; a move leaves the clip stopped at the new frame.
    const ClipHandle clip = frame_target(step.frame);
    if (clip == kNoClip) return;
    const std::uint32_t current = host_.current_frame(clip);
    if (step.action.op == Op::NextFrame && current < host_.total_frames(clip)) {
        host_.goto_frame(clip, current + 1, false);
    } else if (step.action.op == Op::PreviousFrame && current > 1) {
        host_.goto_frame(clip, current - 1, false);
    } else {
        host_.stop(clip);
    }
}

void Interpreter::action_play(Step& step) {
    // A handle that tests false means there is no target, and nothing happens.
    if (ClipHandle clip = frame_target(step.frame)) host_.play(clip);
}

void Interpreter::action_stop(Step& step) {
    if (ClipHandle clip = frame_target(step.frame)) host_.stop(clip);
}

void Interpreter::action_toggle_quality(Step&) {
    // The player draws at one quality.
}

void Interpreter::action_stop_sounds(Step&) {
    host_.stop_sounds();
}

void Interpreter::action_goto_frame(Step& step) {
    const auto& p = step.payload<swf::avm1::GotoFramePayload>();
    // The payload counts frames from 0, the host from 1: payload frame 0 is frame 1.
    goto_frame_value(frame_target(step.frame), static_cast<double>(p.frame) + 1, false);
}

void Interpreter::action_goto_label(Step& step) {
    const auto& p = step.payload<swf::avm1::StringPayload>();
    if (ClipHandle clip = frame_target(step.frame)) {
        // An unknown label is only logged; the clip keeps its frame.
        if (!host_.goto_label(clip, p.value, false)) {
            log("go-to of an unknown frame label \"" + p.value + "\"");
        }
    }
}

void Interpreter::action_goto_frame2(Step& step) {
    const auto& p = step.payload<swf::avm1::GotoFrame2Payload>();
    Value frame_value = step.frame.pop();
    ClipHandle clip = frame_target(step.frame);
    if (frame_value.is_string()) {
        // "path:frame" names a frame of another clip.
        const std::string& text = frame_value.string();
        // The last colon splits the text: "/menu/item:intro" goes to frame "intro" of /menu/item,
        // resolved from the current target.
        const auto colon = text.rfind(':');
        if (colon != std::string::npos) {
            clip = resolve_target(clip, std::string_view(text).substr(0, colon));
            frame_value = text.substr(colon + 1);
        }
    }
    // The scene bias is added only to frame numbers, never to labels. Example: bias 10 and frame 3
    // give frame 13.
    if (p.has_scene_bias && !frame_value.is_string()) {
        frame_value = to_number(frame_value) + p.scene_bias;
    }
    goto_frame_value(clip, frame_value, p.play);
}

void Interpreter::action_wait_for_frame(Step& step) {
    const auto& p = step.payload<swf::avm1::WaitForFramePayload>();
    double wanted = p.frame + 1.0;
    // WaitForFrame2 takes the frame from the stack, used as it is.
    if (step.action.op == Op::WaitForFrame2) wanted = to_number(step.frame.pop());
    const ClipHandle clip = frame_target(step.frame);
    const bool loaded = clip != kNoClip && host_.frames_loaded(clip) >= wanted;
    // While the frame is not loaded, the next skip_count actions are skipped, but never past the
    // end of the range. Example: pc 10 and skip_count 2 resume at 12.
    if (!loaded) step.go_to(std::min(step.pc + p.skip_count, step.end));
}

// ---- targets ----

void Interpreter::action_set_target(Step& step) {
    const auto& p = step.payload<swf::avm1::StringPayload>();
    Frame& frame = step.frame;
    // An empty path returns to the original target; other paths are resolved from the original
    // target, not from the current one.
    frame.target =
        p.value.empty() ? frame.original_target : resolve_target(frame.original_target, p.value);
    // A missing clip is still stored as the target; follow_target then uses the original target's
    // timeline.
    if (frame.target == kNoClip) log("set target to a missing clip \"" + p.value + "\"");
    follow_target(frame);
}

void Interpreter::action_set_target2(Step& step) {
    Frame& frame = step.frame;
    const Value target = frame.pop();
    // Paths in the value are resolved from the original target, as for SetTarget.
    frame.target = target_clip_of(frame, target, PathBase::OriginalTarget);
    follow_target(frame);
}

void Interpreter::follow_target(Frame& frame) {
    // Inside tellTarget, names are read and written on the target's timeline.
    const ClipHandle clip = frame.target == kNoClip ? frame.original_target : frame.target;
    ObjectPtr timeline = clip_object(clip);
    if (!timeline || timeline == frame.timeline) return;
    for (auto it = frame.scope.rbegin(); it != frame.scope.rend(); ++it) {
        if (*it == frame.timeline) {
            *it = timeline;
            break;
        }
    }
    frame.timeline = std::move(timeline);
}

// ---- the outside world ----

void Interpreter::action_get_url(Step& step) {
    const auto& p = step.payload<swf::avm1::GetUrlPayload>();
    // A fixed address: no variables are sent, and nothing is loaded into a target.
    host_.open_url(p.url, p.target, swf::avm1::SendVarsMethod::None, false);
}

void Interpreter::action_get_url2(Step& step) {
    const auto& p = step.payload<swf::avm1::GetUrl2Payload>();
    // The window or target is on top, the address below it.
    const std::string target = to_string(step.frame.pop());
    const std::string url = to_string(step.frame.pop());
    host_.open_url(url, target, p.method(), p.load_target());
}

void Interpreter::action_trace(Step& step) {
    host_.trace(to_string(step.frame.pop()));
}

void Interpreter::action_get_time(Step& step) {
    step.frame.push(static_cast<double>(milliseconds_since_start()));
}

void Interpreter::action_random_number(Step& step) {
    // Gives an integer from 0 up to limit - 1: limit 6 gives 0 to 5. Zero and negative limits give
    // 0.
    const std::int32_t limit = to_int32(to_number(step.frame.pop()));
    step.frame.push(limit <= 0 ? 0.0 : static_cast<double>(next_random() % limit));
}

// ---- not supported: the operands are taken off the stack and the run goes on ----

void Interpreter::action_call(Step& step) {
    // The frame operand is dropped.
    step.frame.pop();
    log("the Call action is not supported");
}

void Interpreter::action_clone_sprite(Step& step) {
    // Its three operands are dropped so the script's stack stays balanced.
    step.frame.pop();
    step.frame.pop();
    step.frame.pop();
    log("duplicateMovieClip is not supported");
}

void Interpreter::action_remove_sprite(Step& step) {
    const Value target = step.frame.pop();
    const ClipHandle clip = target_clip_of(step.frame, target, PathBase::CurrentTarget);
    // Removal is supported, with a path resolved from the current target.
    if (clip != kNoClip) host_.remove_clip(clip);
}

void Interpreter::action_start_drag(Step& step) {
    Frame& frame = step.frame;
    frame.pop();
    frame.pop();
    // The third operand is a flag; when it is true, four more values follow and are dropped as
    // well.
    if (to_boolean(frame.pop())) {
        for (int i = 0; i < 4; ++i) frame.pop();
    }
    log("startDrag is not supported");
}

void Interpreter::action_end_drag(Step&) {
    // Nothing is ever dragged.
}

}  // namespace player::avm1
