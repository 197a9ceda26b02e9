// What the piano shows over its keys for the learner: the next key of a practice, lit and
// lettered, green for a moment after a right key and red after a wrong one; and, when asked, each
// key's letter on the key. The marks are drawn by the browser box over the movie's key clips.
#pragma once

#include <QCoreApplication>
#include <QRect>
#include <QTimer>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/piece_practising.h"
#include "host/settings/settings_store.h"
#include "platform/ui/browser_box.h"

namespace host {

class PianoMarks {
    Q_DECLARE_TR_FUNCTIONS(PianoMarks)

  public:
    // Shows the key letters as `store` remembers them, and remembers each change.
    PianoMarks(ui::BrowserBox& piano, settings::Store& store);

    // A practice's cue: the keys to mark, and a flash of colour for the last press.
    void show(const PracticeCue& cue);
    // 显示键名: every key's letter on the key.
    void set_key_labels(bool on);
    bool key_labels() const { return store_.key_labels(); }
    // "显示键名", checked while the letters show, for the piano's context menu.
    ui::MenuItem key_labels_item();

    // The marks as they stand, for tests.
    std::vector<ui::Mark> marks() const;

  private:
    void apply();

    ui::BrowserBox& piano_;
    std::string next_keys_;
    PracticeCue::Flash flash_ = PracticeCue::Flash::kNone;
    settings::Store& store_;
    QTimer flash_end_;
};

// Where the piano's keys are drawn on the screen now: all the key clips together, as far as the
// box shows them; nothing when the box shows no keys.
std::optional<QRect> keys_on_screen(const ui::BrowserBox& piano);
// The key clip of a key letter, as a path from the movie's root.
std::string key_clip_path(char letter);
// The key letter whose key clip `path` names; none for any other path.
std::optional<char> key_of_clip_path(std::string_view path);

}  // namespace host
