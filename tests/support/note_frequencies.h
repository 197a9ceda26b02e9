// The pitch of each key a to z as the note table gives it: what tests listen for in played sound.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace test_support {

inline std::map<char, double> note_frequencies() {
    std::ifstream in(KEYPIANO_SOURCE_DIR "/assets/notes/note_table.tsv");
    std::map<char, double> frequencies;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("letter", 0) == 0) continue;
        std::stringstream fields(line);
        std::string letter, band, degree, frequency;
        std::getline(fields, letter, '\t');
        std::getline(fields, band, '\t');
        std::getline(fields, degree, '\t');
        std::getline(fields, frequency, '\t');
        frequencies[letter.at(0)] = std::stod(frequency);
    }
    return frequencies;
}

}  // namespace test_support
