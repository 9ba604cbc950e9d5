/*
 * Tests conversion between metres, feet, links and chains through Convert, which answers 0 or 1
 * and writes its out argument either way. The converter keeps its last result between calls, and a
 * request with an unknown unit hands that result out again. The table test therefore builds a new
 * converter for each row, while the unknown-unit test runs its calls on one converter in a fixed
 * order.
 */
#include <gtest/gtest.h>

#include "model/LengthConverter.h"

namespace {

constexpr int kUnitMetre = LengthConverter::kMetre;
constexpr int kUnitFeet = LengthConverter::kFeet;
constexpr int kUnitLink = LengthConverter::kLink;
constexpr int kUnitChain = LengthConverter::kChain;

struct ConvertCase {
    int from;
    double value;
    int to;
    double expected;
    // Absolute; 0 asks for the exact double.
    double tolerance;
};

TEST(LengthConverterTest, ConvertsBetweenTheFourUnits) {
    // Chain to link goes through metres: 20.11678249 * 4.9709695 is about 99.99991, not 100, which
    // is why the row with two chains needs a tolerance as wide as 1e-3.
    const ConvertCase cases[] = {
        {kUnitFeet, 66, kUnitLink, 100, 1e-6},
        {kUnitLink, 100, kUnitFeet, 66, 1e-9},
        {kUnitChain, 1, kUnitLink, 20.11678249 * 4.9709695, 0},
        // One known length per pair, both ways; the converter's constants
        // agree with each other only to about six places.
        {kUnitMetre, 0.3048, kUnitFeet, 1, 1e-12},
        {kUnitFeet, 1, kUnitMetre, 0.3048, 1e-15},
        {kUnitMetre, 1, kUnitLink, 4.9709695, 1e-15},
        {kUnitLink, 1, kUnitMetre, 0.201168, 1e-15},
        {kUnitMetre, 20.11678249, kUnitChain, 1, 1e-12},
        {kUnitChain, 1, kUnitMetre, 20.11678249, 1e-12},
        {kUnitFeet, 66, kUnitChain, 1, 1e-5},
        {kUnitChain, 1, kUnitFeet, 66, 1e-4},
        {kUnitLink, 100, kUnitChain, 1, 1e-5},
        {kUnitChain, 2, kUnitLink, 200, 1e-3},
        {kUnitMetre, -10, kUnitFeet, -10 / 0.3048, 1e-12},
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
    for (int unit : {kUnitMetre, kUnitFeet, kUnitLink, kUnitChain}) {
        double out = 0;
        EXPECT_EQ(converter.Convert(unit, 12.345, unit, out), 0);
        // Exact equality: a detour through metres and back could change the last bits.
        EXPECT_EQ(out, 12.345);
    }
}

TEST(LengthConverterTest, UnknownUnitsAreReportedAndKeepTheLastResult) {
    LengthConverter converter;
    double out = -1;
    // A new converter has no result yet.
    EXPECT_EQ(converter.Convert(7, 100, kUnitMetre, out), 1) << "an unknown source unit is an error";
    // The -1 is overwritten although the call failed.
    EXPECT_EQ(out, 0.0);

    ASSERT_EQ(converter.Convert(kUnitLink, 100, kUnitFeet, out), 0);
    // About 66 feet; the two failing calls below must give it back bit for bit.
    const double last = out;
    EXPECT_EQ(converter.Convert(kUnitMetre, 5, 4, out), 1);
    EXPECT_EQ(out, last);
    EXPECT_EQ(converter.Convert(-1, 5, kUnitFeet, out), 1);
    EXPECT_EQ(out, last);

    // The flag answers for each request alone.
    EXPECT_EQ(converter.Convert(kUnitFeet, 1, kUnitMetre, out), 0);
    EXPECT_EQ(out, 0.3048);
}

}  // namespace
