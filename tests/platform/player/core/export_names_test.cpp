// The names a movie exports its characters under: read from ExportAssets bodies, a later export
// of a name winning, and a damaged body keeping the names before the damage.
#include "platform/player/core/export_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A count, then each id (16-bit, little-endian) with its zero-terminated name.
Bytes body(std::uint16_t count, const std::vector<std::pair<int, std::string>>& entries) {
    // The count is written low byte first and is not checked against the entries, so body(3, {{5,
    // "first"}}) gives 3, 0, 5, 0, then "first" and a zero, a body that promises two more entries
    // than it holds.
    Bytes bytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
    for (const auto& [id, name] : entries) {
        // Ids are split the same way, low byte first, so 300 becomes 44 then 1.
        bytes.push_back(static_cast<std::uint8_t>(id));
        bytes.push_back(static_cast<std::uint8_t>(id >> 8));
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
    }
    return bytes;
}

TEST(ExportNames, NamesByCharacterAndCharactersByName) {
    player::ExportNames names;
    // A well-formed body gives no problem; the second argument is the SWF version the names are
    // read under.
    EXPECT_EQ(names.add(body(2, {{3, "ball"}, {300, "box"}}), 8), std::nullopt);
    EXPECT_EQ(names.add(body(2, {{3, "sphere"}, {4, "box"}}), 8), std::nullopt);
    // Both names of character 3 stay, in the order they were added.
    EXPECT_EQ(names.names_of(3), (std::vector<std::string>{"ball", "sphere"}));
    EXPECT_EQ(names.character_named("box"), 4) << "a later export of a name wins";
    EXPECT_TRUE(names.names_of(300).empty()) << "its name went to another character";
    EXPECT_EQ(names.character_named("Ball"), std::nullopt) << "names compare exactly";
}

TEST(ExportNames, ADamagedBodyKeepsTheNamesBeforeTheDamageAndSaysWhere) {
    // Count 2 and one whole entry, then a second entry with id 6 and the letters "cut" but no
    // terminating zero.
    Bytes unterminated = body(2, {{5, "first"}});
    unterminated.insert(unterminated.end(), {6, 0, 'c', 'u', 't'});
    const struct {
        const char* name;
        Bytes bytes;
        std::uint8_t version;
        std::vector<std::string> kept;
    } cases[] = {
        {"no count", {1}, 8, {}},
        {"fewer entries than counted", body(3, {{5, "first"}}), 8, {"first"}},
        {"a name without its end", unterminated, 8, {"first"}},
        {"a name that is not UTF-8 from SWF 6", body(1, {{5, "\xff"}}), 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player::ExportNames names;
        // add reports damage as a message naming the tag, yet keeps what it read before the
        // damage.
        const std::optional<std::string> problem = names.add(c.bytes, c.version);
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find("ExportAssets"), std::string::npos) << *problem;
        EXPECT_EQ(names.names_of(5), c.kept);
    }
    player::ExportNames old_movie;
    // Bytes that are not valid UTF-8 are accepted when the version is 5.
    EXPECT_EQ(old_movie.add(body(1, {{5, "\xe9t\xe9"}}), 5), std::nullopt)
        << "SWF 5 names are bytes in the system's code page";
}

}  // namespace
