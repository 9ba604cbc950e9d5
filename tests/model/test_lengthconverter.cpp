#include <gtest/gtest.h>

#include "model/LengthConverter.h"

namespace {

constexpr int kMetre = LengthConverter::kMetre;
constexpr int kFeet = LengthConverter::kFeet;
constexpr int kLink = LengthConverter::kLink;
constexpr int kChain = LengthConverter::kChain;

struct ConvertCase {
    int from;
    double value;
    int to;
    double expected;
    double tolerance;
};

TEST(LengthConverterTest, ConvertsBetweenTheFourUnits) {
    const ConvertCase cases[] = {
        {kFeet, 66, kLink, 100, 1e-6},
        {kLink, 100, kFeet, 66, 1e-9},
        {kChain, 1, kLink, 20.11678249 * 4.9709695, 0},
        // One known length per pair, both ways; the converter's constants
        // agree with each other only to about six places.
        {kMetre, 0.3048, kFeet, 1, 1e-12},
        {kFeet, 1, kMetre, 0.3048, 1e-15},
        {kMetre, 1, kLink, 4.9709695, 1e-15},
        {kLink, 1, kMetre, 0.201168, 1e-15},
        {kMetre, 20.11678249, kChain, 1, 1e-12},
        {kChain, 1, kMetre, 20.11678249, 1e-12},
        {kFeet, 66, kChain, 1, 1e-5},
        {kChain, 1, kFeet, 66, 1e-4},
        {kLink, 100, kChain, 1, 1e-5},
        {kChain, 2, kLink, 200, 1e-3},
        {kMetre, -10, kFeet, -10 / 0.3048, 1e-12},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " from " << c.from << " to " << c.to);
        LengthConverter converter;
        double out = -1;
        EXPECT_EQ(converter.Convert(c.from, c.value, c.to, out), 0);
        EXPECT_NEAR(out, c.expected, c.tolerance);
    }
}

TEST(LengthConverterTest, EqualUnitsGiveTheValueUnchanged) {
    LengthConverter converter;
    for (int unit : {kMetre, kFeet, kLink, kChain}) {
        double out = 0;
        EXPECT_EQ(converter.Convert(unit, 12.345, unit, out), 0);
        EXPECT_EQ(out, 12.345);
    }
}

TEST(LengthConverterTest, UnknownUnitsAreReportedAndKeepTheLastResult) {
    LengthConverter converter;
    double out = -1;
    // A new converter has no result yet.
    EXPECT_EQ(converter.Convert(7, 100, kMetre, out), 1) << "an unknown source unit is an error";
    EXPECT_EQ(out, 0.0);

    ASSERT_EQ(converter.Convert(kLink, 100, kFeet, out), 0);
    const double last = out;
    EXPECT_EQ(converter.Convert(kMetre, 5, 4, out), 1);
    EXPECT_EQ(out, last);
    EXPECT_EQ(converter.Convert(-1, 5, kFeet, out), 1);
    EXPECT_EQ(out, last);

    // The flag answers for each request alone.
    EXPECT_EQ(converter.Convert(kFeet, 1, kMetre, out), 0);
    EXPECT_EQ(out, 0.3048);
}

}  // namespace
