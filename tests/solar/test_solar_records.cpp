// The conversions between packed angles, radians and times, and the solar
// records' index rules, state list and dates.
#include <cmath>
#include <string>

#include "platform/Format.h"
#include "solar/SolarAngles.h"
#include "solar_fixture.h"

namespace {

TEST(SolarConversions, PackedAndRadians) {
    struct Case {
        double packed;
        double radians;
    };
    const Case cases[] = {
        {45.3015, Radians(45, 30, 15)},
        {0.0, 0.0},
        {359.5959, Radians(359, 59, 59)},
        {12.000012, Radians(12, 0, 0.12)},
        // 60 seconds carry into the minutes.
        {10.5960, Radians(11, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_NEAR(PackedDmsToRadians(c.packed), c.radians, 1e-13);
        EXPECT_NEAR(PackedDmsToRadiansFine(c.packed), c.radians, 1e-11);
    }
    // The fine form does not carry the seconds.
    EXPECT_NEAR(PackedDmsToRadiansFine(10.5960), Radians(10, 59, 60), 1e-12);
    EXPECT_NEAR(PackedDmsToRadians(0.001), Radians(0, 0, 10), 1e-15);
}

TEST(SolarConversions, RadiansToPacked) {
    struct Case {
        double radians;
        double packed;
        double tolerance;
    };
    const Case cases[] = {
        {Radians(45, 30, 15), 45.3015, 1e-12},
        {Radians(3, 40, 49.24), 3.404924, 1e-12},
        // The seconds carry into the minutes and the minutes into degrees.
        {Radians(10, 59, 59.9999999), 11.0, 0.0},
        {Radians(0, 0, 0.5), 0.00005, 1e-15},
        // A negative angle keeps its sign in every part.
        {-Radians(0, 0, 1.162), -0.0001162, 1e-13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_NEAR(RadiansToPackedDms(c.radians), c.packed, c.tolerance);
    }
    for (double packed : {0.3015, 123.4559, 359.0001, 7.3}) {
        SCOPED_TRACE(packed);
        EXPECT_NEAR(RadiansToPackedDms(PackedDmsToRadians(packed)), packed, 1e-11);
    }
}

TEST(SolarConversions, HoursToPackedMinutes) {
    struct Case {
        double hours;
        double packed;
    };
    const Case cases[] = {
        {9.5, 9.30},   {8.25, 8.15},   {12.0, 12.0}, {10.0 + 1.0 / 120.0, 10.01},
        // The minutes round but never carry into the hours.
        {8.9999, 8.60}, {9.999, 9.60}, {-9.5, -9.30}, {0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_NEAR(HoursToPackedHm(c.hours), c.packed, 1e-12);
    }
}

// What a form prints for a packed angle: seconds or minutes that round to
// 60 at the places shown carry; every other value prints as it always did.
TEST(SolarConversions, PackedAnglesAsShown) {
    struct Case {
        double packed;
        int decimals;
        std::string shown;
    };
    const Case cases[] = {
        // 4 deg 29 min 59.9984 sec, the station latitude at 39735 m south of
        // Perak's origin, was shown as 4.2960.
        {RadiansToPackedDms(Radians(4, 29, 59.9984)), 4, "4.3000"},
        {4.2959999, 4, "4.3000"},
        {359.5959999, 4, "360.0000"},
        {0.0059999, 4, "0.0100"},
        {-0.0559999, 4, "-0.0600"},
        {-0.5959999, 4, "-1.0000"},
        {-0.00599999, 4, "-0.0100"},
        // No carry: exactly as printf prints it, signs and ties included.
        {4.2959, 4, "4.2959"},
        {45.3, 4, "45.3000"},
        {-0.00001, 4, "-0.0000"},
        {12.34565, 4, Format("%.4f", 12.34565)},
        {1.00005, 4, Format("%.4f", 1.00005)},
        // Other places: tenths of a packed angle are tens of minutes; six
        // places keep the fraction of a second.
        {0.5959, 1, "1.0"},
        {0.5459, 1, "0.5"},
        {0.00599999999, 6, "0.010000"},
        {0.00595, 6, "0.005950"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("%.10f", c.packed));
        const double shown = PackedDmsShown(c.packed, c.decimals);
        const std::string text = c.decimals == 1   ? Format("%.1f", shown)
                                 : c.decimals == 6 ? Format("%.6f", shown)
                                                   : Format("%.4f", shown);
        EXPECT_EQ(text, c.shown);
    }
    // What is computed does not move: a value that needs no carry is
    // handed back untouched.
    for (double packed : {4.2959, 123.4557891, -7.3, 0.0})
        EXPECT_EQ(PackedDmsShown(packed), packed);
}

TEST(SolarConversions, ValidPackedAngles) {
    struct Case {
        double packed;
        int16_t valid;
    };
    const Case cases[] = {
        {0.0, 1},      {359.5959, 1}, {45.3060, 1},  // 60 seconds pass
        {45.3061, 0},  {45.6000, 0},  {360.0, 0},   {1000.0, 0},
        {12.2999999999, 1},  // a fraction just short of a minute is that minute
        {99.0, 1},     {9.1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(IsValidPackedAngle(c.packed), c.valid);
    }
}

TEST(SolarConversions, TimesFromText) {
    struct Case {
        const char* text;
        int32_t hours;
        int32_t minutes;
        int16_t result;
    };
    const Case cases[] = {
        {"0.30", 0, 30, 0},   // no hours
        {"24.00", 24, 0, 1},  {"12.60", 12, 60, 0}, {"9.5", 9, 50, 1},
        {"9.05", 9, 5, 1},    {"16.06", 16, 6, 1},  {"17.08", 17, 8, 1},
        {"23.59", 23, 59, 1}, {"25.00", 25, 0, 0},  {"10.30 am", 10, 30, 1},
        {"abc", 0, 0, 0},     {"-1.5", -1, -49, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SolarObserve set(1);
        EXPECT_EQ(set.SetTimeFromText(2, c.text), c.result);
        EXPECT_EQ(set.GetTime(2), SurveyTime(c.hours, c.minutes, 0));
    }
    SolarObserve set(1);
    EXPECT_EQ(set.SetTimeFromText(1, "1e300"), 0);
    EXPECT_EQ(set.GetTime(1), SurveyTime());
}

// Every "hh.mm" from 00.00 to 24.59 reads exactly as typed. With a guard of
// 1e-15 on the fraction, 108 of them, all from 16.00 on, read a minute short.
TEST(SolarConversions, EveryClockTextReadsAsTyped) {
    int shortWithSmallGuard = 0;
    for (int h = 0; h <= 24; ++h) {
        for (int m = 0; m < 60; ++m) {
            const std::string text = Format("%02d.%02d", h, m);
            SolarObserve set(1);
            set.SetTimeFromText(3, text);
            ASSERT_EQ(set.GetTime(3), SurveyTime(h, m, 0)) << text;
            double whole = 0.0;
            const double fraction = std::modf(ParseDouble(text), &whole);
            if (static_cast<int>((fraction + 1e-15) * 100.0) != m) {
                ++shortWithSmallGuard;
                EXPECT_GE(h, 16) << text;
            }
        }
    }
    EXPECT_EQ(shortWithSmallGuard, 108);
}

TEST(SolarRecords, ReadingAndTimeIndexes) {
    SolarObserve set(2);
    for (int i = 0; i < SolarObserve::kReadingCount; ++i) set.SetReading(i, i + 0.5);
    set.SetReading(-1, 77.0);
    set.SetReading(10, 77.0);
    for (int i = 0; i < SolarObserve::kReadingCount; ++i) EXPECT_EQ(set.GetReading(i), i + 0.5);
    EXPECT_EQ(set.GetReading(-1), 0.0);
    EXPECT_EQ(set.GetReading(10), 0.0);
    EXPECT_EQ(set.GetReadingAngle(4).GetUnit(), kAnglePacked);
    // Stored through the angle's set-value operation: below a full circle.
    set.SetReading(3, 370.3);
    EXPECT_NEAR(set.GetReading(3), 10.3, 1e-12);

    for (int n = 1; n <= 4; ++n) set.SetTime(n, SurveyTime(8 + n, n));
    set.SetTime(0, SurveyTime(1, 1));
    set.SetTime(5, SurveyTime(1, 1));
    EXPECT_EQ(set.SetTimeFromText(5, "10.10"), 1);  // valid text, no such time
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(set.GetTime(n), SurveyTime(8 + n, n));
    EXPECT_EQ(set.GetTime(0), SurveyTime());
    EXPECT_EQ(set.GetTime(5), SurveyTime());

    set.SetBubble(7, 12);
    set.SetBubble(8, 99);
    EXPECT_EQ(set.GetBubble(7), 12);
    EXPECT_EQ(set.GetBubble(8), 0);
    EXPECT_EQ(set.GetBubbleDivision(), 25);
    EXPECT_EQ(set.GetResult(), nullptr);
    SolarComputation& result = set.EnsureResult();
    EXPECT_EQ(&set.EnsureResult(), &result);
}

TEST(SolarRecords, StateListAndCodes) {
    struct Case {
        int16_t index;
        int16_t code;
        int16_t shownAs;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, 0, "JOHORE"},
        {9, 9, 9, "SELANGOR"},
        {10, 10, 10, "TRENGGANU"},
        {11, 14, 11, "WILAYAH PERSEKUTUAN"},
        {12, 20, 12, "LABUAN"},
        {13, 13, 13, "SABAH"},
        // Brunei is stored as Wilayah Persekutuan's code and shown as it.
        {14, 14, 11, "BRUNEI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SolarInfo info;
        info.SetStateFromListIndex(c.index);
        EXPECT_EQ(info.GetStateCode(), c.code);
        EXPECT_EQ(info.GetStateListIndex(), c.shownAs);
        EXPECT_STREQ(SolarStateListName(c.index), c.name);
    }
    EXPECT_STREQ(SolarStateListName(15), "");
    EXPECT_EQ(SolarInfo().GetStateCode(), kSolarJohore);

    struct Abbreviation {
        const char* text;
        int16_t code;
    };
    const Abbreviation abbreviations[] = {
        {"JOH", 0}, {"KED", 1}, {"KEL", 2}, {"MEL", 3}, {"SEM", 4},  {"PAH", 5}, {"PEN", 6},
        {"PER", 7}, {"PLS", 8}, {"SEL", 9}, {"TRE", 10}, {"WP", 14}, {"XYZ", 9}, {"joh", 9},
        {"", 9},
    };
    for (const Abbreviation& a : abbreviations) {
        SCOPED_TRACE(a.text);
        SolarInfo info;
        info.SetStateCode(3);
        info.SetStateFromAbbreviation(a.text);
        EXPECT_EQ(info.GetStateCode(), a.code);
    }
}

TEST(SolarRecords, DateAndMonthNames) {
    SolarInfo info("A12", "A13");
    info.SetDate(17, 4, 2026);
    int16_t day = 0;
    int16_t month = 0;
    std::string year;
    info.GetDate(day, month, year);
    EXPECT_EQ(day, 17);
    EXPECT_EQ(month, 4);
    EXPECT_EQ(year, "2026");
    EXPECT_EQ(info.GetDateText(), "MEI");
    const char* names[] = {"JAN", "FEB", "MAR", "APR", "MEI", "JUN",
                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int16_t m = 0; m < 12; ++m) {
        info.SetDate(1, m, 2000);
        EXPECT_EQ(info.GetDateText(), names[m]);
    }
    for (int16_t m : {-1, 12}) {
        info.SetDate(1, m, 2000);
        EXPECT_EQ(info.GetDateText(), "0");
    }
}

TEST(SolarRecords, SetsByNumber) {
    SolarInfo info("A", "B");
    auto first = std::make_unique<SolarObserve>(2);
    first->SetReading(0, 1.0);
    info.AddSet(std::move(first));
    info.AddSet(std::make_unique<SolarObserve>(1));
    info.AddSet(nullptr);
    auto replacement = std::make_unique<SolarObserve>(2);
    SolarObserve* kept = replacement.get();
    info.AddSet(std::move(replacement));  // the first set 2 goes
    EXPECT_EQ(info.FindSet(2), kept);
    EXPECT_EQ(info.FindSet(2)->GetReading(0), 0.0);
    EXPECT_NE(info.FindSet(1), nullptr);
    EXPECT_EQ(info.FindSet(3), nullptr);
    std::vector<int32_t> numbers;
    for (const auto& entry : info.GetSets()) numbers.push_back(entry.first);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2}));
}

}  // namespace
