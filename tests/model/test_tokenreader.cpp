#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "model/TokenReader.h"
#include "platform/Format.h"

namespace {

std::vector<std::string> Tokens(TokenReader& reader, const char* separators) {
    std::vector<std::string> tokens;
    while (reader.NextToken(separators))
        tokens.push_back(reader.CurrentToken());
    return tokens;
}

TEST(TokenReaderTest, RunsOfSeparatorsCountAsOne) {
    TokenReader reader(" 12,, 34 ");
    EXPECT_EQ(Tokens(reader, " ,"), (std::vector<std::string>{"12", "34"}));
    EXPECT_EQ(reader.NextToken(" ,"), 0) << "the end stays the end";
    EXPECT_EQ(reader.CurrentToken(), "");
}

TEST(TokenReaderTest, TextWithoutSeparatorIsOneToken) {
    TokenReader reader("ABC");
    EXPECT_EQ(Tokens(reader, " ,"), (std::vector<std::string>{"ABC"}));
}

TEST(TokenReaderTest, SeparatorsMayChangeBetweenCalls) {
    TokenReader reader("N 12-34 E");
    ASSERT_EQ(reader.NextToken(" "), 1);
    EXPECT_EQ(reader.CurrentToken(), "N");
    ASSERT_EQ(reader.NextToken("-"), 1);
    EXPECT_EQ(reader.CurrentToken(), "12");
    ASSERT_EQ(reader.NextToken(" "), 1);
    EXPECT_EQ(reader.CurrentToken(), "34");
}

TEST(TokenReaderTest, EmptyNullAndDefaultReadersHaveNoTokens) {
    TokenReader empty("");
    TokenReader null(static_cast<const char*>(nullptr));
    TokenReader blanks(" , ,");
    TokenReader fresh;
    for (TokenReader* reader : {&empty, &null, &blanks, &fresh}) {
        double d = 7.0;
        int16_t s = 7;
        EXPECT_EQ(reader->ReadDouble(d), 0);
        EXPECT_EQ(reader->ReadShort(s), 0);
        EXPECT_EQ(reader->NextToken(" ,"), 0);
        EXPECT_EQ(d, 7.0);
        EXPECT_EQ(s, 7);
    }
}

TEST(TokenReaderTest, SetTextStartsAgainAtTheBeginning) {
    TokenReader reader("1 2");
    double value = 0;
    ASSERT_EQ(reader.ReadDouble(value), 1);
    reader.SetText("5");
    ASSERT_EQ(reader.ReadDouble(value), 1);
    EXPECT_EQ(value, 5.0);
    EXPECT_EQ(reader.ReadDouble(value), 0);
}

TEST(TokenReaderTest, TextsLongerThanAnyFixedBufferAreReadWhole) {
    std::string text(600, ' ');
    text += std::string(40, '9') + ".5 -123";
    TokenReader reader;
    reader.SetText(text);
    double value = 0;
    ASSERT_EQ(reader.ReadDouble(value), 1);
    EXPECT_DOUBLE_EQ(value, 1e40);
    int16_t s = 0;
    ASSERT_EQ(reader.ReadShort(s), 1);
    EXPECT_EQ(s, -123);
}

struct ShortCase {
    const char* text;
    bool ok;
    int16_t value;
};

TEST(TokenReaderTest, ReadShortChecksTheTokenAndItsRange) {
    const ShortCase cases[] = {
        {"32767", true, 32767},
        {"32768", false, 0},
        {"-32766", true, -32766},
        {"-32767", false, 0},  // the lower bound is exclusive
        {"0", true, 0},
        {"-0", true, 0},
        {"007", true, 7},
        {"4294967296", false, 0},  // would wrap to 0 without saturation
        {"4294967297", false, 0},
        {"99999999999999999999999", false, 0},
        {"-99999999999999999999999", false, 0},
        {"+5", false, 0},
        {"1.5", false, 0},
        {"12a", false, 0},
        {"1-2", false, 0},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.text);
        TokenReader reader(c.text);
        int16_t value = 111;
        EXPECT_EQ(reader.ReadShort(value), c.ok ? 1 : 0);
        EXPECT_EQ(value, c.ok ? c.value : int16_t{111});
    }
}

struct DoubleCase {
    const char* text;
    bool ok;
    double value;
};

TEST(TokenReaderTest, ReadDoubleChecksTheToken) {
    // Digits enough to overflow a double: refused, never an infinity.
    const std::string huge = "1" + std::string(400, '0');
    const std::string minusHuge = "-" + huge + ".5";
    const DoubleCase cases[] = {
        {huge.c_str(), false, 0},
        {minusHuge.c_str(), false, 0},
        {"-.5", true, -0.5},
        {".5", false, 0},  // must start with a digit or a minus sign
        {"1.2.3", false, 0},
        {"12.", true, 12.0},
        {"0.125", true, 0.125},
        {"-3", true, -3.0},
        {"1e5", false, 0},
        {"1-2", false, 0},
        {"+1", false, 0},
        {"12.5\r", false, 0},  // a line end left on the text is refused
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(c.text);
        TokenReader reader(c.text);
        double value = 111.0;
        EXPECT_EQ(reader.ReadDouble(value), c.ok ? 1 : 0);
        EXPECT_EQ(value, c.ok ? c.value : 111.0);
    }
}

TEST(TokenReaderTest, FailedReadConsumesItsToken) {
    TokenReader reader("100.5 abc,-7 32768 9");
    double d = 0;
    int16_t s = 0;
    ASSERT_EQ(reader.ReadShort(s), 0);  // 100.5 is no integer, and is gone
    EXPECT_EQ(reader.ReadDouble(d), 0);  // abc
    ASSERT_EQ(reader.ReadShort(s), 1);
    EXPECT_EQ(s, -7);
    EXPECT_EQ(reader.ReadShort(s), 0);  // 32768 out of range
    ASSERT_EQ(reader.ReadDouble(d), 1);
    EXPECT_EQ(d, 9.0);
    EXPECT_EQ(reader.ReadDouble(d), 0);
}

// A typed field holds one number with at least one digit: a sign or a
// point alone is refused, never read as 0, and "-0" is read as 0 itself,
// which prints without a sign.
TEST(TokenReaderTest, TypedNumberHoldsADigit) {
    const DoubleCase cases[] = {
        {"-", false, 0}, {"-.", false, 0}, {".", false, 0}, {" - ", false, 0},
        {"-0", true, 0.0}, {"-0.000", true, 0.0}, {"0", true, 0.0}, {"-.5", true, -0.5},
        {" 12. ", true, 12.0}, {"12.5", true, 12.5},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 111.0;
        EXPECT_EQ(ReadTypedNumber(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 111.0);
        if (c.ok && c.value == 0.0) {
            EXPECT_FALSE(std::signbit(value));
            EXPECT_EQ(Format("%.3lf", value), "0.000");
        }
    }
    int page = -1;
    EXPECT_FALSE(ReadTypedWholeNumber("-", 128, page));
    EXPECT_FALSE(ReadTypedWholeNumber(".", 128, page));
    EXPECT_TRUE(ReadTypedWholeNumber("007", 128, page));
    EXPECT_EQ(page, 7);
}

// A number past the limit is refused before it could wrap an int: never
// read as a small number ("4294967297" as 1) or a negative one.
TEST(TypedWholeNumbers, ANumberPastTheLimitIsRefusedWithoutWrapping) {
    constexpr int kMost = std::numeric_limits<int>::max();
    const struct {
        const char* text;
        int limit;
        bool ok;
        int value;
    } cases[] = {{"2147483647", kMost, true, kMost},      {"2147483648", kMost, false, 0},
                 {"4294967297", kMost, false, 0},         {"9007199254", 999999999, false, 0},
                 {"99999999999999999999", kMost, false, 0}, {"999999999", 999999999, true, 999999999},
                 {"1000000000", 999999999, false, 0},     {"0000000000007", 9, true, 7},
                 {"10", 9, false, 0},                       {"0", 0, true, 0},
                 // A limit below nine: a single digit past it is no number.
                 {"9", 5, false, 0},                        {"6", 5, false, 0},
                 {"5", 5, true, 5},                         {"007", 5, false, 0},
                 {"1", 0, false, 0},                        {"0", -1, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int value = -5;
        EXPECT_EQ(ReadTypedWholeNumber(c.text, c.limit, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : -5);
    }
}

// A typed list: ranges expanded either way, a minus only where signed
// items are taken, the count bounded before anything is expanded; a list
// refused leaves the values as they were.
TEST(TypedWholeNumbers, AListIsReadItemByItemWhole) {
    const struct {
        const char* text;
        bool signedItems;
        std::vector<int32_t> values;  // empty with `bad` set: refused
        const char* bad;
    } cases[] = {
        {"1-2, 7 ,,5-4", false, {1, 2, 7, 5, 4}, nullptr},
        {"", false, {}, nullptr},
        {"2,-4", true, {2, -4}, nullptr},
        {"2,-4", false, {}, "-4"},
        {"-4-6", true, {}, "-4-6"},
        {"1-5,9", false, {}, "9"},  // past the five values allowed
        {"1-6", false, {}, "1-6"},
        {"1,1e2", false, {}, "1e2"},
        {"7-0", false, {}, "7-0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int32_t> values{99};
        std::string bad;
        EXPECT_EQ(ReadTypedWholeNumberList(c.text, 999999999, c.signedItems, 5, values, bad),
                  c.bad == nullptr);
        EXPECT_EQ(values, c.bad ? std::vector<int32_t>{99} : c.values);
        EXPECT_EQ(bad, c.bad ? c.bad : "");
    }
}

}  // namespace
