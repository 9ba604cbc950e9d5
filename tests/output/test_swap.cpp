// Swapping the current device around a job of output: there is always a
// current device, the old one is finished before it goes, and a new screen
// device is current afterwards on every path.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "output/CadScreenDevice.h"
#include "output/ReportDevice.h"
#include "test_output_fixture.h"

namespace {

class DeviceSwap : public OutputTest {
protected:
    // Marks the current device, so that a device made later is known to be
    // another one even at the same address.
    void MarkCurrent() { theOutputDevice().SetErrorText("the old device"); }

    void ExpectFreshScreen() {
        OutputDevice& device = theOutputDevice();
        EXPECT_NE(dynamic_cast<CadScreenDevice*>(&device), nullptr);
        EXPECT_EQ(device.GetErrorText(), "");
        EXPECT_EQ(device.GetFontKind(), kFontTrueType);
    }

    std::unique_ptr<OutputDevice> NewReport() { return std::make_unique<ReportDevice>(); }

    int16_t Prepare(OutputDevice& device, uint8_t kind, const std::string& name) {
        device.SetReportKind(kind);
        device.SetFileName(PathOf(name).string());
        return device.OpenFile();
    }
};

TEST_F(DeviceSwap, TheCurrentDeviceIsNeverMissing) {
    EXPECT_NE(dynamic_cast<CadScreenDevice*>(&theOutputDevice()), nullptr);
    auto previous = SetOutputDevice(nullptr);
    EXPECT_NE(previous, nullptr);
    EXPECT_NE(dynamic_cast<CadScreenDevice*>(&theOutputDevice()), nullptr);
    EXPECT_EQ(theOutputDevice().GetSheetCount(), 1);
}

TEST_F(DeviceSwap, AReportIsWrittenThroughTheCurrentDevice) {
    MarkCurrent();
    bool reportCurrent = false;
    const int16_t result = RunOutput(
        NewReport(), [&](OutputDevice& d) { return Prepare(d, kReportUnpaged, "list.txt"); },
        [&](OutputDevice&) {
            reportCurrent = dynamic_cast<ReportDevice*>(&theOutputDevice()) != nullptr;
            theOutputDevice().WriteText("first\r\n");
            theOutputDevice().WriteLine("second\r\n");
        });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(reportCurrent);
    EXPECT_EQ(ReadBytes(PathOf("list.txt")), "first\r\nsecond\r\n");
    ExpectFreshScreen();
}

TEST_F(DeviceSwap, AProducerThatThrowsStillLeavesAFinishedReportAndAScreen) {
    Job().GetCalVol(0).SetVolume(3);
    Job().GetCalVol(0).SetStartPage(10);
    Job().GetCalVol(0).SetEndPage(0);
    Job().SetCurrentVolume(3);
    Job().SetCurrentPage(10);
    MarkCurrent();
    EXPECT_THROW(RunOutput(
                     NewReport(),
                     [&](OutputDevice& d) { return Prepare(d, kReportMainSheet, "main.txt"); },
                     [&](OutputDevice&) {
                         theOutputDevice().WriteLine("a line\r\n");
                         throw std::runtime_error("producer failed");
                     }),
                 std::runtime_error);
    ExpectFreshScreen();
    EXPECT_EQ(ReadBytes(PathOf("main.txt")), "a line\r\n");
    // The end of the report ran: the volume learnt an end page (the page
    // before the one the report was on, as no footer ended that page).
    EXPECT_EQ(Job().GetCalVol(0).GetEndPage(), 9);
}

TEST_F(DeviceSwap, AFileThatCannotBeMadeWritesNothing) {
    MarkCurrent();
    bool produced = false;
    const int16_t result = RunOutput(
        NewReport(),
        [&](OutputDevice& d) { return Prepare(d, kReportUnpaged, "no such folder/list.txt"); },
        [&](OutputDevice&) { produced = true; });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(produced);
    ExpectFreshScreen();
    EXPECT_FALSE(std::filesystem::exists(PathOf("no such folder")));
}

// Every kind of device ends its job the same way.
TEST_F(DeviceSwap, AfterAnyOutputANewScreenIsCurrent) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        MarkCurrent();
        std::unique_ptr<OutputDevice> device;
        if (i == 0) device = std::make_unique<OutputDevice>();
        if (i == 1) device = std::make_unique<CadScreenDevice>();
        if (i == 2) device = NewReport();
        EXPECT_EQ(RunOutput(std::move(device), [](OutputDevice&) { return 1; },
                            [](OutputDevice& d) { d.DrawLine(0, 0, 1, 1); }),
                  1);
        ExpectFreshScreen();
    }
}

// A report opened while another is open: the open one is finished (its
// file written) before the new one takes over.
TEST_F(DeviceSwap, BeginningOutputFinishesTheDeviceItReplaces) {
    OutputDevice& first = BeginOutput(NewReport());
    ASSERT_EQ(Prepare(first, kReportUnpaged, "first.txt"), 1);
    theOutputDevice().WriteText("kept\r\n");
    OutputDevice& second = BeginOutput(NewReport());
    EXPECT_EQ(&theOutputDevice(), &second);
    EXPECT_EQ(ReadBytes(PathOf("first.txt")), "kept\r\n");
    ASSERT_EQ(Prepare(second, kReportUnpaged, "second.txt"), 1);
    theOutputDevice().WriteText("also kept\r\n");
    EXPECT_EQ(EndOutput(), 1);
    EXPECT_EQ(ReadBytes(PathOf("second.txt")), "also kept\r\n");
    ExpectFreshScreen();
}

// Finishing runs once, however often the swap routines meet the device.
TEST_F(DeviceSwap, AReportIsFinishedOnce) {
    Job().GetCalVol(0).SetVolume(3);
    Job().GetCalVol(0).SetStartPage(10);
    Job().SetCurrentVolume(3);
    Job().SetCurrentPage(10);
    auto device = OpenReport(kReportMainSheet);
    EXPECT_EQ(device->FinishOutput(), 1);
    EXPECT_EQ(device->GetPageNumber(), 9);
    EXPECT_EQ(device->FinishOutput(), 1);
    EXPECT_EQ(device->GetPageNumber(), 9);
}

}  // namespace
