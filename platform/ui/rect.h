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

}  // namespace ui
