// Processing the user-interface thread's queued events from inside a handler.
#pragma once

namespace ui {

// Dispatches the queued events of the user-interface thread until none is left. A pending request
// to end the program stays pending: it is acted on by the message loop, not here.
void process_events();

// Processes events as they come until more than `milliseconds` have passed, sleeping while there
// are none.
void delay_processing_events(int milliseconds);

}  // namespace ui
