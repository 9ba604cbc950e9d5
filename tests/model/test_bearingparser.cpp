#include <gtest/gtest.h>

#include <string>

#include "model/BearingParser.h"

namespace {

struct BearingCase {
    const char* text;
    int mode;
    bool ok;
    double value;
};

TEST(BearingParserTest, AcceptsEachUnitWithinItsCircle) {
    // Digits enough to overflow a double are no bearing in any unit.
    const std::string huge = "1" + std::string(400, '0');
    const std::string hugeFraction = huge + ".5";
    const BearingCase cases[] = {
        {huge.c_str(), 0, false, 0},
        {huge.c_str(), 3, false, 0},
        {hugeFraction.c_str(), 3, false, 0},
        // decimal degrees: 360 itself is valid
        {"360", 0, true, 360.0},
        {"0", 0, true, 0.0},
        {"359.99", 0, true, 359.99},
        {"360.0001", 0, false, 0},
        {"-1", 0, false, 0},
        {"-.5", 0, false, 0},
        {"abc", 0, false, 0},
        // radians: a full circle is not
        {"6.283185306", 1, true, 6.283185306},
        {"6.283185307", 1, false, 0},
        // grads
        {"399.999", 2, true, 399.999},
        {"400", 2, false, 0},
        // packed ddd.mmss
        {"359.5959", 3, true, 359.5959},
        {"123.6000", 3, false, 0},  // 60 minutes
        {"12.3060", 3, false, 0},   // 60 seconds
        {"360", 3, true, 360.0},
        {"360.0000", 3, true, 360.0},
        {"360.0001", 3, false, 0},
        {"12.304567", 3, true, 12.304567},
        {"-12.3045", 3, false, 0},
        {"12.30.45", 3, false, 0},
        {"12.3045 45", 3, true, 12.3045},  // only the first token counts
        {"12.3045,99.99", 3, true, 12.3045},
        {" ,45.0000", 3, true, 45.0},
        {"12a", 3, false, 0},
        // a point alone holds no digit: no bearing of 0
        {".", 3, false, 0},
        {".5", 3, true, 0.5},
        {"5.", 3, true, 5.0},
        // 60 seconds, in every range of degrees: the binary fraction of
        // 300.0060 falls below it, that of 100.0060 above
        {"300.0060", 3, false, 0},
        {"359.5560", 3, false, 0},
        {"100.0060", 3, false, 0},
        {"0.0060", 3, false, 0},
        {"45.3099", 3, false, 0},
        {"12.109995", 3, false, 0},  // 99.95 seconds carry into nothing
        {"300.0059", 3, true, 300.0059},
        {"359.5959999", 3, true, 359.5959999},
        {"360.0", 3, true, 360.0},
        {"360.00001", 3, false, 0},
        // unknown modes
        {"12", 4, false, 0},
        {"12", -1, false, 0},
    };
    for (const BearingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" mode " << c.mode);
        BearingParser parser(c.text);
        double value = -99.0;
        EXPECT_EQ(parser.Parse(value, c.mode), c.ok ? 1 : 0);
        EXPECT_EQ(value, c.ok ? c.value : -99.0) << "the number as typed, never unpacked";
    }
}

TEST(BearingParserTest, EmptyOrNullBearingIsInvalidInEveryMode) {
    for (int mode = 0; mode <= 3; ++mode) {
        for (const char* text : {static_cast<const char*>(nullptr), "", " ,, "}) {
            BearingParser parser(text);
            double value = -99.0;
            EXPECT_EQ(parser.Parse(value, mode), 0) << "mode " << mode;
            EXPECT_EQ(value, -99.0);
        }
    }
}

struct PartsCase {
    const char* text;
    double degrees;
    double minutes;
    double seconds;  // hundredths of a second
};

TEST(BearingParserTest, PackedValueSplitsIntoItsParts) {
    const PartsCase cases[] = {
        {"359.5959", 359, 59, 5900},
        {"12.304567", 12, 30, 4567},
        {"12.3045", 12, 30, 4500},
        {"12.30456789", 12, 30, 4567.89},
        {"12.3", 12, 30, 0},
        {"300.0059", 300, 0, 5900},
        {"359.3", 359, 30, 0},
        {"90", 90, 0, 0},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.text);
        BearingParser parser(c.text);
        double value = 0;
        ASSERT_EQ(parser.Parse(value, BearingParser::kPackedDms), 1);
        EXPECT_EQ(parser.GetDegrees(), c.degrees);
        EXPECT_EQ(parser.GetMinutes(), c.minutes);
        EXPECT_NEAR(parser.GetSeconds(), c.seconds, 1e-6);
    }
}

// Seconds of 99.95 are refused as typed, never carried into the minutes.
TEST(BearingParserTest, SecondsOfSixtyOrMoreAreInvalid) {
    BearingParser parser("12.599995");
    double value = 0;
    EXPECT_EQ(parser.Parse(value, BearingParser::kPackedDms), 0);
    EXPECT_EQ(parser.GetMinutes(), 59);
    EXPECT_EQ(parser.GetSeconds(), 9995);
}

// Every typed bearing whose seconds are 60 is refused, whatever the degrees
// and minutes, and every one whose seconds are 59 is taken: the parts come
// from the digits typed, not from the binary fraction.
TEST(BearingParserTest, SixtySecondsAreRefusedAtEveryDegreeAndMinute) {
    for (int degrees = 0; degrees < 360; ++degrees) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            const std::string stem = std::to_string(degrees) + "." + (minutes < 10 ? "0" : "") +
                                     std::to_string(minutes);
            double value = -1;
            ASSERT_FALSE(ReadTypedBearing(stem + "60", value)) << stem << "60";
            ASSERT_TRUE(ReadTypedBearing(stem + "59", value)) << stem << "59";
        }
    }
}

TEST(BearingParserTest, EveryParseLooksAtTheFirstToken) {
    BearingParser parser("45 400");
    double value = 0;
    ASSERT_EQ(parser.Parse(value, BearingParser::kGrads), 1);
    ASSERT_EQ(parser.Parse(value, BearingParser::kGrads), 1);
    EXPECT_EQ(value, 45.0);
    ASSERT_EQ(parser.Parse(value, BearingParser::kPackedDms), 1);
    EXPECT_EQ(value, 45.0);
}

}  // namespace
