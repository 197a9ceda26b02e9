// Outer rectangles of windows and controls, in whole pixels.
#pragma once

namespace ui {

// For a window: its outer rectangle on the screen (frame and caption bar included).
// For a control: its rectangle in the parent's client coordinates.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// Where a window of the given size stands when centred on a screen of the given size, truncating.
constexpr Rect centred(int screen_width, int screen_height, int width, int height) {
    return Rect{(screen_width - width) / 2, (screen_height - height) / 2, width, height};
}

// The four single values of an outer rectangle, for a class with `Rect rect() const` and
// `void set_rect(const Rect&)`: each write changes only its own value and keeps the other three.
template <class Owner>
class OuterGeometry {
  public:
    int left() const { return owner().rect().left; }
    int top() const { return owner().rect().top; }
    int width() const { return owner().rect().width; }
    int height() const { return owner().rect().height; }
    void set_left(int value) { change(&Rect::left, value); }
    void set_top(int value) { change(&Rect::top, value); }
    void set_width(int value) { change(&Rect::width, value); }
    void set_height(int value) { change(&Rect::height, value); }
    // Both corner values in one write: a window moves once, not twice.
    void move_to(int left, int top) {
        Owner& self = static_cast<Owner&>(*this);
        Rect r = self.rect();
        r.left = left;
        r.top = top;
        self.set_rect(r);
    }

  private:
    const Owner& owner() const { return static_cast<const Owner&>(*this); }
    void change(int Rect::*field, int value) {
        Owner& self = static_cast<Owner&>(*this);
        Rect r = self.rect();
        r.*field = value;
        self.set_rect(r);
    }
};

}  // namespace ui
