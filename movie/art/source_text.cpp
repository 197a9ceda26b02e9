// Statement splitting and argument reading for art files.
#include "movie/art/source_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "movie/formats/colour.h"
#include "movie/formats/number.h"

namespace art {

// Joins the place and the message as file:line:column: message; the numbers are printed as stored,
// so a default Where gives "0:0".
base::Error error_at(const Where& where, const std::string& message) {
    std::string text = where.file + ":" + std::to_string(where.line) + ":" +
                       std::to_string(where.column) + ": " + message;
    return base::Error{text};
}

// An index past the last token points one column after the line's text, so "expected ..." errors
// at the end of a statement land just past its final character.
Where Statement::where(std::size_t token_index) const {
    if (token_index < tokens.size()) return where_column(tokens[token_index].column);
    return where_column(static_cast<int>(text.size()) + 1);
}

Where Statement::where_column(int column) const {
    return Where{file, line, column};
}

namespace {

// Tokens split at whitespace, and a token that starts with a double quote runs to the next double
// quote. There are no escapes, so quoted text cannot hold a quote. Columns are 1-based byte
// offsets, so a tab counts as one column.
base::Result<std::vector<Token>> tokenize(const std::string& line, int line_number,
                                          const std::string& file) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        Token token;
        token.column = static_cast<int>(i) + 1;
        if (c == '"') {
            // Only a quote at a token's start opens quoted text. A quote inside an unquoted token
            // stays part of it. Text right after a closing quote starts a new token: "ab"cd gives
            // the quoted ab, then cd.
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                return error_at(Where{file, line_number, token.column}, "unterminated quoted text");
            }
            token.text = line.substr(i + 1, end - i - 1);
            token.quoted = true;
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            token.text = line.substr(i, end - i);
            i = end;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace

// Every line is counted, blank and comment lines included, so statement line numbers match the
// file. A final newline adds no empty statement because pos then equals the size. The '\r' strip
// makes CRLF files read like LF ones.
base::Result<std::vector<Statement>> split_statements(std::string_view text,
                                                      const std::string& file) {
    std::vector<Statement> statements;
    std::size_t pos = 0;
    int line_number = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++line_number;
        std::size_t first = line.find_first_not_of(" \t");
        // Lines of only spaces and tabs, and lines whose first such non-blank character is '#',
        // are skipped. A '#' later in a line is not a comment and stays in the tokens.
        if (first != std::string::npos && line[first] != '#') {
            auto tokens = tokenize(line, line_number, file);
            // The first tokenizing error ends the split, and no statements are returned.
            if (!tokens) return tokens.error();
            Statement statement;
            statement.line = line_number;
            statement.text = line;
            statement.tokens = std::move(tokens.value());
            statement.file = file;
            statements.push_back(std::move(statement));
        }
        pos = end + 1;
    }
    return statements;
}

std::string ArgReader::peek() const {
    return done() ? std::string() : statement_.tokens[next_].text;
}

base::Error ArgReader::error(const std::string& message) const {
    return error_at(statement_.where(next_), message);
}

// Points at the token just consumed, for errors found after word(), number() and the like have
// advanced. At index 0 it stays on the first token.
base::Error ArgReader::error_at_previous(const std::string& message) const {
    return error_at(statement_.where(next_ == 0 ? 0 : next_ - 1), message);
}

// Quoted and unquoted tokens are both accepted here, and the token is consumed whatever its text.
base::Result<std::string> ArgReader::word(const char* what) {
    if (done()) return error(std::string("expected ") + what);
    return statement_.tokens[next_++].text;
}

// The token is consumed only on success, so a parse or range error points at the offending token
// itself. The range check bounds the magnitude by kMaxMagnitude.
base::Result<double> ArgReader::number(const char* what) {
    if (done()) return error(std::string("expected ") + what + " (a number)");
    double value = 0;
    if (!formats::parse_number(statement_.tokens[next_].text, value)) {
        return error(std::string("expected ") + what + " (a number), found '" +
                     statement_.tokens[next_].text + "'");
    }
    if (std::fabs(value) > kMaxMagnitude) {
        return error(std::string(what) + " " + statement_.tokens[next_].text + " is out of range");
    }
    ++next_;
    return value;
}

// from_chars must consume the whole token, so "12px", "1.5" and "+3" are rejected. A value too
// large for long fails with result_out_of_range and is reported as not a whole number. min and max
// are inclusive.
base::Result<long> ArgReader::integer(const char* what, long min, long max) {
    if (done()) return error(std::string("expected ") + what);
    const std::string& text = statement_.tokens[next_].text;
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return error(std::string("expected ") + what + " (a whole number), found '" + text + "'");
    }
    if (value < min || value > max) {
        return error(std::string(what) + " " + text + " is out of range " + std::to_string(min) +
                     ".." + std::to_string(max));
    }
    ++next_;
    return value;
}

base::Result<swf::Rgba> ArgReader::colour(const char* what) {
    if (done()) return error(std::string("expected ") + what + " (#RRGGBB or #RRGGBBAA)");
    swf::Rgba value;
    if (!formats::parse_colour(statement_.tokens[next_].text, value)) {
        return error(std::string("expected ") + what + " (#RRGGBB or #RRGGBBAA), found '" +
                     statement_.tokens[next_].text + "'");
    }
    ++next_;
    return value;
}

// Any leftover token is an error pointing at that token, so statements cannot carry trailing junk.
base::Status ArgReader::expect_end() {
    if (!done()) return error("unexpected '" + statement_.tokens[next_].text + "'");
    return base::Ok{};
}

}  // namespace art
