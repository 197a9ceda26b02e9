// The movie player as a widget: shows a SWF movie scaled to fit, forwards keyboard and mouse
// input to it, plays its sounds and shows a plain error page when a movie cannot be played.
// It runs the same headless core (player::Player) that tests and swfplay use.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/player/audio/sound_timing.h"
#include "platform/player/core/input.h"
#include "platform/player/view/overlay.h"

namespace player {

class Player;
class Renderer;
class SoundOutput;

class PlayerView : public QWidget {
    Q_OBJECT

  public:
    explicit PlayerView(QWidget* parent = nullptr);
    ~PlayerView() override;

    // Shows the movie at `path` in place of whatever was shown. The file is read whole at once,
    // so it may be deleted right afterwards. A missing, unreadable or malformed file shows the
    // error page; nothing is thrown. Navigating again (even to the same path) reloads.
    void navigate(const QString& path);

    // The path given to the last navigate(); empty before the first.
    QString address() const { return address_; }

    // True when the last navigate() ended on the error page.
    bool shows_error() const;

    // Where the movie's sounds go (not owned; nullptr for silence). Sounds already defined by a
    // loaded movie are handed to the new output. Unless this is called, the view opens the
    // system's audio device itself at the first navigate().
    void set_sound_output(SoundOutput* output);

    // Plays a short sound of the host's own (a metronome's click) through the movie's sound
    // output, beside the movie's sounds: 16-bit mono samples at one of the rates SWF sounds use
    // (5512, 11025, 22050 or 44100 Hz; others are refused). Silent without a sound output.
    void play_sound(std::span<const std::int16_t> samples, int rate);
    // When the sounds the view plays itself are heard (see SoundTiming); as authored unless set.
    // Applies to the starts from now on.
    void set_sound_timing(SoundTiming timing);
    SoundTiming sound_timing() const;

    // When set (the default), web addresses the movie asks for (http, https, mailto) are opened
    // with the desktop's handler as well as announced through url_requested.
    void set_opens_urls(bool opens) { opens_urls_ = opens; }

    // Whether the frame timer runs: only while something in the movie plays or loads.
    bool is_animating() const;

    // Plays `input` into the movie as if the user had made it; a mouse press also takes the
    // keyboard focus, as a click does.
    void apply_input(const Input& input);

    // Called with every input that reaches the movie, from the user or from apply_input(), just
    // before the movie sees it: key-downs (a held key's repeats too), key-ups, and the mouse.
    void set_input_observer(std::function<void(const Input&)> observer);

    // Marks drawn over display objects of the movie, in place of the marks before; an empty list
    // draws none. Each follows its object's bounds as the movie changes and the view resizes.
    void set_marks(std::vector<Mark> marks);
    const std::vector<Mark>& marks() const;
    // The path of the object a mouse press at (x, y), in stage pixels, would go to now; empty
    // when no named object takes it there.
    std::string path_at(double x, double y);
    // Where the object at `path` lies in the widget now; nullopt when it is missing.
    std::optional<QRectF> place_of(std::string_view path) const;

    // The headless player and the renderer inside, for inspection by tests and tools.
    Player& player();
    const Player& player() const;
    const Renderer& renderer() const;

  signals:
    // The movie asked to open a web address (http, https or mailto); `target` is the window name
    // it gave ("_blank", ...).
    void url_requested(const QString& url, const QString& target);
    // A frame of the movie was painted; `root_frame` is the frame its main timeline is on
    // (1-based). For measuring when pictures reach the screen.
    void painted(int root_frame);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void after_change();
    void schedule_frames();
    // Paints the pictures the present size needs, in place of the scaled ones on show.
    void sharpen();
    // Repaints where the marks were and where they are now: when their objects moved, or
    // whenever their look changed too.
    enum class MarkChange { kPlaceOnly, kLook };
    void update_marks(MarkChange change);
    QTransform to_widget() const;
    QPointF to_stage(QPointF widget_point) const;

    struct State;
    std::unique_ptr<State> state_;
    QString address_;
    bool opens_urls_ = true;
    std::function<void(const Input&)> input_observer_;
};

}  // namespace player
