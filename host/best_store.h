// The personal bests file in the user's data folder: read once when first needed, written whole
// or not at all when a take sets a new best. A damaged or unreadable file is reported once on
// stderr and replaced by the next save; a save that fails leaves the file as it was.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "host/practice/personal_bests.h"

namespace host {

class BestStore {
  public:
    // Keeps the file in `folder`; empty: the user's data folder for this program.
    explicit BestStore(QString folder = {});

    // The file's path.
    QString path() const;

    struct Outcome {
        std::optional<practice::Best> before;  // the best this take was measured against
        bool new_best = false;
        QString error;  // why a new best could not be saved; empty when it was
    };
    // Measures a take against the best of its piece and mode, and saves it when it is better.
    Outcome offer(const std::string& piece, practice::Mode mode, const practice::Best& take);
    std::optional<practice::Best> find(const std::string& piece, practice::Mode mode);

  private:
    void load_once();

    QString folder_;
    bool loaded_ = false;
    practice::PersonalBests bests_;
};

}  // namespace host
