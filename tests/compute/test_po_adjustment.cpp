// Turning and scaling PO lines onto a new base, and what the "Adjusted PO
// Values" dialog shows, resets and prints.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compute/POAdjustment.h"
#include "compute/RouteComputation.h"
#include "model/POLine.h"
#include "platform/Format.h"
#include "platform/Launcher.h"
#include "route_job_builder.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

namespace {

// The tests build a small job of PO and observed lines in memory, run a route over it and read
// back what was stored in each line. The adjustment tests keep one order: SetRoute picks the
// lines, ComputeClosingLine finds the plan base, and AdjustPOLines then turns and scales against
// that base. The dialog tests skip the route, set adjusted values straight into the lines, and
// compare list rows and the printed POAdj.ln. Values are compared as text with fixed decimals,
// which hides rounding noise but fixes the digits a user sees.
std::string Packed(double value) { return Format("%.4f", value); }
std::string Metres(double value) { return Format("%.3f", value); }

// The two title literals join before the first plus sign, whose right side is a std::string, so
// this is string concatenation and not pointer arithmetic.
const std::string kListingHead =
    "   At       To                             Adj.        Adj.\n"
    "Station  Station   Bearing     Distance  Bearing     Distance\n" +
    std::string(61, '-') + "\n\n";

// RouteJob supplies the job, its lines and the message recorder; this fixture adds a launcher that
// records start requests, so no editor is opened by a test.
class POAdjustment : public RouteJob {
protected:
    POAdjustment() { SetLauncher(&m_launcher); }
    // The destructor body runs before m_launcher is destroyed, so the registered pointer is
    // withdrawn while it is still valid.
    ~POAdjustment() override { SetLauncher(nullptr); }


    // The job folder becomes `folder` (any name, blanks included).
    void JobFolder(const std::filesystem::path& folder) {
        // An existing folder is accepted and missing parents are made, so both a bare temp folder
        // and a subfolder of it will do.
        std::filesystem::create_directories(folder);
        // job.vlx itself is never created; only its path is handed over, and the listing is later
        // expected beside it.
        std::string path = (folder / "job.vlx").string();
        m_workspace.SetJobFolderFromPath(path);
    }

    // Keeps program, arguments and wait flag of each request; m_answer is the result it reports
    // back.
    RecordingLauncher m_launcher;
};

// ---- AdjustPOLines

TEST_F(POAdjustment, ScalesEveryLineByTheRatioOfTheBases) {
    // PO base 100.000 (60 + 40 due east), new base 100.050.
    POLine* first = PO("A", "P", 90.0, 60.0);
    POLine* second = PO("P", "B", 90.0, 40.0);
    RouteComputation route(kRouteBaseComparison);
    ASSERT_EQ(route.SetRoute("A,P,B"), 1);
    route.ComputeClosingLine();
    // This closing length is the plan base that the new base is divided by.
    ASSERT_EQ(route.GetHeader()->m_spareLeg->m_distance, 100.0);

    // The ratio is 100.050 / 100.000 = 1.0005, so 60.000 becomes 60.030 and 40.000 becomes 40.020;
    // a rotation of 0.0 leaves the bearings alone.
    EXPECT_EQ(route.AdjustPOLines(0.0, 100.050), 1);
    EXPECT_EQ(Metres(first->GetAdjustedDistance().GetMetres()), "60.030");
    EXPECT_EQ(Metres(second->GetAdjustedDistance().GetMetres()), "40.020");
    EXPECT_EQ(Packed(first->GetAdjustedBearing().GetValue()), "90.0000");
    EXPECT_TRUE(first->IsAdjusted());
    EXPECT_TRUE(second->IsAdjusted());
    // The effective values are the adjusted ones now; the plan stays.
    EXPECT_EQ(Metres(first->GetEffectiveDistance().GetMetres()), "60.030");
    EXPECT_EQ(Metres(first->GetDistance().GetMetres()), "60.000");
}

// Packed angles read as degrees, then two digits each of minutes and seconds. In the first case
// 0°00'30" less 0°01'00" is -30", which must be stored as 359°59'30".
TEST_F(POAdjustment, RotationIsBroughtIntoTheFullCircle) {
    const struct {
        double bearing, rotation;  // packed; rotation taken off the bearing
        const char* adjusted;
    } cases[] = {
        {0.0030, 0.0100, "359.5930"},     // below north: a turn is added
        {359.5930, -0.0100, "0.0030"},    // past the turn: a turn is taken off
        {123.4520, 0.0010, "123.4510"},
        {123.4520, -1.0000, "124.4520"},
    };
    for (const auto& c : cases) {
        // Each case needs an empty job, or the A-B line of the case before would still be there.
        // The assignment destroys the old MapObj, so the new one is registered before any line is
        // made.
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        POLine* line = PO("A", "B", c.bearing, 100.0);
        RouteComputation route(kRouteBaseComparison);
        ASSERT_EQ(route.SetRoute("A,B"), 1);
        route.ComputeClosingLine();
        // The sign is taken off before the conversion and put back after it, so DmsToRadians gets
        // only non-negative packed values here.
        const double r = c.rotation < 0 ? -RouteComputation::DmsToRadians(-c.rotation)
                                        : RouteComputation::DmsToRadians(c.rotation);
        // The new base equals the plan length, so the ratio is 1 and only the bearing may move.
        EXPECT_EQ(route.AdjustPOLines(r, 100.0), 1);
        EXPECT_EQ(Packed(line->GetAdjustedBearing().GetValue()), c.adjusted) << c.bearing;
        EXPECT_EQ(Metres(line->GetAdjustedDistance().GetMetres()), "100.000");
    }
}

TEST_F(POAdjustment, EveryAdjustmentStartsFromThePlanValues) {
    POLine* line = PO("A", "B", 90.0, 200.0);
    RouteComputation route(kRouteBaseComparison);
    ASSERT_EQ(route.SetRoute("A,B"), 1);
    route.ComputeClosingLine();
    const double minute = RouteComputation::DmsToRadians(0.0100);
    // Were the second pass to start from the adjusted values, it would give 89.5800 and 200.400
    // instead of the same result again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(route.AdjustPOLines(minute, 200.2), 1);
        EXPECT_EQ(Packed(line->GetAdjustedBearing().GetValue()), "89.5900") << i;
        EXPECT_EQ(Metres(line->GetAdjustedDistance().GetMetres()), "200.200") << i;
    }
}

TEST_F(POAdjustment, OnlyPOLinesTakeAdjustedValues) {
    POLine* po = PO("A", "P", 90.0, 50.0);
    ReducedLine* observed = Line("P", "B", 90.0, 50.0);
    RouteComputation route(kRouteBaseComparison);
    ASSERT_EQ(route.SetRoute("A,P,B"), 1);
    route.ComputeClosingLine();
    // The observed line counts towards the base, 50 + 50 = 100, so the ratio is 2. With the PO
    // line alone it would be 4 and the result 200.000.
    EXPECT_EQ(route.AdjustPOLines(0.0, 200.0), 1);
    EXPECT_EQ(Metres(po->GetAdjustedDistance().GetMetres()), "100.000");
    EXPECT_FALSE(observed->IsAdjusted());
    EXPECT_EQ(Metres(observed->GetEffectiveDistance().GetMetres()), "50.000");
}

TEST_F(POAdjustment, ZeroBaseLengthChangesNoLine) {
    // A closed PO route: its base has no length.
    POLine* out = PO("A", "P", 90.0, 50.0);
    POLine* back = PO("P", "A", 270.0, 50.0);
    RouteComputation route(kRouteBaseComparison);
    ASSERT_EQ(route.SetRoute("A,P,A"), 1);
    route.ComputeClosingLine();
    ASSERT_EQ(route.GetHeader()->m_spareLeg->m_distance, 0.0);

    // With no length to divide by, the call must refuse before touching a line. The rotation is
    // not zero, so a line turned but not scaled would show up too.
    EXPECT_EQ(route.AdjustPOLines(0.001, 100.0), 0);
    for (const POLine* line : {out, back}) {
        EXPECT_FALSE(line->IsAdjusted());
        EXPECT_EQ(line->GetAdjustedDistance().GetMetres(), 0.0);
        EXPECT_EQ(line->GetAdjustedBearing().GetValue(), 0.0);
    }
}

// A result of 0 does not mean that nothing changed: lines ahead of the null entry keep their new
// values, unlike the zero base case, where none are touched.
TEST_F(POAdjustment, NullLineStopsWithTheLinesBeforeItAdjusted) {
    POLine* before = PO("A", "P", 90.0, 50.0);
    POLine* after = PO("P", "B", 90.0, 50.0);
    RouteComputation route(kRouteBaseComparison);
    ASSERT_EQ(route.SetRoute("A,P"), 1);
    route.ComputeClosingLine();
    // The base is already computed from A-P alone, so the null entry is first met by
    // AdjustPOLines.
    route.AppendLine(nullptr);
    route.AppendLine(after);
    EXPECT_EQ(route.AdjustPOLines(0.0, 100.0), 0);
    EXPECT_TRUE(before->IsAdjusted());
    EXPECT_FALSE(after->IsAdjusted());
}

// ---- The dialog's rows and Reset

TEST_F(POAdjustment, RowsInLineOrderInBothFormats) {
    // Made before A-B on purpose: the rows must not follow the order of creation.
    POLine* adjusted = PO("B", "C", 123.4510, 45.5);
    PO("A", "B", 0.0030, 100.0);
    Line("A", "X", 10.0, 10.0);  // not a PO line
    adjusted->SetAdjustedBearing(123.4520, kAnglePacked);
    adjusted->SetAdjustedDistance(45.523, kMetre);

    const std::vector<std::string> rows = AdjustedPOValues::FillList();
    ASSERT_EQ(rows.size(), 2u);
    // A line without adjusted values ends after its plan distance, with no zeros or trailing
    // blanks.
    EXPECT_EQ(rows[0], "A       B         0.0030    100.000");
    EXPECT_EQ(rows[1], "B       C       123.4510     45.500   123.4520     45.523");
}

// Reset withdraws the adjusted state but not the numbers. Rows and effective values fall back to
// the plan, while the listing prints the stored values whatever IsAdjusted says.
TEST_F(POAdjustment, ResetUsesThePlanValuesAndKeepsTheStoredOnes) {
    TempFolder temp("vlx-poadj");
    JobFolder(temp.path());
    POLine* first = PO("A", "B", 90.0, 60.0);
    POLine* second = PO("B", "C", 180.0, 40.0);
    first->SetAdjustedBearing(90.0010, kAnglePacked);
    first->SetAdjustedDistance(60.03, kMetre);
    second->SetAdjustedBearing(180.0010, kAnglePacked);
    second->SetAdjustedDistance(40.02, kMetre);

    const std::vector<std::string> rows = AdjustedPOValues::Reset();
    const std::vector<std::string> expected = {"A       B        90.0000     60.000",
                                               "B       C       180.0000     40.000"};
    EXPECT_EQ(rows, expected);
    EXPECT_FALSE(first->IsAdjusted());
    EXPECT_FALSE(second->IsAdjusted());
    EXPECT_EQ(Metres(first->GetEffectiveDistance().GetMetres()), "60.000");

    ASSERT_EQ(AdjustedPOValues::Print(), 1);
    EXPECT_EQ(ReadFileBytes(temp.path() / "POAdj.ln"),
              kListingHead +
                  "A          B        90.0000     60.000    90.0010     60.030\n"
                  "B          C       180.0000     40.000   180.0010     40.020\n");
}

// ---- Print

TEST_F(POAdjustment, PrintWritesTheListingAndShowsIt) {
    TempFolder temp("vlx-poadj");
    // The blank and the semicolon are legal in a folder name but could split a path that went
    // through a shell.
    const std::filesystem::path folder = temp.path() / "job folder;x";
    JobFolder(folder);
    POLine* adjusted = PO("12", "13", 359.5930, 120.456);
    adjusted->SetAdjustedBearing(0.0020, kAnglePacked);
    adjusted->SetAdjustedDistance(120.516, kMetre);
    PO("13", "14", 45.0, 7.5);  // never adjusted: 0.0000 and 0.000
    Line("12", "20", 1.0, 1.0);

    ASSERT_EQ(AdjustedPOValues::Print(), 1);
    const std::filesystem::path file = folder / "POAdj.ln";
    EXPECT_EQ(AdjustedPOValues::ListingPath(), file);
    ExpectGolden(ReadFileBytes(file), "poadj-listing.ln");
    EXPECT_TRUE(m_messages.m_calls.empty());

    // The editor gets the path as one argument, never a command line.
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, m_launcher.RoleProgram(LaunchRole::TextEditor));
    EXPECT_EQ(m_launcher.m_calls[0].args, std::vector<std::string>{file.string()});
    // Print returns without waiting for the editor to be closed.
    EXPECT_FALSE(m_launcher.m_calls[0].wait);
}

TEST_F(POAdjustment, JobWithoutPOLinesListsTheHeaderOnly) {
    TempFolder temp("vlx-poadj");
    JobFolder(temp.path());
    Line("A", "B", 1.0, 1.0);
    ASSERT_EQ(AdjustedPOValues::Print(), 1);
    EXPECT_EQ(ReadFileBytes(temp.path() / "POAdj.ln"), kListingHead);
    EXPECT_TRUE(AdjustedPOValues::FillList().empty());
}

// Whatever prevents the file from being opened, the user gets one message, the result is 0 and no
// editor is started.
TEST_F(POAdjustment, ListingThatCannotBeCreated) {
    TempFolder temp("vlx-poadj");
    const struct {
        const char* name;
        bool jobFolder;
    } cases[] = {{"a folder stands in the file's place", true}, {"no job folder", false}};
    PO("A", "B", 90.0, 60.0);
    for (const auto& c : cases) {
        // Both recorders gather calls across the loop, so they are emptied to count each case by
        // itself.
        m_messages.m_calls.clear();
        m_launcher.m_calls.clear();
        if (c.jobFolder) {
            JobFolder(temp.path());
            // A directory of that name cannot be opened as a file for writing.
            std::filesystem::create_directories(temp.path() / "POAdj.ln");
        } else {
            std::string none;
            m_workspace.SetJobFolderFromPath(none);
        }
        EXPECT_EQ(AdjustedPOValues::Print(), 0) << c.name;
        ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{"Error Open File !"}) << c.name;
        EXPECT_EQ(m_messages.m_calls[0].buttons, MsgButtons::Ok);
        EXPECT_TRUE(m_launcher.m_calls.empty()) << c.name;
    }
}

// The result of Print tells whether the listing was written, not whether it could be shown.
TEST_F(POAdjustment, MissingEditorLeavesTheListingWritten) {
    TempFolder temp("vlx-poadj");
    JobFolder(temp.path());
    m_launcher.m_answer = false;  // the editor cannot be started
    PO("A", "B", 90.0, 60.0);
    EXPECT_EQ(AdjustedPOValues::Print(), 1);
    EXPECT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.path() / "POAdj.ln"));
}

}  // namespace
