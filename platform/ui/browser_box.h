// The web browser box: shows what its address names. Here it hosts the movie player's view, which
// plays the SWF movie at that address; it holds the keyboard focus for the movie.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/player/audio/sound_timing.h"
#include "platform/player/view/overlay.h"
#include "platform/ui/control.h"
#include "platform/ui/menu.h"
#include "platform/ui/player_input.h"

namespace ui {

// A mark over an object of the movie shown: see player::Mark.
using Mark = player::Mark;

class BrowserBox final : public Control {
  public:
    BrowserBox(QWidget* parent, std::string name, const Rect& rect);

    // Writing the address navigates to it (again, when it is the same); loading starts at once.
    void set_address(const std::string& address);
    const std::string& address() const { return address_; }
    // Raised after each navigation has started, with the address; lets an owner follow the loads.
    void on_navigated(std::function<void(const std::string&)> handler) {
        navigated_ = std::move(handler);
    }

    // When the content's sounds are heard: as authored (the default) or at once, at their
    // attack. Applies to the sounds started from now on.
    void set_sound_timing(player::SoundTiming timing);
    player::SoundTiming sound_timing() const;

    // The widget that shows the content and takes the keyboard focus.
    QWidget* content() const;

    // ---- the movie's input ----
    // Raised for every key and mouse event that reaches the movie, from the user or from
    // send_input(): key-downs (a held key's repeats too), key-ups, presses, releases, and moves
    // while the button is held. Keys the movie has no code for are left out. Each call adds a
    // handler; all of them hear every event, in the order they were added.
    void on_input(std::function<void(const PlayerInput&)> handler);
    // Sends an event into the movie as if the user had made it (a mouse press also gives the
    // box the keyboard focus, as a click does).
    void send_input(const PlayerInput& input);
    // Plays a short sound of the program's own beside the movie's: 16-bit mono samples at 5512,
    // 11025, 22050 or 44100 Hz.
    void play_sound(std::span<const std::int16_t> samples, int rate);
    // The path of the movie's object that a mouse press at (x, y), in stage pixels, would go to
    // now ("clip.child"); empty when none.
    std::string object_at(double x, double y) const;
    // Where the movie's object at `path` ("clip.child") lies on the screen now, in global
    // coordinates; nothing when it is missing or the box shows no movie.
    std::optional<QRect> place_on_screen(std::string_view path) const;
    // Marks drawn over objects of the movie, in place of those before; each follows its object.
    void set_marks(std::vector<Mark> marks);
    // The box's context menu (the right mouse button on the content).
    void set_context_menu(MenuSource source);
    bool tab_stop() const override { return true; }

  private:
    using InputHandlers = std::vector<std::function<void(const PlayerInput&)>>;
    std::string address_;
    std::function<void(const std::string&)> navigated_;
    std::shared_ptr<InputHandlers> input_handlers_;  // shared with the view's observer
};

}  // namespace ui
