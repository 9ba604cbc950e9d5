/*
 * Holds the program-wide message, frame and log services, each pointer starting at a silent object
 * so that the accessors have something to return before one is installed. It also counts the boxes
 * standing and the picks that ended in leaving. A pick comes from the frame as a code, TurnOfPick
 * translates it, and WaitPickTurn counts a leave before returning it, so a caller comparing
 * PicksLeft before and after sees the change.
 */
#include "platform/Services.h"

#include "platform/Format.h"
#include "platform/TextCodec.h"

namespace {

// Used when no user interface is installed (tools, tests that do not care):
// boxes answer OK, questions answer No, nothing is shown.
class SilentMessageService : public MessageService {
public:
    int MessageBox(const std::string&, const std::string&, MsgButtons buttons, MsgIcon) override {
        // OkCancel falls on the OK side, so code that asks this way goes on as if confirmed.
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? kAnswerNo
                                                                                   : kAnswerOk;
    }
    // Questions answer from another set of codes than boxes, so this is kNo and not kAnswerNo.
    int AskYesNo(const std::string&, const std::string&) override { return kNo; }
    void Beep(BeepKind) override {}
};

class SilentFrameService : public FrameService {
public:
    void SetStatusText(int, const std::string&) override {}
    void StepProgress(int) override {}
    void FinishProgress() override {}
    void SetCursorByCode(int) override {}
    void ShowJobInfoDialog() override {}
};

class SilentComputationLog : public ComputationLogService {
public:
    void AddReportLine(const std::string&) override {}
    void AddReportLineColor(const std::string&, int) override {}
};

SilentMessageService g_silentMessages;
SilentFrameService g_silentFrame;
MessageService* g_messages = &g_silentMessages;
FrameService* g_frame = &g_silentFrame;
SilentComputationLog g_silentLog;
ComputationLogService* g_log = &g_silentLog;

}  // namespace

int MessageService::MessageBoxUtf8(const std::string& utf8Text, const std::string& caption,
                                   MsgButtons buttons, MsgIcon icon) {
    // Goes through the virtual MessageBox, so a service that overrides only that still shows these
    // texts. The caption is passed on unconverted.
    return MessageBox(Utf8ToCp1252(utf8Text), caption, buttons, icon);
}

MessageService& Messages() { return *g_messages; }

void SetMessageService(MessageService* service) {
    g_messages = service ? service : &g_silentMessages;
}

FrameService& Frame() { return *g_frame; }

void SetFrameService(FrameService* service) { g_frame = service ? service : &g_silentFrame; }

ComputationLogService& ComputationLog() { return *g_log; }

void SetComputationLogService(ComputationLogService* service) {
    g_log = service ? service : &g_silentLog;
}

namespace {
// A count and not a flag, because boxes can stand over one another: with two up, closing one
// leaves 1.
int g_standingBoxes = 0;
}  // namespace

StandingBox::StandingBox() { ++g_standingBoxes; }
StandingBox::~StandingBox() { --g_standingBoxes; }
int StandingBox::Count() { return g_standingBoxes; }

namespace {
uint64_t g_picksLeft = 0;
}  // namespace

PickTurn TurnOfPick(int16_t answer) {
    switch (answer) {
    case kPickPoint: return PickTurn::Point;
    case kPickMoved: return PickTurn::Move;
    case kPickRightButton: return PickTurn::RightButton;
    case kPickRightDouble: return PickTurn::RightDouble;
    case kPickEnded: return PickTurn::Escape;
    // Takes kPickLeft as well as unknown codes, so 24 and 99 both end the loop.
    default: return PickTurn::Leave;
    }
}

int16_t PickAnswerOf(PickTurn turn) {
    switch (turn) {
    case PickTurn::Point: return kPickPoint;
    case PickTurn::Move: return kPickMoved;
    case PickTurn::RightButton: return kPickRightButton;
    case PickTurn::RightDouble: return kPickRightDouble;
    case PickTurn::Escape: return kPickEnded;
    case PickTurn::Leave: break;
    }
    // Leave comes here, so an unknown code does not survive the round trip: 99 becomes Leave and
    // returns as 24.
    return kPickLeft;
}

PickTurn WaitPickTurn(PickPoint& point) {
    const PickTurn turn = TurnOfPick(Frame().WaitMouseInput(point));
    // Counted here so that the picking loops need not do it themselves. With the silent frame each
    // wait answers kPickLeft and so adds one.
    if (turn == PickTurn::Leave) NoteLeftDrawing();
    return turn;
}

void NoteLeftDrawing() { ++g_picksLeft; }

uint64_t PicksLeft() { return g_picksLeft; }

std::string FrameService::CoordinateText(double easting, double northing) {
    // The arguments go in the reverse of the parameter order, because the text puts northing
    // first.
    return Format("N %-.2lf  E %-.2lf (m)", northing, easting);
}

int IsNonCadTitle(const std::string& title) {
    static const char* const kTitles[] = {
        "Surveyed Line Entry", "Computation Process Report", "All Station Marker Type ",
        "Lot Station Marker Type ", "Akui Line Entry", "Enter Computed Line Reference",
        "Velaxis", "Sketch", "View All Field Book [ Not Editable ]", "PO Line Entry",
    };
    for (const char* part : kTitles)
        if (title.find(part) != std::string::npos) return 1;
    return 0;
}
