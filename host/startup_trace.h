// Start-up timing for the start-up benchmark: with KEYPIANO_STARTUP_TRACE set, the program writes
// one line to stderr at each step of its start ("keypiano-startup STEP NANOSECONDS CPU": the time
// on the system's real-time clock, so that a script can subtract the time it started the program
// at, and the CPU time the process has used so far, which a busy machine does not inflate).
// Unset, nothing is watched and nothing is written.
#pragma once

#include "platform/ui/browser_box.h"
#include "platform/ui/window.h"

namespace host {

// Whether the trace was asked for; read once.
bool startup_trace_on();

// Writes the line for `step` now, when the trace is on.
void mark_startup(const char* step);

// When the trace is on, marks the main window's first appearance on the screen ("mapped"), the
// movie's first paint ("first-frame-painted") and the first paint of each frame of its main
// timeline ("frame-N-painted").
void trace_startup(ui::Window& main_window, ui::BrowserBox& piano);

}  // namespace host
