// The route definition report route.txt and the list the check before
// generating the submission files shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/DirectLine.h"
#include "compute/RouteComputation.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Format.h"
#include "submission_job.h"
#include "varlo/RouteDefinitionReport.h"
#include "varlo/VarloChecks.h"

namespace {

// Must stay above kEmptyReport: both are set up in the order they stand here, and kEmptyReport is
// built from it.
const std::string kIndent(10, ' ');

// Each section's title, dashes and blank line, then the blank lines after
// it, for a job with nothing to list.
std::string Section(const std::string& title, size_t dashes, int blanksAfter) {
    // The dash count is handed in, not taken from the title, because the two can differ: "Traverse
    // Adjustment Routes" has 26 characters over 27 dashes. One blank line is part of each section,
    // so blanksAfter 2 gives three in a row.
    std::string text = kIndent + title + "\r\n" + kIndent + std::string(dashes, '-') + "\r\n \r\n";
    for (int i = 0; i < blanksAfter; ++i) text += " \r\n";
    return text;
}

// The whole report of an empty job up to its last title. The numbers are the layout itself, so a
// changed dash or blank line count in the report must be changed here too.
const std::string kEmptyReport =
    kIndent + "Route Definition\r\n" + kIndent + "----------------\r\n \r\n \r\n" +
    Section("Connectivity Adjustment Routes", 30, 2) + Section("Traverse Adjustment Routes", 27, 1) +
    Section("Direct Line Routes", 18, 2) + Section("Block Routes", 12, 2) +
    Section("Lot Routes", 10, 2) + Section("Boundary and Connection Routes", 30, 2) +
    Section("Known Station Coordinates", 25, 0);

}  // namespace

class RouteReportTest : public SubmissionJob {
protected:
    // Holds the report as written, since the expected pieces tell a bare \n from \r\n.
    std::string Report() const { return ReadFileBytes(m_temp.path() / "route.txt"); }
};

TEST_F(RouteReportTest, JobWithoutDefinitionsGivesTitlesAndBlankLinesToPageEnd) {
    ASSERT_EQ(WriteRouteDefinitionReport(), 1);
    const std::string report = Report();
    // A report that is too short fails here, as substr then gives a shorter text. The next substr
    // relies on this: it would throw if it began past the end.
    ASSERT_EQ(report.substr(0, kEmptyReport.size()), kEmptyReport);
    const std::string rest = report.substr(kEmptyReport.size());
    // Without this an empty rest would pass, because the loop below would never run.
    ASSERT_FALSE(rest.empty());
    // Walks the rest in steps of three bytes, the length of one blank line. A cut off last line
    // gives a shorter piece and fails as well; the offset is printed to find it.
    for (size_t at = 0; at < rest.size(); at += 3) ASSERT_EQ(rest.substr(at, 3), " \r\n") << at;
    // The station lists were indented only while the report was written.
    EXPECT_EQ(m_frame.GetFieldBookMode(), 0);
    EXPECT_EQ(m_frame.GetCurrentRouteKind(), 0);
}

// Puts one or two definitions under each title and looks for their text in report order. The blank
// line counts belong to the test above.
TEST_F(RouteReportTest, DefinitionsUnderTheirTitles) {
    JobInfo& job = *m_workspace.GetJobInfo();
    // The codes come out with at least two digits in the lot entries, 10, 2 and 5 as 10,02,05,
    // while the section is text and stays 001.
    job.SetStateCode(10);
    job.SetDistrictCode(2);
    job.SetMukimCode(5);
    job.SetSection("001");
    auto* cc = new CoordConnection("5");
    cc->SetRoute("W,X");
    cc->AddToJob();
    AddTraverse("1", "A,B,C,A");
    AddTraverse("2", ",,");  // cannot be split: left out, header too
    // The entry's heading joins the first and last station of the route: A,B,C gives "DL,3, A-C".
    auto* direct = new DirectLine("3");
    direct->SetRoute("A,B,C");
    direct->AddToJob();
    auto* block = new Block("2");
    block->SetRoute("A,B,C,A");
    block->SetLotText("12,13");
    // This flag is what the words "( For Defining Mean Line Only )" after the lot numbers stand
    // for.
    block->SetMeanLineOnly(1);
    block->AddToJob();
    // The area is rounded to a whole number and then printed with three decimals, so 1234.56
    // becomes 1235.000. The route loses its closing station, A,B,C,A giving A,B,C, unlike those of
    // the traverse and the block.
    AddLot(7, "A,B,C,A")->SetArea(1234.56);
    // Added after lot 7 but expected before it, so the report does not follow the order of adding.
    // No area is set, which prints as 0.000.
    AddLot(0, "P,Q,P");
    auto* connection = new ConnectionLine("4");
    connection->SetRoute("A,Q");
    connection->SetLineType(kIslandLotConnectionLine);
    connection->AddToJob();
    // The coordinates are printed the other way round from the arguments: 1000.5, 2000.25 gives
    // 2000.250,1000.500.
    Station* a1 = Fixed("A1", 1000.5, 2000.25);
    a1->SetMarkerText("BKL", "12", "13");
    a1->SetReferenceName("R5");
    // With both marker numbers empty the slash goes too, and the empty reference name keeps its
    // comma: BKB,,,M.
    Fixed("B2", 1.0, 2.0)->SetMarkerText("BKB", "", "");

    ASSERT_EQ(WriteRouteDefinitionReport(), 1);
    const std::string report = Report();
    const std::string end = kIndent + "END\r\n";
    // The traverse piece runs from the dashes under its title to the next title, so nothing of
    // traverse 2 can stand between. Station entries end their lines with \n alone and therefore
    // spell out END instead of using the constant.
    const std::vector<std::string> expected{
        kIndent + "CC,5\n" + kIndent + "W,X\r\n" + end,
        "---------------------------\r\n \r\n" + kIndent + "T,1\n" + kIndent + "A,B,C,A\r\n" + end +
            " \r\n" + kIndent + "Direct Line Routes",
        kIndent + "DL,3, A-C\n" + kIndent + "A,B,C\r\n" + end,
        kIndent + "B,2\n" + kIndent + "Lot(s) = 12,13 ( For Defining Mean Line Only )\n" + kIndent +
            "A,B,C,A\r\n" + end,
        kIndent + "L,0,10,02,05,001,0.000\n" + kIndent + "P,Q\r\n" + end,
        kIndent + "L,7,10,02,05,001,1235.000\n" + kIndent + "A,B,C\r\n" + end,
        kIndent + "C,4\n" + kIndent + "A,Q\r\n" + end,
        kIndent + "K,A1,P\n" + kIndent + "2000.250,1000.500,BKL,12/13,R5,M\n" + kIndent + "END\n" +
            kIndent + "K,B2,P\n" + kIndent + "2.000,1.000,BKB,,,M\n" + kIndent + "END\n \r\n",
    };
    size_t at = 0;
    for (const std::string& piece : expected) {
        // Each search starts behind the piece found before, so a piece that is present but out of
        // order fails too.
        const size_t found = report.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found + piece.size();
    }
    EXPECT_EQ(report.find("T,2"), std::string::npos);
}

TEST_F(RouteReportTest, UnopenedReportIsToldAndAnswersZero) {
    // A folder that already has the report's name keeps the file from being opened for writing.
    std::filesystem::create_directory(m_temp.path() / "route.txt");
    EXPECT_EQ(WriteRouteDefinitionReport(), 0);
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find("may be in use"), std::string::npos);
    // The mode must be back at 0 on the failing way out as well, not just after a written report.
    EXPECT_EQ(m_frame.GetFieldBookMode(), 0);
}

class VarloChecksTest : public SubmissionJob {};

TEST_F(VarloChecksTest, JobWithNothingSetListsEveryWarning) {
    AddBook("FB1", "", "");
    // A reference record is a field book in the store too, but it gets no row in the expected
    // list.
    auto* reference = new LineFieldBook(std::string_view("R5"));
    reference->SetKind(kReferenceRecord);
    m_store->AddFieldBook(reference);
    m_workspace.GetJobInfo()->SetSurveyedBy("AHMAD");
    m_workspace.GetJobInfo()->SetSection("045");
    m_workspace.GetJobInfo()->SetStateCode(1);
    m_workspace.GetJobInfo()->SetDistrictCode(2);
    m_workspace.GetJobInfo()->SetMukimCode(3);
    // A plan without lots and a plan kept out of the files are not listed.
    auto* sheet = new Plan("P7");
    // This plan has a number but no lots, the next one has lots but is skipped. Each misses one
    // condition only, and the closing warning about a missing CP number shows that neither was
    // counted.
    sheet->SetPlanType(7);
    sheet->SetPlanNumber("PA 77");
    m_store->AddGraphicContainer(sheet);
    auto* skipped = new Plan("P0");
    skipped->SetPlanNumber("PA 78");
    skipped->SetLotList("4");
    skipped->SetSkipInVarloFile(1);
    m_store->AddGraphicContainer(skipped);

    // The lists are compared whole, so an added, missing or moved row fails. Unset dates show as
    // zeros, and the unset volume gives a row of zeros followed by its warning.
    EXPECT_EQ(ListVarloChecks(),
              (std::vector<std::string>{
                  "Survey File Number :",
                  "**Warning : Check Job Info for Survey File Number !**",
                  " ",
                  "Completed Date    : 00/00/0000",
                  "CV. Approved Date : 00/00/0000",
                  " ",
                  "Cal Vol       Start Page       End Page",
                  "---------------------------------------",
                  "   0               0               0 ",
                  "**Warning : Cal Vol Not Defined !**",
                  " ",
                  "Field Book No          Survey File Number         Field Assistant",
                  "-----------------------------------------------------------------",
                  "       FB1" + std::string(40, ' ') + "AHMAD",
                  " ",
                  "UPI = State Code  District Code  Town Code  Section Code",
                  "--------------------------------------------------------",
                  "          01          02             03         045",
                  " ",
                  "**Warning : No CP Number specified ! Please check the plan layer !**",
              }));
    // The book keeps the job's surveyor, whatever the dialog answers.
    EXPECT_EQ(m_store->FindFieldBook("FB1")->GetFieldAssistant(), "AHMAD");
}

TEST_F(VarloChecksTest, FixtureJobListsVolumesBooksAndPlans) {
    BuildSubmissionJob();
    auto* plan = new Plan("P1");
    plan->SetPlanNumber("PA 123");
    plan->SetLotList("1-3");
    m_store->AddGraphicContainer(plan);
    // Added before the CP plan but listed after it: the rows come as P1, P27, P46, not in the
    // order of adding.
    auto* titlePlan = new Plan("P46");
    titlePlan->SetPlanType(46);
    titlePlan->SetPlanNumber("PA 124");
    titlePlan->SetLotList("6");
    m_store->AddGraphicContainer(titlePlan);
    auto* cpPlan = new Plan("P27");
    cpPlan->SetPlanType(kPlanFormatCP);
    cpPlan->SetPlanNumber("CP 98765");
    cpPlan->SetLotList("2");
    m_store->AddGraphicContainer(cpPlan);
    // The index counts from zero, so volume 12 with pages 5 to 9 is the second row of the table.
    SetVolume(1, 12, 5, 9);
    const std::vector<std::string> rows = ListVarloChecks();
    // FB1 has numbers of its own that differ from the job's, so a warning follows its row; FB2 has
    // the job's number and gets none.
    const std::vector<std::string> expected{
        "Survey File Number : PU/100/2026       ",
        " ",
        "Completed Date    : 12/03/2026",
        "CV. Approved Date : 20/04/2026",
        " ",
        "Cal Vol       Start Page       End Page",
        "---------------------------------------",
        " 7               5               9  ",
        " 12              5               9  ",
        " 9               1               3  ",
        " ",
        "Field Book No          Survey File Number         Field Assistant",
        "-----------------------------------------------------------------",
        "       FB1             111/2026 & 222/2026         ALI",
        "**Warning : Field Book FB1 Survey File Number differs from Job Info (PU/100/2026) !**",
        "       FB2             PU/100/2026                AHMAD",
        " ",
        "UPI = State Code  District Code  Town Code  Section Code",
        "--------------------------------------------------------",
        "          14          01             02          12",
        " ",
        "CP Number PA 123 includes Lots 1-3",
        "CP Number CP 98765 includes Lots 2",
        "CP Number PA 124 includes Lots 6",
    };
    EXPECT_EQ(rows, expected);
    // The number must be in the book itself, not just in the printed row.
    EXPECT_EQ(m_store->FindFieldBook("FB2")->GetSurveyFileNumber(), "PU/100/2026");
}

// The list names exactly the plans whose numbers the lots and their lines
// carry into the submission files: a plan of every type of the table in
// turn, the approval plan, the untitled sheets and the CP formats alike;
// a plan left out of the files is neither listed nor gives its number.
TEST_F(VarloChecksTest, TheListNamesThePlansWhoseNumbersTheLotsCarry) {
    BuildSubmissionJob();
    Lot* lot = m_store->FindLot(6);
    ASSERT_NE(lot, nullptr);
    // Turns the lot's route text into its lines, so that the remarks of those lines can be read
    // below.
    RouteComputation route(kRouteLot);
    ASSERT_NE(route.SetRoute(lot->GetRouteText()), 0);
    const std::vector<ReducedLine*> lines = route.GetLines();
    ASSERT_FALSE(lines.empty());
    // Makes the list anew at each call and compares the full row, so that "CP 1" is not taken for
    // "CP 12".
    auto listed = [&](const std::string& number) {
        const std::vector<std::string> rows = ListVarloChecks();
        return std::find(rows.begin(), rows.end(), "CP Number " + number + " includes Lots 6") !=
               rows.end();
    };
    for (const PlanTypeEntry& entry : PlanTypeTable()) {
        SCOPED_TRACE(int{entry.code});
        const std::string number = Format("CP %d", entry.code);
        for (const uint8_t skip : {uint8_t{1}, uint8_t{0}}) {
            // Clears what the plan before left behind. Otherwise the lot and its lines would still
            // carry that plan's number, and the lines of a skipped plan could not be expected to
            // be empty.
            lot->SetPaText("");
            for (ReducedLine* line : lines) line->SetRemark("");
            auto* plan = new Plan(Format("T%d-%d", entry.code, skip));
            plan->SetPlanType(entry.code);
            plan->SetPlanNumber(number);
            plan->SetSkipInVarloFile(skip);
            m_store->AddGraphicContainer(plan);
            plan->SetLotList("6");
            // Read before the list is made, so the number must have come from the plan calls above
            // and not from the listing.
            const bool taken = lot->GetPaText() == number;
            EXPECT_EQ(listed(number), taken);
            // The line above only asks that list and lot agree; this one settles which answer is
            // right, so that both being wrong together does not pass.
            EXPECT_EQ(taken, skip == 0);
            for (ReducedLine* line : lines)
                if (line) {
                    EXPECT_EQ(line->GetRemark(), taken ? number : "");
                }
            // Out of the way of the next plan.
            plan->SetSkipInVarloFile(1);
        }
    }
}
