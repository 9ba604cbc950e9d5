#pragma once
// Recording fakes of the user-interface services, for tests: every call is
// recorded in order, and answers come from a script.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"

struct RecordedMessage {
    enum class Kind { Box, Question, Beep } kind;
    std::string text;
    std::string caption;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    BeepKind beep = kBeepDefault;  // Beep
    bool defaultNo = false;        // Question: No is the default button
};

class FakeMessageService : public MessageService {
public:
    // Installs itself as the program's message service; the destructor
    // restores the default.
    FakeMessageService();
    ~FakeMessageService() override;

    int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
    int AskYesNo(const std::string& text, const std::string& caption) override;
    // Recorded as a question with defaultNo set; answered as AskYesNo is.
    int AskYesNoDefaultNo(const std::string& text, const std::string& caption) override;
    void Beep(BeepKind kind = kBeepDefault) override;
    // Recorded as a box whose text is the UTF-8 text as given.
    int MessageBoxUtf8(const std::string& utf8Text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override {
        return MessageBox(utf8Text, caption, buttons, icon);
    }

    // Answers given in turn to boxes and questions. When the script runs out,
    // a box answers OK (Yes for Yes/No boxes) and a question answers kYes.
    std::deque<int> m_answers;
    std::vector<RecordedMessage> m_calls;
    // Called while each box or question stands, before it is answered (a
    // test's tick of a timer, for one).
    std::function<void(const RecordedMessage&)> m_whileStanding;

    // Texts of the recorded boxes and questions, in order (beeps left out).
    std::vector<std::string> Texts() const;
    int BeepCount() const;
    // The kinds of the beeps, in order.
    std::vector<BeepKind> BeepKinds() const;

private:
    // The box just recorded stands: m_whileStanding runs.
    void Stand();
};

struct RecordedFrameCall {
    enum class Kind {
        Status,
        Step,
        Finish,
        Cursor,
        JobInfoDialog,
        AskCalVol,
        Confirmation,
        CreateProgress,
        Pump,
        Pick,
        FieldBookMode,
        StartTimer,
        KillTimer,
        CreateToolBars,
        CreateSketchBar,
        ShowToolBar,
        ActivateChild,
        RouteKind,
        RouteListDialog,
        CoordUnitConversion,
    } kind;
    int value = 0;     // pane, step count, cursor code, pick answer, field-book
                       // mode, bar code or route kind
    std::string text;  // status text; the confirmation text; the title
    int extra = 0;     // ShowToolBar: show
};

// One scripted answer of WaitMouseInput.
struct ScriptedPick {
    int16_t answer = kPickEnded;
    PickPoint point;
};

class FakeFrameService : public FrameService {
public:
    FakeFrameService();
    ~FakeFrameService() override;

    void SetStatusText(int pane, const std::string& text) override;
    void StepProgress(int count) override;
    void FinishProgress() override;
    void SetCursorByCode(int code) override;
    // Only recorded: the dialog and the job particulars it makes belong to
    // the user interface.
    void ShowJobInfoDialog() override;
    int32_t GetVarloSetFlag() const override { return m_varloSetFlag; }
    char GetFieldBookMode() const override { return m_fieldBookMode; }
    std::string GetCurrentLayerName() const override { return m_currentLayerName; }
    int16_t GetCurrentContainerKind() const override { return m_currentContainerKind; }
    // Recorded; runs m_onAskCalVol (a test's stand-in for what the user
    // enters) and answers from m_calVolAnswers, 0 (Skip) when they run out.
    int16_t AskCalVolForMainSheet() override;
    // Recorded with its text; runs m_onConfirmation (the test's answer,
    // left where the real dialog leaves it), when set.
    void ShowConfirmationText(const std::string& text) override;
    // Recorded in m_adoptDialogBlocks; runs m_onAdoptDialog (the test's
    // adoptions while the dialog is open), when set.
    void ShowAdoptDialogForBlock(const std::string& blockId) override;
    // The three pane helpers are recorded as Status calls of panes 0, 1, 2.
    void SetStatusTextSz(const char* text) override;
    void SetStatusPane1Text(const std::string& text) override;
    void SetCoordinateText(double easting, double northing) override;
    void CreateProgressBar() override;
    // Recorded; runs m_onPump, then answers m_pumpAnswer.
    int PumpWaitingMessages() override;
    // Recorded with the answer; answers from m_picks, kPickEnded when they
    // run out.
    int16_t WaitMouseInput(PickPoint& point) override;
    // Recorded; GetFieldBookMode answers it from then on.
    void SetFieldBookMode(char mode) override;
    void StartAutoSaveTimer() override;
    void KillAutoSaveTimer() override;
    void CreateToolBars() override;
    void CreateSketchBar() override;
    void ShowToolBarByCode(int16_t code, int16_t show) override;
    // Recorded; 1 when the title is in m_childTitles (exactly), else 0.
    int ActivateChildByTitle(const std::string& title) override;
    int16_t GetCurrentRouteKind() const override { return m_currentRouteKind; }
    // Recorded; GetCurrentRouteKind answers it from then on.
    void SetCurrentRouteKind(int16_t kind) override;
    // Recorded with the current route kind; runs m_onRouteListDialog.
    void ShowRouteListDialog() override;
    // Recorded with the pair given as text "%.3lf %.3lf" (easting first);
    // the next of m_conversions converts it, Cancel when they run out.
    int16_t ConvertCoordinateUnits(double& easting, double& northing) override;
    std::vector<std::string> GetCvNumberTexts() const override { return m_cvNumbers; }
    void AddCvNumber(const std::string& text) override { m_cvNumbers.push_back(text); }
    void ClearCvNumbers() override { m_cvNumbers.clear(); }

    std::vector<RecordedFrameCall> m_calls;
    // Answer of GetVarloSetFlag.
    int32_t m_varloSetFlag = 0;
    // Answer of GetFieldBookMode.
    char m_fieldBookMode = 0;
    std::string m_currentLayerName;
    int16_t m_currentContainerKind = 0;
    // Last text shown in each pane.
    std::string m_panes[4];
    // Answers of AskCalVolForMainSheet in turn.
    std::deque<int16_t> m_calVolAnswers;
    // Run by each AskCalVolForMainSheet before it answers, when set.
    std::function<void()> m_onAskCalVol;
    // Run by each StepProgress after it is recorded, with the count, when
    // set (a timer tick in the middle of a load, for instance).
    std::function<void(int)> m_onStep;
    // Run by each PumpWaitingMessages, when set.
    std::function<void()> m_onPump;
    int m_pumpAnswer = 1;
    std::deque<ScriptedPick> m_picks;
    // The block ids the adopt dialog was opened for, in order.
    std::vector<std::string> m_adoptDialogBlocks;
    std::function<void(const std::string&)> m_onAdoptDialog;
    std::function<void(const std::string&)> m_onConfirmation;
    int16_t m_currentRouteKind = 0;
    std::function<void()> m_onRouteListDialog;
    // Answers of ConvertCoordinateUnits in turn: the converted easting and
    // northing.
    std::deque<std::pair<double, double>> m_conversions;
    std::vector<std::string> m_cvNumbers;
    // Titles of the open child windows, for ActivateChildByTitle.
    std::vector<std::string> m_childTitles;
    // Calls of one kind.
    int CountOf(RecordedFrameCall::Kind kind) const;
    // Whether the status bar shows a progress bar now, and its total, by
    // the frame's rules: made by CreateProgressBar or the first step, gone
    // once the total passes 4999 or FinishProgress runs.
    bool m_progressShown = false;
    int m_progressTotal = 0;
};

struct RecordedReportLine {
    std::string text;
    int colour = kReportLineBlack;  // as given; AddReportLine records black
};

// The computation window's log: records every line with its colour code.
class FakeComputationLog : public ComputationLogService {
public:
    // Installs itself; the destructor restores the default.
    FakeComputationLog();
    ~FakeComputationLog() override;

    void AddReportLine(const std::string& text) override;
    void AddReportLineColor(const std::string& text, int colour) override;

    std::vector<RecordedReportLine> m_lines;
    // The texts in order.
    std::vector<std::string> Texts() const;
};
