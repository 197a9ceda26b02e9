// Where the score window goes when a piece starts on the piano, so that the window does not hide
// the keys the learner must watch: above the keyboard when the screen has room, else below it,
// else beside the main window. Plain rectangles in screen coordinates, no windows.
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

namespace host {

struct ScoreWindowScene {
    QRect screen;        // the screen's available area (without panels)
    QRect main_window;   // the main window's frame
    QRect keyboard;      // the drawn keys
    QRect score_window;  // the score window's frame where it stands now
};

// The top-left corner for the score window's frame that keeps the keyboard in sight; nothing when
// the window does not cover the keyboard, or when no place on the screen keeps it clear.
std::optional<QPoint> score_window_place(const ScoreWindowScene& scene);

}  // namespace host
