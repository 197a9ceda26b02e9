// Personal bests: the best take per piece (or passage) and mode, as a small text file of one line
// per best, tab-separated, numbers written the same in every locale:
//   piece <TAB> mode <TAB> accuracy in percent <TAB> seconds
// Lines starting with '#' are remarks. A better take has the higher accuracy, or the same
// accuracy in less time.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/practice/practice.h"
#include "platform/base/result.h"

namespace practice {

struct Best {
    double accuracy = 0;  // percent
    double seconds = 0;
    bool better_than(const Best& other) const;
    bool operator==(const Best&) const = default;
};

class PersonalBests {
  public:
    // Reads the file's text; an error names the line that cannot be read.
    static base::Result<PersonalBests> parse(std::string_view text);
    std::string format() const;

    std::optional<Best> find(const std::string& piece, Mode mode) const;
    // Keeps `take` when it beats the best so far (or is the first); true when it was kept.
    bool offer(const std::string& piece, Mode mode, const Best& take);
    std::size_t size() const { return bests_.size(); }

  private:
    std::map<std::pair<std::string, Mode>, Best> bests_;
};

// The name a piece's bests are kept under: its title, and for a passage the steps it covers.
std::string best_key(std::string_view title, std::size_t first_step, std::size_t step_count,
                     std::size_t piece_steps);

}  // namespace practice
