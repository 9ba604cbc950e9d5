// The declination almanac and the computation of a set: the sun's azimuth
// and the grid bearing of the reference line, and the comparison of sets.
// Sets are constructed backwards from a chosen bearing of the mark, so the
// chain must give that bearing back.
#include <cmath>

#include "solar/Almanac.h"
#include "solar/AlmanacTables.h"
#include "solar/SolarAngles.h"
#include "solar_fixture.h"
#include "support/SolarObservation.h"

namespace {


// ---- the almanac --------------------------------------------------------------------

TEST(Almanac, TellingRowsAndTheirValues) {
    // The argument picks the version of the tables: 0 the first, 1 the second.
    AlmanacLoader first(0);
    ASSERT_EQ(first.LoadMonth(1985, 0), 1);
    const double january[5] = {-23.10269, 2.32863, 3.94151, -0.21941, -0.12348};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(first.GetPoly()->m_first[i], january[i]);
    // Evaluate takes the day divided by 32 and gives degrees. For 1 January that is -23.10269 +
    // 2.32863/32 + 3.94151/1024, with the higher terms too small to matter, or about -23.0261.
    EXPECT_NEAR(first.GetPoly()->Evaluate(1.0 / 32), -23.0261, 0.00005);
    const double endOfJanuary = first.GetPoly()->Evaluate(31.0 / 32);
    EXPECT_NEAR(endOfJanuary, -17.456, 0.0005);
    ASSERT_EQ(first.LoadMonth(1985, 1), 1);
    EXPECT_NEAR(first.GetPoly()->m_first[0], -17.45602, 0.0005);
    // The first coefficient is the value at day 0, so February's must meet January's polynomial at
    // day 31. They may differ by one second of arc.
    EXPECT_NEAR(first.GetPoly()->m_first[0], endOfJanuary, 1.0 / 3600);

    // `first` holds the coefficients expected from loader 0 and `second` those from loader 1.
    // Months count from 0, so month 6 is July.
    struct Row {
        int year;
        int month;
        double first[5];
        double second[5];
    };
    const Row rows[] = {
        {1985, 6, {23.19157, -1.87316, -3.46341, 0.14158, 0.09293},
         {23.19157, -1.87316, -3.46341, 0.14158, 0.09293}},
        {2002, 0, {-23.10817, 2.29119, 3.96484, -0.24432, -0.11404},
         {-23.10804, 2.28924, 3.97084, -0.25118, -0.11145}},
        {2003, 0, {-23.12609, 2.23029, 3.98854, -0.28198, -0.08932},
         {-23.1259, 2.22764, 3.99767, -0.29375, -0.08426}},
        {2004, 5, {21.93381, 4.51644, -3.22613, -0.32374, 0.12839},
         {21.93381, 4.51644, -3.22613, -0.32374, 0.12839}},
        {2005, 11, {-21.62366, -5.23066, 3.53179, 0.44196, -0.15122},
         {-21.62366, -5.23066, 3.53179, 0.44196, -0.15122}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.year * 100 + row.month);
        AlmanacLoader uk(0);
        AlmanacLoader utm(1);
        ASSERT_EQ(uk.LoadMonth(row.year, row.month), 1);
        ASSERT_EQ(utm.LoadMonth(row.year, row.month), 1);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(uk.GetPoly()->m_first[i], row.first[i]);
            // Both loaders show their coefficients through `m_first`, whichever version they read.
            EXPECT_EQ(utm.GetPoly()->m_first[i], row.second[i]);
        }
    }
}

TEST(Almanac, SecondVersionDiffersOnlyInJanuary2002And2003) {
    for (int year = 1985; year <= 2100; ++year) {
        // Passes over the gaps in the tables, such as 1986, where LoadMonth would give 0.
        if (!AlmanacLoader::IsYearAvailable(year)) continue;
        for (int month = 0; month < 12; ++month) {
            AlmanacLoader uk(0);
            // 7 is treated like 1 and gives the second version.
            AlmanacLoader utm(7);
            ASSERT_EQ(uk.LoadMonth(year, month), 1);
            ASSERT_EQ(utm.LoadMonth(year, month), 1);
            bool same = true;
            double largest = 0.0;
            for (int i = 0; i < 5; ++i) {
                same = same && uk.GetPoly()->m_first[i] == utm.GetPoly()->m_first[i];
                largest = std::max(largest,
                                   std::fabs(uk.GetPoly()->m_first[i] - utm.GetPoly()->m_first[i]));
            }
            const bool differs = month == 0 && (year == 2002 || year == 2003);
            EXPECT_EQ(same, !differs) << year << " " << month;
            // Bounds each coefficient's difference. Among the rows listed above the widest is
            // 0.01177, in January 2003 (0.28198 against 0.29375). The 1e-12 allows for rounding in
            // the subtraction.
            EXPECT_LE(largest, 0.0131 + 1e-12);
        }
    }
}

// The tables reach today's observations (they once stopped at 2005).
TEST(Almanac, YearsAvailable) {
    for (int year : {1985, 1987, 1990, 2005, 2006, 2025, 2026, 2100})
        EXPECT_EQ(AlmanacLoader::IsYearAvailable(year), 1) << year;
    // 1986, 1988 and 1989 lie between years that are available, so comparing a year with the first
    // and last one is not enough.
    for (int year : {1984, 1986, 1988, 1989, 2101, 0, -5}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(AlmanacLoader::IsYearAvailable(year), 0);
        // A new loader for each year, so the null polynomial shows that a failed first load leaves
        // nothing behind.
        AlmanacLoader loader;
        EXPECT_EQ(loader.LoadMonth(year, 3), 0);
        EXPECT_EQ(loader.GetPoly(), nullptr);
    }
    // A month outside the year has no row, and what was loaded stays.
    AlmanacLoader loader;
    ASSERT_EQ(loader.LoadMonth(2004, 5), 1);
    // With months counted from 0, 12 is the first one past December.
    for (int month : {12, -1, 100}) EXPECT_EQ(loader.LoadMonth(2004, month), 0) << month;
    EXPECT_EQ(loader.GetPoly()->m_first[0], 21.93381);
}

// ---- sets built backwards from a bearing ------------------------------------------------

class SolarComputeTest : public SolarTest {
protected:
    // The record: Selangor, 3000 m north and 2000 m east of the origin.
    SolarInfo& Record() {
        // Built on first use, so a test that resets `m_record` gets a fresh record with the same
        // station on the next call. LabuanStation puts its own record in place before calling
        // this.
        if (!m_record) {
            m_record = std::make_unique<SolarInfo>("S1", "S2");
            m_record->SetStateCode(kSolarSelangor);
            m_record->GetStateOrigin().m_stationNorthing = 55961 + 3000;
            m_record->GetStateOrigin().m_stationEasting = -21759 + 2000;
        }
        return *m_record;
    }
    // A valid set whose readings see the sun where the almanac puts it at
    // the mean time, and the mark at `markBearing`.
    SolarObserve& AddSet(int16_t number, const Pointing& p) {
        std::unique_ptr<SolarObserve> set = ConstructSet(Record(), number, p);
        // Taken before the move. The record then owns the set, but the set itself stays where it
        // is, so the reference holds until the record is reset.
        SolarObserve& out = *set;
        Record().AddSet(std::move(set));
        return out;
    }
    double ExpectedGrid(const Pointing& p) { return ExpectedGridBearing(Record(), p); }
    // Call only after Compute has given kSolarComputed, since the result is null before that.
    // Packed values read as degrees, then two digits of minutes and two of seconds: 0.0012 is 12
    // seconds.
    static double Grid(const SolarObserve& set) {
        return PackedDmsToRadians(set.GetResult()->m_gridBearing);
    }
    // Marks are indexed from 0 and sets numbered from 1, so {1, 0, 1} means that sets 1 and 3 are
    // marked.
    std::vector<int> Marks() {
        return {Record().GetSetMark(0), Record().GetSetMark(1), Record().GetSetMark(2)};
    }

    std::unique_ptr<SolarInfo> m_record;
};

TEST_F(SolarComputeTest, AConstructedSetGivesItsBearingBack) {
    // Altitude and bearing are in radians. The last two cases sit on either side of the step from
    // morning to afternoon.
    struct Case {
        int hour, minute;
        double altitude, bearing;
        int16_t month;
    };
    const Case cases[] = {
        {8, 30, 0.30, 0.5, 2},  {10, 15, 0.9, 2.0, 5},  {15, 40, 0.7, 4.0, 11},
        {17, 0, 0.28, 6.0, 8},  {12, 0, 1.2, 3.0, 0},   {12, 1, 1.2, 3.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour * 100 + c.minute);
        // Each case starts from a new record, so set 1 and its result from the case before are
        // gone.
        m_record.reset();
        Pointing p;
        p.hour = c.hour;
        p.minute = c.minute;
        p.altitude = c.altitude;
        p.markBearing = c.bearing;
        p.month = c.month;
        SolarObserve& set = AddSet(1, p);
        ASSERT_EQ(set.Compute(Record(), 0), kSolarComputed);
        EXPECT_NEAR(Grid(set), ExpectedGrid(p), 0.01 * kSecond);
        // Noon itself counts as morning.
        EXPECT_EQ(set.GetResult()->m_afternoon, c.hour * 60 + c.minute > 12 * 60 ? 1 : 0);
        // The mean time is packed too: 8:30 is held as 8.30, not 8.5.
        EXPECT_NEAR(set.GetResult()->m_meanTime, c.hour + c.minute / 100.0, 1e-9);
        EXPECT_NEAR(PackedDmsToRadians(set.GetResult()->m_meanAltitude), c.altitude, 1e-9);
    }
}

TEST_F(SolarComputeTest, EarlyMorningUsesTheDayBefore) {
    Pointing p;
    p.day = 5;
    p.hour = 7;
    SolarObserve& set = AddSet(1, p);
    ASSERT_EQ(set.Compute(Record(), 0), kSolarComputed);
    AlmanacLoader almanac;
    ASSERT_EQ(almanac.LoadMonth(p.year, p.month), 1);
    // Local time is 8 hours ahead of universal time, so 7:00 on the 5th is 23:00 on the 4th. The
    // almanac is therefore asked for day 4 + 23/24, divided by 32.
    const double expected = almanac.GetPoly()->Evaluate((4 + 23.0 / 24) / 32);
    EXPECT_NEAR(set.GetResult()->m_declination,
                RadiansToPackedDms(expected * solar::kDegToRad), 1e-12);
    EXPECT_NEAR(Grid(set), ExpectedGrid(p), 0.01 * kSecond);
}

TEST_F(SolarComputeTest, AfternoonSetComputedAgainInTheMorning) {
    Pointing afternoon;
    afternoon.hour = 14;
    SolarObserve& set = AddSet(1, afternoon);
    ASSERT_EQ(set.Compute(Record(), 0), kSolarComputed);
    EXPECT_EQ(set.GetResult()->m_afternoon, 1);
    // The surveyor corrects the times and readings to a morning set.
    Pointing morning;
    morning.hour = 9;
    // Set 2 only supplies the morning's times and readings to copy into the first set; it is never
    // computed.
    const SolarObserve& typed = AddSet(2, morning);
    for (int n = 1; n <= 4; ++n) set.SetTime(n, typed.GetTime(n));
    for (int i = 0; i < 10; ++i) set.SetReading(i, typed.GetReading(i));
    ASSERT_EQ(set.Compute(Record(), 0), kSolarComputed);
    // The afternoon flag must come from the new times and not linger from the first Compute, or
    // the sun would be put on the wrong side of the meridian.
    EXPECT_EQ(set.GetResult()->m_afternoon, 0);
    EXPECT_NEAR(Grid(set), ExpectedGrid(morning), 0.01 * kSecond);
}

TEST_F(SolarComputeTest, LevelCorrectionAndDivision) {
    Pointing p;
    // The entries alternate left and right ends, and both sides add up to 42, so the correction is
    // zero.
    const int16_t even[8] = {10, 10, 12, 12, 9, 9, 11, 11};
    std::copy(even, even + 8, p.bubbles);
    SolarObserve& level = AddSet(1, p);
    level.SetBubbleDivision(40);
    ASSERT_EQ(level.Compute(Record(), 0), kSolarComputed);
    // Compute replaces the typed 40 with 25, and the level correction works with 25.
    EXPECT_EQ(level.GetBubbleDivision(), 25);
    EXPECT_EQ(level.GetResult()->m_levelCorrection, RadiansToPackedDms(0.0));
    EXPECT_NEAR(Grid(level), ExpectedGrid(p), 0.01 * kSecond);

    // Right ends 8 divisions more than the left: tan hc x 8 x 25 sec / 8.
    const int16_t tilted[8] = {10, 12, 10, 12, 10, 12, 10, 12};
    // The left ends add up to 40 and the right ends to 48. Their difference of 8 times 25 seconds,
    // divided by 8, leaves 25 seconds times the tangent of the altitude.
    std::copy(tilted, tilted + 8, p.bubbles);
    SolarObserve& tilt = AddSet(2, p);
    tilt.SetBubbleDivision(40);
    ASSERT_EQ(tilt.Compute(Record(), 0), kSolarComputed);
    const double hc = PackedDmsToRadians(tilt.GetResult()->m_correctedAltitude);
    const double correction = std::tan(hc) * 25 * kSecond;
    EXPECT_NEAR(PackedDmsToRadians(tilt.GetResult()->m_levelCorrection), correction, 1e-9);
    // The set was constructed without regard to the tilt, so the whole correction shows up in the
    // bearing, with a plus sign.
    EXPECT_NEAR(Grid(tilt), ExpectedGrid(p) + correction, 0.01 * kSecond);
}

TEST_F(SolarComputeTest, SetsWithoutAResult) {
    Pointing p;
    SolarObserve& invalid = AddSet(1, p);
    invalid.SetValid(0);
    invalid.SetBubbleDivision(30);
    EXPECT_EQ(invalid.Compute(Record(), 0), kSolarNotComputed);
    // The division is set to 25 even when the set is passed over as invalid.
    EXPECT_EQ(invalid.GetBubbleDivision(), 25);
    EXPECT_EQ(invalid.GetResult(), nullptr);

    // A year without a table, and a month outside the year.
    for (int16_t year : {1986, 2101}) {
        Record().SetDate(15, 2, year);
        EXPECT_EQ(Record().FindSet(1)->Compute(Record(), 0), kSolarNotComputed);
    }
    SolarObserve& set = AddSet(2, p);
    // Set 2 is valid, so here it is the date alone that stops the computation.
    Record().SetDate(13, 12, 2004);
    EXPECT_EQ(set.Compute(Record(), 0), kSolarNotComputed);
    EXPECT_EQ(set.GetResult(), nullptr);
}

TEST_F(SolarComputeTest, SunOnTheMeridianGivesAFiniteAzimuth) {
    // At local noon the sun stands due north or south: altitude from the
    // declination and latitude; let it be a hair higher than possible.
    Pointing p;
    p.hour = 12;
    p.minute = 0;
    double latitude = 0.0;
    double convergence = 0.0;
    Record().SetDate(p.day, p.month, p.year);
    StationOf(Record(), latitude, convergence);
    AlmanacLoader almanac;
    ASSERT_EQ(almanac.LoadMonth(p.year, p.month), 1);
    // Noon local time is 4:00 universal time on the same day, hence the 4/24 of a day.
    const double declination =
        almanac.GetPoly()->Evaluate((p.day + 4.0 / 24) / 32) * solar::kDegToRad;
    // On the meridian the sun's distance from the zenith is the difference between latitude and
    // declination.
    const double culmination = solar::kHalfPi - std::fabs(latitude - declination);
    // Observed altitude whose corrected value is the culmination, plus 1 sec.
    double h = culmination;
    // The altitude correction depends on the observed altitude that is being sought, so each pass
    // feeds the last `h` back in. The aim is half a second above the culmination.
    for (int i = 0; i < 5; ++i)
        h = culmination + 0.5 * kSecond +
            (0.0002548066167306681 / std::tan(h) - 4.266360393763917e-05 * std::cos(h));
    p.altitude = h;
    SolarObserve& set = AddSet(1, p);
    ASSERT_EQ(set.Compute(Record(), 0), kSolarComputed);
    // An altitude above the highest possible one pushes the cosine of the azimuth beyond 1, where
    // acos gives NaN. The computation has to hold it within range.
    EXPECT_TRUE(std::isfinite(set.GetResult()->m_sunAzimuth));
    EXPECT_TRUE(std::isfinite(set.GetResult()->m_gridBearing));
    // The declination is south of the station in March: azimuth 180 deg.
    EXPECT_NEAR(set.GetResult()->m_sunAzimuth, 180.0, 0.0001);
}

TEST_F(SolarComputeTest, ReadingsAcrossNorthAsADegreeAway) {
    // The same observation with the circle set so that the readings to the
    // sun (and then to the mark) straddle north, and set a degree away.
    struct Case {
        double reference;  // face-left reading to the mark
        double bearing;
    };
    const double degree = solar::kDegToRad;
    Pointing p;
    p.hour = 9;
    double sunReading = 0.0;
    {
        // Where the sun's reading falls for a reference reading of 0.
        p.referenceReading = 0.0;
        SolarObserve& probe = AddSet(3, p);
        sunReading = PackedDmsToRadians(probe.GetReading(1));
    }
    // Reference reading that puts the sun's face-left reading at 359 deg
    // 59 min 58 sec, and one a degree earlier.
    const double across = WrapCircle(solar::kTwoPi - 2 * kSecond - sunReading);
    // The third value puts the reading to the mark itself just short of north, at 359 deg 59 min
    // 57 sec.
    for (double reference : {across, WrapCircle(across - degree), WrapCircle(-3 * kSecond)}) {
        SCOPED_TRACE(reference);
        m_record.reset();
        p.referenceReading = reference;
        SolarObserve& set = AddSet(1, p);
        // Each pointing 4 sec either side, so their plain mean is a half
        // circle off when they straddle north.
        set.SetReading(1, RadiansToPackedDms(WrapCircle(PackedDmsToRadians(set.GetReading(1)) + 4 * kSecond)));
        set.SetReading(3, RadiansToPackedDms(WrapCircle(PackedDmsToRadians(set.GetReading(3)) - 4 * kSecond)));
        ASSERT_EQ(set.Compute(Record(), 0), kSolarComputed);
        EXPECT_NEAR(Grid(set), ExpectedGrid(p), 0.01 * kSecond);
    }
}

TEST_F(SolarComputeTest, LabuanWithoutALatitude) {
    Pointing p;
    AddSet(1, p);
    AddSet(2, p);
    // Gives set 1 a result first, so the check below shows that a failed run takes an old result
    // away.
    ASSERT_EQ(Record().FindSet(1)->Compute(Record(), 0), kSolarComputed);
    Record().SetStateCode(kSolarLabuan);
    Record().GetStateOrigin().m_stationNorthing = 0;
    Record().GetStateOrigin().m_stationEasting = 0;
    // A copy, not a reference, so it keeps the latitude from the successful run for the comparison
    // after the failed one.
    const StateOrigin before = Record().GetStateOrigin();
    Record().ComputeAll(0);
    EXPECT_EQ(Record().FindSet(1)->GetResult(), nullptr);
    EXPECT_EQ(Record().FindSet(2)->GetResult(), nullptr);
    EXPECT_EQ(Record().GetStateOrigin().m_stationLatitude, before.m_stationLatitude);
    // Two sets fail for the same reason, but the user is told once.
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text,
              "Station Latitude Not Found ! Check The Station Coordinates !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0}));
}

TEST_F(SolarComputeTest, LabuanStation) {
    Pointing p;
    // Must be in place before AddSet, which constructs the set for the station of the current
    // record.
    m_record = std::make_unique<SolarInfo>("L1", "L2");
    m_record->SetStateCode(kSolarLabuan);
    m_record->GetStateOrigin().m_stationNorthing = 360000;
    m_record->GetStateOrigin().m_stationEasting = 480000;
    SolarObserve& set = AddSet(1, p);
    ASSERT_EQ(set.Compute(Record(), 0), kSolarComputed);
    double convergence = 0.0, latitude = 0.0, longitude = 0.0;
    // Takes the easting first and then the northing, the other way round from the order in which
    // the record was filled.
    ASSERT_TRUE(solar::RsoToGeographic(480000, 360000, convergence, latitude, longitude));
    const StateOrigin& origin = Record().GetStateOrigin();
    EXPECT_NEAR(origin.m_stationLatitude, RadiansToPackedDms(latitude), 1e-12);
    EXPECT_NEAR(origin.m_longitudeDiff, RadiansToPackedDms(longitude), 1e-12);
    // 5.1703 is packed and means 5 deg 17 min 3 sec. It has to be turned into radians before
    // subtracting, because packed values do not subtract like ordinary numbers.
    EXPECT_NEAR(origin.m_latitudeDiff, RadiansToPackedDms(latitude - PackedDmsToRadians(5.1703)),
                1e-12);
}

TEST_F(SolarComputeTest, SurveyMode2SubtractsTheConvergence) {
    Pointing p;
    m_ws.SetSurveyMode(kSurveyMode2);
    SolarObserve& set = AddSet(1, p);
    ASSERT_EQ(set.Compute(Record(), 0), kSolarComputed);
    double latitude = 0.0, convergence = 0.0;
    StationOf(Record(), latitude, convergence);
    // In the fixture's usual mode the convergence is added to the mark's bearing, as the set
    // comparisons below expect; here it is taken off.
    EXPECT_NEAR(Grid(set), WrapCircle(p.markBearing - convergence), 0.01 * kSecond);
}

// ---- comparing sets -----------------------------------------------------------------------

class CompareSetsTest : public SolarComputeTest {
protected:
    // Sets whose mark bearings differ by the given seconds from the first.
    void Sets(std::initializer_list<std::pair<int16_t, double>> sets) {
        // The first number of each pair is the set number, which may skip values, as in {1, 3}.
        // The bearings lie around 1 radian, far from north.
        for (const auto& [number, seconds] : sets) {
            Pointing p;
            p.markBearing = 1.0 + seconds * kSecond;
            AddSet(number, p);
        }
    }
};

TEST_F(CompareSetsTest, TwoSets) {
    // 9 seconds apart is within the limit of 10, so both sets are marked and the mean lies 4.5
    // seconds from the first.
    Sets({{1, 0}, {2, 9}});
    Record().ComputeAll(0);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(Marks(), (std::vector<int>{1, 1, 0}));
    double latitude = 0.0, convergence = 0.0;
    StationOf(Record(), latitude, convergence);
    EXPECT_NEAR(PackedDmsToRadians(Record().GetMeanGridBearing()), 1.0 + 4.5 * kSecond + convergence,
                0.01 * kSecond);

    m_record.reset();
    // 11 seconds is over the limit. The user is warned, but both sets are still marked and
    // averaged. The marks follow the set numbers, so the second set here fills the third place.
    Sets({{1, 0}, {3, 11}});
    Record().ComputeAll(0);
    ASSERT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Warning ! Diff. of grid bearing between 2 sets are not acceptable !"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "");
    EXPECT_EQ(Marks(), (std::vector<int>{1, 0, 1}));
    // `convergence` from the first half still holds, because the new record has the same station.
    EXPECT_NEAR(PackedDmsToRadians(Record().GetMeanGridBearing()), 1.0 + 5.5 * kSecond + convergence,
                0.01 * kSecond);
}

TEST_F(CompareSetsTest, ThreeSetsUseTheClosestPair) {
    // The pairs differ by 30, 36 and 6 seconds. Sets 2 and 3 are closest and within the limit, so
    // their mean of 33 is used without a question.
    Sets({{1, 0}, {2, 30}, {3, 36}});
    m_messages.m_answers = {10};
    Record().ComputeAll(0);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 1}));
    double latitude = 0.0, convergence = 0.0;
    StationOf(Record(), latitude, convergence);
    EXPECT_NEAR(PackedDmsToRadians(Record().GetMeanGridBearing()), 1.0 + 33 * kSecond + convergence,
                0.01 * kSecond);

    // All further apart than 10 sec: asked, and the closest pair is used
    // whatever the answer.
    m_record.reset();
    // The pairs differ by 25, 12 and 13 seconds. The closest, sets 1 and 3, is over the limit, so
    // the question comes up.
    Sets({{1, 0}, {2, 25}, {3, 12}});
    m_messages.m_answers = {10};
    Record().ComputeAll(0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Question);
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    // rfind with position 0 matches only at the start of the text, so whatever follows the 12
    // seconds (0.0012 packed) is left open.
    EXPECT_EQ(m_messages.m_calls[0].text.rfind("Diff. of grid bearing between 2 set = 0.0012", 0), 0u)
        << m_messages.m_calls[0].text;
    EXPECT_EQ(Marks(), (std::vector<int>{1, 0, 1}));
}

TEST_F(CompareSetsTest, SetsPassedOverAreNamedByTheirNumbers) {
    // Set 1 never completed: sets 2 and 3 are still compared.
    Sets({{1, 0}, {2, 20}, {3, 26}});
    // Sets 2 and 3 are 6 seconds apart and pass as a pair. They must be marked under their own
    // numbers and not as the first and second set compared.
    Record().FindSet(1)->SetValid(0);
    Record().ComputeAll(0);
    EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 1}));
    EXPECT_TRUE(m_messages.m_calls.empty());

    // One set left.
    m_record.reset();
    Sets({{2, 0}});
    Record().ComputeAll(0);
    EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 0}));
    // A single set is not averaged: its bearing is taken over exactly, hence the exact comparison.
    EXPECT_EQ(Record().GetMeanGridBearing(), Record().FindSet(2)->GetResult()->m_gridBearing);
}

TEST_F(CompareSetsTest, BearingsAcrossNorth) {
    // Mark bearings 4 sec either side of north less the convergence, so the
    // grid bearings straddle north.
    double latitude = 0.0, convergence = 0.0;
    // Called before any set exists, because the convergence is needed to choose the bearings of
    // the sets.
    StationOf(Record(), latitude, convergence);
    for (auto [number, seconds] : {std::pair<int16_t, double>{1, -4}, {2, 4}}) {
        Pointing p;
        // The computation adds the convergence back, which leaves grid bearings of 359 deg 59 min
        // 56 sec and 0 deg 0 min 4 sec. Their plain mean would be 180 degrees.
        p.markBearing = WrapCircle(seconds * kSecond - convergence);
        AddSet(number, p);
    }
    Record().ComputeAll(0);
    EXPECT_TRUE(m_messages.m_calls.empty());
    const double mean = PackedDmsToRadians(Record().GetMeanGridBearing());
    // The mean may land a trace above 0 or a trace below a full circle, so the shorter way round
    // to north is measured.
    EXPECT_LT(std::min(mean, solar::kTwoPi - mean), 0.01 * kSecond);
}

}  // namespace
