// Computation volumes: the roll-over to the next volume, the issued CV
// numbers of survey mode 2, and the end page a main sheet leaves in the job.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/ReportDevice.h"
#include "platform/Codes.h"
#include "platform/FileSystem.h"
#include "test_output_fixture.h"

namespace {

class ReportVolumes : public OutputTest {
protected:
    // A volume in a slot: number, start page, end page.
    void SetVolume(int slot, int16_t volume, int16_t start, int16_t end) {
        CalVol& entry = Job().GetCalVol(slot);
        entry.SetVolume(volume);
        entry.SetStartPage(start);
        entry.SetEndPage(end);
    }
    void ContinueAt(int32_t slot, int16_t volume, int16_t page) {
        Job().SetCurrentVolumeSlot(slot);
        Job().SetCurrentVolume(volume);
        Job().SetCurrentPage(page);
    }
    // A main sheet of `pages` pages of one line each.
    void WritePages(ReportDevice& device, int pages) {
        for (int i = 0; i < pages; ++i) {
            device.WriteLine("l\r\n");
            device.EndPage();
        }
    }
    int AskedForVolume() const { return m_frame.CountOf(RecordedFrameCall::Kind::AskCalVol); }
};

// A main sheet that ends where the volume's end is not known yet stores
// that page without asking.
TEST_F(ReportVolumes, AnUnknownEndPageIsStoredWithoutAsking) {
    SetVolume(0, 5, 20, 0);
    ContinueAt(0, 5, 20);
    auto device = OpenReport(kReportMainSheet);
    WritePages(*device, 1);
    EXPECT_EQ(device->GetPageNumber(), 21);
    Finish(*device);
    EXPECT_EQ(Job().GetCalVol(0).GetEndPage(), 20);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// A report that ran past the end page the user entered asks whether to
// take the page it found.
TEST_F(ReportVolumes, ALaterEndPageIsTakenOnlyWhenTheUserAgrees) {
    for (const int answer : {kYes, kNo}) {
        SCOPED_TRACE(answer);
        m_messages.m_calls.clear();
        SetVolume(0, 5, 20, 22);
        ContinueAt(0, 5, 22);
        auto device = OpenReport(kReportMainSheet);
        WritePages(*device, 3);
        m_messages.m_answers = {answer};
        Finish(*device);
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Question);
        EXPECT_EQ(m_messages.m_calls[0].text,
                  "User Enter : CV :    5  End Page : 22\nSystem Find : CV :    5  End Page :   24\n"
                  "Update CV Setting ?");
        EXPECT_EQ(m_messages.m_calls[0].caption, "Confirmation");
        EXPECT_EQ(Job().GetCalVol(0).GetEndPage(), answer == kYes ? 24 : 22);
    }
}

TEST_F(ReportVolumes, OnlyAMainSheetOfTheSameVolumeAsks) {
    SetVolume(0, 5, 20, 22);
    ContinueAt(0, 5, 22);
    auto sub = OpenReport(kReportSubSheet, "sub.txt");
    WritePages(*sub, 3);
    Finish(*sub, "sub.txt");
    ContinueAt(0, 6, 22);  // the report prints another volume
    auto main = OpenReport(kReportMainSheet);
    WritePages(*main, 3);
    Finish(*main);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(Job().GetCalVol(0).GetEndPage(), 22);
}

// A report whose file was never made, or could not be written, printed no
// pages: the job's volume is left alone and nothing is asked.
TEST_F(ReportVolumes, AReportThatWroteNoFileLeavesTheVolumes) {
    SetVolume(0, 5, 20, 0);
    ContinueAt(0, 5, 20);
    ReportDevice unopened;
    unopened.SetReportKind(kReportMainSheet);
    unopened.SetFileName(PathOf("missing folder/mainsht.txt").string());
    EXPECT_EQ(unopened.OpenFile(), 0);
    EXPECT_FALSE(unopened.GetFileError().empty());
    WritePages(unopened, 2);
    EXPECT_EQ(unopened.FinishOutput(), 1);
    EXPECT_EQ(Job().GetCalVol(0).GetEndPage(), 0);

    SetVolume(0, 5, 20, 21);
    auto device = OpenReport(kReportMainSheet, "mainsht.txt");
    WritePages(*device, 4);
    FailingFileOps failing;
    failing.failRename = true;
    SetFileOpsForTesting(&failing);
    EXPECT_EQ(device->FinishOutput(), 0);
    SetFileOpsForTesting(nullptr);
    EXPECT_FALSE(device->GetFileError().empty());
    EXPECT_FALSE(std::filesystem::exists(PathOf("mainsht.txt")));
    EXPECT_EQ(Job().GetCalVol(0).GetEndPage(), 21);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

struct RollCase {
    const char* name;
    int32_t slot;          // the current slot, whose volume has run out
    bool nextHasStart;     // the following slot holds a volume
    int32_t slotAfter;
    int16_t cvAfter;       // the report's and the job's current volume
    int16_t pageAfter;     // the report's page
    int16_t jobPageAfter;  // the job's current page
    bool asked;
};

// Volume v in slot v - 1 runs from page 10 v + 1 to 10 v + 5; the report
// is on page 10 v + 6 of the current one.
TEST_F(ReportVolumes, TheVolumeRollsOverToTheNextSlot) {
    const std::vector<RollCase> cases = {
        {"slot 0 to 1", 0, true, 1, 2, 21, 21, false},
        {"slot 1 to 2", 1, true, 2, 3, 31, 31, false},
        {"slot 2 to 3", 2, true, 3, 4, 41, 41, false},
        {"slot 3 to 4", 3, true, 4, 5, 51, 51, false},
        {"slot 0, next slot empty", 0, false, 0, 1, 15, 15, true},
        {"slot 3, next slot empty", 3, false, 3, 4, 45, 45, true},
        {"all five slots used", 4, true, 4, 0, 0, 55, true},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame.m_calls.clear();
        for (int slot = 0; slot < JobInfo::kCalVolCount; ++slot) {
            const int16_t v = static_cast<int16_t>(slot + 1);
            SetVolume(slot, v, 10 * v + 1, 10 * v + 5);
        }
        if (!c.nextHasStart) SetVolume(c.slot + 1, 0, 0, 0);
        const int16_t v = static_cast<int16_t>(c.slot + 1);
        ContinueAt(c.slot, v, 10 * v + 6);
        ReportDevice device;
        Job().SetCurrentPage(10 * v + 1);  // the report began this volume
        device.CheckVolumePage();
        EXPECT_EQ(Job().GetCurrentVolumeSlot(), c.slotAfter);
        EXPECT_EQ(device.GetCvNumber(), c.cvAfter);
        EXPECT_EQ(device.GetPageNumber(), c.pageAfter);
        EXPECT_EQ(Job().GetCurrentPage(), c.jobPageAfter);
        if (c.cvAfter != 0) {
            EXPECT_EQ(Job().GetCurrentVolume(), c.cvAfter);
        }
        EXPECT_EQ(AskedForVolume(), c.asked ? 1 : 0);
        // The volume that ran out keeps the end page it had.
        EXPECT_EQ(Job().GetCalVol(c.slot).GetEndPage(), 10 * v + 5);
    }
}

TEST_F(ReportVolumes, AVolumeWithoutAnEndRunsTwoHundredPages) {
    SetVolume(0, 1, 1, 0);
    SetVolume(1, 2, 1, 0);
    for (const int16_t page : {200, 201}) {
        SCOPED_TRACE(page);
        ContinueAt(0, 1, page);
        ReportDevice device;
        Job().SetCurrentPage(1);
        device.CheckVolumePage();
        EXPECT_EQ(device.GetCvNumber(), page == 200 ? 1 : 2);
        EXPECT_EQ(Job().GetCalVol(0).GetEndPage(), page == 200 ? 0 : 200);
    }
}

// The volume dialog may open a new volume; the report continues with what
// the job holds afterwards.
TEST_F(ReportVolumes, TheVolumeDialogCanOpenTheNextVolume) {
    SetVolume(0, 7, 1, 5);
    ContinueAt(0, 7, 6);
    m_frame.m_onAskCalVol = [this] {
        SetVolume(1, 8, 1, 0);
        Job().SetCurrentVolume(8);
        Job().SetCurrentPage(1);
    };
    m_frame.m_calVolAnswers = {1};
    ReportDevice device;
    Job().SetCurrentPage(1);
    device.CheckVolumePage();
    EXPECT_EQ(device.GetCvNumber(), 8);
    EXPECT_EQ(device.GetPageNumber(), 1);
}

// A current slot outside the five comes from a damaged job file: it is
// never used as an index, and the report runs on as when the volumes are
// used up.
TEST_F(ReportVolumes, ADamagedVolumeSlotIsNeverUsed) {
    for (const int32_t slot : {-1, 5, 70000}) {
        SCOPED_TRACE(slot);
        m_frame.m_calls.clear();
        ContinueAt(slot, 3, 150);
        ReportDevice within;
        within.CheckVolumePage();
        EXPECT_EQ(within.GetPageNumber(), 150);
        EXPECT_EQ(AskedForVolume(), 0);

        ContinueAt(slot, 3, 250);
        ReportDevice past;
        past.CheckVolumePage();
        EXPECT_EQ(past.GetCvNumber(), 0);
        EXPECT_EQ(past.GetPageNumber(), 0);
        EXPECT_EQ(AskedForVolume(), 1);

        // The end of a main sheet leaves the volumes alone.
        auto device = OpenReport(kReportMainSheet);
        WritePages(*device, 1);
        Finish(*device);
        for (int i = 0; i < JobInfo::kCalVolCount; ++i)
            EXPECT_EQ(Job().GetCalVol(i).GetEndPage(), 0);
    }
}

// Survey mode 2 prints the numbers issued by the companion program, one per
// sheet; the table holds 502 and a sheet past it prints 0 and 0.
TEST_F(ReportVolumes, IssuedNumbersAreTakenBySheet) {
    m_workspace.SetSurveyMode(kSurveyMode2);
    auto device = OpenReport(kReportMainSheet);
    device->StoreCvNumber(0, 31, 4);
    device->StoreCvNumber(1, 32, 9);
    device->StoreCvNumber(501, 77, 5);
    device->StoreCvNumber(502, 88, 6);    // outside the table
    device->StoreCvNumber(-1, 99, 7);     // outside the table
    WritePages(*device, 2);
    EXPECT_EQ(device->GetCvNumbersUsed(), 2);
    EXPECT_EQ(device->GetCvNumber(), 32);
    EXPECT_EQ(device->GetPageNumber(), 10);

    for (int sheet = 2; sheet < 501; ++sheet) WritePages(*device, 1);
    ASSERT_EQ(device->GetSheetCount(), 501);
    EXPECT_EQ(device->GetCvNumber(), 0);  // unset entries
    WritePages(*device, 1);
    EXPECT_EQ(device->GetCvNumber(), 77);
    EXPECT_EQ(device->GetPageNumber(), 6);
    WritePages(*device, 1);
    EXPECT_EQ(device->GetSheetCount(), 503);
    EXPECT_EQ(device->GetCvNumber(), 0);
    EXPECT_EQ(device->GetPageNumber(), 1);
    EXPECT_EQ(device->GetCvNumbersUsed(), 503);

    const std::vector<std::string> lines = Lines(Finish(*device));
    std::vector<std::string> boxes;
    for (const std::string& line : lines)
        if (line.starts_with(std::string(88, ' ') + "| ")) boxes.push_back(line.substr(88));
    ASSERT_EQ(boxes.size(), 503u);
    EXPECT_EQ(boxes[0], "| 31   |");
    EXPECT_EQ(boxes[501], "| 77   |");
    EXPECT_EQ(boxes[502], "| 0    |");
}

}  // namespace
