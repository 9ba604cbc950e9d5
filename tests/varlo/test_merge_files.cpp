// Merge files: the line records (.ln) by kind and field book, lines merged
// after the job's own numbers, the particulars file (.ifo) and the route
// file (.blc) read back through the transfer-file import.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "entry/TextFileReader.h"
#include "model/CalVol.h"
#include "model/LineFieldBook.h"
#include "model/POLine.h"
#include "model/Station.h"
#include "output/ReportFiles.h"
#include "platform/Format.h"
#include "varlo/ExchangeFile.h"
#include "varlo/LineRecords.h"
#include "varlo/MergeImports.h"
#include "varlo/MergeInfo.h"
#include "varlo/RouteBlocks.h"
#include "varlo_job.h"

// Carries a job through its merge files: tests that write build objects in the job, check the
// file's bytes, and some then swap in an empty job and read the file back to see what survives.
// Others feed hand-made records or call the station formatter alone. The read functions take no
// path and work on whatever reader and job are current, so OpenInReader, and SwitchToEmptyJob
// where a new job is wanted, must come before them. The helpers share the fixture's store,
// particulars and input processor, and a read that succeeds changes all that the test looks at
// next.
class MergeFilesTest : public VarloJob {
protected:
    // The answer 1 stands for a written file. An ASSERT in a helper ends just the helper, so after
    // a failure here the calling test still runs on to its own checks.
    void WriteLineFile() {
        ASSERT_EQ(WriteNumberedFile(kReportCodeMergeLines,
                                    [](OutputDevice&) { WriteMergeLineFile(); }),
                  1);
    }
    // Opens `path` in a text reader made current.
    void OpenInReader(const std::filesystem::path& path) {
        // The reader is made current first and then opened through theInputProcessor(), because
        // the read functions fetch their lines from the current processor.
        SetInputProcessor(std::make_unique<TextFileReader>());
        ASSERT_EQ(theInputProcessor().Open(path.string()), 1) << path;
    }
    // A fresh job store (and particulars) current, as a new job.
    void SwitchToEmptyJob() {
        // Replacing m_store gives up the store it held, so line and station pointers taken from
        // the old job must not be used after this call. SetMapObj follows at once so that the
        // current store is the new one.
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
    }
    // A fresh job imports the routes of the file written by
    // RouteFileReadsBackThroughTheTransferImport.
    void ExpectRoutesReadBack(const std::filesystem::path& file);
    // Reads hand-made bytes into whatever job is current. It does not empty that job, so lines
    // stored by an earlier call still count as duplicates.
    void ReadLinesInto(const std::string& bytes) {
        const std::filesystem::path path = m_temp.path() / "in.ln";
        WriteBytes(path, bytes);
        OpenInReader(path);
        ReadMergeLineFile();
    }
    // Builds one record of 92 characters and a line feed: eight columns of ten, the field book
    // reference in columns 81-90 and the two-character code last. Bearing 12.3000 and distance
    // 45.600 are fixed, since the callers vary just the stations, the reference and the code.
    static std::string Record(const std::string& from, const std::string& to,
                              const std::string& reference, const std::string& code) {
        return Format("%-10s%-10s%-10s%-10s%-10s%-10s%-10.4lf%-10.3lf%-10s%-2s\n", from.c_str(), "",
                      "", to.c_str(), "", "", 12.3, 45.6, reference.c_str(), code.c_str());
    }
};

TEST_F(MergeFilesTest, LineCodeByKindWrittenAndReadBack) {
    // The code is the first of the two code characters in the file, and readKind is the kind that
    // comes back. The two can part: kind 2 has no code of its own, is written as a blank and so
    // returns as kLineObserved.
    struct Case {
        uint8_t kind;
        const char* code;
        uint8_t readKind;
        bool poLine;
    };
    const Case cases[] = {
        {kLineObserved, " ", kLineObserved, false}, {kLinePO, "5", kLinePO, true},
        {kLineDirectComputed, "4", kLineDirectComputed, false},
        {kLineDirect, "1", kLineDirect, false},     {kLineConnection, "6", kLineConnection, false},
        {kLineAdopted, "3", kLineAdopted, false},   {kLineAk, "2", kLineAk, false},
        {2, " ", kLineObserved, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own station pair, F1-T1 to F8-T8, because a repeated pair is refused
        // on reading and the lines are looked up by their pair afterwards.
        const std::string from = Format("F%d", ++n);
        const std::string to = Format("T%d", n);
        Line(from, to, 10.0, 10.0, c.kind);
    }
    WriteLineFile();
    const std::string bytes = JobFileBytes(".ln");
    // A record takes 93 bytes, 92 of columns and the line feed, so the code of record i begins at
    // i * 93 + 90. For the PO line, i = 1, that is byte 183, and the three bytes from there are "5
    // \n".
    ASSERT_EQ(bytes.size(), std::size(cases) * 93u);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(bytes.substr(i * 93 + 90, 3), std::string(cases[i].code) + " \n") << i;

    SwitchToEmptyJob();
    OpenInReader(JobFile(".ln"));
    EXPECT_EQ(ReadMergeLineFile(), int32_t(std::size(cases)));
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ++n;
        ReducedLine* line = m_store->FindLine(Format("F%d", n), Format("T%d", n));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetKind(), c.readKind);
        // A PO line must come back as an object of its own class, not just as a ReducedLine
        // carrying the PO kind.
        EXPECT_EQ(dynamic_cast<POLine*>(line) != nullptr, c.poLine);
    }
}

TEST_F(MergeFilesTest, FieldBookReferenceWrittenAndRead) {
    ReducedLine* plain = Line("A", "B", 1.0, 2.0);
    // With no book name to write, the reference column still holds the slash and the page, "/0",
    // padded to its ten characters.
    plain->SetPage(0);
    WriteLineFile();
    EXPECT_EQ(JobFileBytes(".ln").substr(80, 10), "/0        ");

    SwitchToEmptyJob();
    // "BOOK12/123" is exactly ten characters, so no blank parts it from the code column behind it.
    // The reader has to stop at the column's width, where "FB1/7" ends in padding.
    ReadLinesInto(Record("C", "D", "BOOK12/123", " ") + Record("E", "F", "FB1/7", " "));
    const ReducedLine* book12 = m_store->FindLine("C", "D");
    const ReducedLine* fb1 = m_store->FindLine("E", "F");
    ASSERT_TRUE(book12 && fb1);
    ASSERT_TRUE(book12->GetFieldBook() && fb1->GetFieldBook());
    // The whole column the writer fills.
    EXPECT_EQ(book12->GetFieldBook()->GetName(), "BOOK12");
    EXPECT_EQ(book12->GetPage(), 123);
    EXPECT_EQ(fb1->GetFieldBook()->GetName(), "FB1");
    EXPECT_EQ(fb1->GetPage(), 7);
}

TEST_F(MergeFilesTest, MergedLinesNumberOnFromTheJobsLastNumber) {
    Line("A", "B", 1.0, 2.0);
    // From 120 the three records draw 121, 122 and 123. A-B is already in the job, so 122 is spent
    // on the refused record and Y-Z still gets 123.
    m_workspace.GetJobInfo()->SetLastLineNumber(120);
    // The second record repeats A-B and is refused; its number stays used.
    ReadLinesInto(Record("X", "Y", "", " ") + Record("A", "B", "", " ") + Record("Y", "Z", "", " "));
    EXPECT_EQ(m_store->FindLine("X", "Y")->GetNumber(), 121);
    EXPECT_EQ(m_store->FindLine("Y", "Z")->GetNumber(), 123);
    EXPECT_EQ(m_workspace.GetJobInfo()->GetLastLineNumber(), 123);
    EXPECT_EQ(m_frame.m_panes[0], "Y - Z Line Stored !");
}

TEST_F(MergeFilesTest, LineReadPutsTheFieldBookModeBack) {
    // Three different starting modes show that the old value is put back, not one fixed value. The
    // job is kept between passes: in the first pass the second record is the duplicate, in the
    // later passes both are.
    for (char before : {char(0), char(7), char(kFieldBookModeLineImport)}) {
        m_frame.SetFieldBookMode(before);
        ReadLinesInto(Record("A", "B", "", " ") + Record("A", "B", "", " "));
        EXPECT_EQ(m_frame.GetFieldBookMode(), before);
        // The duplicate was told in the status bar, not in a box.
        EXPECT_TRUE(m_messages.Texts().empty());
    }
    // A line read ends with the interactive processor current again, so reading another file needs
    // a new reader opened first.
    EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
}

TEST_F(MergeFilesTest, InfoFileWrittenAndReadIntoANewJob) {
    JobInfo& info = *m_workspace.GetJobInfo();
    info.SetStateName("JOHOR");
    info.SetSection("004");
    info.SetStateCode(1);
    // The slash, quotes and semicolon must come back unchanged, as the reference stands on its
    // line without quoting or escapes.
    info.SetSurveyFileRef("PU/1 \"A\";B");
    info.SetCompletionDate(SurveyDate(5, 11, 2004));
    info.GetCalVol(0).SetName("K/1");
    info.GetCalVol(0).SetVolume(1201);
    info.GetCalVol(0).SetStartPage(17);
    info.GetCalVol(0).SetEndPage(40);
    info.SetLineFlag(1);
    ASSERT_EQ(WriteMergeInfoFile(), 1);
    const std::string bytes = JobFileBytes(".ifo");
    // Each of the 36 particulars takes one line, empty ones included, because the reader tells
    // them apart by position alone.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 36);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.substr(0, 20), "JOHOR\n\n\n004\n1\n0\n0\n00");

    SwitchToEmptyJob();
    OpenInReader(JobFile(".ifo"));
    // The answer is the number of lines read, here the full 36. The short file in the next test
    // answers 2.
    EXPECT_EQ(ReadMergeInfoFile(), 36);
    // Fetched anew, since SwitchToEmptyJob replaced the JobInfo that info refers to.
    const JobInfo& read = *m_workspace.GetJobInfo();
    EXPECT_EQ(read.GetStateName(), "JOHOR");
    EXPECT_EQ(read.GetSectionCode(), 4);
    EXPECT_EQ(read.GetSurveyFileRef(), "PU/1 \"A\";B");
    EXPECT_EQ(read.GetCompletionDate(), SurveyDate(5, 11, 2004));
    EXPECT_EQ(read.GetCalVol(0).GetVolume(), 1201);
    EXPECT_EQ(read.GetCalVol(0).GetStartPage(), 17);
    EXPECT_EQ(read.GetLineFlag(), 1);
}

TEST_F(MergeFilesTest, ShortInfoFileSetsWhatItHolds) {
    // Without any particulars in the workspace the reader has to make them itself before it can
    // set the first value.
    m_workspace.SetJobInfo(nullptr);
    const std::filesystem::path path = m_temp.path() / "short.ifo";
    WriteBytes(path, "SELANGOR\r\nPETALING\r\n");
    OpenInReader(path);
    EXPECT_EQ(ReadMergeInfoFile(), 2);
    ASSERT_NE(m_workspace.GetJobInfo(), nullptr);
    // The file has carriage returns, unlike the writer's own, and they must not end up in the
    // values. The mukim, past the end of the file, stays empty.
    EXPECT_EQ(m_workspace.GetJobInfo()->GetDistrict(), "PETALING");
    EXPECT_EQ(m_workspace.GetJobInfo()->GetMukim(), "");
}

TEST_F(MergeFilesTest, StationLinesOfTwentyNamesAndTheLotsClosingStation) {
    std::string route;
    for (int i = 1; i <= 45; ++i) route += Format("%s%d", i > 1 ? "," : "", i);
    std::string text;
    ASSERT_TRUE(FormatRouteStations(route, text));
    std::string first20;
    for (int i = 1; i <= 20; ++i) first20 += Format("%s%d", i > 1 ? "," : "", i);
    EXPECT_EQ(text.substr(0, first20.size() + 2), first20 + "\r\n");
    // The 45 names split into lines of 20, 20 and 5, and END makes the fourth line. The last name
    // line and END with their line ends are 14 + 2 + 3 + 2 = 21 characters.
    EXPECT_EQ(text.substr(text.size() - 21), "41,42,43,44,45\r\nEND\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);

    // Exactly 20 names: no empty line before END.
    ASSERT_TRUE(FormatRouteStations(first20, text));
    EXPECT_EQ(text, first20 + "\r\nEND\r\n");

    ASSERT_TRUE(FormatRouteStations("1,2,3,4,1", text));
    EXPECT_EQ(text, "1,2,3,4,1\r\nEND\r\n");
    // The same route is formatted under two kinds. With the lot kind current the closing station
    // that repeats the first is dropped, with kind 0 it stays.
    m_frame.SetCurrentRouteKind(kKindLot);
    ASSERT_TRUE(FormatRouteStations("1,2,3,4,1", text));
    EXPECT_EQ(text, "1,2,3,4\r\nEND\r\n");
    m_frame.SetCurrentRouteKind(0);
    // In the route report mode each line, END included, is set in by ten blanks.
    m_frame.SetFieldBookMode(kFieldBookModeRouteReport);
    ASSERT_TRUE(FormatRouteStations("1,2", text));
    EXPECT_EQ(text, "          1,2\r\n          END\r\n");
    // A route of commas alone holds no station name and is refused, which is how the route writer
    // knows to leave a record out.
    EXPECT_FALSE(FormatRouteStations(",,", text));
}

TEST_F(MergeFilesTest, RouteFileReadsBackThroughTheTransferImport) {
    AddTraverse("1", "A,B,C,D,A");
    AddTraverse("2", "D,E");
    auto* connection = new ConnectionLine("7");
    connection->SetRoute("A,E");
    connection->AddToJob();
    auto* coord = new CoordConnection("CC1");
    coord->SetRoute("A,B");
    coord->AddToJob();
    auto* direct = new DirectLine("DL1");
    direct->SetRoute("B,D");
    direct->AddToJob();
    AddLot(5, "A,B,C,A");
    AddLot(0, "A,C,D,A");
    auto* block = new Block("B1");
    block->SetLotText("1-3");
    block->SetRoute("1,2,-7,3,-6,4,5,6,7,8,1");
    block->AddToJob();
    // Fixed takes easting before northing while the file has northing first, so A is written as
    // 2000.000,1000.000. A station without a reference name gets two blanks in the third field.
    Fixed("A", 1000.0, 2000.0)->SetReferenceName("R5");
    Fixed("E", 10.5, 20.25);

    ASSERT_EQ(WriteMergeRouteFile(), 1);
    // The kind must be back at 0 after writing, as FormatRouteStations reads it: a lot kind left
    // behind would cut the closing station off the next closed route.
    EXPECT_EQ(m_frame.GetCurrentRouteKind(), 0);
    const std::string blc = JobFileBytes(".blc");
    EXPECT_NE(blc.find("TRAV,1\r\nA,B,C,D,A\r\nEND\r\n"), std::string::npos) << blc;
    EXPECT_NE(blc.find("BLOCK,B1\r\n1-3\r\n1,2,-7,3,-6,4,5,6,7,8,1\r\nEND\r\n"),
              std::string::npos);
    EXPECT_NE(blc.find("FIXED,A\r\n2000.000,1000.000,R5,,,M\r\nEND\r\n"), std::string::npos);
    EXPECT_NE(blc.find("FIXED,E\r\n20.250,10.500,  ,,,M\r\nEND\r\n"), std::string::npos);
    // A lot numbered 0 is not written, although it has a route.
    EXPECT_EQ(blc.find("LOT,0"), std::string::npos);
    // One line end throughout, as the program's other record files.
    for (size_t at = blc.find('\n'); at != std::string::npos; at = blc.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && blc[at - 1] == '\r') << "bare line feed at " << at;

    // Read back as written, and as a file of line feeds only (one written
    // before, or passed through a tool that dropped the carriage returns).
    std::string lineFeeds;
    for (const char c : blc)
        if (c != '\r') lineFeeds += c;
    const std::filesystem::path lfOnly = m_temp.path() / "lf only.blc";
    WriteBytes(lfOnly, lineFeeds);
    for (const std::filesystem::path& file : {JobFile(".blc"), lfOnly}) {
        SCOPED_TRACE(file.filename().string());
        ExpectRoutesReadBack(file);
    }
}

// An earlier build's job with traverses "01" and "1": written as they are
// (the user said Yes), then read into a new job, both are kept: "01" as
// traverse 1, the surveyor's traverse 1 as 1001, and the move named.
TEST_F(MergeFilesTest, IdsThatReadAsOneNumberAreBothKeptWhenReadBack) {
    AddTraverse("01", "A,B,C,A");
    AddTraverse("1", "D,E,F,D");
    ASSERT_EQ(WriteMergeRouteFile(), 1);
    const std::string blc = JobFileBytes(".blc");
    ASSERT_NE(blc.find("TRAV,01\r\n"), std::string::npos);
    ASSERT_NE(blc.find("TRAV,1\r\n"), std::string::npos);
    SwitchToEmptyJob();
    OpenInReader(JobFile(".blc"));
    // Cleared so that the single message counted below can come from the import alone.
    m_messages.m_calls.clear();
    theInputProcessor().ImportPmxRoutes();
    ASSERT_EQ(m_store->GetTraverses().size(), 2u);
    ASSERT_NE(m_store->FindTraverse("1"), nullptr);
    ASSERT_NE(m_store->FindTraverse("1001"), nullptr);
    EXPECT_EQ(m_store->FindTraverse("1")->GetRouteText(), "A,B,C,A");
    EXPECT_EQ(m_store->FindTraverse("1001")->GetRouteText(), "D,E,F,D");
    ASSERT_EQ(m_messages.Texts().size(), 1u) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_NE(m_messages.Texts()[0].find("Traverse 1 as 1001 (Traverse 1 holds 1)"), std::string::npos)
        << m_messages.Texts()[0];
}

// Starts from an empty job on each call, so what the first file brought in cannot satisfy the
// checks for the second.
void MergeFilesTest::ExpectRoutesReadBack(const std::filesystem::path& file) {
    SwitchToEmptyJob();
    OpenInReader(file);
    theInputProcessor().ImportPmxRoutes();
    EXPECT_EQ(m_store->FindTraverse("1")->GetRouteText(), "A,B,C,D,A");
    EXPECT_EQ(m_store->FindTraverse("2")->GetRouteText(), "D,E");
    EXPECT_EQ(m_store->FindConnectionLine("7")->GetRouteText(), "A,E");
    EXPECT_EQ(m_store->FindCoordConnection("CC1")->GetRouteText(), "A,B");
    EXPECT_EQ(m_store->FindDirectLine("DL1")->GetRouteText(), "B,D");
    ASSERT_NE(m_store->FindLot(5), nullptr);
    // The route comes back closed, although FormatRouteStations leaves a lot's closing station
    // off.
    EXPECT_EQ(m_store->FindLot(5)->GetRouteText(), "A,B,C,A");
    EXPECT_EQ(m_store->FindLot(0), nullptr);
    ASSERT_NE(m_store->FindBlock("B1"), nullptr);
    EXPECT_EQ(m_store->FindBlock("B1")->GetRouteText(), "1,2,-7,3,-6,4,5,6,7,8,1");
    EXPECT_EQ(m_store->FindBlock("B1")->GetLotText(), "1-3");
    double easting = 0.0;
    double northing = 0.0;
    ASSERT_EQ(m_store->FindStation("E")->GetCoordinates(easting, northing), 1);
    EXPECT_DOUBLE_EQ(easting, 10.5);
    EXPECT_DOUBLE_EQ(northing, 20.25);
    std::string reference;
    // The import does not take the third field as the reference name: A was written with R5 there
    // and still comes back without one.
    m_store->FindStation("A")->GetReferenceName(reference);
    EXPECT_EQ(reference, "");
}

TEST_F(MergeFilesTest, UnsplittableRouteLeavesItsHeaderOutToo) {
    AddTraverse("1", "A,B,C");
    // This route has no station names, so neither its header nor an END may appear. The records on
    // both sides must be whole, and the writer still answers 1.
    AddTraverse("2", ",,");
    AddTraverse("3", "C,D,E");
    ASSERT_EQ(WriteMergeRouteFile(), 1);
    EXPECT_EQ(JobFileBytes(".blc"), "TRAV,1\r\nA,B,C\r\nEND\r\nTRAV,3\r\nC,D,E\r\nEND\r\n");

    SwitchToEmptyJob();
    OpenInReader(JobFile(".blc"));
    theInputProcessor().ImportPmxRoutes();
    ASSERT_NE(m_store->FindTraverse("1"), nullptr);
    ASSERT_NE(m_store->FindTraverse("3"), nullptr);
    EXPECT_EQ(m_store->FindTraverse("1")->GetRouteText(), "A,B,C");
    EXPECT_EQ(m_store->FindTraverse("3")->GetRouteText(), "C,D,E");
    EXPECT_TRUE(m_messages.Texts().empty());
}
