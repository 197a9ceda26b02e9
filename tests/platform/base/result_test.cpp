// The general Result: TRY passes failures up unchanged and stops there, values move through it,
// and a richer error passes into a general result with all it says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/result.h"

namespace base {
namespace {

Result<int> parse_digit(char c) {
    if (c < '0' || c > '9') return error_at("digit", std::string("'") + c + "' is not a digit");
    return c - '0';
}

// Adds the digits and records each one it reached, so a test sees where TRY stopped.
Result<int> sum_digits(const std::string& text, std::vector<char>& reached) {
    int sum = 0;
    for (char c : text) {
        reached.push_back(c);
        sum += TRY(parse_digit(c));
    }
    return sum;
}

TEST(Try, PassesTheFirstFailureUpAndStopsThere) {
    struct Case {
        std::string text;
        bool ok;
        int sum;
        std::string message;
        std::string reached;
    };
    const Case cases[] = {
        {"", true, 0, "", ""},
        {"123", true, 6, "", "123"},
        {"1x3", false, 0, "digit: 'x' is not a digit", "1x"},
        {"y", false, 0, "digit: 'y' is not a digit", "y"},
    };
    for (const Case& c : cases) {
        std::vector<char> reached;
        Result<int> result = sum_digits(c.text, reached);
        ASSERT_EQ(result.ok(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*result, c.sum) << c.text;
        } else {
            EXPECT_EQ(result.error().message, c.message) << c.text;
            EXPECT_EQ(result.error().describe(), c.message) << c.text;
        }
        EXPECT_EQ(std::string(reached.begin(), reached.end()), c.reached) << c.text;
    }
}

Result<std::unique_ptr<int>> boxed(int value) {
    return std::make_unique<int>(value);
}

Result<int> unbox(int value) {
    std::unique_ptr<int> box = TRY(boxed(value));
    return *box;
}

TEST(Try, MovesAValueThatCannotBeCopied) {
    Result<int> result = unbox(42);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(*result, 42);
}

Status check_all(const std::vector<int>& values) {
    for (int value : values) {
        if (value < 0) return Error{"negative value " + std::to_string(value)};
    }
    return Ok{};
}

TEST(Status, ReportsTheFirstProblem) {
    EXPECT_TRUE(check_all({1, 2}).ok());
    Status status = check_all({1, -2, -3});
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, "negative value -2");
}

// A format library's error: a general message plus a position only that library knows.
struct PositionedError : Error {
    int position = 0;
    Error general() const { return Error{message + " at " + std::to_string(position)}; }
};

Result<int, PositionedError> read_position(int position) {
    return PositionedError{{"bad field"}, position};
}

Result<int> read_through(int position) {
    return TRY(read_position(position)) + 1;
}

TEST(Try, ARicherErrorKeepsWhatItKnowsInAGeneralResult) {
    Result<int, PositionedError> direct = read_position(12);
    EXPECT_EQ(direct.error().position, 12);
    Result<int> passed_up = read_through(7);
    ASSERT_FALSE(passed_up.ok());
    EXPECT_EQ(passed_up.error().message, "bad field at 7");

    // A whole result converts too, as where a general callback wraps a format library's call.
    Result<int> converted_failure = read_position(3);
    ASSERT_FALSE(converted_failure.ok());
    EXPECT_EQ(converted_failure.error().message, "bad field at 3");
    Result<int> converted_value = Result<int, PositionedError>(5);
    ASSERT_TRUE(converted_value.ok());
    EXPECT_EQ(*converted_value, 5);
}

}  // namespace
}  // namespace base
