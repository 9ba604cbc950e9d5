// The solar observation dialog and the Azimuth Line dialog without their
// widgets: the Enter walk with its checks, sets typed and computed, Next
// and Prev, Done, Search and the list of records.
#include "platform/Format.h"
#include "solar/AzimuthLineForm.h"
#include "solar/SolarDlgForm.h"
#include "solar/StateExtent.h"
#include "solar_fixture.h"
#include "support/ReadOnlyFolder.h"
#include "support/SolarObservation.h"

namespace {

using F = SolarDlgForm;

// Fixture for the whole suite: each test starts with a form that has been through OnInitDialog.
// Messages the form would show land in m_messages, where a test reads and clears them, so a
// message left unread by one step counts against the next check.
class SolarDialogTest : public SolarTest {
protected:
    // The form is opened here, before the test body runs. A test that wants another region, survey
    // mode or job therefore sets the workspace first and opens a form of its own, because m_form
    // has already taken its starting state.
    SolarDialogTest() { m_form.OnInitDialog(); }

    // Takes the single message shown since the last clearing and empties the list, so the next
    // call counts afresh. EXPECT is used because gtest's ASSERT macros cannot return from a
    // function that yields a value; the test goes on after a failure.
    RecordedMessage Only() {
        EXPECT_EQ(m_messages.m_calls.size(), 1u);
        // With no message recorded an empty one is returned instead of indexing an empty list, so
        // the text comparison that follows fails in the ordinary way.
        RecordedMessage m = m_messages.m_calls.empty() ? RecordedMessage{} : m_messages.m_calls[0];
        m_messages.m_calls.clear();
        return m;
    }
    // Fills the header straight into the fields and presses Enter once, on the reference. The date
    // is 15 MAC 2026, since months count from 0; stateIndex is the position in the form's state
    // list.
    void Header(const char* station, const char* reference, int stateIndex) {
        m_form.Text(F::kObserver) = "AHMAD";
        m_form.Text(F::kDay) = "15";
        m_form.m_monthIndex = 2;
        m_form.Text(F::kYear) = "2026";
        m_form.m_stateIndex = stateIndex;
        m_form.Text(F::kStation) = station;
        m_form.Text(F::kReference) = reference;
        m_form.Text(F::kFieldBook) = "FB7";
        m_form.Text(F::kPage) = "12";
        // This Enter is what gives the form its Record(): after OnInitDialog alone it is null. It
        // comes last because the station and reference have to be in their fields by then.
        m_form.OnOK(F::kReference);
    }
    // Types the set's readings as the surveyor reads them off (packed, to
    // the second), times and bubbles.
    void TypeSet(const SolarObserve& set) {
        // Readings and bubbles are numbered from 0 but times from 1, hence GetTime(n + 1) below
        // beside GetReading(i) and GetBubble(b).
        for (int i = 0; i < 10; ++i)
            m_form.Text(F::kReadingFields[i]) = Format("%.4f", set.GetReading(i));
        // Minutes are padded to two digits because a time is read as one number: five past nine
        // must be typed 9.05, while 9.5 stands for 9 h 50 min.
        for (int n = 0; n < 4; ++n)
            m_form.Text(F::kTimeFields[n]) =
                Format("%d.%02d", set.GetTime(n + 1).m_hours, set.GetTime(n + 1).m_minutes);
        for (int b = 0; b < 8; ++b) m_form.Text(F::kBubbleFields[b]) = Format("%d", set.GetBubble(b));
    }
    // The same set as the record holds it once typed: readings as shown.
    static std::unique_ptr<SolarObserve> AsTyped(const SolarObserve& set) {
        // Builds the set a reference record needs to agree with the form to the last digit shown.
        // Bubbles are not copied over.
        auto typed = std::make_unique<SolarObserve>(set.GetSetNumber());
        // Each reading goes through the same four decimals as in TypeSet: 45.12346 is typed as
        // 45.1235, and the reference then holds 45.1235 too. With the unrounded value the two
        // results could differ in the last decimal.
        for (int i = 0; i < 10; ++i)
            typed->SetReading(i, std::atof(Format("%.4f", set.GetReading(i)).c_str()));
        for (int n = 1; n <= 4; ++n) typed->SetTime(n, set.GetTime(n));
        // The form marks a set valid after its own check when it stores it. This set bypasses the
        // form, so the flag is set by hand.
        typed->SetValid(1);
        return typed;
    }

    SolarDlgForm m_form;
};

// ---- the Enter walk ---------------------------------------------------------------

TEST_F(SolarDialogTest, EnterWalkChecksEachFieldAndMovesOn) {
    // One Enter key press: the field, what it holds, the message expected and where the focus
    // goes. A null text also means a null `after`, since a combo box has no text to compare.
    struct Case {
        int field;
        const char* text;  // null: a combo box, by `index`
        int index;
        const char* message;  // null: none
        const char* caption;
        int next;
        const char* after;  // the field's text afterwards
    };
    // The rows run in order on one form and build on each other: day 31 is still there when month
    // index 7 is entered, and August has 31 days. Angles are packed degrees, minutes and seconds,
    // so 45.6 is refused for its 60 minutes and 45.3060 for its 60 seconds. A refusal empties the
    // field, except for the year without an almanac, which keeps 1986. The walk follows the
    // observation: mark, then time, horizontal and vertical four times over, then the closing
    // reading 1082.
    const Case cases[] = {
        {F::kObserver, "AHMAD", 0, nullptr, "", F::kDay, "AHMAD"},
        {F::kDay, "0", 0, "Invalid ID!", "Error", F::kDay, ""},
        {F::kDay, "32", 0, "Invalid ID!", "Error", F::kDay, ""},
        {F::kDay, "031", 0, "Invalid ID!", "Error", F::kDay, ""},
        {F::kDay, "", 0, "Invalid ID!", "Error", F::kDay, ""},
        {F::kDay, "31", 0, nullptr, "", F::kMonth, "31"},
        {F::kMonth, nullptr, -1, "Invalid Month!", "Error", F::kMonth, nullptr},
        {F::kMonth, nullptr, 7, nullptr, "", F::kYear, nullptr},
        {F::kYear, "1986", 0, "Almanac not found !!", "WARNING", F::kYear, "1986"},
        {F::kYear, "12345", 0, "Invalid Year!", "Error", F::kYear, ""},
        {F::kYear, "", 0, "Invalid Year!", "Error", F::kYear, ""},
        {F::kYear, "2005", 0, nullptr, "", F::kState, "2005"},
        {F::kState, nullptr, -1, "Invalid State!", "Error", F::kState, nullptr},
        {F::kState, nullptr, 9, nullptr, "", F::kStation, nullptr},
        {F::kStation, "", 0, "Invalid Station!", "Error", F::kStation, ""},
        {F::kStation, "S1", 0, nullptr, "", F::kReference, "S1"},
        {F::kReference, "", 0, "Invalid Station!", "Error", F::kReference, ""},
        {F::kReference, "S2", 0, nullptr, "", F::kFieldBook, "S2"},
        {F::kFieldBook, "FB", 0, nullptr, "", F::kPage, "FB"},
        {F::kPage, "1a", 0, "Invalid Page! (MS.)", "Error", F::kPage, ""},
        {F::kPage, "12", 0, nullptr, "", F::kStationNorthing, "12"},
        {F::kStationNorthing, "1.5.1", 0, "Invalid Coordinate! (Stesen U/S)", "Error",
         F::kStationNorthing, ""},
        {F::kStationNorthing, "1.5", 0, nullptr, "", F::kStationEasting, "1.5"},
        {F::kStationEasting, "2.5", 0, nullptr, "", 1014, "2.5"},
        {1014, "45.3", 0, nullptr, "", 1015, "45.3000"},
        {1014, "45.6", 0, "Invalid Angle! (TR 1)", "Error", 1014, ""},
        {1014, "360.0", 0, "Invalid Angle! (TR 1)", "Error", 1014, ""},
        {1014, "", 0, "Invalid Angle! (TR 1)", "Error", 1014, ""},
        {1014, "45.3060", 0, "Invalid Angle! (TR 1)", "Error", 1014, ""},
        {1015, "24.00", 0, "Invalid Time! (Waktu 1)", "Error", 1015, ""},
        {1015, "0", 0, "Invalid Time! (Waktu 1)", "Error", 1015, ""},
        {1015, "0.30", 0, "Invalid Time! (Waktu 1)", "Error", 1015, ""},
        {1015, "9.300000", 0, "Invalid Time! (Waktu 1)", "Error", 1015, ""},
        // Minutes run to 59, as an angle's do; a time is one number, hours
        // and minutes.
        {1015, "12.60", 0, "Invalid Time! (Waktu 1)", "Error", 1015, ""},
        {1015, "9.75", 0, "Invalid Time! (Waktu 1)", "Error", 1015, ""},
        {1015, "9,30", 0, "Invalid Time! (Waktu 1)", "Error", 1015, ""},
        {1015, "9.305", 0, "Invalid Time! (Waktu 1)", "Error", 1015, ""},
        {1015, "-9.30", 0, "Invalid Time! (Waktu 1)", "Error", 1015, ""},
        {1015, "9.59", 0, nullptr, "", 1032, "9.59"},
        {1042, "23.6", 0, "Invalid Time! (Waktu 2)", "Error", 1042, ""},
        {1015, "9.30", 0, nullptr, "", 1032, "9.30"},
        {1032, "120", 0, nullptr, "", 1019, "120.0000"},
        {1019, "60.1", 0, nullptr, "", 1042, "60.1000"},
        {1042, "9.31", 0, nullptr, "", 1033, "9.31"},
        {1033, "1", 0, nullptr, "", 1021, "1.0000"},
        {1021, "1", 0, nullptr, "", 1045, "1.0000"},
        {1045, "9.33", 0, nullptr, "", 1020, "9.33"},
        {1020, "1", 0, nullptr, "", 1034, "1.0000"},
        {1034, "1", 0, nullptr, "", 1065, "1.0000"},
        {1065, "9.35", 0, nullptr, "", 1022, "9.35"},
        {1022, "1", 0, nullptr, "", 1036, "1.0000"},
        {1036, "1", 0, nullptr, "", 1082, "1.0000"},
        {1082, "180.2", 0, nullptr, "", F::kCompute, "180.2000"},
        // Bubbles and origin fields do nothing on Enter.
        {1023, "5", 0, nullptr, "", 1023, "5"},
        {F::kOriginNorthing, "7", 0, nullptr, "", F::kOriginNorthing, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + (c.text ? c.text : "#") + " " +
                     std::to_string(c.index));
        // A row without text that is not the month is taken to be the state, so a row for a
        // further combo box would need its own branch here.
        if (c.text)
            m_form.Text(c.field) = c.text;
        else if (c.field == F::kMonth)
            m_form.m_monthIndex = c.index;
        else
            m_form.m_stateIndex = c.index;
        // The focus is put on the field first, because Enter on a bubble or origin field leaves it
        // where it is. Without this line those rows would be compared with the focus left by the
        // row before.
        m_form.m_focus = c.field;
        m_form.OnOK(c.field);
        if (c.message) {
            const RecordedMessage m = Only();
            EXPECT_EQ(m.text, c.message);
            EXPECT_EQ(m.caption, c.caption);
            // The two kinds of refusal differ in their icon: those captioned "Error" carry the
            // error icon, while the almanac's "WARNING" carries none.
            EXPECT_EQ(m.icon, std::string(c.caption) == "Error" ? MsgIcon::Error : MsgIcon::None);
        } else {
            EXPECT_TRUE(m_messages.m_calls.empty());
        }
        EXPECT_EQ(m_form.m_focus, c.next);
        if (c.after) {
            EXPECT_EQ(m_form.Text(c.field), c.after);
        }
        // From the page on, the field that takes the focus is selected.
        const bool header = c.field == F::kObserver || c.field == F::kDay ||
                            c.field == F::kMonth || c.field == F::kYear || c.field == F::kState ||
                            c.field == F::kStation || c.field == F::kReference;
        // The selection is looked at just when the focus has moved without a message. `header`
        // describes the field being left, not the one entered: from kReference to kFieldBook
        // nothing is selected, from kFieldBook to kPage the page is.
        if (!c.message && c.next != c.field) {
            EXPECT_EQ(m_form.m_focusSelected, !header);
        }
    }
    // The month's refusal selects the first month.
    m_form.m_monthIndex = -1;
    m_form.OnOK(F::kMonth);
    EXPECT_EQ(m_form.m_monthIndex, 0);
}

// A day beyond its month is refused as a day beyond 31 is, whichever of
// day, month and year is entered last, and Compute refuses it too: 31 FEB
// used to be computed as 2 March.
TEST_F(SolarDialogTest, ADayBeyondItsMonthIsRefused) {
    // enterOn names the field whose Enter has to notice the bad date; the other two are already
    // filled in when it is pressed.
    struct Case {
        const char* day;
        int month;
        const char* year;
        int enterOn;
        bool refused;
    };
    // Months are list positions, so 1 is FEB, 3 is APR and 4 is MEI. With the year empty, 30 FEB
    // is refused because no year has it. 29 FEB depends on the year: refused in 2005, taken in
    // 2004.
    const Case cases[] = {
        {"31", 1, "", F::kMonth, true},     // FEB chosen after the day
        {"30", 1, "", F::kDay, true},       // FEB chosen before it
        {"31", 3, "", F::kMonth, true},     // APR
        {"31", 4, "", F::kMonth, false},    // MEI
        {"29", 1, "2005", F::kYear, true},  // not a leap year
        {"29", 1, "2004", F::kYear, false},
        {"28", 1, "2005", F::kYear, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + " " + F::MonthName(c.month) + " " + c.year);
        // A row that fails may leave messages behind; clearing them keeps its failure from
        // spreading to the next row's count.
        m_messages.m_calls.clear();
        m_form.Text(F::kDay) = c.day;
        // All three parts are written again for each row, since a refusal in the row before has
        // emptied the day.
        m_form.m_monthIndex = c.month;
        m_form.Text(F::kYear) = c.year;
        m_form.OnOK(c.enterOn);
        if (c.refused) {
            const RecordedMessage m = Only();
            EXPECT_EQ(m.text, "Invalid ID!");
            EXPECT_EQ(m.caption, "Error");
            EXPECT_EQ(m.icon, MsgIcon::Error);
            EXPECT_EQ(m_form.Text(F::kDay), "");
            // The blame falls on the day whichever field Enter was pressed in: it is the day that
            // is emptied and gets the focus, even when the month or the year was entered last.
            EXPECT_EQ(m_form.m_focus, F::kDay);
        } else {
            EXPECT_TRUE(m_messages.m_calls.empty());
            EXPECT_EQ(m_form.Text(F::kDay), c.day);
            EXPECT_NE(m_form.m_focus, F::kDay);
        }
    }
    // "29" passes on the month while the year is not known.
    m_form.Text(F::kYear).clear();
    // The last row left the year at 2005, with which 29 FEB would be refused. With the year
    // emptied, the date may still turn out to fall in a leap year.
    m_form.Text(F::kDay) = "29";
    m_form.m_monthIndex = 1;
    m_form.OnOK(F::kMonth);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(m_form.m_focus, F::kYear);
}

// Assigning to the fields without an Enter stands for a change no field check has seen. Compute
// therefore has to judge the whole date itself, before it saves or computes.
TEST_F(SolarDialogTest, ComputeRefusesADayBeyondItsMonth) {
    Header("S1", "S2", 9);
    SolarInfo reference("S1", "S2");
    reference.SetStateCode(kSolarSelangor);
    // A complete set is typed so that the day is the one thing left to refuse; with readings
    // missing, another message could stand in its place.
    TypeSet(*ConstructSet(reference, 1, Pointing()));
    // The month changed with the mouse after the day was entered.
    m_form.Text(F::kDay) = "31";
    m_form.m_monthIndex = 1;
    m_form.OnOK(F::kCompute);
    const RecordedMessage m = Only();
    EXPECT_EQ(m.text, "Invalid ID!");
    EXPECT_EQ(m.caption, "Error");
    EXPECT_EQ(m_form.m_focus, F::kDay);
    // Nothing saved, nothing computed; the set typed is still there.
    EXPECT_EQ(m_form.Record()->FindSet(1), nullptr);
    EXPECT_EQ(m_form.Text(F::kGridBearing), "");
    EXPECT_FALSE(m_form.Text(1014).empty());
    // An empty day is refused alike.
    m_form.OnCompute();
    // The refusal above emptied the day, so this second Compute meets an empty field without the
    // test having to clear it.
    EXPECT_EQ(Only().text, "Invalid ID!");
    // A real date computes.
    m_form.Text(F::kDay) = "15";
    m_form.m_monthIndex = 2;
    // Compute is reached here through Enter on its button and above through OnCompute directly;
    // both take the same checks. The typed readings survived the two refusals, so correcting the
    // date is enough to get a result.
    m_form.OnOK(F::kCompute);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(m_form.m_focus, F::kNext);
    ASSERT_NE(m_form.Record()->FindSet(1), nullptr);
    EXPECT_FALSE(m_form.Text(F::kGridBearing).empty());
}

// Text that is no number is an invalid angle, not 0.0000.
TEST_F(SolarDialogTest, AnAngleThatIsNoNumberIsRefused) {
    struct Case {
        const char* text;
        const char* after;  // null: refused
    };
    // Blanks around a number are accepted, and a missing whole part counts as 0, so .5 is 50
    // minutes and shows as 0.5000. For the last row, 45.295999 rounds to 45.2960 at four decimals;
    // its 60 seconds become a minute, 29 becomes 30, and 45.3000 is shown.
    const Case cases[] = {
        {"abc", nullptr}, {"45.30x", nullptr}, {"45,30", nullptr}, {"-", nullptr},
        {".", nullptr},   {"1.2.3", nullptr},  {"0", "0.0000"},     {" 45.3 ", "45.3000"},
        {".5", "0.5000"}, {"45.295999", "45.3000"},  // a second of 60 carries
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_messages.m_calls.clear();
        // 1032 stands for the angle fields in general. A refusal empties it and holds the focus;
        // an accepted text is rewritten in four decimals and the focus goes on to 1019, the
        // vertical reading that belongs to it.
        m_form.Text(1032) = c.text;
        m_form.OnOK(1032);
        if (!c.after) {
            const RecordedMessage m = Only();
            EXPECT_EQ(m.text, "Invalid Angle! (Ufuk 1)");
            EXPECT_EQ(m.caption, "Error");
            EXPECT_EQ(m_form.Text(1032), "");
            EXPECT_EQ(m_form.m_focus, 1032);
        } else {
            EXPECT_TRUE(m_messages.m_calls.empty());
            EXPECT_EQ(m_form.Text(1032), c.after);
            EXPECT_EQ(m_form.m_focus, 1019);
        }
    }
}

// Perak (revised), 39735 m south of the origin: the station's latitude is
// 4 deg 29 min 59.998 sec, shown with its 60 seconds carried.
TEST_F(SolarDialogTest, PackedResultsCarryTheirSixtySeconds) {
    Header("P1", "P2", 7);
    m_form.Text(F::kStationNorthing) = "93719";
    m_form.Text(F::kStationEasting) = "1000";
    SolarInfo reference("P1", "P2");
    reference.SetStateCode(7);
    // The reference needs the same station as the one typed, because ConstructSet makes its
    // readings for the position in the record it is given.
    reference.GetStateOrigin().m_stationNorthing = 93719;
    reference.GetStateOrigin().m_stationEasting = 1000;
    TypeSet(*ConstructSet(reference, 1, Pointing()));
    m_form.OnCompute();
    EXPECT_TRUE(m_messages.m_calls.empty());
    const StateOrigin& origin = m_form.Record()->GetStateOrigin();
    // As printf alone would print it.
    ASSERT_EQ(Format("%.4f", origin.m_stationLatitude), "4.2960");
    // The ASSERT above guards the case itself: it proves that the plain value prints as 4.2960. If
    // the origin data changed and the latitude no longer fell on 60 seconds, the checks of the
    // shown text would pass without testing the carry.
    EXPECT_EQ(m_form.Text(F::kLatitude), "4.3000");
    EXPECT_EQ(m_form.Text(F::kStationLatitude), "4.3000");
    // Metres are never carried.
    EXPECT_EQ(m_form.Text(F::kNorthingDiff), "-39735.0000");
}

TEST_F(SolarDialogTest, OpeningByRegionAndSurveyMode) {
    // These are the defaults of the fixture's own form, opened before the test changes any
    // setting: first state, first month, no record and set 1.
    EXPECT_EQ(m_form.m_stateIndex, 0);
    EXPECT_EQ(m_form.m_monthIndex, 0);
    EXPECT_FALSE(m_form.m_utm);
    EXPECT_EQ(m_form.Record(), nullptr);
    EXPECT_EQ(m_form.Text(F::kSetNumber), "1");
    EXPECT_EQ(m_form.Text(F::kOriginLatitude), "");
    // Survey mode 2 outranks the region when the state is chosen: region 21 gives 13 in mode 1 but
    // 12 in mode 2. The origin latitude follows the region instead, as 4.1444 stands in both
    // region 21 rows whatever the state.
    struct Case {
        int16_t region, surveyMode;
        int state;
        const char* originLatitude;
    } cases[] = {{kRegion21, kSurveyMode1, 13, "4.1444"},
                 {kRegion22, kSurveyMode1, 14, ""},
                 {kRegion23, kSurveyMode2, 12, ""},
                 {kRegion21, kSurveyMode2, 12, "4.1444"}};
    for (const Case& c : cases) {
        m_ws.SetRegionMode(c.region);
        m_ws.SetSurveyMode(c.surveyMode);
        // OnInitDialog reads the region and survey mode, so each row needs a new form opened after
        // the two settings are made.
        SolarDlgForm form;
        form.OnInitDialog();
        EXPECT_EQ(form.m_stateIndex, c.state) << c.region;
        EXPECT_EQ(form.Text(F::kOriginLatitude), c.originLatitude);
    }
    EXPECT_STREQ(F::MonthName(2), "MAC");
    EXPECT_STREQ(F::MonthName(6), "JULAI");
    EXPECT_STREQ(F::MonthName(11), "DIS");
}

// ---- a full observation -----------------------------------------------------------

TEST_F(SolarDialogTest, ThreeSetsComputedStoredAndSearchedBack) {
    // Selangor, 3000 m north and 2000 m east of the origin.
    Header("S1", "S2", 9);
    EXPECT_NE(m_form.Record(), nullptr);
    EXPECT_TRUE(m_messages.m_calls.empty());
    m_form.Text(F::kStationNorthing) = "58961.000";
    m_form.Text(F::kStationEasting) = "-19759.000";

    // A second record receives the same sets and is computed outside the form. Comparing the two
    // shows that the form passes on and displays the values rightly; ExpectedGridBearing then
    // checks the result itself by a separate route.
    SolarInfo reference("S1", "S2");
    reference.SetStateCode(kSolarSelangor);
    reference.GetStateOrigin().m_stationNorthing = 58961;
    reference.GetStateOrigin().m_stationEasting = -19759;
    const int hours[3] = {9, 10, 15};
    for (int16_t n = 1; n <= 3; ++n) {
        Pointing p;
        p.hour = hours[n - 1];
        // The mark's bearing moves by two seconds from set to set, so 2, 4 and 6 seconds are added
        // to 1.0. The sets thus differ from one another, which matters when results are compared
        // after Prev, Next and reloading.
        p.markBearing = 1.0 + n * 2 * kSecond;
        const auto set = ConstructSet(reference, n, p);
        EXPECT_EQ(m_form.CurrentSet(), n);
        TypeSet(*set);
        // The rounded copy goes into the reference, not the constructed set, because the form has
        // seen nothing but the four decimals typed into it.
        reference.AddSet(AsTyped(*set));
        m_form.OnOK(F::kCompute);
        EXPECT_EQ(m_form.m_focus, F::kNext);
        // Computed again after each set, since the mean grid bearing covers the sets added so far:
        // one set in the first round, three in the last.
        reference.ComputeAll(0);
        const SolarComputation& r = *reference.FindSet(n)->GetResult();
        EXPECT_EQ(m_form.Text(F::kMeanTime), Format("%.2f", r.m_meanTime));
        EXPECT_EQ(m_form.Text(F::kMeanSun), Format("%.4f", r.m_meanSunReading));
        EXPECT_EQ(m_form.Text(F::kMeanSun2), Format("%.4f", r.m_meanSunReading));
        EXPECT_EQ(m_form.Text(F::kGridBearing), Format("%.4f", r.m_gridBearing));
        EXPECT_EQ(m_form.Text(F::kDeclination), Format("%.4f", r.m_declination));
        EXPECT_EQ(m_form.Text(F::kConvergence2),
                  Format("%.4f", reference.GetStateOrigin().m_convergence));
        EXPECT_EQ(m_form.Text(F::kMeanGridBearing), Format("%.4f", reference.GetMeanGridBearing()));
        // The text is packed degrees, minutes and seconds and has to be turned into radians before
        // it can be compared. The tolerance is one minute of arc, 60 times kSecond, far coarser
        // than the exact comparisons above.
        EXPECT_NEAR(PackedDmsToRadians(std::atof(m_form.Text(F::kGridBearing).c_str())),
                    ExpectedGridBearing(reference, p), 60 * kSecond);
        // Next is not pressed on the third set here, because there it shows a message; that case
        // is checked by itself below.
        if (n < 3) m_form.OnNext();
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
    // What the first form shows is kept as text, to be compared with a second form after the trip
    // through the file.
    const std::string meanGrid = m_form.Text(F::kMeanGridBearing);
    const std::string set3Grid = m_form.Text(F::kGridBearing);
    const std::string readings3 = m_form.Text(1032);

    m_form.OnNext();
    RecordedMessage m = Only();
    EXPECT_EQ(m.text, "Maximun Set has been reached !!!");
    EXPECT_EQ(m.caption, "");
    EXPECT_EQ(m_form.m_focus, F::kCompute);
    EXPECT_EQ(m_form.CurrentSet(), 3);
    // Prev shows set 2 with its results.
    m_form.OnPrev();
    EXPECT_EQ(m_form.Text(F::kSetNumber), "2");
    EXPECT_FALSE(m_form.Text(F::kGridBearing).empty());
    // The first of these two calls goes from set 2 to set 1 without a word, and the second finds
    // nothing before it. Only() wants exactly one message, so it also proves that the first was
    // silent.
    m_form.OnPrev();
    m_form.OnPrev();
    m = Only();
    EXPECT_EQ(m.text, "MINIMUM Record is Reached");
    EXPECT_EQ(m.caption, "");

    // ASSERT is used from here on because the rest reads back the file that Done writes.
    ASSERT_TRUE(m_form.OnDone());
    EXPECT_EQ(m_form.m_endCode, F::kDone);
    ASSERT_TRUE(std::filesystem::exists(SunFile()));

    // SUN again: the archive alone, searched through Azimuth Line.
    m_store.DeleteAllSolarInfo();
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    SolarDlgForm again;
    again.OnInitDialog();
    std::vector<std::string> rows;
    // Search calls this hook where the real dialog would open. It hands the chosen names back
    // through its two references, and its result tells whether the dialog was accepted. The rows
    // are copied out because `line` ends with the call.
    again.m_azimuthLine = [&rows](std::string& station, std::string& mark) {
        AzimuthLineForm line;
        line.Open();
        rows = line.m_rows;
        line.OnListDblClk(0);
        // OnOK returns true when the dialog should close. Enter on the two names just moves on,
        // and the third call, on the Search button, accepts.
        EXPECT_FALSE(line.OnOK(AzimuthLineForm::kStation));
        EXPECT_FALSE(line.OnOK(AzimuthLineForm::kReference));
        EXPECT_EQ(line.m_focus, AzimuthLineForm::kSearch);
        EXPECT_TRUE(line.OnOK(AzimuthLineForm::kSearch));
        station = line.m_station;
        mark = line.m_reference;
        return true;
    };
    again.OnSearch();
    // The station is set right in ten characters and the mark left in ten, with the dash between:
    // 8 blanks and S1, the dash, S2 and 8 blanks, 21 characters in all.
    EXPECT_EQ(rows, (std::vector<std::string>{"        S1-S2        "}));
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(again.Text(F::kObserver), "AHMAD");
    EXPECT_EQ(again.Text(F::kDay), "15");
    EXPECT_EQ(again.m_monthIndex, 2);
    EXPECT_EQ(again.m_stateIndex, 9);
    EXPECT_EQ(again.Text(F::kPage), "12");
    EXPECT_EQ(again.Text(F::kStationNorthing), "58961.000");
    // Compute has not been pressed on the second form, so the results must be there from opening
    // the record alone. The mean has to match to the last digit, which also shows that the
    // readings came through the file unharmed.
    EXPECT_EQ(again.Text(F::kMeanGridBearing), meanGrid);
    again.OnNext();
    again.OnNext();
    EXPECT_EQ(again.Text(F::kGridBearing), set3Grid);
    EXPECT_EQ(again.Text(1032), readings3);
}

// The two convergence fields show one value with different signs for LABUAN. In the Selangor test
// above, kConvergence2 shows the convergence with its own sign.
TEST_F(SolarDialogTest, LabuanConvergenceIsShownNegated) {
    Header("L1", "L2", 12);
    m_form.Text(F::kStationNorthing) = "360000";
    m_form.Text(F::kStationEasting) = "480000";
    SolarInfo reference("L1", "L2");
    reference.SetStateCode(kSolarLabuan);
    reference.GetStateOrigin().m_stationNorthing = 360000;
    reference.GetStateOrigin().m_stationEasting = 480000;
    TypeSet(*ConstructSet(reference, 1, Pointing()));
    m_form.OnCompute();
    const double convergence = m_form.Record()->GetStateOrigin().m_convergence;
    // The minus sign is written in front of the formatted number, so the expected text holds as
    // long as the convergence at this station is positive. Moving the station to where it turns
    // negative would call for another expectation.
    EXPECT_EQ(m_form.Text(F::kConvergence2), Format("-%.4f", convergence));
    EXPECT_EQ(m_form.Text(F::kConvergence), Format("%.4f", convergence));
}

TEST_F(SolarDialogTest, IncompleteSetsAndTheTimeChecks) {
    Header("S1", "S2", 0);
    // Nothing in the first reading: nothing saved.
    m_form.OnCompute();
    EXPECT_EQ(Only().text, "Invalid data enter or in-complete !");
    EXPECT_EQ(m_form.Record()->FindSet(1), nullptr);
    // A vertical reading missing: stored, not valid.
    m_form.Text(1014) = "10";
    // Of the verticals, 1036 is left out. The first reading alone decides whether a set is stored
    // at all; the missing vertical decides that it is stored as not valid, with a warning.
    for (int id : {1015, 1042, 1045, 1065}) m_form.Text(id) = "9.30";
    for (int id : {1019, 1021, 1034}) m_form.Text(id) = "60";
    // Next stores the set before it moves on, and a warning about an incomplete set does not hold
    // it back. A refused field does, as the 24.00 below shows for Prev.
    m_form.OnNext();
    const RecordedMessage m = Only();
    EXPECT_EQ(m.text, "Invalid data enter or in-complete !");
    EXPECT_EQ(m.caption, "Warning");
    ASSERT_NE(m_form.Record()->FindSet(1), nullptr);
    EXPECT_EQ(m_form.Record()->FindSet(1)->GetValid(), 0);
    // Set 2 is new: its fields empty, the focus on the first reading.
    EXPECT_EQ(m_form.Text(1014), "");
    EXPECT_EQ(m_form.Text(F::kSetNumber), "2");
    EXPECT_EQ(m_form.m_focus, 1014);
    // 24.00, which Enter refuses, is refused by Prev too: nothing saved,
    // the field named.
    m_form.Text(1014) = "10";
    for (int id : {1015, 1042, 1045}) m_form.Text(id) = "9.30";
    m_form.Text(1065) = "24.00";
    // This time all four verticals are filled, so the bad time in 1065 is the one thing left that
    // can stop the set.
    for (int id : {1019, 1021, 1034, 1036}) m_form.Text(id) = "60";
    m_form.OnPrev();
    EXPECT_EQ(Only().text, "Invalid Time! (Waktu 4)");
    EXPECT_EQ(m_form.Record()->FindSet(2), nullptr);
    EXPECT_EQ(m_form.CurrentSet(), 2);
    EXPECT_EQ(m_form.m_focus, 1065);
    m_form.Text(1065) = "9.35";
    m_form.OnPrev();
    EXPECT_TRUE(m_messages.m_calls.empty());
    // The horizontals 1032, 1033, 1020 and 1022 and the closing reading 1082 are still empty, yet
    // the set counts as valid. Here the first reading, the four times and the four verticals are
    // enough.
    EXPECT_EQ(m_form.Record()->FindSet(2)->GetValid(), 1);
    EXPECT_EQ(m_form.Record()->FindSet(2)->GetTime(4), SurveyTime(9, 35));
}

// The list position chosen does not survive the file: a record stored under position 14 comes back
// under 11. A record with one reading is enough to show it, since Done stores an incomplete set
// after its warning.
TEST_F(SolarDialogTest, BruneiReopensAsWilayah) {
    Header("B1", "B2", 14);
    m_form.Text(1014) = "10";
    ASSERT_TRUE(m_form.OnDone());
    Only();  // the incomplete set
    m_store.DeleteAllSolarInfo();
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    SolarDlgForm again;
    again.OnInitDialog();
    again.OpenSolarInfo("B1", "B2");
    EXPECT_EQ(again.m_stateIndex, 11);
    EXPECT_STREQ(SolarStateListName(11), "WILAYAH PERSEKUTUAN");
}

TEST_F(SolarDialogTest, DoneNeedsTheStationAndKeepsTheDialogWhenTheArchiveFails) {
    // The station is typed but no Enter has been pressed and the reference is empty. That is not
    // enough for Done, which answers with its message and leaves the end code at 0.
    m_form.Text(F::kStation) = "S1";
    EXPECT_FALSE(m_form.OnDone());
    RecordedMessage m = Only();
    EXPECT_EQ(m.text, "Please Enter The Station ID !");
    EXPECT_EQ(m.caption, "Warning");
    EXPECT_EQ(m_form.m_endCode, 0);

    Header("S1", "S2", 0);
    m_form.Text(1014) = "10";
    {
        // The folder is read-only just while this object lives. The braces end it before the
        // second Done, which has to be able to write.
        ReadOnlyFolder readOnly(m_folder);
        EXPECT_FALSE(m_form.OnDone());
    }
    // Two messages are due: the set has one reading, which brings the warning about incomplete
    // data first, and the failure to write follows it.
    ASSERT_EQ(m_messages.m_calls.size(), 2u);
    EXPECT_EQ(m_messages.m_calls[1].text,
              "The solar file " + SunFile().string() + " could not be written !");
    EXPECT_EQ(m_form.m_endCode, 0);
    EXPECT_FALSE(std::filesystem::exists(SunFile()));
    // What was entered is still there and stores once the folder can be
    // written.
    m_messages.m_calls.clear();
    // The text typed as 10 now reads 10.0000, so the failed Done has tidied the reading without
    // losing it.
    EXPECT_EQ(m_form.Text(1014), "10.0000");
    EXPECT_TRUE(m_form.OnDone());
    EXPECT_TRUE(std::filesystem::exists(SunFile()));
    // The failed attempt must not leave a second entry behind: after the repeated Done the store
    // holds the one record, under station and mark joined by an underscore.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"S1_S2"}));
}

// A set without its first reading is refused: neither Done nor Yes to the
// close box stores anything or ends the form, which keeps what was typed
// with the cursor on that reading. With it typed, Done stores.
TEST_F(SolarDialogTest, ARefusedSetIsNotStoredAndTheFormStays) {
    // Both ways out run through the same steps. They differ in the question asked first, which the
    // close box puts and Done does not.
    for (const bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox ? "close box, Yes" : "Done");
        SolarDlgForm form;
        form.OnInitDialog();
        form.Text(F::kObserver) = "ALI";
        // No day or year is typed, and Done still stores in the end. Unlike Compute, it does not
        // insist on a date.
        form.Text(F::kStation) = "3";
        form.Text(F::kReference) = "4";
        form.OnOK(F::kReference);
        form.Text(1020) = "45.3000";  // Ufuk 3
        m_messages.m_calls.clear();
        // The Yes answers the question of the close box. In the round with Done no question
        // appears, so the answer goes unused there.
        m_messages.m_answers = {kAnswerYes};
        EXPECT_FALSE(byCloseBox ? form.OnClose() : form.OnDone());
        std::vector<std::string> told;
        if (byCloseBox) told.push_back("Save changes to observation 3 - 4 ?");
        told.push_back("Invalid data enter or in-complete !");
        EXPECT_EQ(m_messages.Texts(), told);
        EXPECT_EQ(form.m_endCode, 0);
        EXPECT_EQ(form.m_focus, 1014);
        EXPECT_EQ(form.Text(1020), "45.3000");
        EXPECT_EQ(form.Text(F::kObserver), "ALI");
        EXPECT_TRUE(Keys().empty());
        EXPECT_FALSE(std::filesystem::exists(SunFile()));

        form.Text(1014) = "10";
        m_messages.m_calls.clear();
        EXPECT_TRUE(form.OnDone());
        // The wording is the same as for the refusal above, but now it is a mere warning: the
        // first reading is present, the others are missing, and the set is stored. The result of
        // OnDone and the key tell the two cases apart.
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid data enter or in-complete !"});
        EXPECT_EQ(Keys(), std::vector<std::string>{"3_4"});
        // The next round expects an empty store and no file, so both are cleared away here.
        m_store.DeleteAllSolarInfo();
        std::filesystem::remove(SunFile());
    }
}

TEST_F(SolarDialogTest, SearchForARecordNotStored) {
    m_form.m_azimuthLine = [](std::string& station, std::string& mark) {
        station = "X1";
        mark = "X2";
        return true;
    };
    m_form.OnSearch();
    const RecordedMessage m = Only();
    EXPECT_EQ(m.text, "Solar Set Not Found");
    EXPECT_EQ(m.caption, "Warning");
    ASSERT_NE(m_form.Record(), nullptr);
    // The form keeps a record under the names searched for, ready to be filled in, but the store
    // does not receive it: looking for a record must not create one there.
    EXPECT_EQ(m_form.Record()->GetStation(), "X1");
    EXPECT_TRUE(m_store.GetSolarInfo().empty());
    // Cancelled: nothing changes.
    SolarInfo* before = m_form.Record();
    m_form.m_azimuthLine = [](std::string&, std::string&) { return false; };
    m_form.OnSearch();
    // Comparing the addresses shows that the form still holds the very same record, not a new one
    // with equal names.
    EXPECT_EQ(m_form.Record(), before);
}

// A station of more than ten characters is listed unshortened, and picking
// its line names its own station and mark.
TEST_F(SolarDialogTest, AzimuthLineListAndLongStationNames) {
    // Added in the opposite order to the one expected in the list, so the test also shows that the
    // rows do not simply follow the order of adding.
    m_store.AddSolarInfo(new SolarInfo("STATION1234", "MARK"));
    m_store.AddSolarInfo(new SolarInfo("A12", "A13"));
    AzimuthLineForm line;
    line.Open();
    // A12 and A13 are padded to ten characters each, which makes 21 with the dash. STATION1234 has
    // eleven and is not cut, so its row is one longer: 11, the dash and MARK filled up to ten, 22
    // in all.
    EXPECT_EQ(line.m_rows, (std::vector<std::string>{"       A12-A13       ", "STATION1234-MARK      "}));
    EXPECT_EQ(line.m_focus, AzimuthLineForm::kStation);
    // The names must come from the record behind the row. Cutting the text at fixed columns would
    // lose the eleventh character of this station.
    line.OnListDblClk(1);
    EXPECT_EQ(line.Text(AzimuthLineForm::kStation), "STATION1234");
    EXPECT_EQ(line.Text(AzimuthLineForm::kReference), "MARK");
    line.OnListDblClk(0);
    EXPECT_EQ(line.Text(AzimuthLineForm::kStation), "A12");
    EXPECT_EQ(line.Text(AzimuthLineForm::kReference), "A13");
    // There is no row 5. The double click is ignored and the names picked before stay as they
    // were.
    line.OnListDblClk(5);
    EXPECT_EQ(line.Text(AzimuthLineForm::kStation), "A12");

    line.Text(AzimuthLineForm::kStation).clear();
    EXPECT_FALSE(line.OnOK(AzimuthLineForm::kStation));
    const RecordedMessage m = Only();
    EXPECT_EQ(m.text, "Invalid ID!");
    EXPECT_EQ(m.caption, "Error");
    EXPECT_EQ(m.icon, MsgIcon::Error);
    EXPECT_EQ(line.m_focus, AzimuthLineForm::kStation);
    EXPECT_TRUE(line.m_focusSelected);
}

// ---- what is typed, checked where it is typed --------------------------------------

// 9.60, 25.00 and 45.3060 were taken as typed and Compute said only
// "Invalid data enter or in-complete !": each is refused naming its field,
// and nothing is saved or computed.
TEST_F(SolarDialogTest, ComputeNamesTheFieldItRefuses) {
    struct Case {
        int field;
        const char* text;
        const char* message;
    };
    // Each text fails for a reason of its own: 60 minutes, an hour beyond 23, 60 seconds, an
    // exponent that atof would read as 100, a bubble out of range and a comma in a coordinate.
    const Case cases[] = {
        {1015, "9.60", "Invalid Time! (Waktu 1)"},
        {1065, "25.00", "Invalid Time! (Waktu 4)"},
        {1019, "45.3060", "Invalid Angle! (Pugak 1)"},
        {1082, "45.3060", "Invalid Angle! (TR 2)"},
        {1022, "1e2", "Invalid Angle! (Ufuk 4)"},
        {1028, "12", "Invalid Bubble! (Gelm. Ka 3)"},
        {F::kStationEasting, "390,215", "Invalid Coordinate! (Stesen T/B)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh form for each row, so that nothing entered for one field can influence the check
        // of another.
        SolarDlgForm form;
        form.OnInitDialog();
        form.Text(F::kDay) = "15";
        form.Text(F::kYear) = "2026";
        form.Text(F::kStation) = "S1";
        form.Text(F::kReference) = "S2";
        form.m_stateIndex = 9;
        SolarInfo reference("S1", "S2");
        reference.SetStateCode(kSolarSelangor);
        const auto set = ConstructSet(reference, 1, Pointing());
        // A complete and correct set is typed first and one field spoilt afterwards. The message
        // can then be about that field alone.
        for (int i = 0; i < 10; ++i) form.Text(F::kReadingFields[i]) = Format("%.4f", set->GetReading(i));
        for (int n = 0; n < 4; ++n) form.Text(F::kTimeFields[n]) = "9.30";
        form.Text(c.field) = c.text;
        form.OnCompute();
        const RecordedMessage m = Only();
        EXPECT_EQ(m.text, c.message);
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(form.Text(c.field), "");
        EXPECT_EQ(form.m_focus, c.field);
        // No Enter was pressed on the reference, so the form may not have a record yet. Either
        // state means that nothing was saved, and asking a null record for its set would crash the
        // test.
        EXPECT_TRUE(form.Record() == nullptr || form.Record()->FindSet(1) == nullptr);
        EXPECT_EQ(form.Text(F::kGridBearing), "");
        // Next and Done refuse it alike.
        form.Text(c.field) = c.text;
        form.OnNext();
        EXPECT_EQ(Only().text, c.message);
        EXPECT_EQ(form.CurrentSet(), 1);
        // The bad text is typed again before each attempt because every refusal empties the field;
        // without it Done would find the field empty and answer differently.
        form.Text(c.field) = c.text;
        EXPECT_FALSE(form.OnDone());
        EXPECT_EQ(Only().text, c.message);
        EXPECT_FALSE(std::filesystem::exists(SunFile()));
    }
}

// Leaving a field checks it as Enter does; an empty field waits for
// Compute, and a field whose check needs no more than its text passes.
TEST_F(SolarDialogTest, EachFieldIsCheckedAsItIsLeft) {
    struct Case {
        int field;
        const char* text;
        const char* message;  // null: taken
        const char* after;
    };
    // Of the texts that are taken, just the angle is rewritten, 45.3 to 45.3000. A time, a bubble
    // and a coordinate stay as typed, and the observer's name is not read as a number at all, so
    // 9.60 passes there.
    const Case cases[] = {
        {1015, "9.60", "Invalid Time! (Waktu 1)", ""},
        {1042, "25.00", "Invalid Time! (Waktu 2)", ""},
        {1021, "45.3060", "Invalid Angle! (Pugak 2)", ""},
        {1033, "abc", "Invalid Angle! (Ufuk 2)", ""},
        {1024, "x", "Invalid Bubble! (Gelm. Ka 1)", ""},
        {F::kDay, "32", "Invalid ID!", ""},
        {F::kYear, "20x6", "Invalid Year!", ""},
        {F::kOriginNorthing, "-", "Invalid Coordinate! (Kor. Origin U/S)", ""},
        {1015, "", nullptr, ""},
        {1015, "9.5", nullptr, "9.5"},
        {1021, "45.3", nullptr, "45.3000"},
        {1024, "7", nullptr, "7"},
        {F::kStationNorthing, "-480112.345", nullptr, "-480112.345"},
        {F::kObserver, "9.60", nullptr, "9.60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.text);
        // The focus starts on a field that no refused row uses, so both outcomes show: a refusal
        // pulls it back to the field being left, while an accepted field leaves it alone. Enter
        // would have moved it on.
        m_form.m_focus = F::kObserver;
        m_form.Text(c.field) = c.text;
        EXPECT_EQ(m_form.OnLeave(c.field), c.message == nullptr);
        if (c.message) {
            const RecordedMessage m = Only();
            EXPECT_EQ(m.text, c.message);
            EXPECT_EQ(m.icon, MsgIcon::Error);
            EXPECT_EQ(m_form.m_focus, c.field);
        } else {
            EXPECT_TRUE(m_messages.m_calls.empty());
            EXPECT_EQ(m_form.m_focus, F::kObserver);
        }
        EXPECT_EQ(m_form.Text(c.field), c.after);
    }
}

// ---- the station's coordinates and its state ------------------------------------

// The job's RSO coordinates typed as PERAK's Cassini ones put the station
// at 7 deg 59 min north, outside Perak: the form asks before it computes.
TEST_F(SolarDialogTest, AStationOutsideItsStateIsAskedAbout) {
    Header("P1", "P2", 7);
    SolarInfo reference("P1", "P2");
    reference.SetStateCode(kSolarPerak);
    TypeSet(*ConstructSet(reference, 1, Pointing()));
    // The coordinates are typed after Header and without Enter, so the first to judge them is
    // Compute.
    m_form.Text(F::kStationNorthing) = "480112.345";
    m_form.Text(F::kStationEasting) = "390215.678";

    m_messages.m_answers = {kAnswerNo};
    m_form.OnCompute();
    RecordedMessage m = Only();
    EXPECT_EQ(m.caption, "Warning");
    EXPECT_EQ(m.buttons, MsgButtons::YesNo);
    // The strings are split after \xB0 because a hexadecimal escape takes in every hex digit that
    // follows. Written in one piece, the 59 after the degree sign would become part of the escape.
    for (const char* part : {"Stesen U/S 480112.345 and T/B 390215.678", "latitude 7\xB0" "59'41\" N",
                             "outside PERAK (REVISED) (3\xB0" "40' to 5\xB0" "55' N",
                             "the state's Cassini coordinates", "Keep them ?"})
        EXPECT_NE(m.text.find(part), std::string::npos) << part << "\n" << m.text;
    // No: nothing saved or computed, the focus on the coordinates.
    EXPECT_EQ(m_form.Record()->FindSet(1), nullptr);
    EXPECT_EQ(m_form.Text(F::kGridBearing), "");
    EXPECT_EQ(m_form.m_focus, F::kStationNorthing);
    EXPECT_EQ(m_form.Text(F::kStationNorthing), "480112.345");

    // Enter on Stesen T/B asks the same; Yes keeps them, and they are not
    // asked about again.
    m_form.OnOK(F::kStationEasting);
    EXPECT_EQ(Only().text, m.text);
    // No new answer is queued before this Enter. That the focus goes on to 1014, and not back to
    // the coordinates, shows that the question was taken as answered with Yes.
    EXPECT_EQ(m_form.m_focus, 1014);
    m_form.OnCompute();
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_FALSE(m_form.Text(F::kGridBearing).empty());
    // Another state asks again.
    m_form.m_stateIndex = 1;
    // The Yes given above holds for these coordinates under that state. The same numbers mean
    // another place on another state's grid, so they have to be judged anew.
    m_form.OnCompute();
    EXPECT_NE(Only().text.find("outside KEDAH"), std::string::npos);

    // Perak's own Cassini coordinates compute without a word.
    m_form.m_stateIndex = 7;
    m_form.Text(F::kStationNorthing) = "93719";
    m_form.Text(F::kStationEasting) = "1000";
    m_form.OnCompute();
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(SolarDialogTest, StationPlacesByState) {
    struct Case {
        int state;
        double northing, easting;
        const char* told;  // null: inside
    };
    // The same pair is accepted under state 9 and refused under 11: a place is measured against
    // the limits of the state chosen. Coordinates are not counted from zero at each origin, as the
    // SELANGOR origin itself lies at 55961, -21759.
    const Case cases[] = {
        {9, 55961, -21759, nullptr},                           // the SELANGOR origin
        {0, 1000, 1000, nullptr},                              // near the JOHORE origin
        {0, -120000, 0, "latitude 0\xB0" "57'26\" N"},         // in the sea south of Johore
        {6, 0, 40000, "longitude 100\xB0" "42'23\" E"},        // east of Pulau Pinang
        {11, 55961, -21759, "outside WILAYAH PERSEKUTUAN"},    // the origin is in Selangor
        {14, 190000, 0, nullptr},                              // BRUNEI: its latitude alone
        {12, 0, 0, "no latitude"},                             // LABUAN: the RSO search fails
        {12, 585000, 615000, nullptr},                         // Labuan town
        {12, 590000, 290000, "They must be RSO coordinates."}, // 112 deg 18 min east
        {13, 600000, 0, nullptr},
        {13, 1000000, 0, "outside SABAH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        std::string told;
        EXPECT_EQ(SolarStationInState(c.state, c.northing, c.easting, told), c.told == nullptr);
        if (c.told) {
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
            // Beyond the detail that is special to the row, each refusal has to name the state, so
            // that the user can see what the station was compared with.
            EXPECT_NE(told.find(SolarStateListName(c.state)), std::string::npos) << told;
        }
    }
    EXPECT_STREQ(SolarStationCoordinatesNote(7), "Kordinat Cassini negeri");
    EXPECT_STREQ(SolarStationCoordinatesNote(12), "Kordinat RSO");
}

// Real places of every state the form offers, as grid coordinates whose
// latitude and longitude, derived as the computation derives them, are the
// place's: none of them is asked about under its own state. BRUNEI has no
// grid of its own among the origins, so no Brunei station is judged.
TEST_F(SolarDialogTest, RealPlacesOfEveryStateAreNotAskedAbout) {
    // Minutes carry the fraction and there are no seconds: 1, 27.5 is 1 deg 27 min 30 sec.
    struct Place {
        int state;
        const char* name;
        int latDeg;
        double latMin;
        int lonDeg;
        double lonMin;
    };
    const Place places[] = {
        {0, "Johor Bahru", 1, 27.5, 103, 45.5},    {0, "Tanjung Piai", 1, 16.0, 103, 30.5},
        {0, "Muar", 2, 3.0, 102, 34.0},            {0, "Segamat", 2, 30.5, 102, 49.0},
        {0, "Endau", 2, 39.0, 103, 37.5},          {0, "Pulau Aur", 2, 27.0, 104, 31.5},
        {1, "Alor Setar", 6, 7.0, 100, 22.0},      {1, "Kuah, Langkawi", 6, 19.0, 99, 51.0},
        {1, "Sungai Petani", 5, 39.0, 100, 29.0},  {1, "Kulim", 5, 22.0, 100, 34.0},
        {1, "Baling", 5, 41.0, 100, 55.0},         {2, "Kota Bharu", 6, 8.0, 102, 15.0},
        {2, "Pengkalan Kubor", 6, 13.5, 102, 5.7}, {2, "Gua Musang", 4, 53.0, 101, 58.0},
        {2, "Jeli", 5, 42.0, 101, 50.0},           {2, "Kuala Krai", 5, 32.0, 102, 12.0},
        {3, "Bandar Melaka", 2, 12.0, 102, 15.0},  {3, "Tanjung Tuan", 2, 24.6, 101, 51.3},
        {3, "Alor Gajah", 2, 23.0, 102, 13.0},     {3, "Pulau Besar", 2, 7.0, 102, 20.0},
        {3, "Merlimau", 2, 9.0, 102, 26.0},        {4, "Seremban", 2, 43.5, 101, 56.0},
        {4, "Port Dickson", 2, 31.0, 101, 48.0},   {4, "Nilai", 2, 49.0, 101, 48.0},
        {4, "Kuala Pilah", 2, 44.0, 102, 15.0},    {4, "Gemas", 2, 35.0, 102, 36.5},
        {5, "Kuantan", 3, 48.0, 103, 20.0},        {5, "Tanah Rata", 4, 28.0, 101, 23.0},
        {5, "Genting Highlands", 3, 25.0, 101, 48.0}, {5, "Temerloh", 3, 27.0, 102, 25.0},
        {5, "Kuala Rompin", 2, 49.0, 103, 29.0},   {5, "Juara, Tioman", 2, 47.5, 104, 12.0},
        {6, "George Town", 5, 25.0, 100, 20.0},    {6, "Teluk Bahang", 5, 27.5, 100, 13.0},
        {6, "Bayan Lepas", 5, 18.0, 100, 16.0},    {6, "Nibong Tebal", 5, 10.0, 100, 29.0},
        {6, "Kepala Batas", 5, 31.0, 100, 26.0},   {7, "Ipoh", 4, 36.0, 101, 5.0},
        {7, "Taiping", 4, 51.0, 100, 44.0},        {7, "Pulau Pangkor", 4, 13.0, 100, 34.0},
        {7, "Teluk Intan", 4, 1.0, 101, 1.0},      {7, "Pengkalan Hulu", 5, 42.0, 100, 59.0},
        {7, "Tanjung Malim", 3, 41.0, 101, 31.0},  {7, "Pulau Jarak", 3, 59.0, 100, 6.0},
        {8, "Kangar", 6, 26.0, 100, 12.0},         {8, "Kuala Perlis", 6, 24.0, 100, 8.0},
        {8, "Padang Besar", 6, 40.0, 100, 19.0},   {8, "Sanglang", 6, 16.0, 100, 12.0},
        {9, "Shah Alam", 3, 4.0, 101, 31.0},       {9, "Port Klang", 3, 0.0, 101, 24.0},
        {9, "Sabak Bernam", 3, 46.0, 100, 59.0},   {9, "Sepang", 2, 41.0, 101, 45.0},
        {9, "Kuala Kubu Bharu", 3, 34.0, 101, 39.0}, {9, "Semenyih", 2, 57.0, 101, 51.0},
        {10, "Kuala Terengganu", 5, 20.0, 103, 8.0}, {10, "Chukai", 4, 14.0, 103, 25.0},
        {10, "Dungun", 4, 46.0, 103, 25.0},        {10, "Pulau Redang", 5, 47.0, 103, 0.0},
        {10, "Perhentian Besar", 5, 54.0, 102, 45.0}, {10, "Pulau Tenggol", 4, 48.0, 103, 40.0},
        {11, "Kuala Lumpur", 3, 8.8, 101, 41.6},   {11, "Putrajaya", 2, 55.6, 101, 41.8},
        {11, "Kepong", 3, 13.0, 101, 38.0},        {11, "Cheras", 3, 5.0, 101, 44.5},
        {12, "Victoria, Labuan", 5, 17.0, 115, 15.0}, {12, "Pulau Papan", 5, 15.0, 115, 16.0},
        {13, "Kota Kinabalu", 5, 59.0, 116, 4.0},  {13, "Sandakan", 5, 50.0, 118, 7.0},
        {13, "Tawau", 4, 15.0, 117, 53.0},         {13, "Kudat", 6, 53.0, 116, 50.0},
        {13, "Pulau Banggi", 7, 15.0, 117, 10.0},  {13, "Sipadan", 4, 7.0, 118, 38.0},
        {14, "Bandar Seri Begawan", 4, 53.0, 114, 56.0}, {14, "Kuala Belait", 4, 35.0, 114, 11.0},
        {14, "Bangar", 4, 43.0, 115, 4.0},
    };
    // Marks the states that have at least one place in the table; it is checked after the loop.
    bool offered[kSolarStateListCount] = {};
    for (const Place& p : places) {
        SCOPED_TRACE(std::string(SolarStateListName(p.state)) + ": " + p.name);
        offered[p.state] = true;
        const double latitude = p.latDeg + p.latMin / 60.0;
        const double longitude = p.lonDeg + p.lonMin / 60.0;
        // The grid coordinates that place the station there: Newton's steps
        // over the form's own derivation, from the state's origin.
        // LABUAN's RSO search needs a start on the island's side.
        double northing = p.state == 12 ? 585000.0 : 0.0;
        double easting = p.state == 12 ? 615000.0 : 0.0;
        // Some states yield a latitude but no longitude. One trial call tells which kind this is,
        // and the steps below then solve for the latitude alone.
        const bool withLongitude = LocateSolarStation(p.state, 0.0, 0.0).longitudeKnown;
        for (int step = 0; step < 30; ++step) {
            const SolarStationPlace at = LocateSolarStation(p.state, northing, easting);
            const SolarStationPlace north = LocateSolarStation(p.state, northing + 100.0, easting);
            const SolarStationPlace east = LocateSolarStation(p.state, northing, easting + 100.0);
            // Slopes in degrees per metre, taken over a step of 100 m to the north and to the
            // east. The derivation is used as a black box, so the test needs no formulas of its
            // own for the inverse.
            const double dLatN = (north.latitude - at.latitude) / 100.0;
            const double dLatE = (east.latitude - at.latitude) / 100.0;
            const double dLonN = (north.longitude - at.longitude) / 100.0;
            // Without a longitude this slope is set to 1 and the error in longitude to 0. With
            // dLonN at 0, the determinant is then dLatN: the northing moves by fLat / dLatN, the
            // easting stays put, and nothing is divided by zero.
            const double dLonE = withLongitude ? (east.longitude - at.longitude) / 100.0 : 1.0;
            const double fLat = latitude - at.latitude;
            const double fLon = withLongitude ? longitude - at.longitude : 0.0;
            const double det = dLatN * dLonE - dLatE * dLonN;
            // Solves the two linear equations by Cramer's rule: the changes in northing and
            // easting that would remove both errors if the slopes were constant. They are not
            // quite, so the step is repeated; the checks after the loop show whether 30 rounds
            // were enough.
            northing += (fLat * dLonE - fLon * dLatE) / det;
            easting += (dLatN * fLon - dLonN * fLat) / det;
        }
        const SolarStationPlace found = LocateSolarStation(p.state, northing, easting);
        if (p.state != 14) {
            ASSERT_TRUE(found.latitudeFound);
            // One second of arc, about 30 m on the ground: close enough that the place tested is
            // the one named.
            EXPECT_NEAR(found.latitude, latitude, 1.0 / 3600.0);
            if (withLongitude) { EXPECT_NEAR(found.longitude, longitude, 1.0 / 3600.0); }
        }
        std::string told;
        EXPECT_TRUE(SolarStationInState(p.state, northing, easting, told)) << told;
    }
    // Without this a state added to the list would go untested in silence, since the loop above
    // visits just the states that appear in the table.
    for (int state = 0; state < kSolarStateListCount; ++state)
        EXPECT_TRUE(offered[state]) << SolarStateListName(state) << " has no place in the list";

    // Tanjung Tuan as its survey gives it under MELAKA.
    std::string told;
    // These coordinates are given directly and do not come from the steps above, so the check does
    // not rest on the search having found the right point.
    EXPECT_TRUE(SolarStationInState(3, -34356.478, -9660.294, told)) << told;
    // BRUNEI: a station in the borneo RSO, and the SELANGOR origin itself.
    EXPECT_TRUE(SolarStationInState(14, 543000.0, 537000.0, told)) << told;
    EXPECT_TRUE(SolarStationInState(14, 55961.0, -21759.0, told)) << told;
}

// A reading is refused as typed when the form would show it as a full
// circle; the station's coordinates are refused past what a survey holds.
TEST_F(SolarDialogTest, ReadingsAndCoordinatesAreReadAsTheyWillBeShown) {
    struct Case {
        int field;
        const char* text;
        const char* message;  // null: taken
        const char* shown;
    };
    // 359.59599 rounds to 359.5960, whose 60 seconds carry through the minutes to 360.0000, a full
    // circle, so it is refused. 359.59594 rounds to 359.5959 and stays. 12.59595 carries in the
    // same way but ends at 13.0000, which is an ordinary angle. For coordinates, -9999999.999 is
    // taken and -10000000.5 is not.
    const Case cases[] = {
        {1014, "359.59599", "Invalid Angle! (TR 1)", nullptr},
        {1019, "359.595951", "Invalid Angle! (Pugak 1)", nullptr},
        {1014, "359.59594", nullptr, "359.5959"},
        {1014, "12.59595", nullptr, "13.0000"},
        {F::kStationNorthing, "99999999999999999999", "Invalid Coordinate! (Stesen U/S)", nullptr},
        {F::kStationEasting, "-10000000.5", "Invalid Coordinate! (Stesen T/B)", nullptr},
        {F::kOriginNorthing, "1e20", "Invalid Coordinate! (Kor. Origin U/S)", nullptr},
        {F::kStationNorthing, "-9999999.999", nullptr, "-9999999.999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.text);
        m_form.Text(c.field) = c.text;
        EXPECT_EQ(m_form.OnLeave(c.field), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(Only().text, c.message);
            EXPECT_NE(m_form.Text(c.field), "360.0000");
        } else {
            EXPECT_TRUE(m_messages.m_calls.empty());
            EXPECT_EQ(m_form.Text(c.field), c.shown);
        }
    }
}

// The form opens on the job's state; a job without particulars, or one
// whose state the list lacks, on the region's.
TEST_F(SolarDialogTest, OpensOnTheJobsState) {
    // The job's state code is not a list position: 8 opens at 7, while 14 and 16 both open at 11.
    // Code 99 has no entry and 0 stands for a job without particulars, so the region decides. In
    // survey mode 2 the job's state gives way: 8 opens at 12.
    struct Case {
        int16_t jobState;
        int16_t region, surveyMode;
        int state;
    } cases[] = {{8, kRegion23, kSurveyMode1, 7},   {7, kRegion23, kSurveyMode1, 6},
                 {10, kRegion23, kSurveyMode1, 9},  {16, kRegion23, kSurveyMode1, 11},
                 {14, kRegion23, kSurveyMode1, 11}, {20, kRegion23, kSurveyMode1, 12},
                 {21, kRegion21, kSurveyMode1, 13}, {22, kRegion22, kSurveyMode1, 14},
                 {99, kRegion23, kSurveyMode1, 0},  {0, kRegion22, kSurveyMode1, 14},
                 {8, kRegion23, kSurveyMode2, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobState);
        auto job = std::make_unique<JobInfo>();
        job->SetStateCode(c.jobState);
        // The job, region and survey mode must all be in the workspace before the form is opened,
        // because OnInitDialog picks the state.
        m_ws.SetJobInfo(std::move(job));
        m_ws.SetRegionMode(c.region);
        m_ws.SetSurveyMode(c.surveyMode);
        SolarDlgForm form;
        form.OnInitDialog();
        EXPECT_EQ(form.m_stateIndex, c.state);
    }
}

// ---- closing ----------------------------------------------------------------------

TEST_F(SolarDialogTest, ClosingAsksAboutEntriesNotStored) {
    // Nothing typed: the form closes without a word.
    EXPECT_TRUE(m_form.OnClose());
    // What the form fills in by itself on opening, such as set number 1 and the first state and
    // month, does not count as an entry.
    EXPECT_TRUE(m_messages.m_calls.empty());

    m_form.Text(F::kObserver) = "AHMAD";
    m_messages.m_answers = {kAnswerCancel};
    EXPECT_FALSE(m_form.OnClose());
    RecordedMessage m = Only();
    // With no station and mark entered the question names no observation; further down the same
    // question names S1 - S2.
    EXPECT_EQ(m.text, "Save changes to the observation ?");
    EXPECT_EQ(m.caption, "Warning");
    EXPECT_EQ(m.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(m.icon, MsgIcon::Question);
    EXPECT_EQ(m_form.Text(F::kObserver), "AHMAD");

    // Yes stores as Done does: without a station it stays open.
    m_messages.m_answers = {kAnswerYes};
    EXPECT_FALSE(m_form.OnClose());
    // Both texts are expected in this order: the question first, then the message that Done gives
    // for a missing station. Answering Yes thus does not get round the checks of Done.
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Save changes to the observation ?",
                                                            "Please Enter The Station ID !"}));
    m_messages.m_calls.clear();

    // A set typed and computed, then closed: Yes stores it.
    Header("S1", "S2", 9);
    SolarInfo reference("S1", "S2");
    reference.SetStateCode(kSolarSelangor);
    TypeSet(*ConstructSet(reference, 1, Pointing()));
    m_form.OnCompute();
    EXPECT_TRUE(m_messages.m_calls.empty());
    m_messages.m_answers = {kAnswerYes};
    EXPECT_TRUE(m_form.OnClose());
    EXPECT_EQ(Only().text, "Save changes to observation S1 - S2 ?");
    // Closing with Yes ends the form with the same code as the Done button, so the caller cannot
    // tell the two apart. After No it stays 0, as the end of this test shows.
    EXPECT_EQ(m_form.m_endCode, F::kDone);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"S1_S2"}));
    ASSERT_TRUE(std::filesystem::exists(SunFile()));

    // The stored record searched back, looked at and closed: nothing asked.
    m_store.DeleteAllSolarInfo();
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    SolarDlgForm again;
    again.OnInitDialog();
    again.OpenSolarInfo("S1", "S2");
    // Next and Prev pass through the storing of sets on their way. Writing back unchanged values
    // must not make the form believe that something was entered.
    again.OnNext();
    again.OnPrev();
    // What Next and Prev may have said on the way is not at issue here, so it is dropped before
    // the close is judged.
    m_messages.m_calls.clear();
    EXPECT_TRUE(again.OnClose());
    EXPECT_TRUE(m_messages.m_calls.empty());
    // A reading changed: No closes and drops it.
    again.Text(1014) = "11.0000";
    m_messages.m_answers = {kAnswerNo};
    // The form was closed once already without a question and is used again here; one changed
    // reading is enough to bring the question back.
    EXPECT_TRUE(again.OnClose());
    EXPECT_EQ(Only().text, "Save changes to observation S1 - S2 ?");
    EXPECT_EQ(again.m_endCode, 0);
}

}  // namespace
