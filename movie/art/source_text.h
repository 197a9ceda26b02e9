// The lexical layer of art files: statements (one per line), their tokens with line and column,
// number and colour parsing, and errors that point at a place in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/swf/types.h"

namespace art {

// A place in an art file, for error messages ("floor.art:12:7: ...").
struct Where {
    std::string file;
    int line = 0;
    int column = 0;
};

base::Error error_at(const Where& where, const std::string& message);

struct Token {
    std::string text;  // quotes removed for quoted tokens
    int column = 1;    // 1-based column of the token's first character
    bool quoted = false;
};

// One non-blank, non-comment line: its first token is the keyword.
struct Statement {
    int line = 0;
    std::string text;  // the whole line, without the line break
    std::vector<Token> tokens;
    std::string file;

    Where where(std::size_t token_index) const;
    Where where_column(int column) const;
    const std::string& keyword() const { return tokens.front().text; }
};

// Splits a file into statements. Lines whose first non-blank character is '#' are comments.
base::Result<std::vector<Statement>> split_statements(std::string_view text,
                                                      const std::string& file);

// Reading statement arguments with errors that name the place.
class ArgReader {
  public:
    explicit ArgReader(const Statement& statement, std::size_t first = 1)
        : statement_(statement), next_(first) {}

    bool done() const { return next_ >= statement_.tokens.size(); }
    std::size_t index() const { return next_; }
    const Statement& statement() const { return statement_; }
    // The next token's text without consuming it ("" at the end).
    std::string peek() const;

    base::Result<std::string> word(const char* what);
    base::Result<double> number(const char* what);
    base::Result<long> integer(const char* what, long min, long max);
    base::Result<swf::Rgba> colour(const char* what);
    base::Status expect_end();
    // An error at the current token (or the end of the line).
    base::Error error(const std::string& message) const;
    base::Error error_at_previous(const std::string& message) const;

  private:
    const Statement& statement_;
    std::size_t next_;
};

// Largest magnitude of a number in an art file (px, ratios, matrix terms): keeps every value
// within what twips and the fixed-point fields hold.
constexpr double kMaxMagnitude = 1e6;

}  // namespace art
