// The remembered choices: read once at start from the user's settings file, written whenever a
// choice changes. A file that is missing, damaged or unwritable never stops the program: a
// missing file means the defaults, and every other problem is reported once and costs only what
// it must (a bad value its default, an unwritable folder the saving).
#pragma once

#include <QString>
#include <functional>

#include "host/settings/choices.h"

namespace settings {

// Where a user's settings live: $XDG_CONFIG_HOME/keypiano/keypiano.conf (by default
// ~/.config/keypiano/keypiano.conf).
QString user_settings_path();

class Store {
  public:
    // Receives one line for each problem met, without a line end.
    using Report = std::function<void(const QString&)>;

    // Reads the choices kept at `path`. Problems go to `report`, by default standard error.
    explicit Store(QString path, Report report = {});

    const QString& path() const { return path_; }
    const Choices& choices() const { return choices_; }

    bool prompt_notes() const { return choices_.prompt_notes; }
    std::size_t play_tempo() const { return choices_.play_tempo; }
    std::size_t practice_tempo() const { return choices_.practice_tempo; }
    PracticeMode practice_mode() const { return choices_.practice_mode; }
    bool continue_past_mistakes() const { return choices_.continue_past_mistakes; }
    bool metronome() const { return choices_.metronome; }
    bool speed_up() const { return choices_.speed_up; }
    bool key_labels() const { return choices_.key_labels; }

    // Each setter saves at once when the choice changes and does nothing when it does not. A
    // tempo outside score::kTempos is refused (the choice stays as it was).
    void set_prompt_notes(bool on);
    void set_play_tempo(std::size_t index);
    void set_practice_tempo(std::size_t index);
    void set_practice_mode(PracticeMode mode);
    void set_continue_past_mistakes(bool on);
    void set_metronome(bool on);
    void set_speed_up(bool on);
    void set_key_labels(bool on);

  private:
    void read();
    template <class T>
    void set(T Choices::*field, T value) {
        if (choices_.*field == value) return;
        choices_.*field = value;
        save();
    }
    void save();

    QString path_;
    Report report_;
    Choices choices_;
    bool file_damaged_ = false;   // its readable part is not kept when saving
    bool save_reported_ = false;  // a failed save is told once a run
};

}  // namespace settings
