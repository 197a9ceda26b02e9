// The headless movie player: loads a SWF file (whole, or as its bytes arrive), runs it on a
// virtual clock, takes key and mouse input, and produces the picture to draw with the part of
// the stage that changed. Tests, swfplay and the widget all drive this same class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/player/audio/sound_output.h"
#include "platform/player/core/geometry.h"
#include "platform/player/core/input.h"
#include "platform/player/core/movie_loader.h"
#include "platform/player/core/script_engine.h"
#include "platform/player/core/stage.h"
#include "platform/player/scene/dictionary.h"
#include "platform/player/scene/geometry_cache.h"
#include "platform/player/scene/scene.h"

namespace player {

enum class PlayerStatus : std::uint8_t {
    Empty,    // nothing loaded yet
    Loading,  // bytes arriving, no frame to show yet
    Playing,  // at least one frame shown (more may still be loading)
    Failed,   // the file cannot be played; error() says why
};

// Who wrote a log line: the movie's own trace() output, or the player reporting on the movie.
enum class LogSource : std::uint8_t { kMovie, kPlayer };
struct LogLine {
    LogSource source;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// Opens a web address the movie asked for: url, target window ("_blank", ...).
using UrlHandler = std::function<void(const std::string& url, const std::string& target)>;
// Makes the script runtime for a freshly loaded movie; nullptr runs the movie without scripts.
using ScriptEngineFactory = std::function<std::unique_ptr<ScriptEngine>(class Player&)>;

class Player {
  public:
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // ---- wiring (kept across loads) ----
    // Where sounds go (not owned). Sounds of the current movie are defined on it at once.
    void set_sound_output(SoundOutput* output);
    void set_url_handler(UrlHandler handler) { url_handler_ = std::move(handler); }
    // Replaces the shape-exact hit test (tests use it to count or fake hits).
    void set_hit_test(HitTest test);
    // Replaces the default script runtime for the next loads.
    void set_script_engine_factory(ScriptEngineFactory factory);

    // ---- loading ----
    // Reads the file whole, at once, and loads it. Fails (and shows as Failed) when the file
    // cannot be read or is not a playable SWF file.
    swf::Status load_file(const std::string& path);
    // Loads a whole file held in memory.
    swf::Status load_bytes(std::span<const std::uint8_t> file);
    // Loads a movie built in memory (tests, generated movies); byte counts are its header's
    // file_length.
    void load_movie(swf::Movie movie);
    // Starts a movie whose bytes arrive over time through feed(); end_of_data() when done.
    void begin_stream();
    void feed(std::span<const std::uint8_t> bytes);
    void end_of_data();
    // Forgets the movie (silences its sounds).
    void unload();

    PlayerStatus status() const;
    // Why the movie cannot be played; empty unless status() is Failed.
    const std::string& error() const { return error_; }
    const swf::Header& header() const { return loader_->header(); }
    std::uint32_t bytes_loaded() const { return loader_->bytes_loaded(); }
    std::uint32_t bytes_total() const { return loader_->bytes_total(); }

    // ---- clock ----
    // Moves the virtual clock on; runs a frame each time a frame period has passed.
    void advance(double seconds);
    // Runs one frame period now (and restarts the period).
    void tick();
    double frame_interval() const;  // seconds
    // Seconds from now until the next frame is due.
    double time_to_next_frame() const;
    // False when nothing would change on the next frame (a stopped movie needs no timer).
    bool needs_ticks() const;

    // ---- input ----
    // Key codes as scripts see them (65..90 for the letters A..Z); `ascii` is the character.
    // One event of any kind, as the calls below take it.
    void apply(const Input& input);
    void key_down(int key_code, int ascii);
    void key_up(int key_code, int ascii);
    // The keyboard focus went elsewhere: keys held now are forgotten without events.
    void focus_lost();
    // Pointer positions in stage pixels.
    void mouse_move(double x, double y);
    void mouse_down(double x, double y);
    void mouse_up(double x, double y);

    // ---- output ----
    // The current picture (rebuilt when something changed since the last call).
    const Scene& scene();
    // The stage area (twips) that changed since the last call; empty when nothing did.
    swf::Rect take_dirty_area();
    const Dictionary& dictionary() const { return *dictionary_; }

    // The pictures of the movie's first `frames` frames as its timelines alone would show them:
    // played from the start with no scripts, sounds or input, beside the running movie and
    // leaving it untouched. A renderer may prepare them while a loading screen is up; where the
    // scripts take the movie elsewhere, the running movie's pictures simply differ.
    std::vector<Scene> rehearse(int frames) const;
    // Messages of the movie (trace) and the player's own (refused addresses, load problems), in
    // the order they came.
    const std::vector<LogLine>& log() const { return log_; }
    std::vector<LogLine> take_log();

    // ---- for scripts and tests ----
    Stage& stage() { return *stage_; }
    ScriptEngine* script_engine() { return engine_.get(); }
    // Handles a GetURL of the movie: http, https and mailto go to the URL handler; anything
    // else is logged and refused.
    void request_url(const std::string& url, const std::string& target);
    void add_log(const std::string& line) { log_.push_back({LogSource::kPlayer, line}); }
    void add_trace(const std::string& line) { log_.push_back({LogSource::kMovie, line}); }

  private:
    void reset();
    void pump();
    void take_tag(swf::Tag tag);
    void mark_changed() { scene_stale_ = true; }
    void refresh_scene();

    std::unique_ptr<MovieLoader> loader_;
    std::unique_ptr<Dictionary> dictionary_;
    std::shared_ptr<Timeline> root_timeline_;
    std::vector<const swf::Tag*> pending_frame_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<ScriptEngine> engine_;
    ScriptEngineFactory engine_factory_;
    std::vector<std::pair<swf::CharacterId, std::shared_ptr<const swf::Tag>>> sounds_;
    swf::Rgba background_{255, 255, 255, 255};
    std::string error_;
    bool started_ = false;

    SoundOutput* sound_ = nullptr;
    UrlHandler url_handler_;
    HitTest hit_test_;
    std::unique_ptr<GeometryCache> geometry_;  // shapes built for hit tests, per movie

    double clock_ = 0;       // seconds since the load
    double next_frame_ = 0;  // when the next frame is due

    Scene scene_;
    bool scene_stale_ = true;
    std::uint64_t scene_revision_ = 0;  // the stage revision the scene shows
    swf::Rect dirty_{};
    std::vector<LogLine> log_;
};

}  // namespace player
