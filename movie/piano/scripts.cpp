// The scripts, written with the AVM1 assembler. Names of variables and clips are part of the
// movie's format: the host never sees them, but the text field and the clips are bound by them.
#include "movie/piano/scripts.h"

#include "platform/swf/avm1/assembler.h"

namespace piano {

namespace {

using swf::avm1::Assembler;
using swf::avm1::Function2Options;
using swf::avm1::Reg;

constexpr const char* kKeyboardClip = "qing";
constexpr const char* kListener = "myan";
constexpr const char* kProgressBar = "load1";
constexpr const char* kBytesLoaded = "xx";
constexpr const char* kBytesTotal = "yy";
constexpr const char* kPercent = "i";
constexpr const char* kPercentText = "text1";

constexpr int kIdleFrame = 1;
constexpr int kPressedFrame = 3;

// Handlers keep nothing of their own: no `arguments` or `super`; the mouse handlers want `this`
// in register 1.
constexpr std::uint16_t kNoThis =
    swf::avm1::kSuppressThis | swf::avm1::kSuppressArguments | swf::avm1::kSuppressSuper;
constexpr std::uint16_t kThisInRegister1 =
    swf::avm1::kPreloadThis | swf::avm1::kSuppressArguments | swf::avm1::kSuppressSuper;

std::string letter_name(const Key& key) {
    return std::string(1, key.letter);
}

// Pushes `before` (a call's arguments and their count), then the key clip qing.<letter>.
void push_key_clip(Assembler& a, const Key& key, std::vector<swf::avm1::Operand> before = {}) {
    before.emplace_back(kKeyboardClip);
    a.push(before).get_variable().push(letter_name(key)).get_member();
}

// qing.<letter>.gotoAndStop(frame);
void send_key_clip(Assembler& a, const Key& key, int frame) {
    push_key_clip(a, key, {frame, 1});
    a.push("gotoAndStop").call_method().pop();
}

void emit_key_down(Assembler& a, const std::vector<Key>& keys) {
    // trace(Key.getAscii()): diagnostic output only.
    a.push({0, "Key"}).get_variable().push("getAscii").call_method().trace();
    for (const Key& key : keys) {
        auto not_held = a.new_label();
        a.push({key.key_code, 1, "Key"}).get_variable().push("isDown").call_method();
        a.logical_not().branch_if_true(not_held);
        send_key_clip(a, key, kPressedFrame);
        a.bind(not_held);
    }
}

void emit_key_up(Assembler& a, const std::vector<Key>& keys) {
    for (const Key& key : keys) send_key_clip(a, key, kIdleFrame);
}

// this.gotoAndStop(frame), with `this` preloaded into register 1.
void emit_send_this(Assembler& a, int frame) {
    a.push({frame, 1, Reg{1}}).push("gotoAndStop").call_method().pop();
}

}  // namespace

base::Result<ActionBytes> loading_frame_script() {
    Assembler a;
    a.push({kBytesLoaded, 0, "_root"}).get_variable().push("getBytesLoaded").call_method();
    a.set_variable();
    a.push({kBytesTotal, 0, "_root"}).get_variable().push("getBytesTotal").call_method();
    a.set_variable();
    // i = int(xx / yy * 100): truncated, so 99.9 % shows as 99.
    a.push({kPercent, kBytesLoaded}).get_variable().push(kBytesTotal).get_variable().divide();
    a.push(100).multiply().to_integer().set_variable();
    a.push({kPercentText, kPercent}).get_variable().push("%").add2().set_variable();
    a.push(kPercent).get_variable().push({1, kProgressBar}).get_variable();
    a.push("gotoAndStop").call_method().pop();
    return a.finish();
}

base::Result<ActionBytes> loading_loop_script() {
    Assembler a;
    auto complete = a.new_label();
    auto done = a.new_label();
    // Compares the counts frame 1 has just stored; bytes arriving since wait for the next turn.
    a.push(kBytesLoaded).get_variable().push(kBytesTotal).get_variable().less2();
    a.logical_not().branch_if_true(complete);
    a.goto_frame(0).play().jump(done);  // frame indices count from 0
    a.bind(complete);
    a.goto_frame(2).play();
    a.bind(done);
    return a.finish();
}

base::Result<ActionBytes> stop_script() {
    Assembler a;
    a.stop();
    return a.finish();
}

base::Result<ActionBytes> main_script(const std::vector<Key>& keys) {
    Assembler a;
    a.stop();
    // Every key clip rests on its idle frame before the next frame advance could play it.
    for (const Key& key : keys) {
        push_key_clip(a, key, {0});
        a.push("stop").call_method().pop();
    }

    a.push({kListener, 0, "Object"}).new_object().set_variable();
    a.push(kListener).get_variable().push("onKeyDown");
    a.define_function2("", {}, Function2Options{1, kNoThis},
                       [&](Assembler& body) { emit_key_down(body, keys); });
    a.set_member();
    a.push(kListener).get_variable().push("onKeyUp");
    a.define_function2("", {}, Function2Options{1, kNoThis},
                       [&](Assembler& body) { emit_key_up(body, keys); });
    a.set_member();
    a.push(kListener).get_variable().push({1, "Key"}).get_variable();
    a.push("addListener").call_method().pop();

    for (const Key& key : keys) {
        push_key_clip(a, key);
        a.push("onPress");
        a.define_function2("", {}, Function2Options{2, kThisInRegister1},
                           [](Assembler& body) { emit_send_this(body, kPressedFrame); });
        a.set_member();
        // One release function serves both the release over the clip and outside it.
        push_key_clip(a, key);
        a.push("onReleaseOutside");
        a.define_function2("", {}, Function2Options{2, kThisInRegister1},
                           [](Assembler& body) { emit_send_this(body, kIdleFrame); });
        a.store_register(0).set_member();
        push_key_clip(a, key);
        a.push({"onRelease", Reg{0}}).set_member();
    }
    return a.finish();
}

base::Result<ActionBytes> open_page_script(const std::string& url, const std::string& target) {
    Assembler a;
    a.push({url, target}).get_url2();
    return a.finish();
}

}  // namespace piano
