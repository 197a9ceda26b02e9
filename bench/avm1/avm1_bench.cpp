// How long the AVM1 runtime takes for the work a piano does: one key event through a listener
// that tests 26 held keys and moves their clips, decoding a script, and a plain counting loop;
// and for what other movies do: reads through prototype chains, string methods, and objects
// in cycles made every frame or in one long run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "platform/player/avm1/runtime.h"
#include "platform/swf/avm1/assembler.h"

namespace {

using player::avm1::ClipHandle;
using player::avm1::ClipProperty;
using swf::avm1::Assembler;

// A root with one clip "qing" holding 26 clips "a".."z"; timeline calls do nothing.
class QuietStage : public player::avm1::StageHost {
  public:
    QuietStage() {
        for (char c = 'a'; c <= 'z'; ++c)
            keys_[std::string(1, c)] = static_cast<ClipHandle>(3 + c - 'a');
    }
    ClipHandle root() override { return 1; }
    ClipHandle parent(ClipHandle clip) override { return clip == 1 ? 0 : clip == 2 ? 1 : 2; }
    ClipHandle child_by_name(ClipHandle parent, std::string_view name) override {
        if (parent == 1) return name == "qing" ? 2 : 0;
        if (parent != 2) return 0;
        auto it = keys_.find(std::string(name));
        return it == keys_.end() ? 0 : it->second;
    }
    std::string instance_name(ClipHandle clip) override {
        return clip == 2  ? "qing"
               : clip > 2 ? std::string(1, static_cast<char>('a' + clip - 3))
                          : "";
    }
    double get_property(ClipHandle, ClipProperty) override { return 0; }
    void set_property(ClipHandle, ClipProperty, double) override {}
    void play(ClipHandle) override {}
    void stop(ClipHandle) override {}
    void goto_frame(ClipHandle, std::uint32_t, bool) override { ++gotos; }
    bool goto_label(ClipHandle, std::string_view, bool) override { return false; }
    std::uint32_t current_frame(ClipHandle) override { return 1; }
    std::uint32_t total_frames(ClipHandle) override { return 4; }
    std::uint32_t frames_loaded(ClipHandle) override { return 4; }
    std::uint64_t bytes_loaded(ClipHandle) override { return 1; }
    std::uint64_t bytes_total(ClipHandle) override { return 1; }
    bool is_key_down(int key_code) override { return held != 0 && key_code == held; }
    int last_key_code() override { return held; }
    int last_ascii() override { return held == 0 ? 0 : held + 32; }
    void stop_sounds() override {}
    void open_url(std::string_view, std::string_view, swf::avm1::SendVarsMethod, bool) override {}
    void trace(std::string_view) override {}
    void log(std::string_view) override { ++logs; }

    std::uint64_t gotos = 0, logs = 0;
    int held = 0;  // the one key held, 0 for none

  private:
    std::map<std::string, ClipHandle> keys_;
};

// myan.onKeyDown tests Key.isDown for the 26 letters and sends held keys to frame 3;
// myan.onKeyUp sends all 26 back to frame 1.
std::vector<std::uint8_t> listener_script() {
    Assembler a;
    a.push({"myan", 0, "Object"}).new_object().set_variable();
    a.push("myan").get_variable().push("onKeyDown");
    a.define_function2("", {}, {1, 0}, [](Assembler& b) {
        b.push({0, "Key"}).get_variable().push("getAscii").call_method().trace();
        for (char c = 'a'; c <= 'z'; ++c) {
            auto skip = b.new_label();
            b.push({c - 'a' + 65, 1, "Key"}).get_variable().push("isDown").call_method();
            b.logical_not().branch_if_true(skip);
            b.push({3, 1, "qing"}).get_variable().push(std::string(1, c)).get_member();
            b.push("gotoAndStop").call_method().pop();
            b.bind(skip);
        }
    });
    a.set_member();
    a.push("myan").get_variable().push("onKeyUp");
    a.define_function2("", {}, {1, 0}, [](Assembler& b) {
        for (char c = 'a'; c <= 'z'; ++c) {
            b.push({1, 1, "qing"}).get_variable().push(std::string(1, c)).get_member();
            b.push("gotoAndStop").call_method().pop();
        }
    });
    a.set_member();
    a.push({"myan"}).get_variable().push({1, "Key"}).get_variable();
    a.push("addListener").call_method().pop();
    return a.finish().value();
}

void KeyDownAndUpThrough26KeyListener(benchmark::State& state) {
    QuietStage stage;
    player::avm1::Runtime runtime(stage);
    runtime.run_actions(1, listener_script());
    for (auto _ : state) {
        stage.held = 72;  // H
        runtime.key_down();
        stage.held = 0;
        runtime.key_up();
    }
    if (stage.logs) state.SkipWithError("the runtime logged a problem");
    state.counters["gotos/iteration"] =
        benchmark::Counter(static_cast<double>(stage.gotos), benchmark::Counter::kAvgIterations);
}
BENCHMARK(KeyDownAndUpThrough26KeyListener)->Unit(benchmark::kMicrosecond);

void DecodeListenerScript(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = listener_script();
    for (auto _ : state) benchmark::DoNotOptimize(swf::avm1::decode_actions(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(DecodeListenerScript)->Unit(benchmark::kMicrosecond);

// i = 0; while (i < 10000) i = i + 1;
void CountingLoopOf10000(benchmark::State& state) {
    Assembler a;
    a.push({"i", 0}).set_variable();
    auto top = a.new_label();
    auto done = a.new_label();
    a.bind(top).push({"i"}).get_variable().push(10000).less2().logical_not().branch_if_true(done);
    a.push({"i", "i"}).get_variable().increment().set_variable().jump(top);
    a.bind(done);
    const std::vector<std::uint8_t> bytes = a.finish().value();
    QuietStage stage;
    player::avm1::Runtime runtime(stage);
    for (auto _ : state) runtime.run_actions(1, bytes);
    state.counters["actions/s"] =
        benchmark::Counter(static_cast<double>(runtime.actions_run()), benchmark::Counter::kIsRate);
}
BENCHMARK(CountingLoopOf10000)->Unit(benchmark::kMillisecond);

// Runs `body` (which leaves nothing on the stack) 10000 times in a register-counted loop, after
// `setup`; reports actions per second.
void loop_of_10000(benchmark::State& state, const std::function<void(Assembler&)>& setup,
                   const std::function<void(Assembler&)>& body) {
    Assembler a;
    setup(a);
    a.push(0).store_register(1).pop();
    auto top = a.new_label();
    auto done = a.new_label();
    a.bind(top).push({swf::avm1::Reg{1}, 10000}).less2().logical_not().branch_if_true(done);
    body(a);
    a.push(swf::avm1::Reg{1}).increment().store_register(1).pop().jump(top);
    a.bind(done);
    const std::vector<std::uint8_t> bytes = a.finish().value();
    QuietStage stage;
    player::avm1::Runtime runtime(stage);
    for (auto _ : state) runtime.run_actions(1, bytes);
    if (stage.logs) state.SkipWithError("the runtime logged a problem");
    state.counters["actions/s"] =
        benchmark::Counter(static_cast<double>(runtime.actions_run()), benchmark::Counter::kIsRate);
}

// base = {v: 1}; middle.__proto__ = base; o.__proto__ = middle; then o.v read 10000 times.
void PrototypeChainReadsOf10000(benchmark::State& state) {
    loop_of_10000(
        state,
        [](Assembler& a) {
            a.push({"base", "v", 1, 1}).init_object().set_variable();
            a.push({"middle", 0}).init_object().set_variable();
            a.push({"middle"}).get_variable().push({"__proto__", "base"}).get_variable();
            a.set_member();
            a.push({"o", "own", 1, 1}).init_object().set_variable();
            a.push({"o"}).get_variable().push({"__proto__", "middle"}).get_variable();
            a.set_member();
        },
        [](Assembler& a) { a.push({"o"}).get_variable().push("v").get_member().pop(); });
}
BENCHMARK(PrototypeChainReadsOf10000)->Unit(benchmark::kMillisecond);

// "hello world".indexOf("w") and .charAt(4) 10000 times: boxing and native calls.
void StringMethodCallsOf10000(benchmark::State& state) {
    loop_of_10000(
        state,
        [](Assembler& a) {
            a.push({"s", "hello world"}).set_variable();
        },
        [](Assembler& a) {
            a.push({"w", 1, "s"}).get_variable().push("indexOf").call_method().pop();
            a.push({4, 1, "s"}).get_variable().push("charAt").call_method().pop();
        });
}
BENCHMARK(StringMethodCallsOf10000)->Unit(benchmark::kMillisecond);

// Each run makes 1000 objects that refer to themselves and a function (a prototype cycle);
// the counter shows the script objects left after each run: flat when cycles are freed.
void CyclesMadeEveryFrame(benchmark::State& state) {
    Assembler a;
    a.push(0).store_register(1).pop();
    auto top = a.new_label();
    auto done = a.new_label();
    a.bind(top).push({swf::avm1::Reg{1}, 1000}).less2().logical_not().branch_if_true(done);
    a.push({"o", 0}).init_object().set_variable();
    a.push("o").get_variable().push({"self", "o"}).get_variable().set_member();
    a.push("o").get_variable().push("f");
    a.define_function("", {}, [](Assembler&) {});
    a.set_member();
    a.push(swf::avm1::Reg{1}).increment().store_register(1).pop().jump(top);
    a.bind(done);
    const std::vector<std::uint8_t> bytes = a.finish().value();
    QuietStage stage;
    player::avm1::Runtime runtime(stage);
    std::size_t most = 0;
    for (auto _ : state) {
        runtime.run_actions(1, bytes);
        most = std::max(most, runtime.script_objects());
    }
    if (stage.logs) state.SkipWithError("the runtime logged a problem");
    state.counters["most objects"] = static_cast<double>(most);
}
BENCHMARK(CyclesMadeEveryFrame)->Unit(benchmark::kMillisecond);

// A stage that notes the most script objects the runtime held whenever a script traced.
class CountingStage : public QuietStage {
  public:
    const player::avm1::Runtime* runtime = nullptr;
    std::size_t most = 0;
    void trace(std::string_view) override { most = std::max(most, runtime->script_objects()); }
};

// One run of 100,000 iterations, each making a function, its prototype (a cycle) and an
// instance through the constructor (500,000 objects, with the calls' activations and
// arguments); a trace every 1,000 iterations samples the objects held: flat when the collector
// frees them within the run.
void CyclesMadeInOneLongRun(benchmark::State& state) {
    Assembler a;
    a.push(0).store_register(1).pop();
    auto top = a.new_label();
    auto done = a.new_label();
    auto no_trace = a.new_label();
    a.bind(top).push({swf::avm1::Reg{1}, 100000}).less2().logical_not().branch_if_true(done);
    a.push("F");
    a.define_function("", {}, [](Assembler&) {});
    a.set_variable();
    a.push({"o", 0, "F"}).new_object().set_variable();
    a.push({swf::avm1::Reg{1}, 1000}).modulo().push(0).equals2().logical_not();
    a.branch_if_true(no_trace).push(swf::avm1::Reg{1}).trace().bind(no_trace);
    a.push(swf::avm1::Reg{1}).increment().store_register(1).pop().jump(top);
    a.bind(done);
    const std::vector<std::uint8_t> bytes = a.finish().value();
    CountingStage stage;
    player::avm1::Runtime runtime(stage);
    stage.runtime = &runtime;
    for (auto _ : state) runtime.run_actions(1, bytes);
    if (stage.logs) state.SkipWithError("the runtime logged a problem");
    state.counters["most objects"] = static_cast<double>(stage.most);
}
BENCHMARK(CyclesMadeInOneLongRun)->Unit(benchmark::kMillisecond);

}  // namespace
