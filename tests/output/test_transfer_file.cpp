// The transfer file of the drawing product: All Lots and Selected over a
// small job, byte for byte, the place header by area type, and the files
// that cannot be made or written.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "output/TransferFile.h"
#include "platform/FileSystem.h"
#include "support/ExportTestBase.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The lot-range dialog answering from a script: nullopt is Cancel.
class ScriptedLotRange : public LotRangeDialog {
public:
    ScriptedLotRange() { SetLotRangeDialog(this); }
    ~ScriptedLotRange() override { SetLotRangeDialog(nullptr); }
    int16_t AskLotRange(std::string& lots) override {
        ++m_asked;
        if (m_answers.empty() || !m_answers.front()) return 0;
        lots = *m_answers.front();
        m_answers.erase(m_answers.begin());
        return 1;
    }
    std::vector<std::optional<std::string>> m_answers;
    int m_asked = 0;
};

class TransferFileTest : public ExportTestBase {
protected:
    TransferFileTest() {
        std::string folder = m_folder.path().string();
        m_ws.SetJobFolder(folder);
        m_ws.SetJobNameAsRecorded("K123");
        JobInfo& job = *m_ws.GetJobInfo();
        job.SetStateName("SELANGOR");
        job.SetDistrict("PETALING");
        job.SetMukim("DAMANSARA");
        job.SetAreaType(kAreaTown);
        job.SetSurveyFileRef("PU/123/2026");
        job.SetSurveyClass(2);
        job.SetApprovedBy("JUPEM");
        m_drawing->SetExtent(1000.0, 2000.0, 1500.0, 2600.0);

        // A square A-B-C-D; the line C-D is stored as D-C, so the lot runs
        // against it. A has stone numbers, B a plain mark, C none, D no
        // coordinates.
        auto station = [&](const char* name, double e, double n, bool located) {
            auto* s = new Station(name);
            if (located) s->SetCoordinates(e, n);
            m_store.AddStation(s);
            return s;
        };
        station("A", 1100.0, 2100.0, true)->SetMarker(new MarkerNumber("BKB", "12", "3"));
        station("B", 1100.0, 2300.0, true)->SetMarker(new Marker("BKB"));
        station("C", 1300.0, 2300.0, true);
        station("D", 0.0, 0.0, false);
        station("E", 1400.0, 2400.0, true);
        station("F", 1450.0, 2450.0, true);
        auto line = [&](const char* from, const char* to, double bearing, double distance,
                        uint8_t kind) {
            auto* l = new ReducedLine;
            l->SetFromStation(from);
            l->SetToStation(to);
            l->SetBearing(bearing, kAnglePacked);
            l->SetDistance(distance, kMetre);
            l->SetKind(kind);
            m_store.AddLine(l);
        };
        line("A", "B", 0.0, 200.0, kLineObserved);
        line("B", "C", 90.0, 200.0, 9);
        line("D", "C", 0.3015, 200.004, kLineObserved);
        line("D", "A", 270.0, 200.0, kLineObserved);
        for (int number : {3, 5, 9}) {
            auto* lot = new Lot(number);
            lot->SetRoute("A,B,C,D,A");
            lot->SetArea(40000.0 + number);
            lot->AddToJob();
        }
        auto* joined = new ConnectionLine("1");
        joined->SetRoute("A,B");
        joined->AddToJob();
        auto* alone = new ConnectionLine("2");
        alone->SetRoute("E,F");
        alone->AddToJob();
    }
    fs::path TransferFile() const { return m_folder.path() / "K123_x.dat"; }

    TempFolder m_folder{"vlx-xfile"};
    ScriptedLotRange m_range;
};

TEST_F(TransferFileTest, AllLotsAsGolden) {
    EXPECT_EQ(TransferAllLots(), 1);
    ExpectGoldenIn(ReadFileBytes(TransferFile()), "transfer", "all_lots_x.dat");
    EXPECT_EQ(GetTransferName(), "K123");
    const std::vector<std::string> status = StatusTexts();
    EXPECT_EQ(status, (std::vector<std::string>{"Retrieving Lot 3", "Retrieving Lot 5",
                                                "Retrieving Lot 9",
                                                "Quillmap Transfer File Generated !"}));
}

// Selected writes the file only for a list the job holds whole: a lot
// missing anywhere in it is named ("Lot %ld Not Found !" for the first,
// then every one left out), nothing is written and the file of before
// stays.
TEST_F(TransferFileTest, SelectedWritesOnlyAWholeList) {
    m_range.m_answers = {std::string("3")};
    EXPECT_EQ(TransferSelectedLots(), 1);
    // D has no coordinates: its legs are left out and named, never written
    // at N 0, E 0.
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{
                  "2 lines not exported, a station at their end has no coordinates : D-C, D-A"}));
    ExpectGoldenIn(ReadFileBytes(TransferFile()), "transfer", "selected_x.dat");
    const std::string before = ReadFileBytes(TransferFile());

    const struct {
        const char* list;
        const char* first;
        const char* leftOut;
    } kCases[] = {
        {"3-5,9", "Lot 4 Not Found !", "no lot 4 of the list"},
        {"3,1", "Lot 1 Not Found !", "no lot 1 of the list"},
        {"1,3", "Lot 1 Not Found !", "no lot 1 of the list"},
        {"2-4,7,9", "Lot 2 Not Found !", "no lot 2, 4, 7 of the list"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.list);
        m_messages.m_calls.clear();
        m_range.m_answers = {std::string(c.list)};
        EXPECT_EQ(TransferSelectedLots(), 0);
        const std::vector<std::string> texts = m_messages.Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], c.first);
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        EXPECT_NE(texts[1].find(TransferFile().filename().string()), std::string::npos) << texts[1];
        EXPECT_NE(texts[1].find(c.leftOut), std::string::npos) << texts[1];
        EXPECT_NE(texts[1].find("the file of before is kept"), std::string::npos) << texts[1];
        EXPECT_EQ(ReadFileBytes(TransferFile()), before);
    }

    // A lot listed again is written once: the same file as of lot 3 alone.
    for (const char* list : {"3,3", "3-3,3", " 3 , 3"}) {
        SCOPED_TRACE(list);
        m_messages.m_calls.clear();
        m_range.m_answers = {std::string(list)};
        EXPECT_EQ(TransferSelectedLots(), 1);
        EXPECT_EQ(ReadFileBytes(TransferFile()), before);
    }
    // A lot missing twice is named once.
    m_messages.m_calls.clear();
    m_range.m_answers = {std::string("3,4,4")};
    EXPECT_EQ(TransferSelectedLots(), 0);
    ASSERT_EQ(m_messages.Texts().size(), 2u);
    EXPECT_NE(m_messages.Texts()[1].find("no lot 4 of the list"), std::string::npos) << m_messages.Texts()[1];

    // Cancel, and a range that cannot be expanded, write nothing.
    fs::remove(TransferFile());
    m_range.m_answers = {std::nullopt};
    EXPECT_EQ(TransferSelectedLots(), 0);
    m_range.m_answers = {std::string("1-999999999")};
    EXPECT_EQ(TransferSelectedLots(), 0);
    EXPECT_FALSE(fs::exists(TransferFile()));
}

TEST_F(TransferFileTest, PlaceLineByAreaType) {
    const struct {
        uint8_t type;
        const char* line;
    } cases[] = {{kAreaTown, "\n   BANDAR DAMANSARA\n"},
                 {kAreaSmallTown, "\n   PEKAN DAMANSARA\n"},
                 {kAreaMukim, "\n   MUKIM DAMANSARA\n"},
                 {7, "\n   MUKIM DAMANSARA\n"}};
    for (const auto& c : cases) {
        m_ws.GetJobInfo()->SetAreaType(c.type);
        ASSERT_EQ(TransferAllLots(), 1);
        EXPECT_NE(ReadFileBytes(TransferFile()).find(c.line), std::string::npos) << c.line;
    }
}

TEST_F(TransferFileTest, AFileThatCannotBeMadeOrWritten) {
    WriteBytes(TransferFile(), "old");
    {
        FailingFileOps ops;
        ops.failRename = true;
        ScopedFileOps scoped(&ops);
        EXPECT_EQ(TransferAllLots(), 0);
    }
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0].rfind("The file " + TransferFile().string() +
                                              " could not be written : ",
                                          0),
              0u)
        << m_messages.Texts()[0];
    EXPECT_EQ(ReadFileBytes(TransferFile()), "old");

    m_messages.m_calls.clear();
    fs::remove(TransferFile());
    std::string gone = (m_folder.path() / "gone").string();
    m_ws.SetJobFolder(gone);
    EXPECT_EQ(TransferAllLots(), 0);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"The file " + gone + "/" + GetTransferName() +
                                       "_x.dat could not be written : cannot make a temporary file: No "
                                       "such file or directory !"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
}

}  // namespace
