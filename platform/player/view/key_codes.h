// Keyboard keys as the movie's scripts know them: Qt key values to the key codes of Key.getCode
// and Key.isDown (letters 65..90 whatever Shift and Caps Lock say, digits 48..57, arrows 37..40).
#pragma once

namespace player {

// The movie key code of a Qt key (a Qt::Key value); 0 for keys scripts have no code for.
int movie_key_code(int qt_key);

}  // namespace player
