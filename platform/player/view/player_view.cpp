// The player widget: loads on navigate(), runs frames on a timer only while the movie needs
// them, repaints only the stage area that changed, and forwards keys and mouse to the movie.
#include "platform/player/view/player_view.h"

#include <QBasicTimer>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimerEvent>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/player/audio/audio_engine.h"
#include "platform/player/core/object_paths.h"
#include "platform/player/core/player.h"
#include "platform/player/core/script/avm1_engine.h"
#include "platform/player/render/renderer.h"
#include "platform/player/view/key_codes.h"
#include "platform/player/view/look_ahead.h"

namespace player {

namespace {
// A frame timer that fires late runs the frames it missed, but never more than a second of them.
constexpr double kMaxStepSeconds = 1.0;
// Pixels added around a changed area for antialiased edges.
constexpr int kDirtyMarginPx = 2;
// While the window changes size, frames show the pictures of the last settled size scaled; once
// the size has rested this long, the pictures of the new size are painted and shown sharp. A
// window manager's live resize sends a new size every few milliseconds.
constexpr int kSharpenAfterRestMs = 50;
// The sound id the host's own sound is defined under: the last one, which a movie of a few
// characters never reaches.
constexpr swf::CharacterId kHostSoundId = 0xFFFF;
}  // namespace

struct PlayerView::State {
    // Declared before the player, which silences its output when it goes.
    std::unique_ptr<AudioEngine> own_audio;
    bool sound_chosen = false;  // set_sound_output was called: open no device of our own
    SoundOutput* sound = nullptr;
    std::vector<std::int16_t> host_sound;  // the samples defined as the host's sound
    int host_sound_rate = 0;
    SoundTiming sound_timing = SoundTiming::kAsAuthored;
    Player player;
    Renderer renderer;
    QBasicTimer timer;
    QElapsedTimer clock;
    QBasicTimer sharpen;  // runs while a frame shows scaled pictures
    // Set by a load: once its first frame is painted, the idle time prepares what comes next.
    bool ahead_pending = false;
    Overlay overlay;
    QRectF marked;  // the widget area the marks covered when last placed
};

PlayerView::PlayerView(QWidget* parent) : QWidget(parent), state_(std::make_unique<State>()) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    state_->renderer.set_stand_ins(true);
    state_->player.set_script_engine_factory(make_avm1_engine);
    QPointer<PlayerView> self(this);
    state_->player.set_url_handler([self](const std::string& url, const std::string& target) {
        // Announced after the script that asked has finished, never from inside it.
        QString qurl = QString::fromStdString(url), qtarget = QString::fromStdString(target);
        QMetaObject::invokeMethod(
            self.data(),
            [self, qurl, qtarget] {
                if (!self) return;
                emit self->url_requested(qurl, qtarget);
                if (self->opens_urls_) QDesktopServices::openUrl(QUrl(qurl));
            },
            Qt::QueuedConnection);
    });
}

PlayerView::~PlayerView() = default;

Player& PlayerView::player() {
    return state_->player;
}
const Player& PlayerView::player() const {
    return state_->player;
}

const Renderer& PlayerView::renderer() const {
    return state_->renderer;
}

bool PlayerView::shows_error() const {
    return state_->player.status() == PlayerStatus::Failed;
}

bool PlayerView::is_animating() const {
    return state_->timer.isActive();
}

void PlayerView::set_sound_output(SoundOutput* output) {
    state_->sound_chosen = true;
    state_->sound = output;
    state_->host_sound.clear();
    state_->player.set_sound_output(output);
}

void PlayerView::set_sound_timing(SoundTiming timing) {
    state_->sound_timing = timing;
    if (state_->own_audio) state_->own_audio->set_sound_timing(timing);
}

SoundTiming PlayerView::sound_timing() const {
    return state_->sound_timing;
}

void PlayerView::navigate(const QString& path) {
    address_ = path;
    state_->timer.stop();
    if (!state_->sound_chosen && !state_->own_audio) {
        state_->own_audio = AudioEngine::open_device();
        state_->sound = state_->own_audio.get();
        state_->own_audio->set_sound_timing(state_->sound_timing);
        state_->player.set_sound_output(state_->own_audio.get());
    }
    state_->renderer.clear_caches();
    state_->overlay.forget_places();
    // Read whole and at once: the file may be deleted right after this call.
    (void)state_->player.load_file(QFile::encodeName(path).toStdString());
    (void)state_->player.take_dirty_area();
    update();
    schedule_frames();
    state_->ahead_pending = true;
}

void PlayerView::play_sound(std::span<const std::int16_t> samples, int rate) {
    const auto& rates = swf::SoundFormatByte::kRates;
    const auto code = std::find(std::begin(rates), std::end(rates), unsigned(rate));
    if (state_->sound == nullptr || code == std::end(rates) || samples.empty()) return;
    const bool defined = state_->host_sound_rate == rate &&
                         std::equal(samples.begin(), samples.end(), state_->host_sound.begin(),
                                    state_->host_sound.end());
    if (!defined) {
        swf::DefineSound sound;
        sound.id = kHostSoundId;
        sound.format = {swf::SoundFormat::UncompressedLittleEndian,
                        std::uint8_t(code - std::begin(rates)), true, false};
        sound.sample_count = std::uint32_t(samples.size());
        for (std::int16_t sample : samples) {
            sound.data.push_back(std::uint8_t(sample & 0xff));
            sound.data.push_back(std::uint8_t((sample >> 8) & 0xff));
        }
        state_->sound->define_sound(kHostSoundId, sound);
        state_->host_sound.assign(samples.begin(), samples.end());
        state_->host_sound_rate = rate;
    }
    state_->sound->start_sound(kHostSoundId, {});
}

// ---- time ----

void PlayerView::schedule_frames() {
    bool wanted = state_->player.needs_ticks();
    if (wanted && !state_->timer.isActive()) {
        int interval_ms = std::max(1, int(std::lround(state_->player.frame_interval() * 1000)));
        state_->clock.restart();
        state_->timer.start(interval_ms, Qt::PreciseTimer, this);
    } else if (!wanted && state_->timer.isActive()) {
        state_->timer.stop();
    }
}

void PlayerView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == state_->sharpen.timerId()) {
        state_->sharpen.stop();
        sharpen();
        return;
    }
    if (event->timerId() != state_->timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    double elapsed = std::min(state_->clock.nsecsElapsed() / 1e9, kMaxStepSeconds);
    state_->clock.restart();
    state_->player.advance(elapsed);
    after_change();
}

void PlayerView::after_change() {
    Player& player = state_->player;
    swf::Rect area = player.take_dirty_area();
    if (area.x_max > area.x_min && area.y_max > area.y_min) {
        const Scene& scene = player.scene();
        QTransform to_device = Renderer::stage_transform(QRectF(rect()), scene.stage);
        QRectF stage_box(area.x_min, area.y_min, area.x_max - area.x_min, area.y_max - area.y_min);
        QRect device = to_device.mapRect(stage_box).toAlignedRect().adjusted(
            -kDirtyMarginPx, -kDirtyMarginPx, kDirtyMarginPx, kDirtyMarginPx);
        update(device.intersected(rect()));
        // A marked object may have moved or changed its look.
        if (!state_->overlay.empty()) update_marks(MarkChange::kPlaceOnly);
    }
    schedule_frames();
}

// ---- marks ----

QTransform PlayerView::to_widget() const {
    return Renderer::stage_transform(QRectF(rect()), state_->player.scene().stage);
}

void PlayerView::set_marks(std::vector<Mark> marks) {
    if (marks == state_->overlay.marks()) return;
    state_->overlay.set_marks(std::move(marks));
    update_marks(MarkChange::kLook);
}

const std::vector<Mark>& PlayerView::marks() const {
    return state_->overlay.marks();
}

std::optional<QRectF> PlayerView::place_of(std::string_view path) const {
    const Player& player = state_->player;
    if (player.status() != PlayerStatus::Playing) return std::nullopt;
    const std::optional<swf::Rect> box = bounds_of(state_->player.stage(), path);
    if (!box) return std::nullopt;
    return to_widget().mapRect(
        QRectF(box->x_min, box->y_min, box->x_max - box->x_min, box->y_max - box->y_min));
}

std::string PlayerView::path_at(double x, double y) {
    if (state_->player.status() != PlayerStatus::Playing) return {};
    return mouse_target_path(state_->player.stage(), x * swf::kTwipsPerPixel,
                             y * swf::kTwipsPerPixel);
}

void PlayerView::update_marks(MarkChange change) {
    QRectF now;
    if (state_->player.status() == PlayerStatus::Playing) {
        now = state_->overlay.area(state_->player.stage(), to_widget());
    }
    const QRectF before = std::exchange(state_->marked, now);
    if (before == now && change == MarkChange::kPlaceOnly) return;
    const QRect changed = (before | now).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (!changed.isEmpty()) update(changed.intersected(rect()));
}

// ---- painting ----

void PlayerView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    Player& player = state_->player;
    if (player.status() == PlayerStatus::Failed) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QColor(60, 60, 60));
        QString text =
            tr("This movie cannot be played.") + "\n\n" + QString::fromStdString(player.error());
        painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap,
                         text);
        return;
    }
    if (player.status() != PlayerStatus::Playing) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    state_->renderer.render(painter, QRectF(rect()), player.scene(), player.dictionary(),
                            event->rect());
    if (!state_->overlay.empty()) state_->overlay.paint(painter, player.stage(), to_widget());
    if (state_->renderer.showed_stand_ins()) state_->sharpen.start(kSharpenAfterRestMs, this);
    emit painted(player.stage().root().current_frame);
    if (state_->ahead_pending) {
        state_->ahead_pending = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                prepare_ahead(state_->renderer, state_->player, QRectF(rect()), size(),
                              devicePixelRatioF());
            },
            Qt::QueuedConnection);
    }
}

void PlayerView::sharpen() {
    Player& player = state_->player;
    if (player.status() != PlayerStatus::Playing) return;
    state_->renderer.prepare_pictures(QRectF(rect()), size(), devicePixelRatioF(), player.scene(),
                                      player.dictionary());
    update();
}

void PlayerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!state_->overlay.empty()) update_marks(MarkChange::kPlaceOnly);
    update();
}

// ---- input ----

QPointF PlayerView::to_stage(QPointF widget_point) const {
    const Scene& scene = state_->player.scene();
    QTransform to_device = Renderer::stage_transform(QRectF(rect()), scene.stage);
    QPointF twips = to_device.inverted().map(widget_point);
    return twips / swf::kTwipsPerPixel;
}

void PlayerView::set_input_observer(std::function<void(const Input&)> observer) {
    input_observer_ = std::move(observer);
}

void PlayerView::apply_input(const Input& input) {
    if (input_observer_) input_observer_(input);
    // A click takes the keyboard focus, whether the user's or one played in.
    if (input.kind == Input::Kind::MouseDown) setFocus(Qt::MouseFocusReason);
    state_->player.apply(input);
    after_change();
}

namespace {

int typed_character(const QKeyEvent& event) {
    const QString text = event.text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

}  // namespace

void PlayerView::keyPressEvent(QKeyEvent* event) {
    int code = movie_key_code(event->key());
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Auto-repeat presses are passed on: a held key's listeners see every repeat.
    apply_input({Input::Kind::KeyDown, code, typed_character(*event)});
}

void PlayerView::keyReleaseEvent(QKeyEvent* event) {
    int code = movie_key_code(event->key());
    if (code == 0) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // X11 reports a held key as release + press pairs marked auto-repeat: not a release.
    if (event->isAutoRepeat()) return;
    apply_input({Input::Kind::KeyUp, code, typed_character(*event)});
}

void PlayerView::focusOutEvent(QFocusEvent* event) {
    // Through the observer like every input: whoever records the movie's input must see that the
    // held keys were let go, or a later press would play back as a held key's repeat.
    apply_input({Input::Kind::FocusLost});
    QWidget::focusOutEvent(event);
}

void PlayerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QPointF p = to_stage(event->position());
    apply_input({Input::Kind::MouseDown, 0, 0, p.x(), p.y()});
}

void PlayerView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QPointF p = to_stage(event->position());
    apply_input({Input::Kind::MouseUp, 0, 0, p.x(), p.y()});
}

void PlayerView::mouseMoveEvent(QMouseEvent* event) {
    QPointF p = to_stage(event->position());
    apply_input({Input::Kind::MouseMove, 0, 0, p.x(), p.y()});
}

}  // namespace player
