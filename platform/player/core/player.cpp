// The headless player: loading, the virtual clock, input forwarding and the picture.
#include "platform/player/core/player.h"

#include <algorithm>
#include <cctype>

#include "platform/player/core/scene_builder.h"
#include "platform/swf/file_bytes.h"

namespace player {

namespace {
// Frame rates outside this range are taken as its nearest end (0 would never advance).
constexpr double kMinFps = 1.0;
constexpr double kMaxFps = 120.0;
// A clock jump longer than this runs at most this many frames; the rest is skipped.
constexpr int kMaxCatchUpFrames = 30;

// Tags of these kinds go to the dictionary by id instead of into the frame being collected.
bool is_definition(const swf::Tag& tag) {
    return tag.is<swf::DefineShape>() || tag.is<swf::DefineMorphShape>() ||
           tag.is<swf::DefineBitsLossless>() || tag.is<swf::DefineFont>() ||
           tag.is<swf::DefineText>() || tag.is<swf::DefineEditText>() ||
           tag.is<swf::DefineButton2>() || tag.is<swf::DefineSprite>() ||
           tag.is<swf::DefineSound>();
}

// Any tag type with an `id` member gives it; every other type gives 0.
swf::CharacterId defined_id(const swf::Tag& tag) {
    return std::visit(
        [](const auto& t) -> swf::CharacterId {
            if constexpr (requires { t.id; }) {
                return t.id;
            } else {
                return 0;
            }
        },
        tag.value);
}
}  // namespace

// reset creates the loader, dictionary and stage, which status(), header() and the input calls
// dereference.
Player::Player() {
    reset();
}
// The sound output is not owned and may outlive the player, so its sounds are stopped here.
Player::~Player() {
    if (sound_ != nullptr) sound_->stop_all();
}

// The sounds already defined are replayed onto the new output in definition order; a null output
// is only detached.
void Player::set_sound_output(SoundOutput* output) {
    sound_ = output;
    if (stage_) stage_->set_sound_output(output);
    if (sound_ != nullptr) {
        for (const auto& [id, tag] : sounds_)
            sound_->define_sound(id, *tag->get<swf::DefineSound>());
    }
}

// An empty test is stored but not passed on, so the stage keeps its current test until the next
// reset installs the cache-based default.
void Player::set_hit_test(HitTest test) {
    hit_test_ = std::move(test);
    if (stage_ && hit_test_) stage_->set_hit_test(hit_test_);
}

void Player::set_script_engine_factory(ScriptEngineFactory factory) {
    engine_factory_ = std::move(factory);
}

// Wiring (sound output, URL handler, hit test, engine factory) and the log survive. Everything
// tied to one movie is rebuilt, with the new stage bound to the new dictionary.
void Player::reset() {
    if (sound_ != nullptr) sound_->stop_all();
    // The stage and the engine refer to the dictionary: drop them first.
    engine_.reset();
    stage_.reset();
    loader_ = std::make_unique<MovieLoader>();
    dictionary_ = std::make_unique<Dictionary>();
    root_timeline_ = std::make_shared<Timeline>();
    pending_frame_.clear();
    sounds_.clear();
    background_ = {255, 255, 255, 255};
    error_.clear();
    started_ = false;
    clock_ = 0;
    next_frame_ = 0;
    stage_ = std::make_unique<Stage>(*dictionary_);
    stage_->set_root_timeline(root_timeline_);
    stage_->set_sound_output(sound_);
    geometry_ = std::make_unique<GeometryCache>();
    if (hit_test_) {
        stage_->set_hit_test(hit_test_);
    } else {
        // The default test holds the cache by raw pointer. The cache is replaced here only after
        // the old stage was destroyed above.
        stage_->set_hit_test([cache = geometry_.get()](const Dictionary& dictionary,
                                                       swf::CharacterId id, std::uint16_t ratio,
                                                       double x, double y) {
            return cache->contains(dictionary, id, ratio, Point{x, y});
        });
    }
    stage_->set_logger([this](const std::string& line) { add_log(line); });
    scene_ = Scene{};
    scene_stale_ = true;
    dirty_ = {};
}

void Player::unload() {
    reset();
}

// An error outranks everything and started comes next. So a fresh player is Empty, and the first
// bytes make it Loading.
PlayerStatus Player::status() const {
    if (!error_.empty()) return PlayerStatus::Failed;
    if (started_) return PlayerStatus::Playing;
    if (loader_->bytes_loaded() == 0 && loader_->state() == MovieLoader::State::Header) {
        return PlayerStatus::Empty;
    }
    return PlayerStatus::Loading;
}

// A read failure is reported with offset 0 and no further detail.
swf::Status Player::load_file(const std::string& path) {
    reset();
    auto bytes = swf::read_file_bytes(path);
    if (!bytes.ok()) {
        error_ = bytes.error().message;
        add_log(error_);
        return swf::Error{error_, 0, {}};
    }
    return load_bytes(*bytes);
}

// The whole file takes the streaming path, so both ways of loading behave alike.
swf::Status Player::load_bytes(std::span<const std::uint8_t> file) {
    begin_stream();
    feed(file);
    end_of_data();
    if (!error_.empty()) return swf::Error{error_, 0, {}};
    return swf::Ok{};
}

void Player::begin_stream() {
    reset();
}

// An adopted movie is already Complete, so one pump takes all its tags and closes the trailing
// frame.
void Player::load_movie(swf::Movie movie) {
    reset();
    loader_->adopt(std::move(movie));
    pump();
    if (!started_ && error_.empty()) {
        error_ = "the movie has no complete frame";
        add_log(error_);
    }
}

// Pumping after each chunk lets playback start as soon as the first frame is complete.
void Player::feed(std::span<const std::uint8_t> bytes) {
    loader_->append(bytes);
    pump();
}

// A file that never started fails with the loader's reason or the missing-frame message. A
// truncated file that did start only logs how far it got.
void Player::end_of_data() {
    loader_->finish();
    pump();
    if (error_.empty() && !started_) {
        error_ = loader_->state() == MovieLoader::State::Failed
                     ? loader_->error().describe()
                     : "the file ends before its first frame is complete";
        add_log(error_);
    } else if (loader_->truncated() && error_.empty()) {
        add_log("the file ends early: " + std::to_string(loader_->bytes_loaded()) + " of " +
                std::to_string(loader_->header().file_length) + " bytes");
    }
}

// On a complete, untruncated file, tags after the last ShowFrame become one more frame, but only
// while fewer frames are loaded than the header declares. A header with frame_count 3, two
// ShowFrames and trailing placements thus gets a third frame. The first failure is recorded once
// and silences sounds. Playing starts with the first loaded frame: the engine is made once per
// load and the first tick falls due one interval later.
void Player::pump() {
    for (swf::Tag& tag : loader_->take_tags()) take_tag(std::move(tag));
    if (loader_->state() == MovieLoader::State::Complete && !loader_->truncated()) {
        if (!pending_frame_.empty() && root_timeline_->frames_loaded() < header().frame_count) {
            root_timeline_->frames.push_back(std::move(pending_frame_));
        }
        pending_frame_.clear();
        root_timeline_->complete = true;
    }
    if (loader_->state() == MovieLoader::State::Failed && error_.empty()) {
        error_ = loader_->error().describe();
        add_log(error_);
        if (sound_ != nullptr) sound_->stop_all();
        return;
    }
    if (loader_->state() != MovieLoader::State::Header && root_timeline_->declared_frames == 0) {
        root_timeline_->declared_frames = header().frame_count;
    }
    if (!started_ && error_.empty() && root_timeline_->frames_loaded() > 0) {
        if (!engine_ && engine_factory_) {
            engine_ = engine_factory_(*this);
            stage_->set_script_engine(engine_.get());
            stage_->set_swf_version(header().version);
        }
        started_ = true;
        clock_ = 0;
        next_frame_ = frame_interval();
        stage_->start_if_ready();
    }
    mark_changed();
}

// ShowFrame closes the pending frame. The background is forced opaque. ExportAssets arrives as an
// unknown tag and only names characters. Definitions are kept by id, and sounds are also listed so
// a later output can have them replayed. Every other tag is kept alive in owners, which keeps the
// pending frame's raw pointers valid.
void Player::take_tag(swf::Tag tag) {
    if (tag.is<swf::ShowFrame>()) {
        root_timeline_->frames.push_back(std::move(pending_frame_));
        pending_frame_.clear();
        return;
    }
    if (const auto* background = tag.get<swf::SetBackgroundColor>()) {
        background_ = background->color;
        background_.a = 255;
        return;
    }
    if (const auto* unknown = tag.get<swf::UnknownTag>();
        unknown && unknown->code == static_cast<std::uint16_t>(swf::TagCode::ExportAssets)) {
        stage_->add_exports(unknown->body);  // ExportAssets: names, nothing to show
        return;
    }
    auto shared = std::make_shared<const swf::Tag>(std::move(tag));
    if (is_definition(*shared)) {
        swf::CharacterId id = defined_id(*shared);
        dictionary_->add(id, shared);
        if (const auto* sound = shared->get<swf::DefineSound>()) {
            sounds_.emplace_back(id, shared);
            if (sound_ != nullptr) sound_->define_sound(id, *sound);
        }
        return;
    }
    root_timeline_->owners.push_back(shared);
    pending_frame_.push_back(shared.get());
}

// Before the header the rate is 12 fps. Otherwise it is clamped: 0 fps gives a 1 s interval, 240
// fps gives 1/120 s.
double Player::frame_interval() const {
    double fps =
        loader_->state() == MovieLoader::State::Header ? 12.0 : header().frames_per_second();
    return 1.0 / std::clamp(fps, kMinFps, kMaxFps);
}

// An overdue frame gives 0, never a negative wait.
double Player::time_to_next_frame() const {
    return std::max(0.0, next_frame_ - clock_);
}

bool Player::needs_ticks() const {
    if (!error_.empty() || !started_) return false;
    return stage_->needs_ticks();
}

// Negative time is ignored. At 12 fps, advance(10) from the start runs 30 frames; the 31st is
// skipped and the next falls due 1/12 s after 10.
void Player::advance(double seconds) {
    if (!started_ || !error_.empty()) return;
    clock_ += std::max(0.0, seconds);
    double interval = frame_interval();
    int ran = 0;
    // A hair of tolerance keeps sums of exact frame periods from missing a frame by rounding.
    while (clock_ + 1e-9 >= next_frame_) {
        if (++ran > kMaxCatchUpFrames) {
            next_frame_ = clock_ + interval;
            break;
        }
        stage_->tick();
        next_frame_ += interval;
        mark_changed();
    }
}

// Unlike advance, the period restarts from the current clock and not from when the frame was due.
void Player::tick() {
    if (!started_ || !error_.empty()) return;
    stage_->tick();
    next_frame_ = clock_ + frame_interval();
    mark_changed();
}

// Input before the first frame or after a failure is dropped.
void Player::key_down(int key_code, int ascii) {
    if (!started_ || !error_.empty()) return;
    stage_->key_down(key_code, ascii);
    mark_changed();
}

void Player::key_up(int key_code, int ascii) {
    if (!started_ || !error_.empty()) return;
    stage_->key_up(key_code, ascii);
    mark_changed();
}

// This runs even before start or after a failure, and marks nothing changed since nothing is drawn
// differently.
void Player::focus_lost() {
    stage_->forget_held_keys();
}

void Player::mouse_move(double x, double y) {
    if (!started_ || !error_.empty()) return;
    // Stage pixels become twips here, as the stage takes twips.
    stage_->mouse_move(x * swf::kTwipsPerPixel, y * swf::kTwipsPerPixel);
    mark_changed();
}

void Player::mouse_down(double x, double y) {
    if (!started_ || !error_.empty()) return;
    stage_->mouse_down(x * swf::kTwipsPerPixel, y * swf::kTwipsPerPixel);
    mark_changed();
}

// Each kind goes to its own call, so the started and error checks apply the same way.
void Player::apply(const Input& input) {
    switch (input.kind) {
        case Input::Kind::KeyDown:
            key_down(input.key_code, input.ascii);
            break;
        case Input::Kind::KeyUp:
            key_up(input.key_code, input.ascii);
            break;
        case Input::Kind::MouseDown:
            mouse_down(input.x, input.y);
            break;
        case Input::Kind::MouseUp:
            mouse_up(input.x, input.y);
            break;
        case Input::Kind::FocusLost:
            focus_lost();
            break;
        case Input::Kind::MouseMove:
            mouse_move(input.x, input.y);
            break;
    }
}

void Player::mouse_up(double x, double y) {
    if (!started_ || !error_.empty()) return;
    stage_->mouse_up(x * swf::kTwipsPerPixel, y * swf::kTwipsPerPixel);
    mark_changed();
}

// The scene is rebuilt only when marked stale or when the stage revision has moved. Before the
// header the frame is empty. The changed area keeps accumulating into dirty_ until taken.
void Player::refresh_scene() {
    if (!scene_stale_ && stage_->revision() == scene_revision_) return;
    scene_stale_ = false;
    scene_revision_ = stage_->revision();
    swf::Rect frame =
        loader_->state() == MovieLoader::State::Header ? swf::Rect{} : header().frame_size;
    Scene next = build_scene(*stage_, frame, background_);
    unite(dirty_, changed_area(scene_, next, *dictionary_));
    scene_ = std::move(next);
}

// The rehearsal stage shares the dictionary and root timeline but gets no engine, sound or hit
// test. Frame 0 is the picture at start, before any tick. Nothing is returned when the rehearsal
// cannot start.
std::vector<Scene> Player::rehearse(int frames) const {
    std::vector<Scene> scenes;
    if (!started_ || !error_.empty()) return scenes;
    Stage rehearsal(*dictionary_);
    rehearsal.set_root_timeline(root_timeline_);
    if (!rehearsal.start_if_ready()) return scenes;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame > 0) rehearsal.tick();
        scenes.push_back(build_scene(rehearsal, header().frame_size, background_));
    }
    return scenes;
}

const Scene& Player::scene() {
    refresh_scene();
    return scene_;
}

// Refreshing first includes changes not yet turned into a scene; the area is then reset to empty.
swf::Rect Player::take_dirty_area() {
    refresh_scene();
    swf::Rect out = dirty_;
    dirty_ = {};
    return out;
}

// Swapping hands over the lines and leaves the log empty.
std::vector<LogLine> Player::take_log() {
    std::vector<LogLine> out;
    out.swap(log_);
    return out;
}

void Player::request_url(const std::string& url, const std::string& target) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool allowed = lower.starts_with("http://") || lower.starts_with("https://") ||
                   lower.starts_with("mailto:");
    if (!allowed) {
        add_log("not opened (only http, https and mailto addresses are): " + url);
        return;
    }
    add_log("open " + url + (target.empty() ? "" : " in " + target));
    if (url_handler_) url_handler_(url, target);
}

}  // namespace player
