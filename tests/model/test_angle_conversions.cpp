// Packed ddd.mmss conversions, reduction below a full circle, reverse
// directions and rounding to the job's step.

#include <cmath>
#include <limits>
#include <string>

#include "compute/RouteComputation.h"
#include "model/Angle.h"
#include "model/ReducedLine.h"
#include "platform/FileNumbers.h"
#include "test_attribute_fixture.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDegree = 3.141592653589793 / 180.0;

using AngleConversions = DisplayValueTest;

std::string TextOf(const Angle& angle) {
    std::string text;
    angle.GetText(text);
    return text;
}

// What subtracting a full circle while the value exceeds it gives.
double LoopReduce(double value, double full) {
    while (value > full) value -= full;
    return value;
}

TEST_F(AngleConversions, ConstructorReducesEveryUnitButSetValueKeepsPacked) {
    struct Case {
        const char* what;
        bool viaSetValue;
        double value;
        uint8_t unit;
        double stored;
    };
    const Case cases[] = {
        {"constructor packed", false, 370.5, kAnglePacked, 10.5},
        {"constructor degrees", false, 725.0, kAngleDegrees, 5.0},
        {"constructor radians", false, 7.0, kAngleRadians, 7.0 - 6.283185307},
        {"constructor grads", false, 450.0, kAngleGrads, 50.0},
        {"constructor full circle kept", false, 360.0, kAngleDegrees, 360.0},
        {"SetValue packed unchanged", true, 370.5, kAnglePacked, 370.5},
        {"SetValue degrees", true, 365.0, kAngleDegrees, 5.0},
        {"SetValue full circle kept", true, 360.0, kAngleDegrees, 360.0},
        {"SetValue negative kept", true, -10.0, kAngleDegrees, -10.0},
        {"SetValue grads", true, 800.5, kAngleGrads, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Angle angle;
        if (c.viaSetValue) {
            angle.SetValue(c.value, c.unit);
        } else {
            angle = Angle(c.value, c.unit);
        }
        EXPECT_DOUBLE_EQ(angle.GetValue(), c.stored);
        EXPECT_EQ(angle.GetUnit(), c.unit);
    }
}

TEST_F(AngleConversions, UnknownUnitCodes) {
    // The constructor keeps the code and leaves the value 0.
    Angle made(50.0, 7);
    EXPECT_EQ(made.GetUnit(), 7);
    EXPECT_EQ(made.GetValue(), 0.0);
    EXPECT_EQ(made.GetReverseValue(), 0.0);

    // SetValue ignores the call altogether.
    Angle angle(12.0, kAngleDegrees);
    angle.SetValue(99.0, 4);
    EXPECT_EQ(angle.GetValue(), 12.0);
    EXPECT_EQ(angle.GetUnit(), kAngleDegrees);
}

TEST_F(AngleConversions, ReverseValueIsInTheSameUnitAndNotRounded) {
    struct Case {
        double value;
        uint8_t unit;
        double reverse;
    };
    const Case cases[] = {
        {180.0, kAngleDegrees, 0.0},
        {10.0, kAngleDegrees, 190.0},
        {5.0, kAngleGrads, 205.0},
        {250.0, kAngleGrads, 50.0},
        {350.0, kAnglePacked, 170.0},
        {4.0, kAngleRadians, 4.0 + 3.141592654 - 6.283185307},
        // Seconds the job's step would round away stay.
        {10.000001, kAnglePacked, 190.000001},
    };
    for (const Case& c : cases) {
        Angle angle;
        angle.SetValueAndUnit(c.value, c.unit);
        angle.SetRounding(kRound60Seconds);
        EXPECT_DOUBLE_EQ(angle.GetReverseValue(), c.reverse) << c.value << " unit " << int(c.unit);
    }
}

TEST_F(AngleConversions, PackedToDegreesAndBack) {
    EXPECT_NEAR(Angle::DmsToDegrees(12.3045), 12.5125, 1e-12);
    EXPECT_EQ(Angle::DmsToDegrees(45.0), 45.0);
    // A seconds field that reads as 99.99999.. is a whole minute more.
    EXPECT_NEAR(Angle::DmsToDegrees(10.0599999999), 10.0 + 6.0 / 60.0, 1e-12);

    const double x = 10.0 + 20.0 / 60.0 + 59.7 / 3600.0;  // 10 deg 20 min 59.7 sec
    EXPECT_NEAR(Angle::DegreesToDms(kDmsTruncate, x), 10.2059, 1e-12);
    // A rounded-up second does not carry into the minutes.
    EXPECT_NEAR(Angle::DegreesToDms(kDmsRound, x), 10.2060, 1e-12);
    EXPECT_NEAR(Angle::DegreesToDms(kDmsHundredths, x), 10.205970, 1e-12);
    EXPECT_NEAR(Angle::DegreesToDms(kDmsRound, 370.5), 10.3, 1e-12);
}

TEST_F(AngleConversions, RoundingToTheStep) {
    struct Case {
        uint8_t rounding;
        double packed;
        double rounded;
    };
    const Case cases[] = {
        {kRound10Seconds, 45.0004, 45.0000},
        {kRound10Seconds, 45.0006, 45.0010},
        // An exact half step goes down: the step literal is a little larger
        // than 10 seconds.
        {kRound10Seconds, 12.3045, 12.3040},
        // Not brought back to 0.
        {kRound10Seconds, 359.5959, 360.0000},
        {kRound1Second, 10.20597, 10.2100},
        {kRound30Seconds, 45.0616, 45.0630},
        {kRound60Seconds, 45.0629, 45.0600},
        {kRound60Seconds, 45.0631, 45.0700},
    };
    for (const Case& c : cases) {
        Angle angle;
        angle.SetValueAndUnit(c.packed, kAnglePacked);
        angle.SetRounding(c.rounding);
        EXPECT_NEAR(angle.GetRoundedValue(), c.rounded, 1e-9)
            << c.packed << " to " << int(c.rounding) << " s";
    }

    Angle full;
    full.SetValueAndUnit(359.5959, kAnglePacked);
    full.SetRounding(kRound10Seconds);
    EXPECT_EQ(TextOf(full), "360" DEG "00'00\"");
}

TEST_F(AngleConversions, RoundingStepComesFromTheClassOfSurvey) {
    {
        Angle noJob;
        EXPECT_EQ(noJob.GetRounding(), kRound1Second);
    }
    struct Case {
        int16_t surveyClass;
        uint8_t rounding;
    };
    // Class 0 and classes outside 1..3 round to one second.
    const Case cases[] = {{0, 1}, {1, 10}, {2, 30}, {3, 60}, {4, 1}, {-1, 1}};
    for (const Case& c : cases) {
        OpenJob(c.surveyClass);
        Angle angle;
        EXPECT_EQ(angle.GetRounding(), c.rounding) << "class " << c.surveyClass;
    }

    // Taken once, when the value is made.
    OpenJob(3);
    Angle angle;
    OpenJob(1);
    EXPECT_EQ(angle.GetRounding(), kRound60Seconds);
    angle.SetRoundingFromJob();
    EXPECT_EQ(angle.GetRounding(), kRound10Seconds);
}

TEST_F(AngleConversions, ValueInOtherUnitsUsesTheTable) {
    Angle degrees(90.0, kAngleDegrees);
    double out = -1.0;
    degrees.GetValueIn(kAngleRadians, out);
    EXPECT_DOUBLE_EQ(out, 90.0 * 0.017453292);
    degrees.GetValueIn(kAngleGrads, out);
    EXPECT_DOUBLE_EQ(out, 90.0 * 1.111111111);

    // Packed values convert as if they were decimal degrees.
    Angle packed;
    packed.SetValueAndUnit(12.3045, kAnglePacked);
    packed.GetValueIn(kAngleDegrees, out);
    EXPECT_DOUBLE_EQ(out, 12.3045);
    packed.GetValueInto(out);
    EXPECT_DOUBLE_EQ(out, 12.3045);

    Angle grads(100.0, kAngleGrads);
    grads.GetValueIn(kAngleRadians, out);
    EXPECT_DOUBLE_EQ(out, 100.0 * 0.015707962);
}

TEST_F(AngleConversions, RouteFamilyPackedToRadians) {
    EXPECT_NEAR(RouteComputation::DmsToRadians(45.3000), 45.5 * kDegree, 1e-14);
    EXPECT_NEAR(RouteComputation::DmsToRadians(45.3015), (45.5 + 15.0 / 3600.0) * kDegree,
                1e-14);
    // A seconds field of 60 or more is the next minute with 0 seconds.
    EXPECT_NEAR(RouteComputation::DmsToRadians(10.0560), 10.1 * kDegree, 1e-14);
    EXPECT_NEAR(RouteComputation::DmsToRadians(10.0561), 10.1 * kDegree, 1e-14);
    EXPECT_NEAR(RouteComputation::DmsToRadians(10.0559),
                (10.0 + 5.0 / 60.0 + 59.0 / 3600.0) * kDegree, 1e-14);

    Angle angle;
    angle.SetValueAndUnit(45.30004, kAnglePacked);  // 45 deg 30 min 0.4 sec
    angle.SetRounding(kRound1Second);
    EXPECT_EQ(angle.GetRoundedRadians(), RouteComputation::DmsToRadians(angle.GetRoundedValue()));
    EXPECT_NEAR(angle.GetRoundedRadians(), 45.5 * kDegree, 1e-12);
}

// A value from a dialog or a damaged file must not hang the reduction loops.
TEST_F(AngleConversions, HugeAndInfiniteValuesEndTheReductions) {
    Angle huge(1e300, kAngleDegrees);
    EXPECT_GE(huge.GetValue(), 0.0);
    EXPECT_LE(huge.GetValue(), 360.0);

    Angle infinite(kInf, kAnglePacked);
    EXPECT_EQ(infinite.GetValue(), kInf);

    Angle angle;
    angle.SetValue(1e300, kAngleRadians);
    EXPECT_LE(angle.GetValue(), 6.283185307);
    angle.SetValue(kInf, kAngleGrads);
    EXPECT_EQ(angle.GetValue(), kInf);
    angle.SetValue(-kInf, kAngleDegrees);
    EXPECT_EQ(angle.GetValue(), -kInf);
    angle.SetValue(std::nan(""), kAngleDegrees);
    EXPECT_TRUE(std::isnan(angle.GetValue()));

    angle.SetValueAndUnit(1e300, kAngleDegrees);
    EXPECT_GE(angle.GetReverseValue(), 0.0);
    EXPECT_LT(angle.GetReverseValue(), 360.0);
    angle.SetValueAndUnit(kInf, kAngleDegrees);
    EXPECT_EQ(angle.GetReverseValue(), kInf);

    const double packed = Angle::DegreesToDms(kDmsRound, 1e300);
    EXPECT_GE(packed, 0.0);
    EXPECT_LE(packed, 360.0);
    EXPECT_EQ(Angle::DegreesToDms(kDmsRound, kInf), kInf);

    // The texts of such values end too.
    angle.SetValueAndUnit(kInf, kAnglePacked);
    EXPECT_EQ(TextOf(angle).substr(0, 3), "inf");
}

TEST_F(AngleConversions, OrdinaryValuesKeepTheLoopResults) {
    // Up to ten thousand turns the loop itself runs.
    for (double value : {360.5, 3600.25, 123456.789, 3599999.0}) {
        Angle angle;
        angle.SetValue(value, kAngleDegrees);
        EXPECT_EQ(angle.GetValue(), LoopReduce(value, 360.0)) << value;
    }
    for (double value : {7.0, 100.25, 5000.5, 62000.125}) {
        Angle angle;
        angle.SetValue(value, kAngleRadians);
        EXPECT_EQ(angle.GetValue(), LoopReduce(value, 6.283185307)) << value;
    }
}

// An unknown rounding code rounds to 0 without dividing by it, and a huge
// quotient is not forced through an integer type.
TEST_F(AngleConversions, UnknownStepAndHugeValuesRoundSafely) {
    for (uint8_t code : {0, 7, 255}) {
        Angle angle;
        angle.SetValueAndUnit(45.0609, kAnglePacked);
        angle.SetRounding(code);
        EXPECT_EQ(angle.GetRoundedValue(), 0.0) << int(code);
        EXPECT_EQ(TextOf(angle), "0" DEG "00'00\"") << int(code);
    }

    Angle huge;
    huge.SetValueAndUnit(1e300, kAnglePacked);
    huge.SetRounding(kRound1Second);
    const double rounded = huge.GetRoundedValue();
    EXPECT_TRUE(std::isfinite(rounded));
    EXPECT_GE(rounded, 0.0);
    EXPECT_LE(rounded, 360.0);
    EXPECT_FALSE(TextOf(huge).empty());
}

// Negative values convert as minus their magnitude, so minutes and seconds
// are not lost and the texts carry one sign.
TEST_F(AngleConversions, NegativeValuesConvertAsMinusTheirMagnitude) {
    EXPECT_NEAR(Angle::DmsToDegrees(-12.3045), -12.5125, 1e-12);
    EXPECT_EQ(Angle::DmsToDegrees(-12.3045), -Angle::DmsToDegrees(12.3045));
    EXPECT_EQ(Angle::DegreesToDms(kDmsRound, -12.5125),
              -Angle::DegreesToDms(kDmsRound, 12.5125));

    double d = 0, m = 0, s = 0;
    Angle::SplitDms(-12.3045, d, m, s);
    EXPECT_EQ(d, -12.0);
    EXPECT_EQ(m, 30.0);
    EXPECT_NEAR(s, 45.0, 1e-4);

    Angle angle;
    angle.SetRounding(kRound1Second);
    angle.SetValue(-10.0, kAngleDegrees);
    EXPECT_EQ(TextOf(angle), "-10" DEG "00'00\"");

    angle.SetValueAndUnit(-12.3045, kAnglePacked);
    EXPECT_NEAR(angle.GetRoundedValue(), -12.3045, 1e-9);
    EXPECT_EQ(TextOf(angle), "-12" DEG "30'45\"");

    // Less than one degree keeps its sign on the zero degrees.
    angle.SetValueAndUnit(-0.3, kAnglePacked);
    EXPECT_EQ(TextOf(angle), "-0" DEG "30'00\"");
}

}  // namespace

// The text the line files carry: four decimals of whole seconds, always a
// bearing their readers take; every bearing that prints as one keeps its
// bytes.
TEST(PackedFileText, WholeSecondsAndCarries) {
    const struct {
        double packed;
        const char* text;
    } cases[] = {
        {45.3015, "45.3015"},     {0.0, "0.0000"},         {359.5959, "359.5959"},
        {45.305949, "45.3059"},   {12.3456, "12.3456"},    {180.0, "180.0000"},
        // Seconds typed with hundredths that round up to 60 carry.
        {45.305975, "45.3100"},   {45.595999, "46.0000"},  {359.595990, "0.0000"},
        // A full circle, as a bearing may be typed, is north.
        {360.0, "0.0000"},
        // Degrees past the circle, with three digits and with more, and
        // minutes or seconds of 60 and over as the digits show them.
        {400.1234, "40.1234"},    {1000.0, "280.0000"},    {99.6, "100.0000"},
        {359.9999, "0.4039"},     {360.0059, "0.0059"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(Angle::PackedFileText(c.packed), c.text);
        double read = 0.0;
        ASSERT_TRUE(ReadFileNumber(Angle::PackedFileText(c.packed), read));
        EXPECT_TRUE(IsPackedBearing(read));
    }
}
