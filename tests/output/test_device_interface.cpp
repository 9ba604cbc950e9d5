// The device interface: what every device answers, the font-kind dispatch
// of the base, and the message service with its view forwarders.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/CadScreenDevice.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "plan/test_font_fixture.h"
#include "platform/Codes.h"
#include "support/RecordingDrawingView.h"
#include "test_output_fixture.h"

namespace {

using ViewKind = RecordedViewCall::Kind;

class DeviceInterface : public OutputTest {
protected:
    DeviceInterface() { FillTestFont(m_workspace.GetTextDrv()); }
};

struct DeviceCase {
    const char* name;
    std::function<std::unique_ptr<OutputDevice>()> make;
    int32_t sheetCount;    // a device that has written nothing
    int16_t setPenAnswer;  // 0 with the base's message
};

const std::vector<DeviceCase>& AllDevices() {
    static const std::vector<DeviceCase> cases = {
        {"base", [] { return std::make_unique<OutputDevice>(); }, 1, 0},
        {"screen", [] { return std::make_unique<CadScreenDevice>(); }, 1, 1},
        {"report", [] { return std::make_unique<ReportDevice>(); }, 0, 0},
    };
    return cases;
}

// Each device made current, as producers meet it, with no drawing window.
TEST_F(DeviceInterface, EveryDeviceAnswersTheSharedRules) {
    for (const DeviceCase& c : AllDevices()) {
        SCOPED_TRACE(c.name);
        SetOutputDevice(c.make());
        OutputDevice& device = theOutputDevice();
        m_messages.m_calls.clear();

        // Report devices are screens as far as the drawing code can tell.
        EXPECT_EQ(device.GetDeviceType(), kDeviceScreen);
        EXPECT_EQ(device.GetSheetCount(), c.sheetCount);

        EXPECT_EQ(device.SetPen(0xFF, 1, 2, '1'), c.setPenAnswer);
        if (c.setPenAnswer == 0) {
            ASSERT_EQ(m_messages.m_calls.size(), 1u);
            EXPECT_EQ(m_messages.m_calls[0].text, "Set Pen In Base Class");
            EXPECT_EQ(m_messages.m_calls[0].caption, "");
            EXPECT_EQ(m_messages.m_calls[0].buttons, MsgButtons::Ok);
        } else {
            EXPECT_TRUE(m_messages.m_calls.empty());
        }

        // The stroke font measures on every device, at scale 1000 without a
        // drawing window: "AB" is 1.75 glyph units, size 2, so it needs
        // 3.5 + 4 half sizes of the 100 m; 92.5 half sizes are free, 46 a
        // side.
        device.SetTextStyle(2.0, 0.0, 0, 0, 0, 0, kFontStroke, kAlignBottomLeft, 3);
        EXPECT_EQ(device.MeasureTextFit(0, 0, 100, 0, "AB"), 46);
        EXPECT_EQ(device.MeasureTextFit(0, 0, 7, 0, "AB"), 0);

        // Yes and No, and nothing else.
        m_messages.m_answers = {kNo, kYes};
        EXPECT_EQ(device.AskYesNo("Go on ?", "Confirmation"), kNo);
        EXPECT_EQ(device.AskYesNoCopy("Go on ?", "Confirmation"), kYes);
    }
}

// Devices that write no reports discard report lines.
TEST_F(DeviceInterface, OnlyTheReportDeviceWritesReportText) {
    CadScreenDevice screen;
    OutputDevice base;
    for (OutputDevice* device : {static_cast<OutputDevice*>(&screen), &base}) {
        EXPECT_EQ(device->WriteLine("a line\r\n"), 0);
        EXPECT_EQ(device->WriteText("a line\r\n"), 0);
        EXPECT_EQ(device->WriteTextBlock("a", 1, 2), 0);
        EXPECT_EQ(device->OpenFile(), 0);
        EXPECT_EQ(device->EnsureLines(100), 0);
        EXPECT_EQ(device->WriteSheetHeading(), 0);
        EXPECT_EQ(device->GetLinesOnPage(), 0);
        EXPECT_EQ(device->GetPageLength(), 0);
        EXPECT_EQ(device->NextSerialNumber(), 0);
        EXPECT_EQ(device->GetPrintTransform(), nullptr);
    }
}

// A question box that answers the box's own Yes and No codes.
class BoxCodeMessages : public MessageService {
public:
    int MessageBox(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        return kAnswerOk;
    }
    int AskYesNo(const std::string&, const std::string&) override { return kAnswerYes; }
    void Beep(BeepKind) override {}
};

TEST_F(DeviceInterface, QuestionsNeverAnswerAThirdValue) {
    BoxCodeMessages messages;
    SetMessageService(&messages);
    EXPECT_EQ(theOutputDevice().AskYesNo("Sure ?", "Confirmation"), kNo);
    SetMessageService(&m_messages);

    m_messages.m_answers = {kNo};
    EXPECT_EQ(theOutputDevice().ConfirmAreYouSure(), kNo);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Question);
    EXPECT_EQ(m_messages.m_calls[0].text, "Are You Sure !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Confirmation");
}

TEST_F(DeviceInterface, TheStrokeFontAndTheViewEachKeepTheirTextState) {
    RecordingDrawingView view(500);
    view.m_textStyleAnswer = 7;
    view.m_measureAnswer = 5;
    view.m_penColour = 0x0000FF;
    view.m_penIndex = 2;
    TextDrv& font = m_workspace.GetTextDrv();
    // Current, so that the stroke font asks the report for its (refused)
    // text pen rather than the screen.
    SetOutputDevice(std::make_unique<ReportDevice>());
    OutputDevice& device = theOutputDevice();

    // Kind 16: the font takes the style, the alignment and the measure.
    device.SetTextStyle(4.0, 0.0, 1, 1, 1, 1, kFontStroke, kAlignTopLeft, 3);
    EXPECT_EQ(device.GetFontKind(), kFontStroke);
    EXPECT_EQ(device.GetTextSize(), 4.0f);
    EXPECT_EQ(font.GetSize(), 2.0);  // at the view's scale 1:500
    EXPECT_EQ(device.SetTextAlignment(kAlignBottomCentre), kAlignBottomCentre);
    EXPECT_EQ(font.GetAlignment(), kAlignBottomCentre);
    EXPECT_EQ(device.MeasureTextFit(0, 0, 100, 0, "AB"), 46);
    EXPECT_TRUE(view.m_calls.empty());

    // Any other kind: the view's text, its answers passed on unchanged.
    EXPECT_EQ(device.SetTextStyle(2.5, 0.25, 1, 0, 1, 0, 4, kAlignTopRight, 9), 7);
    EXPECT_EQ(device.GetFontKind(), 4);
    EXPECT_EQ(device.SetTextAlignment(kAlignBottomRight), kAlignBottomRight);
    EXPECT_EQ(device.MeasureTextFit(1, 2, 3, 4, "AB"), 5);
    EXPECT_EQ(font.GetAlignment(), kAlignBottomCentre);
    ASSERT_EQ(view.m_calls.size(), 3u);
    EXPECT_EQ(view.m_calls[0].kind, ViewKind::TextStyle);
    EXPECT_EQ(view.m_calls[0].values, (std::vector<double>{2.5, 0.25, 1, 0, 1, 0, 4, 9}));
    EXPECT_EQ(view.m_calls[0].code, kAlignTopRight);
    EXPECT_EQ(view.m_calls[1].kind, ViewKind::TextAlignment);
    EXPECT_EQ(view.m_calls[1].code, kAlignBottomRight);
    EXPECT_EQ(view.m_calls[2].kind, ViewKind::Measure);
    EXPECT_EQ(view.m_calls[2].values, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(view.m_calls[2].text, "AB");

    // SetTextFont: weight 144, plain, in the palette index of the view's pen.
    view.m_calls.clear();
    EXPECT_EQ(device.SetTextFont(3.0, 0.5, 14, kAlignBottomLeft), 7);
    EXPECT_EQ(device.GetFontKind(), 14);
    ASSERT_EQ(view.m_calls.size(), 1u);
    EXPECT_EQ(view.m_calls[0].values, (std::vector<double>{3.0, 0.5, 144, 0, 0, 0, 14, 2}));
    EXPECT_EQ(view.m_calls[0].code, kAlignBottomLeft);
}

TEST_F(DeviceInterface, TheMessageServiceReachesTheFrameAndTheView) {
    RecordingDrawingView view;
    view.m_pickTolerance = 0.75;
    view.m_pickAnswer = 20;
    view.m_pickX = 10.5;
    view.m_pickY = -3.0;
    OutputDevice& device = theOutputDevice();

    device.ShowStatus("Job Opened !");
    device.SetStatusPane1Text("N 1.00  E 2.00");
    EXPECT_EQ(m_frame.m_panes[0], "Job Opened !");
    EXPECT_EQ(m_frame.m_panes[1], "N 1.00  E 2.00");
    device.SetStatusText("Station Not Found !");
    EXPECT_EQ(m_frame.m_panes[0], "Station Not Found !");
    device.ShowConfirmationText("Delete lot 12 ?");
    ASSERT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::Confirmation), 1);
    EXPECT_EQ(m_frame.m_calls.back().text, "Delete lot 12 ?");

    device.ShowMessageSz("one");
    device.ShowMessage("two");
    device.ShowMessageCaption("three", "Warning");
    ASSERT_EQ(m_messages.m_calls.size(), 3u);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "");
    EXPECT_EQ(m_messages.m_calls[2].caption, "Warning");

    device.SetErrorText("Misclose too big");
    EXPECT_EQ(device.GetErrorText(), "Misclose too big");

    device.Beep();
    device.SetRasterMode(kRasterMask);
    double tolerance = 0.0;
    device.GetPickTolerance(tolerance);
    EXPECT_EQ(tolerance, 0.75);
    const WorldPoint fixed[] = {{1, 2, 0}, {3, 4, 0}};
    double x = 0.0;
    double y = 0.0;
    EXPECT_EQ(device.RubberBandMove(fixed, x, y), 20);
    EXPECT_EQ(x, 10.5);
    EXPECT_EQ(y, -3.0);
    EXPECT_EQ(device.RubberBandMoveSnap(std::span(fixed, 1), x, y), 20);
    device.ComputeSymbolUnit(2.5);
    TextBoxCorners box{};
    device.ComputeTextBox(5, 6, "LOT 1", 40, box);
    device.DrawStationLabel(7, 8, "CP1");
    EXPECT_EQ(device.DrawRectangle(0, 0, 10, 5), 1);

    const std::vector<ViewKind> kinds = {ViewKind::Beep,          ViewKind::DrawMode,
                                         ViewKind::RubberFan,     ViewKind::RubberFanBrgDist,
                                         ViewKind::SymbolUnit,    ViewKind::TextBox,
                                         ViewKind::StationLabel,  ViewKind::Rectangle};
    ASSERT_EQ(view.m_calls.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(view.m_calls[i].kind, kinds[i]) << i;
    EXPECT_EQ(view.m_calls[1].code, kRasterMask);
    EXPECT_EQ(view.m_calls[2].values, (std::vector<double>{1, 2, 0, 3, 4, 0}));
    EXPECT_EQ(view.m_calls[3].code, 1);
    EXPECT_EQ(view.m_calls[4].values, (std::vector<double>{2.5}));
    EXPECT_EQ(view.m_calls[5].values, (std::vector<double>{5, 6, 2.0, 0.0}));
    EXPECT_EQ(view.m_calls[5].code, 40);
    EXPECT_EQ(view.m_calls[5].text, "LOT 1");
    EXPECT_EQ(view.m_calls[6].text, "CP1");
    EXPECT_EQ(view.m_calls[7].values, (std::vector<double>{0, 0, 10, 5}));
}

// A report can be current with no drawing window open: whatever still goes
// to the view reaches the null view, which draws nothing and answers 0.
TEST_F(DeviceInterface, WithoutADrawingWindowTheForwardersAnswerNothing) {
    ASSERT_EQ(m_workspace.GetActiveCadView(), nullptr);
    SetOutputDevice(OpenReport(kReportMainSheet));
    OutputDevice& device = theOutputDevice();

    EXPECT_EQ(TheDrawingView().GetPlanScale(), 1000);
    EXPECT_EQ(device.DrawRectangle(0, 0, 10, 10), 0);
    device.DrawStationLabel(1, 2, "CP1");
    device.Beep();
    device.SetRasterMode(kRasterDraw);
    device.ComputeSymbolUnit(2.0);
    TextBoxCorners box{};
    device.ComputeTextBox(0, 0, "x", 0, box);
    double tolerance = 9.0;
    device.GetPickTolerance(tolerance);
    EXPECT_EQ(tolerance, 0.0);
    const WorldPoint fixed[] = {{1, 2, 0}};
    double x = 4.0;
    double y = 5.0;
    EXPECT_EQ(device.RubberBandMove(fixed, x, y), 0);
    EXPECT_EQ(device.RubberBandMoveSnap(fixed, x, y), 0);
    // The null view keeps the text state boxes are measured at.
    EXPECT_EQ(device.SetTextFont(2.0, 0.0, kFontTrueType, kAlignTopLeft), 1);
    // Measured at scale 1000 with the fixed metrics: 50 x 0.02 wide, 110 x
    // 0.02 high, hanging below the anchor.
    device.ComputeTextBox(0, 0, "x", 0, box);
    EXPECT_DOUBLE_EQ(box[1].x, 1.0);
    EXPECT_DOUBLE_EQ(box[1].y, -2.2);
    EXPECT_DOUBLE_EQ(box[3].x, 0.0);
    EXPECT_DOUBLE_EQ(box[3].y, 0.0);
    EXPECT_EQ(device.MeasureTextFit(0, 0, 100, 0, "AB"), 0);

    // The stroke font still measures, at the scale of a new drawing.
    device.SetTextStyle(2.0, 0.0, 0, 0, 0, 0, kFontStroke, kAlignBottomLeft, 3);
    EXPECT_EQ(m_workspace.GetTextDrv().GetSize(), 2.0);
    EXPECT_EQ(device.MeasureTextFit(0, 0, 100, 0, "AB"), 46);
}

TEST_F(DeviceInterface, TheBaseKeepsItsDefaults) {
    OutputDevice device;
    EXPECT_EQ(device.GetLineType(), 0);
    EXPECT_EQ(device.GetErrorText(), "");
    EXPECT_EQ(device.GetTextSize(), 0.0f);
    EXPECT_EQ(device.GetFontKind(), kFontTrueType);
    EXPECT_EQ(device.FinishOutput(), 1);
    EXPECT_EQ(device.GetReportKind(), 0);
    EXPECT_EQ(device.GetCvNumbersUsed(), 0);
    EXPECT_EQ(device.GetLineCounter(), 0);
    EXPECT_EQ(device.GetPdfPageLines(), 0);
    EXPECT_EQ(device.WriteDxfTablesSection(), 0);
    FontPointList list;
    EXPECT_EQ(device.DrawPointList(list), 1);
    EXPECT_EQ(device.SelectTextPen(3, 2.0), 0);
}

}  // namespace
