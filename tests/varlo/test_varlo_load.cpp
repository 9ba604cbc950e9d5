// Reading a set of submission files back and recomputing its lots: the
// fixture job's set written and loaded (records against the column reader,
// the scratch job store, the recomputed areas), sets from elsewhere, every
// wrong file, and the figures of a lot.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "compute/Traverse.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "submission_job.h"
#include "varlo/SubmissionFiles.h"
#include "varlo/VarloFileSet.h"
#include "varlo/VarloRecords.h"
#include "varlo_columns.h"
#include "varlo_set.h"

namespace fs = std::filesystem;
namespace vc = varlo_columns;
using namespace varlo_set;

namespace {

// Loaded records keep the blank padding of their columns, so comparisons strip both sides by the
// column reader's own trimming rule instead of a second one kept here.
std::string Trim(const std::string& text) { return vc::Trim(text); }

}  // namespace

// Fixture for loading. The inherited job supplies the workspace, the store, the message recorder
// and a temporary folder, and this class adds the file dialog answers and a Load that keeps the
// ownership of the store right. Tests read the outcome from Records(), theMapObj() and the
// recorded messages.
class VarloLoadTest : public SubmissionJob {
protected:
    // A derived destructor body runs before the base fixture goes, so the records are emptied
    // while the workspace and the store can still be used.
    ~VarloLoadTest() override { m_workspace.ClearVarloRecords(); }

    // The load replaces the store: the fixture hands its own over first and
    // takes the new one back afterwards.
    int16_t Load(const fs::path& chosen) {
        // The dialog returns exactly one path, the file a user would have picked. Whatever was
        // queued or left over from an earlier call is replaced.
        m_dialogs.m_answers = {chosen.string()};
        // Ownership is let go before the call, because a successful load puts another store in
        // this one's place. With m_store empty meanwhile, the reset afterwards deletes nothing
        // here.
        MapObj* old = m_store.release();
        const int16_t answer = m_workspace.LoadVarloFileSet();
        // A refused load leaves the old store installed and it is taken back, while a successful
        // one has installed another. Either way m_store ends up owning what theMapObj() returns,
        // which later tests rely on when they compare pointers or load a second time.
        if (theMapObj() == old)
            m_store.reset(old);
        else
            m_store.reset(theMapObj());
        // The result is passed on unchanged: the tests expect 1 for a loaded set and 0 for a
        // refused or cancelled one.
        return answer;
    }

    // The set goes into the subfolder "set" under the base name SET, and the folder is returned.
    // Tests that loop over cases delete that subfolder first, so that a file renamed or damaged in
    // one round cannot reach the next.
    fs::path WriteSmallSet(const std::string& lineEnd = "\r\n") {
        return varlo_set::WriteSmallSet(m_temp.path() / "set", lineEnd);
    }

    const VarloRecordLists& Records() const { return m_workspace.GetVarloRecords(); }

    // Holds the queued answers and records each request. A path stands for a chosen file, and an
    // empty optional stands for a cancelled dialog.
    FakeFileDialogService m_dialogs;
};

// ---- The fixture job's set, written and read back ---------------------------

TEST_F(VarloLoadTest, FixtureSetLoadsAsTheColumnReaderReadsIt) {
    // The job has to be built before the set can be written, and the written files are then the
    // only source for everything the load is compared with.
    BuildSubmissionJob();
    // An answer kept ready for the writing step. The messages of that step are cleared further
    // down, so that the later check sees those of the load alone.
    m_messages.m_answers = {kNo};
    ASSERT_TRUE(WriteVarloFileSet());
    // The expected values come from the bytes on disk through a separate column reader, and they
    // are read before the load. A mistake shared by the writer and the loader would therefore
    // still show as a difference in the columns.
    const std::vector<vc::Record> job = vc::ReadRecords(VarloBytes(".job"), vc::kJob);
    const std::vector<vc::Record> bkl = vc::ReadRecords(VarloBytes(".bkl"), vc::kBkl);
    const std::vector<vc::Record> lot = vc::ReadRecords(VarloBytes(".lot"), vc::kLot);
    const std::vector<vc::Record> bdy = vc::ReadRecords(VarloBytes(".bdy"), vc::kBdy);
    const std::vector<vc::Record> ncp = vc::ReadRecords(VarloBytes(".ncp"), vc::kNcp);
    const std::vector<vc::TpsBlock> tps = vc::ReadTps(VarloBytes(".tps"));
    m_messages.m_calls.clear();

    // The .lot is chosen although the dialog offers *.job, because any file of the set stands for
    // the whole set.
    ASSERT_EQ(Load(m_temp.path() / "VARLO" / "job.lot"), 1);
    // One question names every lot with a record without a CP number, each
    // once (and Yes goes on).
    std::vector<std::string> blankCp;
    // Collects the UPIs in order of first appearance. Records with an empty UPI are passed over
    // because they belong to no lot, and the find keeps a lot with several blank records from
    // being named twice.
    for (const vc::Record& record : bdy)
        if (!record.at("upi").empty() && record.at("cp").empty() &&
            std::find(blankCp.begin(), blankCp.end(), record.at("upi")) == blankCp.end())
            blankCp.push_back(record.at("upi"));
    // With a single name the joining by comma would go untested, so the fixture has to deliver at
    // least two such lots.
    EXPECT_GT(blankCp.size(), 1u);
    std::string named;
    for (const std::string& upi : blankCp) named += (named.empty() ? "" : ", ") + upi;
    // Comparing the whole list also proves that nothing else was asked or told. For two lots X and
    // Y the text begins "X, Y No CP No. Attached !".
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{named + " No CP No. Attached !\nContinue ?"});
    EXPECT_EQ(m_dialogs.m_requests.at(0).fileName, "*.job");
    EXPECT_EQ(m_dialogs.m_requests.at(0).filter, kVarloSetFilter);
    EXPECT_EQ(m_workspace.GetJobName(), "job");

    // The counts are asserted before the loop, since the loop indexes both lists by the same i and
    // would run past the shorter one.
    ASSERT_EQ(Records().Jobs().size(), job.size());
    for (size_t i = 0; i < job.size(); ++i) {
        const VarloJobRecord& read = *Records().Jobs()[i];
        EXPECT_EQ(Trim(read.m_surveyFileNumber), job[i].at("number"));
        EXPECT_EQ(Trim(read.m_completionDate), job[i].at("completed"));
        EXPECT_EQ(Trim(read.m_approvalDate), job[i].at("approved"));
        EXPECT_EQ(Trim(read.m_startVolume), job[i].at("startVolume"));
        EXPECT_EQ(Trim(read.m_startPage), job[i].at("startPage"));
        EXPECT_EQ(Trim(read.m_endVolume), job[i].at("endVolume"));
        EXPECT_EQ(Trim(read.m_endPage), job[i].at("endPage"));
    }
    ASSERT_EQ(Records().FieldBooks().size(), bkl.size());
    for (size_t i = 0; i < bkl.size(); ++i) {
        const VarloFieldBookRecord& read = *Records().FieldBooks()[i];
        EXPECT_EQ(Trim(read.m_fieldBook), bkl[i].at("book"));
        EXPECT_EQ(Trim(read.m_surveyFileNumber), bkl[i].at("number"));
        EXPECT_EQ(Trim(read.m_fieldAssistant), bkl[i].at("assistant"));
        // Checked on the raw field, not the trimmed one: the assistant is the last column, so a
        // line end left on the record would land here and trimming could hide it.
        EXPECT_EQ(read.m_fieldAssistant.find('\n'), std::string::npos);
    }
    ASSERT_EQ(Records().Lots().size(), lot.size());
    // One cursor runs through the .bdy records across all lots. This works only while the lots,
    // and the lines within each lot, keep the order of the boundary file.
    size_t boundary = 0;
    for (size_t i = 0; i < lot.size(); ++i) {
        const VarloLot& read = *Records().Lots()[i];
        EXPECT_EQ(read.m_upi, lot[i].at("upi"));
        EXPECT_EQ(Trim(read.m_labelEasting), lot[i].at("x"));
        EXPECT_EQ(Trim(read.m_labelNorthing), lot[i].at("y"));
        // The area is held in square metres whatever the file's unit, and the unit is remembered
        // separately. A file area of 1.0000 with unit H becomes 10000, while an area in square
        // metres is taken as it stands.
        const bool hectares = lot[i].at("unit") == "H";
        EXPECT_NEAR(read.m_givenArea, ParseDouble(lot[i].at("area")) * (hectares ? 10000.0 : 1.0),
                    1e-6);
        EXPECT_EQ(read.m_areaUnit, hectares ? kVarloAreaHectares : kVarloAreaSquareMetres);
        for (const std::unique_ptr<VarloBoundaryLine>& line : read.m_lines) {
            // Island connection records carry no UPI and belong to no lot.
            while (boundary < bdy.size() && bdy[boundary].at("upi").empty()) ++boundary;
            ASSERT_LT(boundary, bdy.size());
            const vc::Record& record = bdy[boundary++];
            EXPECT_EQ(record.at("upi"), read.m_upi);
            double e = 0.0, n = 0.0;
            // The line's own coordinates are its from point; the to point given in the file is a
            // separate member, m_givenTo.
            line->GetXY(e, n);
            EXPECT_DOUBLE_EQ(e, ParseDouble(record.at("fromE")));
            EXPECT_DOUBLE_EQ(n, ParseDouble(record.at("fromN")));
            line->m_givenTo.GetXY(e, n);
            EXPECT_DOUBLE_EQ(e, ParseDouble(record.at("toE")));
            EXPECT_DOUBLE_EQ(n, ParseDouble(record.at("toN")));
            EXPECT_DOUBLE_EQ(line->m_bearing, ParseDouble(record.at("bearing")));
            EXPECT_DOUBLE_EQ(line->m_distance, ParseDouble(record.at("distance")));
            EXPECT_EQ(Trim(line->m_fromMark), record.at("fromMark"));
            EXPECT_EQ(Trim(line->m_fromStone), record.at("fromStone"));
            EXPECT_EQ(Trim(line->m_toMark), record.at("toMark"));
            EXPECT_EQ(Trim(line->m_toStone), record.at("toStone"));
            EXPECT_EQ(Trim(line->m_fromType), record.at("fromType"));
            EXPECT_EQ(Trim(line->m_toType), record.at("toType"));
            EXPECT_EQ(Trim(line->m_unit), record.at("unit"));
            EXPECT_EQ(Trim(line->m_surveyClass), record.at("class"));
            EXPECT_EQ(Trim(line->m_lineCode), record.at("lineCode"));
            EXPECT_EQ(Trim(line->m_valueCode), record.at("valueCode"));
            EXPECT_EQ(line->m_cpNumber, record.at("cp"));
            EXPECT_EQ(Trim(line->m_remark), record.at("remark"));
        }
        if (!read.m_lines.empty()) {
            // The last line decides the lot's CP number, even where earlier lines carry a
            // different one.
            EXPECT_EQ(read.m_cpNumber, read.m_lines.back()->m_cpNumber);
        }
    }
    while (boundary < bdy.size() && bdy[boundary].at("upi").empty()) ++boundary;
    // After trailing records without a UPI are skipped, the cursor must stand at the end. A
    // smaller value would mean boundary records that no lot took up.
    EXPECT_EQ(boundary, bdy.size());

    ASSERT_EQ(Records().Lines().size(), ncp.size());
    // These names pair by position with the fields array in the loop below, so a column added or
    // moved in one has to be added or moved in the other.
    const char* const kNcpColumns[] = {"from", "fromMark", "fromStone", "to", "toMark",
                                       "toStone", "bearing", "distance", "book", "valueCode"};
    for (size_t i = 0; i < ncp.size(); ++i) {
        const VarloLineRecord& read = *Records().Lines()[i];
        const std::string fields[] = {read.m_fromStation, read.m_fromMark, read.m_fromStone,
                                      read.m_toStation,   read.m_toMark,   read.m_toStone,
                                      read.m_bearing,     read.m_distance, read.m_fieldBookRef,
                                      read.m_valueCode};
        // The record index and the column name are printed on a mismatch, because one expectation
        // serves every column and would otherwise not tell which one differs.
        for (size_t f = 0; f < std::size(kNcpColumns); ++f)
            EXPECT_EQ(Trim(fields[f]), ncp[i].at(kNcpColumns[f])) << i << " " << kNcpColumns[f];
    }
    ASSERT_EQ(Records().Routes().size(), tps.size());
    for (size_t i = 0; i < tps.size(); ++i) {
        const VarloRouteRecord& read = *Records().Routes()[i];
        EXPECT_EQ(read.m_header, tps[i].header);
        // A block holds either station names or a coordinate line, and the loaded record keeps
        // both in m_stations. Names spread over several lines are joined by commas, so "A,B"
        // followed by "E" reads "A,B,E".
        if (tps[i].coordinates.empty()) {
            std::string joined;
            for (const std::string& name : tps[i].stations) joined += (joined.empty() ? "" : ",") + name;
            EXPECT_EQ(read.m_stations, joined);
        } else {
            EXPECT_EQ(read.m_stations, tps[i].coordinates);
        }
    }
}

TEST_F(VarloLoadTest, FixtureSetFillsTheScratchStoreAndProcessesToTheJobsAreas) {
    BuildSubmissionJob();
    m_messages.m_answers = {kNo};
    ASSERT_TRUE(WriteVarloFileSet());
    m_messages.m_calls.clear();
    ASSERT_EQ(Load(m_temp.path() / "VARLO" / "job.bdy"), 1);
    // Taken after the load, since the load installs a new store. The reference stays good as long
    // as this test loads nothing further, and m_store now owns the same object.
    MapObj& store = *theMapObj();

    // The same lines, an adopted line back as a direct line.
    EXPECT_EQ(store.GetLines().size(), 12u);
    const ReducedLine* adopted = store.FindLine("E", "F");
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(adopted->GetKind(), kLineDirect);
    ASSERT_NE(store.FindLine("A", "B"), nullptr);
    EXPECT_EQ(store.FindLine("A", "B")->GetKind(), kLineObserved);
    // The line counter in the particulars follows the loaded lines: twelve lines in the store,
    // last number 12.
    EXPECT_EQ(m_workspace.GetJobInfo()->GetLastLineNumber(), 12);

    ASSERT_NE(store.FindTraverse("1"), nullptr);
    EXPECT_EQ(store.FindTraverse("1")->GetRouteText(), "A,B,E");
    ASSERT_NE(store.FindLot(1), nullptr);
    EXPECT_EQ(store.FindLot(1)->GetRouteText(), "A,B,C,D,A");
    ASSERT_NE(store.FindLot(2), nullptr);
    EXPECT_EQ(store.FindLot(2)->GetRouteText(), "B,E,F,C,B");
    ASSERT_NE(store.FindConnectionLine("1"), nullptr);
    for (const char* name : {"A", "B"}) {
        const Station* fixed = store.FindStation(name);
        ASSERT_NE(fixed, nullptr) << name;
        EXPECT_EQ(fixed->GetStatus(), kStationFixed) << name;
    }

    // The load brings only the given figures. The areas, ratios, checks and total distances looked
    // at below are filled by this call, so it has to come first.
    EXPECT_EQ(m_workspace.ProcessVarloLots(), 1);
    // Lots 1 and 2 as the job computes them; the special lot 3 is its
    // outline less each further figure (lots 1 and 2).
    for (const auto& [number, upi, area, distance] :
         std::vector<std::tuple<int32_t, std::string, double, double>>{
             {1, "140102 121", 0.0, 400.0},
             {2, "140102 122", 0.0, 400.0},
             {3, "1401020123", 400.0 * 300.0 - 2 * 10000.0, 1400.0}}) {
        const VarloLot* lot = m_workspace.FindVarloLot(upi);
        ASSERT_NE(lot, nullptr) << upi;
        // The table's area counts for lot 3 alone: 400 by 300 less two lots of 10,000 gives
        // 100,000, with a ratio of 0. Its distance of 1400 is the outer perimeter, 2 * (400 +
        // 300), without the sides of the further figures. For lots 1 and 2 the area is replaced
        // below.
        double expected = area;
        int32_t ratio = 0;
        if (number < 3) {
            Lot* computed = m_store->FindLot(number);
            // A second way to the same figures: the route engine works from the station names of
            // the job's lot, while the processing worked from the boundary records. SetRoute has
            // to succeed before anything can be computed.
            RouteComputation route(kRouteLot);
            ASSERT_EQ(route.SetRoute(computed->GetRouteText()), 1);
            ASSERT_EQ(route.ComputeWithArea(), 1);
            expected = route.GetHeader()->m_area;
            ratio = route.GetHeader()->m_precisionRatio;
            // Guards the reference value itself. If both computations were wrong in the same way,
            // the comparison below would pass, but a 100 m square must still give 10,000.
            EXPECT_NEAR(expected, 10000.0, 0.01);
        }
        EXPECT_NEAR(lot->m_calculatedArea, expected, 0.01) << upi;
        EXPECT_EQ(lot->m_precisionRatio, ratio) << upi;
        EXPECT_EQ(lot->m_coordinateCheck, 1) << upi;
        EXPECT_NEAR(lot->m_totalDistance, distance, 1e-6) << upi;
    }
    // The store's definitions were computed: the traverse's stations.
    double e = 0.0, n = 0.0;
    ASSERT_NE(store.FindStation("E"), nullptr);
    EXPECT_EQ(store.FindStation("E")->GetCoordinates(e, n), 1);
    EXPECT_NEAR(e, 1200.0, 1e-6);
    EXPECT_NEAR(n, 1000.0, 1e-6);
}

// ---- Sets from elsewhere -------------------------------------------------------

TEST_F(VarloLoadTest, SetFromElsewhereLoads) {
    // Each row sets one departure from the usual form, and the last row sets them together. Every
    // row must load the same content without a message, so the expectations below need no case of
    // their own.
    const struct {
        const char* name;
        const char* lineEnd;
        bool upperCase;
        bool trailingBlankBdy;
        bool lastLineWithoutEnd;
        bool byteOrderMark;
    } cases[] = {
        {"CR LF, extensions as written", "\r\n", false, false, false, false},
        {"LF only", "\n", false, false, false, false},
        {"upper-case extensions", "\r\n", true, false, false, false},
        {"a trailing blank line in the .bdy", "\r\n", false, true, false, false},
        {"last lines without a line end", "\n", false, false, true, false},
        {"a UTF-8 byte order mark before each file", "\r\n", false, false, false, true},
        {"all of them", "\n", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_temp.path() / "set");
        const fs::path folder = WriteSmallSet(c.lineEnd);
        for (const char* extension : {".job", ".Bkl", ".lot", ".Bdy", ".Ncp", ".Tps"}) {
            const fs::path file = folder / (std::string("SET") + extension);
            std::string bytes = ReadFileBytes(file);
            // Takes off a single character, which is the whole line end only for LF files. Rows
            // that set this flag therefore use "\n"; with CR LF a lone CR would stay behind.
            if (c.lastLineWithoutEnd) bytes.pop_back();
            if (c.trailingBlankBdy && std::string(extension) == ".Bdy") bytes += c.lineEnd;
            if (c.byteOrderMark) bytes.insert(0, "\xEF\xBB\xBF");
            // The old file goes before the new one is written. Otherwise a case-sensitive file
            // system would hold both spellings, and one that ignores case would keep the old
            // spelling.
            fs::remove(file);
            std::string upper = extension;
            // The cast is needed because toupper is undefined for negative values, which a plain
            // char can have.
            for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            WriteBytes(folder / ("SET" + (c.upperCase ? upper : std::string(extension))), bytes);
        }
        m_messages.m_calls.clear();
        // The chosen path stays SET.job even where the file on disk is SET.JOB, so the load has to
        // find the files whatever the case of their extensions. The first message is printed when
        // a row is refused.
        ASSERT_EQ(Load(folder / "SET.job"), 1) << (m_messages.Texts().empty() ? "" : m_messages.Texts()[0]);
        EXPECT_TRUE(m_messages.m_calls.empty());
        EXPECT_EQ(m_workspace.GetJobName(), "SET");
        ASSERT_EQ(Records().Lots().size(), 1u);
        const VarloLot& lot = *Records().Lots()[0];
        EXPECT_EQ(lot.m_upi, "140102012000001");
        EXPECT_EQ(lot.m_lines.size(), 4u);
        // The record gives one hectare, which is held as 10,000 square metres with the unit kept
        // beside it.
        EXPECT_DOUBLE_EQ(lot.m_givenArea, 10000.0);
        EXPECT_EQ(lot.m_areaUnit, kVarloAreaHectares);
        EXPECT_EQ(lot.m_cpNumber, "CP100");
        EXPECT_EQ(Records().Lines().size(), 2u);
        EXPECT_EQ(Records().Jobs().size(), 1u);
        // Fixed columns keep their padding, 8 characters for the field book and 18 for the file
        // number below, while the assistant at the end of the record comes without any. Code that
        // compares these fields has to trim them.
        EXPECT_EQ(Records().FieldBooks()[0]->m_fieldBook, "FB1     ");
        EXPECT_EQ(Records().FieldBooks()[0]->m_fieldAssistant, "ALI BIN ABU");
        EXPECT_EQ(Records().Jobs()[0]->m_surveyFileNumber, "PU/1/2026         ");
        EXPECT_EQ(Records().Routes().size(), 3u);
        EXPECT_EQ(Records().Routes()[0]->m_header, "T,1");
        EXPECT_NE(theMapObj()->FindTraverse("1"), nullptr);
        EXPECT_NE(theMapObj()->FindLine("B", "C"), nullptr);
        EXPECT_EQ(theMapObj()->FindLot(1)->GetRouteText(), "A,B,C,A");
    }
}

TEST_F(VarloLoadTest, AnyFileOfTheSetMayBeChosenAlsoInAFolderWithADot) {
    const fs::path folder = WriteSmallSet();
    // A folder name with a dot catches a load that cuts the path at the first dot: the base name
    // has to come from the file name, not from "V".
    const fs::path dotted = m_temp.path() / "V.2005";
    fs::rename(folder, dotted);
    ASSERT_EQ(Load(dotted / "SET.Bdy"), 1);
    EXPECT_EQ(m_workspace.GetJobName(), "SET");
    EXPECT_EQ(Records().Lots().size(), 1u);
    // The job folder is left as it was.
    EXPECT_EQ(m_workspace.GetJobFolder(), m_temp.path().string());
}

TEST_F(VarloLoadTest, CancelledChoiceLoadsNothingAndKeepsTheStore) {
    MapObj* before = theMapObj();
    m_dialogs.m_answers = {std::nullopt};
    // Called directly and not through Load, because nothing is replaced here and the fixture can
    // keep its ownership throughout. The result is 0 as for a refused set, and only the absence of
    // messages tells the two apart.
    EXPECT_EQ(m_workspace.LoadVarloFileSet(), 0);
    EXPECT_EQ(theMapObj(), before);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(VarloLoadTest, RouteFileBlocksCloseOnlyAtALineBeginningWithEnd) {
    const fs::path folder = WriteSmallSet();
    // BEND4 contains END but does not begin the line with it, so the block goes on. The lone C is
    // a station too, although C also opens a connection line block. The first END closes the
    // block, and the second stands outside any block.
    WriteBytes(folder / "SET.Tps", "T,1\r\nA,BEND4\r\nC\r\nEND\r\nEND\r\nC,2\r\nA,B\r\nEND\r\n");
    ASSERT_EQ(Load(folder / "SET.job"), 1) << ::testing::PrintToString(m_messages.Texts());
    // A stray END adds nothing.
    ASSERT_EQ(Records().Routes().size(), 2u);
    EXPECT_EQ(Records().Routes()[0]->m_header, "T,1");
    EXPECT_EQ(Records().Routes()[0]->m_stations, "A,BEND4,C");
    EXPECT_EQ(theMapObj()->FindTraverse("1")->GetRouteText(), "A,BEND4,C");
}

TEST_F(VarloLoadTest, RouteFileCutInsideItsLastBlockIsRefusedWithItsLine) {
    // A copy cut off by a full stick: the last block has no END line, and
    // the last line may itself be cut.
    const struct {
        // The three cuts fall after a complete station line, inside a station line, and inside the
        // END line itself, where "EN" must not pass for an end.
        const char* bytes;
        const char* told;
    } cases[] = {
        {"T,1\r\nA,B,C\r\nEND\r\nC,2\r\nA,B\r\n", "SET.Tps line 5 : the file ends inside the block \"C,2\" (no END line) !"},
        {"T,1\r\nA,B,C\r\nEND\r\nC,2\r\nA,", "SET.Tps line 5 : the file ends inside the block \"C,2\" (no END line) !"},
        {"T,1\r\nA,B,C\r\nEN", "SET.Tps line 3 : the file ends inside the block \"T,1\" (no END line) !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        fs::remove_all(m_temp.path() / "set");
        const fs::path folder = WriteSmallSet();
        WriteBytes(folder / "SET.Tps", c.bytes);
        // Read afresh in each round and before the load, so that the comparison below is with the
        // store in place at that moment.
        MapObj* before = theMapObj();
        m_messages.m_calls.clear();
        EXPECT_EQ(Load(folder / "SET.job"), 0);
        // Two messages are expected in this order: first the exact place, then the general refusal
        // of that file.
        EXPECT_EQ(m_messages.Texts(),
                  (std::vector<std::string>{c.told, "Wrong Format For Tps File !"}));
        EXPECT_EQ(theMapObj(), before);
        EXPECT_TRUE(Records().Routes().empty());
    }
}

// ---- Wrong sets ---------------------------------------------------------------

// A refused set loads nothing of itself: no records, the job store and the
// particulars' line counter as they were.
TEST_F(VarloLoadTest, WrongSetsTellTheirFileAndLoadNothing) {
    // The name is more than a label here. Some rows with empty bytes get their content from the
    // comparisons of the name further down, so a renamed row that is not renamed there too would
    // write an empty file and test something else. The remaining rows write their bytes as given.
    const struct {
        const char* name;
        const char* file;  // replaced, or removed when bytes is null
        // A null pointer removes the file and an empty string writes one of zero length. The two
        // are told differently, as not found and as holding no records.
        const char* bytes;
        std::vector<std::string> messages;
    } cases[] = {
        {"no .job", "SET.job", nullptr, {"*.Job File Not Found !"}},
        {"no .Bkl", "SET.Bkl", nullptr, {"*.Bkl File Not Found !"}},
        {"no .lot", "SET.lot", nullptr, {"*.Lot File Not Found !"}},
        {"no .Bdy", "SET.Bdy", nullptr, {"*.Bdy File Not Found !"}},
        {"no .Ncp", "SET.Ncp", nullptr, {"*.Ncp File Not Found !"}},
        {"no .Tps", "SET.Tps", nullptr, {"*.Tps File Not Found !"}},
        {"a .lot line of 61", "SET.lot", "", {"Wrong Format For Lot File !"}},
        {"a .lot with a trailing empty line", "SET.lot", "", {"Wrong Format For Lot File !"}},
        {"a .bdy line of 150", "SET.Bdy", "", {"Wrong Format For Bdy File !"}},
        {"a .bdy UPI the .lot lacks", "SET.Bdy", "",
         {"140102012000009 Not tally with the Lot File !", "Wrong Format For Bdy File !"}},
        {"an .ncp line of 94", "SET.Ncp", "",
         {"SET.Ncp line 2 : the record has 94 characters where its columns hold 92 !",
          "Wrong Format For Ncp File !"}},
        {"an empty .tps line", "SET.Tps", "T,1\r\n\r\nA,B\r\nEND\r\n", {"Wrong TPS Format", "Wrong Format For Tps File !"}},
        // Files without records: each is named.
        {"an empty .job", "SET.job", "", {"The file SET.job holds no records !"}},
        {"an empty .Bkl", "SET.Bkl", "", {"The file SET.Bkl holds no records !"}},
        {"an empty .lot", "SET.lot", "", {"The file SET.lot holds no records !"}},
        {"an empty .Bdy", "SET.Bdy", "", {"The file SET.Bdy holds no records !"}},
        {"an empty .Ncp", "SET.Ncp", "", {"The file SET.Ncp holds no records !"}},
        {"an empty .Tps", "SET.Tps", "", {"The file SET.Tps holds no records !"}},
        {"a .Bkl of a byte order mark alone", "SET.Bkl", "\xEF\xBB\xBF", {"The file SET.Bkl holds no records !"}},
        {"a .Bdy of a blank line", "SET.Bdy", "\r\n",
         {"The file SET.Bdy holds no records !", "Wrong Format For Bdy File !"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_temp.path() / "set");
        const fs::path folder = WriteSmallSet();
        // A complete load first: none of its records may stay.
        ASSERT_EQ(Load(folder / "SET.job"), 1);
        ASSERT_FALSE(Records().IsEmpty());
        const std::string name = c.name;
        // A record of the right length, with a unit of three characters. The row for a line of 61
        // uses one blank more, and the row for the trailing line puts an empty line behind this
        // one.
        const std::string lot = LotRecord("140102012000001", "1.0000", "H  ") + "\r\n";
        if (!c.bytes) {
            fs::remove(folder / c.file);
        }
        else if (name == "a .lot line of 61")
            WriteBytes(folder / c.file, LotRecord("140102012000001", "1.0000", "H   ") + "\r\n");
        else if (name == "a .lot with a trailing empty line")
            WriteBytes(folder / c.file, lot + "\r\n");
        else if (name == "a .bdy line of 150")
            WriteBytes(folder / c.file, Square("140102012000001", 0, 0, 1)[0].substr(0, 150) + "\r\n");
        else if (name == "a .bdy UPI the .lot lacks")
            WriteBytes(folder / c.file, Square("140102012000009", 0, 0, 1)[0] + "\r\n");
        else if (name == "an .ncp line of 94")
            WriteBytes(folder / c.file, LineRecord("A", "B") + "\r\n" + LineRecord("A", "B") + "XX\r\n");
        else
            WriteBytes(folder / c.file, c.bytes);
        // Read after the good load, so what must survive is that load's store and not the
        // fixture's first one. The records behave differently: those of the good load are gone
        // after the refusal.
        MapObj* const store = theMapObj();
        const int32_t lastLine = m_workspace.GetJobInfo()->GetLastLineNumber();
        m_messages.m_calls.clear();
        EXPECT_EQ(Load(folder / "SET.job"), 0);
        EXPECT_EQ(m_messages.Texts(), c.messages);
        for (const auto& call : m_messages.m_calls) EXPECT_EQ(call.caption, "Warning");
        EXPECT_TRUE(Records().IsEmpty());
        EXPECT_EQ(theMapObj(), store);
        EXPECT_EQ(m_workspace.GetJobInfo()->GetLastLineNumber(), lastLine);
    }
}

TEST_F(VarloLoadTest, BlankCpNumberIsAskedPerRecord) {
    const fs::path folder = WriteSmallSet();
    std::vector<std::string> records = Square("140102012000001", 1000.0, 1000.0, 100.0);
    // The second and fourth sides get a blank CP number, while the first and third keep theirs.
    // Since the fourth is the last record, the lot's own number ends up empty although two of its
    // lines have one.
    records[1] = BoundaryRecord("140102012000001", {1100.0, 1000.0}, "0.0000", 100.0,
                                {1100.0, 1100.0}, "");
    records[3] = BoundaryRecord("140102012000001", {1000.0, 1100.0}, "180.0000", 100.0,
                                {1000.0, 1000.0}, "");
    std::string bytes;
    for (const std::string& record : records) bytes += record + "\r\n";
    WriteBytes(folder / "SET.Bdy", bytes);

    // One question for the lot, however many of its records lack the
    // number; Yes keeps the lines, the last record decides the lot's CP
    // number.
    m_messages.m_answers = {kAnswerYes};
    ASSERT_EQ(Load(folder / "SET.job"), 1);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"140102012000001 No CP No. Attached !\nContinue ?"});
    EXPECT_EQ(Records().Lots()[0]->m_lines.size(), 4u);
    EXPECT_EQ(Records().Lots()[0]->m_cpNumber, "");

    // No stops the reading, and the set is not loaded: nothing of it
    // stays.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kAnswerNo};
    // The general refusal follows the question here as well, so a user's No ends in the same way
    // as a damaged file.
    EXPECT_EQ(Load(folder / "SET.job"), 0);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"140102012000001 No CP No. Attached !\nContinue ?",
                                        "Wrong Format For Bdy File !"}));
    EXPECT_TRUE(Records().IsEmpty());
}

// A numeric field is read whole or the file is refused, with its file, line
// and field named; so are lengths and coordinates no survey holds (a lot of
// two legs of 1e20 m would overflow its precision ratio).
TEST_F(VarloLoadTest, DamagedOrAbsurdNumbersRefuseTheSetNamingFileLineAndField) {
    const std::string upi = "140102012000001";
    const auto square = [&] { return Square(upi, 1000.0, 1000.0, 100.0); };
    const auto join = [](const std::vector<std::string>& records) {
        std::string bytes;
        for (const std::string& record : records) bytes += record + "\r\n";
        return bytes;
    };
    const auto changed = [&](size_t index, size_t column, const std::string& text) {
        std::vector<std::string> records = square();
        Put(records[index], column, text);
        return join(records);
    };
    // Values broken by a letter are quoted in the message as not being numbers, while readable
    // values out of range are told without quotes. The row of two legs replaces text in the joined
    // bytes, where offset 73 falls in the first record, so its distance alone becomes 1E20.
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        std::vector<std::string> messages;
    } cases[] = {
        {"to easting read as 52", "SET.Bdy", changed(1, 109, "   52X88.933"),
         {"SET.Bdy line 2 : the to easting \"52X88.933\" is not a number !", "Wrong Format For Bdy File !"}},
        {"lot area read as 2.6 ha", "SET.lot", LotRecord(upi, "2.6X9", "H  ") + "\r\n",
         {"SET.lot line 1 : the area \"2.6X9\" is not a number !", "Wrong Format For Lot File !"}},
        {"blank from northing", "SET.Bdy", changed(3, 51, std::string(12, ' ')),
         {"SET.Bdy line 4 : the from northing \"\" is not a number !", "Wrong Format For Bdy File !"}},
        {"bearing with a letter", "SET.Bdy", changed(0, 64, " 90.00O0 "),
         {"SET.Bdy line 1 : the bearing \"90.00O0\" is not a number !", "Wrong Format For Bdy File !"}},
        {"survey class not a digit", "SET.Bdy", changed(2, 134, "X"),
         {"SET.Bdy line 3 : the survey class \"X\" is not a number !", "Wrong Format For Bdy File !"}},
        {"label point easting", "SET.lot", [&] {
             // Built in place, since Put changes a named string and a table row needs an
             // expression. The letter O in the number is what has to be noticed, and the text
             // fills the twelve characters of the column.
             std::string record = LotRecord(upi, "1.0000", "H  ");
             Put(record, 16, "  10O0.000  ");
             return record + "\r\n";
         }(),
         {"SET.lot line 1 : the label point easting \"10O0.000\" is not a number !",
          "Wrong Format For Lot File !"}},
        {"two legs of 1e20 m", "SET.Bdy",
         join({BoundaryRecord(upi, {1000.0, 1000.0}, "0.0000", 0.0, {1000.0, 1000.0}),
               BoundaryRecord(upi, {1000.0, 1000.0}, "180.0000", 0.0, {1000.0, 1000.0})})
             .replace(73, 10, "1E20      "),
         {"SET.Bdy line 1 : the distance 1E20 is beyond what a survey holds !", "Wrong Format For Bdy File !"}},
        {"negative distance", "SET.Bdy", changed(2, 73, "  -100.000"),
         {"SET.Bdy line 3 : the distance -100.000 is beyond what a survey holds !",
          "Wrong Format For Bdy File !"}},
        {"to northing past any grid", "SET.Bdy", changed(1, 121, "  1.0e9     "),
         {"SET.Bdy line 2 : the to northing 1.0e9 is beyond what a survey holds !",
          "Wrong Format For Bdy File !"}},
        {"survey line distance", "SET.Ncp", [&] {
             std::string second = LineRecord("B", "C");
             Put(second, 70, "1OO.000   ");
             return LineRecord("A", "B") + "\r\n" + second + "\r\n";
         }(),
         {"SET.Ncp line 2 : the distance \"1OO.000\" is not a number !", "Wrong Format For Ncp File !"}},
        {"survey line of 1e20 m", "SET.Ncp", [&] {
             std::string line = LineRecord("A", "B");
             Put(line, 70, "1E20      ");
             return line + "\r\n";
         }(),
         {"SET.Ncp line 1 : the distance 1E20 is beyond what a survey holds !", "Wrong Format For Ncp File !"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_temp.path() / "set");
        const fs::path folder = WriteSmallSet();
        WriteBytes(folder / c.file, c.bytes);
        m_messages.m_calls.clear();
        EXPECT_EQ(Load(folder / "SET.job"), 0);
        EXPECT_EQ(m_messages.Texts(), c.messages);
        for (const auto& call : m_messages.m_calls) EXPECT_EQ(call.caption, "Warning");
        // Nothing of the refused record was kept.
        for (const auto& lot : Records().Lots())
            for (const auto& line : lot->m_lines) {
                double e = 0, n = 0;
                line->m_givenTo.GetXY(e, n);
                // Limits chosen to catch a half-read value: an easting read only up to its X would
                // be 52, far below 999, and a distance of 1E20 would be far above 1000.
                EXPECT_GT(e, 999.0);
                EXPECT_LT(line->m_distance, 1000.0);
            }
    }
    // Numbers in any of their written forms are read.
    fs::remove_all(m_temp.path() / "set");
    const fs::path folder = WriteSmallSet();
    // A sign and an exponent are valid forms. +1.0e2 is 100, the length this side should have, so
    // the square still fits its coordinates.
    WriteBytes(folder / "SET.Bdy", changed(0, 73, "+1.0e2    "));
    m_messages.m_calls.clear();
    ASSERT_EQ(Load(folder / "SET.job"), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_DOUBLE_EQ(Records().Lots()[0]->m_lines[0]->m_distance, 100.0);
}

// Every numeric field of every file of the set holds a value of its kind:
// a packed bearing with minutes or seconds of 60 or more, or of 360 degrees
// or more, a letter in a number, a negative or absurd area or distance, a
// date or volume that is none, refuses the set, naming the file as it is
// on disk (here in small letters), its line and field.
TEST_F(VarloLoadTest, EveryNumberOfEverySetFileIsAValueOrTheSetIsRefused) {
    const std::string upi = "140102012000001";
    const auto join = [](const std::vector<std::string>& records) {
        std::string bytes;
        for (const std::string& record : records) bytes += record + "\r\n";
        return bytes;
    };
    // Changes one field in one of the four sides, and the line told in the message is the index
    // plus one.
    const auto boundary = [&](size_t index, size_t column, const std::string& text) {
        std::vector<std::string> records = Square(upi, 1000.0, 1000.0, 100.0);
        Put(records[index], column, text);
        return join(records);
    };
    const auto line = [&](size_t column, const std::string& text) {
        std::string second = LineRecord("B", "C");
        Put(second, column, text);
        return join({LineRecord("A", "B"), second});
    };
    // One lot in square metres. The area 1e999 does not fit a double, yet it is told as beyond
    // what a survey holds and not as an unreadable number, just like 1e300, which does fit.
    const auto lot = [&](const std::string& area) { return join({LotRecord(upi, area, "M  ")}); };
    const auto routes = [&](const std::string& lotHeader, const std::string& known) {
        return join({"T,1", "A,B,C", "END", lotHeader, "A,B,C", "END", "K,A,P", known, "END"});
    };
    // Seven fields between commas, with the area last. An area written 26,591.700 makes eight of
    // them and is refused by the count.
    const std::string good = "L,1,14,01,02, 12,1.000";
    // Six fields, northing before easting. The count alone does not catch every thousands
    // separator: "3752.660,1,000.000,,,M" also has six, because a comma is absent further on, so
    // the grouped digits need a check of their own.
    const std::string station = "1000.000,1000.000,,,,M";
    // The dates start at columns 18 and 28, the start volume at 38 and the end page at 49. Days
    // and months need two digits each, so 3/4/2026 is refused although it could be understood.
    const std::string job = "PU/1/2026         01/02/202603/04/2026   7  5   7  9";
    const auto jobWith = [&](size_t column, const std::string& text) {
        std::string record = job;
        Put(record, column, text);
        return join({record});
    };
    // Shared ending of the bearing messages. 45.5575 reads as 45 degrees, 55 minutes, 75 seconds
    // and is refused, and 359.5959 is the last whole second accepted. Further digits are parts of
    // a second: 12.30595 is 30 minutes 59.5 seconds and passes, while 12.99999 has 99 minutes.
    const std::string notBearing =
        " is not a bearing of ddd.mmss (degrees under 360, minutes and seconds under 60) !";
    const struct {
        const char* file;
        std::string bytes;
        // The specific message only; the general one for the file is added from the map after the
        // table.
        std::string told;  // empty: the set loads
    } cases[] = {
        // .job: dates, volumes and pages.
        {"set.job", jobWith(18, "01/13/2026"), "set.job line 1 : the completion date \"01/13/2026\" is not a date (dd/mm/yyyy) !"},
        {"set.job", jobWith(28, "3/4/2026  "), "set.job line 1 : the approval date \"3/4/2026\" is not a date (dd/mm/yyyy) !"},
        {"set.job", jobWith(38, "1I8 "), "set.job line 1 : the start volume \"1I8\" is not a whole number !"},
        {"set.job", jobWith(49, " -9"), "set.job line 1 : the end page \"-9\" is not a whole number !"},
        {"set.job", join({"PU/1/2026         01/02/2026"}), ""},  // a short record
        // Dates the calendar has: none of 31/02, 29/02 out of a leap year,
        // 31/04 or day 00; 00/00/0000 is no date given.
        {"set.job", jobWith(18, "31/02/2026"), "set.job line 1 : the completion date \"31/02/2026\" is not a date (dd/mm/yyyy) !"},
        {"set.job", jobWith(28, "29/02/2027"), "set.job line 1 : the approval date \"29/02/2027\" is not a date (dd/mm/yyyy) !"},
        {"set.job", jobWith(18, "31/04/2026"), "set.job line 1 : the completion date \"31/04/2026\" is not a date (dd/mm/yyyy) !"},
        {"set.job", jobWith(28, "00/05/2026"), "set.job line 1 : the approval date \"00/05/2026\" is not a date (dd/mm/yyyy) !"},
        {"set.job", jobWith(18, "29/02/2028"), ""},
        {"set.job", jobWith(28, "00/00/0000"), ""},
        // .bkl: texts only, letters and figures alike.
        {"set.bkl", join({"FB1A    PU/1/2026         ALI BIN ABU 2"}), ""},
        // .lot: the area.
        {"set.lot", lot("26591.7O0"), "set.lot line 1 : the area \"26591.7O0\" is not a number !"},
        {"set.lot", lot("-26591.700"), "set.lot line 1 : the area -26591.700 is beyond what a survey holds !"},
        {"set.lot", lot("1e300"), "set.lot line 1 : the area 1e300 is beyond what a survey holds !"},
        {"set.lot", lot("1e999"), "set.lot line 1 : the area 1e999 is beyond what a survey holds !"},
        // .bdy: bearings packed ddd.mmss.
        {"set.bdy", boundary(1, 64, "  45.5575"), "set.bdy line 2 : the bearing 45.5575" + notBearing},
        {"set.bdy", boundary(0, 64, "  90.6000"), "set.bdy line 1 : the bearing 90.6000" + notBearing},
        {"set.bdy", boundary(2, 64, " 360.0000"), "set.bdy line 3 : the bearing 360.0000" + notBearing},
        {"set.bdy", boundary(3, 64, "    1e300"), "set.bdy line 4 : the bearing 1e300" + notBearing},
        {"set.bdy", boundary(3, 64, "   -1e300"), "set.bdy line 4 : the bearing -1e300" + notBearing},
        {"set.bdy", boundary(1, 64, " 359.5959"), ""},
        // .ncp: bearing and distance.
        {"set.ncp", line(60, "445.5520  "), "set.ncp line 2 : the bearing 445.5520" + notBearing},
        {"set.ncp", line(60, "1e300     "), "set.ncp line 2 : the bearing 1e300" + notBearing},
        {"set.ncp", line(60, "12.3060   "), "set.ncp line 2 : the bearing 12.3060" + notBearing},
        {"set.ncp", line(70, "-5.000    "), "set.ncp line 2 : the distance -5.000 is beyond what a survey holds !"},
        {"set.ncp", line(70, "0.000     "), "set.ncp line 2 : the distance 0.000 is not above zero !"},
        {"set.ncp", line(70, "-0.000    "), "set.ncp line 2 : the distance -0.000 is not above zero !"},
        // .tps: a lot's numbers and area, a known station's coordinates.
        {"set.tps", routes("L,1,14,01,02, 12,26591.7O0", station), "set.tps line 4 : the area \"26591.7O0\" is not a number !"},
        {"set.tps", routes("L,1,14,01,02, 12,-5.000", station), "set.tps line 4 : the area -5.000 is beyond what a survey holds !"},
        {"set.tps", routes("L,1A,14,01,02, 12,1.000", station), "set.tps line 4 : the lot number \"1A\" is not a whole number !"},
        {"set.tps", routes("L,1,1X,01,02, 12,1.000", station), "set.tps line 4 : the state code \"1X\" is not a whole number !"},
        {"set.tps", routes(good, "3752Z.660,1000.000,,,,M"), "set.tps line 8 : the northing \"3752Z.660\" is not a number !"},
        {"set.tps", routes(good, "1000.000,1e300,,,,M"), "set.tps line 8 : the easting 1e300 is beyond what a survey holds !"},
        {"set.tps", join({"T,1", "A,B,C", "END", "T,X1", "A,B", "END"}), "set.tps line 4 : the traverse number \"X1\" is not a whole number !"},
        // .tps: every record has its fields between commas; a thousands
        // separator shifts them.
        {"set.tps", routes(good, "3752.660,1,000.000,,,M"), "set.tps line 8 : the easting \"1,000.000\" is written with a thousands separator !"},
        {"set.tps", routes(good, "-3,752.660,,,,M"), "set.tps line 8 : the northing \"-3,752.660\" is written with a thousands separator !"},
        {"set.ncp", line(60, "12.30595  "), ""},
        {"set.ncp", line(60, "12.59599  "), ""},
        {"set.ncp", line(60, "12.99999  "), "set.ncp line 2 : the bearing 12.99999" + notBearing},
        {"set.tps", routes(good, "3,752.660,1000.000,,,,M"), "set.tps line 8 : the known station's coordinate line holds 7 fields between its commas where it has 6 !"},
        {"set.tps", routes(good, "1000.000,1000.000,,,M"), "set.tps line 8 : the known station's coordinate line holds 5 fields between its commas where it has 6 !"},
        {"set.tps", routes("L,1,14,01,02, 12,26,591.700", station), "set.tps line 4 : the lot header holds 8 fields between its commas where it has 7 !"},
        {"set.tps", routes("L,1,14,01,02, 12", station), "set.tps line 4 : the lot header holds 6 fields between its commas where it has 7 !"},
        {"set.tps", join({"T,1,2", "A,B", "END"}), "set.tps line 1 : the traverse header holds 3 fields between its commas where it has 2 !"},
        {"set.tps", join({"C,2,3", "A,B", "END"}), "set.tps line 1 : the connection line header holds 3 fields between its commas where it has 2 !"},
        {"set.tps", join({"K,A", station, "END"}), "set.tps line 1 : the known station header holds 2 fields between its commas where it has 3 !"},
        {"set.tps", join({"X,1", "A,B", "END"}), "set.tps line 1 : \"X,1\" is no block header of the route file (T, B, C, L or K) !"},
        {"set.tps", join({"K,A,P", station, "2000.000,2000.000,,,,M", "END"}), "set.tps line 3 : \"2000.000,2000.000,,,,M\" is a second coordinate line of a known station !"},
    };
    // There is no entry for set.bkl, since its one row loads. at() throws for an unknown key, so a
    // row that expects a refused .bkl needs an entry here first.
    const std::map<std::string, std::string> wrong = {
        {"set.job", "Wrong Format For Job File !"}, {"set.lot", "Wrong Format For Lot File !"},
        {"set.bdy", "Wrong Format For Bdy File !"}, {"set.ncp", "Wrong Format For Ncp File !"},
        {"set.tps", "Wrong Format For Tps File !"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.told);
        fs::remove_all(m_temp.path() / "set");
        const fs::path folder = WriteSmallSet();
        // The files as a set copied from elsewhere may name them.
        for (const char* name : {"SET.job", "SET.Bkl", "SET.lot", "SET.Bdy", "SET.Ncp", "SET.Tps"}) {
            std::string lower = name;
            for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            // Renamed before the damaged bytes are written. In the other order, on a
            // case-sensitive file system, the good file would be moved over the damaged one and
            // the row would test nothing.
            fs::rename(folder / name, folder / lower);
        }
        WriteBytes(folder / c.file, c.bytes);
        m_messages.m_calls.clear();
        const int16_t loaded = Load(folder / "set.job");
        if (c.told.empty()) {
            EXPECT_EQ(loaded, 1);
            // A set that loads must do so silently, so a warning alongside a result of 1 also
            // counts as a failure.
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{c.told, wrong.at(c.file)}));
    }
}

// ---- Processing --------------------------------------------------------------

class VarloProcessTest : public VarloJob {
protected:
    ~VarloProcessTest() override { m_workspace.ClearVarloRecords(); }

    // Appends one closed figure to the lot, so a second call adds a further figure behind the
    // first. Bearings and distances are taken by corner index and need at least as many entries as
    // there are corners. They may disagree with the corners, which is how a misclosure is made.
    static void AddFigure(VarloLot& lot, const std::vector<Corner>& corners,
                          const std::vector<double>& bearings, const std::vector<double>& distances) {
        for (size_t i = 0; i < corners.size(); ++i) {
            auto line = std::make_unique<VarloBoundaryLine>();
            const Corner& from = corners[i];
            // The remainder leads the last side back to the first corner, so the given points of
            // the figure close exactly.
            const Corner& to = corners[(i + 1) % corners.size()];
            line->SetXY(from.easting, from.northing);
            line->m_givenTo.SetXY(to.easting, to.northing);
            line->m_bearing = bearings[i];
            line->m_distance = distances[i];
            lot.m_lines.push_back(std::move(line));
        }
    }
    VarloLot& SquareWithHole() {
        auto lot = std::make_unique<VarloLot>();
        lot->m_upi = "SQUARE";
        // 100 m square, its north side 5 cm short: a misclosure of 0.05.
        AddFigure(*lot, {{1000, 1000}, {1100, 1000}, {1100, 1100}, {1000, 1100}},
                  {90.0, 0.0, 270.0, 180.0}, {100.0, 100.0, 99.95, 100.0});
        AddFigure(*lot, {{1040, 1040}, {1060, 1040}, {1060, 1060}, {1040, 1060}},
                  {90.0, 0.0, 270.0, 180.0}, {20.0, 20.0, 20.0, 20.0});
        // Taken before the move, after which the local pointer is empty; the lot itself stays at
        // the same address.
        VarloLot& added = *lot;
        m_workspace.AddVarloLot(std::move(lot));
        return added;
    }
};

TEST_F(VarloProcessTest, HoleIsTakenOffAndTheOuterFigureGivesTheMisclosure) {
    VarloLot& lot = SquareWithHole();
    EXPECT_EQ(m_workspace.ProcessVarloLots(), 1);
    // Bowditch closes the outer figure on its start.
    EXPECT_NEAR(lot.m_calculatedArea, 10000.0 - 2.5 - 400.0, 0.01);
    EXPECT_NEAR(lot.m_latitudeMisclosure, 0.0, 1e-9);
    EXPECT_NEAR(lot.m_departureMisclosure, 0.05, 1e-9);
    // The outer sides alone: 100 + 100 + 99.95 + 100. The 80 m round the hole are not counted.
    EXPECT_NEAR(lot.m_totalDistance, 399.95, 1e-9);
    // Total distance over misclosure, rounded to the nearest whole number: 399.95 / 0.05 gives
    // 7999.
    EXPECT_EQ(lot.m_precisionRatio, static_cast<int32_t>(399.95 / 0.05 + 0.5));
    EXPECT_EQ(lot.m_coordinateCheck, 1);
    double e = 0.0, n = 0.0;
    lot.m_lines[3]->m_calculatedTo.GetXY(e, n);
    EXPECT_NEAR(e, 1000.0, 1e-9);
    EXPECT_NEAR(n, 1000.0, 1e-9);
    EXPECT_NEAR(lot.m_lines[0]->m_departure, 100.0, 1e-9);
    // Index 5 is the second side of the hole, which runs due north for 20 m. It shows that the
    // hole's lines get their computed values as well.
    EXPECT_NEAR(lot.m_lines[5]->m_latitude, 20.0, 1e-9);
    // The route engine rounded by the lot's class.
    EXPECT_EQ(m_workspace.GetJobInfo()->GetSurveyClass(), 1);

    // Exact: 9,600 m².
    lot.m_lines[2]->m_distance = 100.0;
    // Processing the lot again has to replace the earlier results and not add to them.
    EXPECT_EQ(lot.Process(), 1);
    EXPECT_NEAR(lot.m_calculatedArea, 9600.0, 1e-6);
    // Without a misclosure there is nothing to divide by, and a ratio of 0 stands for that.
    EXPECT_EQ(lot.m_precisionRatio, 0);
}

TEST_F(VarloProcessTest, GivenToPointHalfAMetreOffPassesAndMoreFails) {
    // The limit of half a metre is itself still accepted, and it holds in both directions.
    const struct {
        double shift;
        int16_t check;
    } cases[] = {{0.0, 1}, {0.5, 1}, {0.51, 0}, {-0.51, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        // Each round starts without lots, because SquareWithHole adds another one every time.
        // References from the round before are no longer valid after this.
        m_workspace.ClearVarloRecords();
        VarloLot& lot = SquareWithHole();
        // Makes the outer figure close exactly, so the shifted point is the only difference left
        // for the check to find.
        lot.m_lines[2]->m_distance = 100.0;
        // A wrong given to-point moves nothing computed.
        lot.m_lines[1]->m_givenTo.SetXY(1100.0 + c.shift, 1100.0);
        EXPECT_EQ(lot.Process(), 1);
        EXPECT_EQ(lot.m_coordinateCheck, c.check);
        EXPECT_NEAR(lot.m_calculatedArea, 9600.0, 1e-6);
    }
}

TEST_F(VarloProcessTest, FigureThatNeverClosesIsComputedClosedOnItsStart) {
    auto lot = std::make_unique<VarloLot>();
    // The last given point misses the start by 1 cm: one figure of all six.
    AddFigure(*lot, {{1000, 1000}, {1100, 1000}, {1100, 1100}, {1000, 1100}},
              {90.0, 0.0, 270.0, 180.0}, {100.0, 100.0, 100.0, 100.0});
    // A figure ends where a given to point meets its start, and even 1 cm is too far for that. The
    // area still comes from the bearings and distances, so it stays 10,000, and the point lies
    // well within the half metre of the coordinate check.
    lot->m_lines[3]->m_givenTo.SetXY(1000.0, 1000.01);
    VarloLot& open = *lot;
    m_workspace.AddVarloLot(std::move(lot));
    EXPECT_EQ(open.Process(), 1);
    EXPECT_NEAR(open.m_calculatedArea, 10000.0, 1e-6);
    EXPECT_EQ(open.m_coordinateCheck, 1);
}

TEST_F(VarloProcessTest, FailingFigureLeavesItsLotAsFarAsItGotAndTheNextLotIsProcessed) {
    VarloLot& first = SquareWithHole();
    // A value other than the 0 and 1 seen from processing. If it is still there afterwards, the
    // check was not written for a lot whose figure stopped.
    first.m_coordinateCheck = 7;  // an earlier run's
    // The hole's start has no coordinates: the engine asks, No stops the
    // figure.
    auto unset = std::make_unique<VarloBoundaryLine>();
    // SetXY is left out on purpose, so the from point has no coordinates. Everything else matches
    // the side that this line replaces.
    unset->m_bearing = 90.0;
    unset->m_distance = 20.0;
    unset->m_givenTo.SetXY(1060.0, 1040.0);
    // Index 4 is the first side of the hole. The outer figure comes before it and has been
    // computed by the time the processing stops.
    first.m_lines[4] = std::move(unset);
    auto second = std::make_unique<VarloLot>();
    second->m_surveyClass = 2;
    // A right-angled triangle with legs of 10 m, hence an area of 50. It starts at 0.5, 0.5 and
    // not at the origin, because zero coordinates would bring up the question here too.
    AddFigure(*second, {{0.5, 0.5}, {10.5, 0.5}, {10.5, 10.5}}, {90.0, 0.0, 225.0},
              {10.0, 10.0, 14.142});
    VarloLot& next = *second;
    m_workspace.AddVarloLot(std::move(second));
    m_messages.m_answers = {kNo};
    // The result is 1 although one figure was stopped, so the return value alone does not tell
    // that every lot was completed.
    EXPECT_EQ(m_workspace.ProcessVarloLots(), 1);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{
                                      "Coordinates for Start Station are 0.0 !!\nDo you want to "
                                      "continue ?"});
    // The outer figure is in, but the 400 of the hole has not been taken off, so the area is
    // 9997.5.
    EXPECT_NEAR(first.m_calculatedArea, 10000.0 - 2.5, 0.01);
    EXPECT_EQ(first.m_coordinateCheck, 7);
    EXPECT_NEAR(next.m_calculatedArea, 50.0, 0.01);
    EXPECT_EQ(next.m_coordinateCheck, 1);
    // The class left in the particulars is that of the lot processed last.
    EXPECT_EQ(m_workspace.GetJobInfo()->GetSurveyClass(), 2);
}

TEST_F(VarloProcessTest, UpiIndexAnswersTheFirstLotOfAUpi) {
    // The third lot repeats a UPI. The lookup keeps answering the first one, and the repeated lot
    // can be reached by its position alone.
    for (const char* upi : {"A1", "B2", "A1"}) {
        auto lot = std::make_unique<VarloLot>();
        lot->m_upi = upi;
        m_workspace.AddVarloLot(std::move(lot));
    }
    EXPECT_EQ(m_workspace.FindVarloLot("A1"), m_workspace.GetVarloLotAt(0));
    EXPECT_EQ(m_workspace.FindVarloLot("B2"), m_workspace.GetVarloLotAt(1));
    // The lookup distinguishes small and capital letters.
    EXPECT_EQ(m_workspace.FindVarloLot("a1"), nullptr);
    // Three lots have positions 0 to 2, so 3 is the first one past the end. Positions outside the
    // range give null instead of failing.
    EXPECT_EQ(m_workspace.GetVarloLotAt(3), nullptr);
    EXPECT_EQ(m_workspace.GetVarloLotAt(-1), nullptr);
    // The index has to be emptied together with the lots, or a lookup would hand out a pointer to
    // a deleted lot.
    m_workspace.DeleteVarloLots();
    EXPECT_EQ(m_workspace.FindVarloLot("A1"), nullptr);
    EXPECT_EQ(m_workspace.GetVarloLotAt(0), nullptr);
}
