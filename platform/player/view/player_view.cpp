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

#include "platform/player/audio/audio_engine.h"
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
}  // namespace

struct PlayerView::State {
    // Declared before the player, which silences its output when it goes.
    std::unique_ptr<AudioEngine> own_audio;
    bool sound_chosen = false;  // set_sound_output was called: open no device of our own
    SoundTiming sound_timing = SoundTiming::kAsAuthored;
    Player player;
    Renderer renderer;
    QBasicTimer timer;
    QElapsedTimer clock;
    QBasicTimer sharpen;  // runs while a frame shows scaled pictures
    // Set by a load: once its first frame is painted, the idle time prepares what comes next.
    bool ahead_pending = false;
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
        state_->own_audio->set_sound_timing(state_->sound_timing);
        state_->player.set_sound_output(state_->own_audio.get());
    }
    state_->renderer.clear_caches();
    // Read whole and at once: the file may be deleted right after this call.
    (void)state_->player.load_file(QFile::encodeName(path).toStdString());
    (void)state_->player.take_dirty_area();
    update();
    schedule_frames();
    state_->ahead_pending = true;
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
    }
    schedule_frames();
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
    state_->player.focus_lost();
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
