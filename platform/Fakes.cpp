/*
 * Records what the program asks of its message boxes, frame window and computation log, and plays
 * back scripted answers, so code that uses these services can run without a display. Each
 * constructor installs its object as the current service, and each destructor uninstalls it only
 * while it is still the current one. A call that has a callback is recorded before the callback
 * runs, so the callback can inspect it. Scripted answers are taken from the front of a deque, and
 * a fixed default applies once the deque is empty.
 */
#include "platform/Fakes.h"

#include <tuple>

#include "platform/Format.h"

FakeMessageService::FakeMessageService() { SetMessageService(this); }

FakeMessageService::~FakeMessageService() {
    // A fake created later may have taken this one's place; clearing the service without the check
    // would uninstall that newer one.
    if (&Messages() == this) SetMessageService(nullptr);
}

void FakeMessageService::Stand() {
    if (!m_whileStanding) return;
    // Stays alive until the function returns, so it spans the whole callback; without a callback
    // none is made.
    const StandingBox standing;
    // A copy, because the callback may raise another box: that appends to m_calls, which can
    // reallocate and leave a reference dangling.
    const RecordedMessage call = m_calls.back();
    m_whileStanding(call);
}

int FakeMessageService::MessageBox(const std::string& text, const std::string& caption,
                                   MsgButtons buttons, MsgIcon icon) {
    m_calls.push_back({RecordedMessage::Kind::Box, text, caption, buttons, icon});
    Stand();
    // Looked at only after Stand, so m_whileStanding can still push the answer for the box that is
    // standing. The scripted value is returned as it is, with no check against the buttons shown.
    if (!m_answers.empty()) {
        int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? kAnswerYes
                                                                               : kAnswerOk;
}

int FakeMessageService::AskYesNo(const std::string& text, const std::string& caption) {
    m_calls.push_back(
        {RecordedMessage::Kind::Question, text, caption, MsgButtons::YesNo, MsgIcon::Question});
    Stand();
    if (!m_answers.empty()) {
        int answer = m_answers.front();
        m_answers.pop_front();
        // Only kNo counts as No; any other scripted value becomes kYes. A scripted 10 returns 10,
        // while a scripted 2 returns 9.
        return answer == kNo ? kNo : kYes;
    }
    return kYes;
}

int FakeMessageService::AskYesNoDefaultNo(const std::string& text, const std::string& caption) {
    const int answer = AskYesNo(text, caption);
    m_calls.back().defaultNo = true;
    return answer;
}

// Beeps go into the same list as boxes and questions, which keeps their order relative to each
// other. They use up no answer and do not run m_whileStanding.
void FakeMessageService::Beep(BeepKind kind) {
    RecordedMessage call{RecordedMessage::Kind::Beep, {}, {}};
    call.beep = kind;
    m_calls.push_back(call);
}

std::vector<BeepKind> FakeMessageService::BeepKinds() const {
    std::vector<BeepKind> kinds;
    for (const auto& call : m_calls)
        if (call.kind == RecordedMessage::Kind::Beep) kinds.push_back(call.beep);
    return kinds;
}

std::vector<std::string> FakeMessageService::Texts() const {
    std::vector<std::string> out;
    for (const auto& call : m_calls)
        if (call.kind != RecordedMessage::Kind::Beep) out.push_back(call.text);
    return out;
}

int FakeMessageService::BeepCount() const {
    int n = 0;
    for (const auto& call : m_calls) n += call.kind == RecordedMessage::Kind::Beep;
    return n;
}

FakeFrameService::FakeFrameService() { SetFrameService(this); }

FakeFrameService::~FakeFrameService() {
    if (&Frame() == this) SetFrameService(nullptr);
}

void FakeFrameService::SetStatusText(int pane, const std::string& text) {
    m_calls.push_back({RecordedFrameCall::Kind::Status, pane, text});
    // A pane outside 0 to 3 is still recorded in m_calls, but its text is not kept in m_panes.
    if (pane >= 0 && pane < 4) m_panes[pane] = text;
}

void FakeFrameService::StepProgress(int count) {
    m_calls.push_back({RecordedFrameCall::Kind::Step, count, {}});
    // A step without a bar starts a new one from zero. Steps of 3000 and 2000 bring the total to
    // 5000, which passes 4999 and hides the bar; a further step of 10 then shows a bar with total
    // 10.
    if (!m_progressShown) {
        m_progressShown = true;
        m_progressTotal = 0;
    }
    m_progressTotal += count;
    if (m_progressTotal > 4999) m_progressShown = false;
    // Runs last, so the callback sees the total and the shown flag with this step already counted.
    if (m_onStep) m_onStep(count);
}

void FakeFrameService::FinishProgress() {
    m_calls.push_back({RecordedFrameCall::Kind::Finish, 0, {}});
    // The total is cleared only if a bar is still showing. One that went away by passing 4999
    // keeps its last total, say 5000, after this call.
    if (m_progressShown) m_progressTotal = 0;
    m_progressShown = false;
}

void FakeFrameService::SetCursorByCode(int code) {
    m_calls.push_back({RecordedFrameCall::Kind::Cursor, code, {}});
}

void FakeFrameService::ShowJobInfoDialog() {
    m_calls.push_back({RecordedFrameCall::Kind::JobInfoDialog, 0, {}});
}

int16_t FakeFrameService::AskCalVolForMainSheet() {
    m_calls.push_back({RecordedFrameCall::Kind::AskCalVol, 0, {}});
    // Runs before the queue is tested, so the callback may supply the very answer this call
    // returns.
    if (m_onAskCalVol) m_onAskCalVol();
    if (m_calVolAnswers.empty()) return 0;
    const int16_t answer = m_calVolAnswers.front();
    m_calVolAnswers.pop_front();
    return answer;
}

void FakeFrameService::ShowConfirmationText(const std::string& text) {
    m_calls.push_back({RecordedFrameCall::Kind::Confirmation, 0, text});
    if (m_onConfirmation) m_onConfirmation(text);
}

void FakeFrameService::ShowAdoptDialogForBlock(const std::string& blockId) {
    m_adoptDialogBlocks.push_back(blockId);
    if (m_onAdoptDialog) m_onAdoptDialog(blockId);
}

void FakeFrameService::SetStatusTextSz(const char* text) {
    // The qualified call bypasses virtual dispatch, so an override of SetStatusText in a derived
    // class is not run from here. Null is turned into an empty text, since a std::string must not
    // be built from a null pointer.
    FakeFrameService::SetStatusText(0, text ? text : "");
}

void FakeFrameService::SetStatusPane1Text(const std::string& text) {
    FakeFrameService::SetStatusText(1, text);
}

void FakeFrameService::SetCoordinateText(double easting, double northing) {
    FakeFrameService::SetStatusText(2, CoordinateText(easting, northing));
}

void FakeFrameService::CreateProgressBar() {
    m_calls.push_back({RecordedFrameCall::Kind::CreateProgress, 0, {}});
    m_progressShown = true;
    m_progressTotal = 0;
}

int FakeFrameService::PumpWaitingMessages() {
    m_calls.push_back({RecordedFrameCall::Kind::Pump, 0, {}});
    if (m_onPump) m_onPump();
    return m_pumpAnswer;
}

int16_t FakeFrameService::WaitMouseInput(PickPoint& point) {
    // Starts out as kPickEnded, which is what remains when no pick is scripted.
    ScriptedPick pick;
    if (!m_picks.empty()) {
        pick = m_picks.front();
        m_picks.pop_front();
    }
    // The caller's point is written only for these two answers; with any other it keeps the value
    // it came in with.
    if (pick.answer == kPickPoint || pick.answer == kPickMoved) point = pick.point;
    m_calls.push_back({RecordedFrameCall::Kind::Pick, pick.answer, {}});
    return pick.answer;
}

void FakeFrameService::SetFieldBookMode(char mode) {
    m_calls.push_back({RecordedFrameCall::Kind::FieldBookMode, mode, {}});
    m_fieldBookMode = mode;
}

void FakeFrameService::StartAutoSaveTimer() {
    m_calls.push_back({RecordedFrameCall::Kind::StartTimer, 0, {}});
}

void FakeFrameService::KillAutoSaveTimer() {
    m_calls.push_back({RecordedFrameCall::Kind::KillTimer, 0, {}});
}

void FakeFrameService::CreateToolBars() {
    m_calls.push_back({RecordedFrameCall::Kind::CreateToolBars, 0, {}});
}

void FakeFrameService::CreateSketchBar() {
    m_calls.push_back({RecordedFrameCall::Kind::CreateSketchBar, 0, {}});
}

void FakeFrameService::ShowToolBarByCode(int16_t code, int16_t show) {
    m_calls.push_back({RecordedFrameCall::Kind::ShowToolBar, code, {}, show});
}

int FakeFrameService::ActivateChildByTitle(const std::string& title) {
    m_calls.push_back({RecordedFrameCall::Kind::ActivateChild, 0, title});
    // The comparison is exact, including case. The request has been recorded by now, whether or
    // not a title matches.
    for (const auto& child : m_childTitles)
        if (child == title) return 1;
    return 0;
}

void FakeFrameService::SetCurrentRouteKind(int16_t kind) {
    m_calls.push_back({RecordedFrameCall::Kind::RouteKind, kind, {}});
    m_currentRouteKind = kind;
}

void FakeFrameService::ShowRouteListDialog() {
    // Holds the route kind at the moment of opening; a change made by the callback does not alter
    // this entry.
    m_calls.push_back({RecordedFrameCall::Kind::RouteListDialog, m_currentRouteKind, {}});
    if (m_onRouteListDialog) m_onRouteListDialog();
}

int16_t FakeFrameService::ConvertCoordinateUnits(double& easting, double& northing) {
    // The text is built before the references are overwritten, so it shows the pair as given: 12.5
    // and 7 are recorded as "12.500 7.000".
    m_calls.push_back({RecordedFrameCall::Kind::CoordUnitConversion, 0,
                       Format("%.3lf %.3lf", easting, northing)});
    if (m_conversions.empty()) return 0;
    // Assigns both of the caller's variables at once through references. When no conversion is
    // left, the return above leaves them unchanged.
    std::tie(easting, northing) = m_conversions.front();
    m_conversions.pop_front();
    return 1;
}

int FakeFrameService::CountOf(RecordedFrameCall::Kind kind) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& call : m_calls) n += call.kind == kind;
    return n;
}

FakeComputationLog::FakeComputationLog() { SetComputationLogService(this); }

FakeComputationLog::~FakeComputationLog() {
    if (&ComputationLog() == this) SetComputationLogService(nullptr);
}

void FakeComputationLog::AddReportLine(const std::string& text) {
    // Stored with an explicit black, so it cannot be told apart from a coloured line that was
    // given black.
    m_lines.push_back({text, kReportLineBlack});
}

void FakeComputationLog::AddReportLineColor(const std::string& text, int colour) {
    m_lines.push_back({text, colour});
}

std::vector<std::string> FakeComputationLog::Texts() const {
    std::vector<std::string> out;
    for (const auto& line : m_lines) out.push_back(line.text);
    return out;
}
