/*
 * Gives an input source its default behaviour and keeps the slot that holds the current source.
 * Points and values are asked through the drawing view, while the file openers and readers answer
 * failure until a derived source overrides them. ReadWholeLine and ReadObservationRecord are built
 * on virtual calls, so they serve a derived source unchanged. Calls into the view are wrapped in a
 * RunningInputCall, whose shared count decides whether SetInputProcessor destroys a replaced
 * source at once or parks it.
 */
#include "entry/InputProcessor.h"

#include <vector>

#include "entry/InteractiveInput.h"
#include "model/ActiveView.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"

InputProcessor::~InputProcessor() = default;

int16_t InputProcessor::GetPointFromTwo(double, double, double, double, double&, double&) {
    return kAborted;
}

int16_t InputProcessor::GetPointFrom(double fromX, double fromY, double& x, double& y) {
    RunningInputCall running;
    // The view takes its start point from x and y, so they are overwritten before the call and no
    // longer hold the caller's values even if the user cancels.
    x = fromX;
    y = fromY;
    return TheDrawingView().InputOrthoOffsetPoint(x, y);
}

int16_t InputProcessor::GetPoint(double& x, double& y) {
    RunningInputCall running;
    return TheDrawingView().InputOrthoOffsetPoint(x, y);
}

int16_t InputProcessor::OpenWithFilter(const std::string&, const std::string&) { return kFailed; }

int16_t InputProcessor::OpenWithExtension(const std::string&) { return kFailed; }

int16_t InputProcessor::Open(const std::string&) { return kFailed; }

int16_t InputProcessor::OpenWithDialog() { return kFailed; }

void InputProcessor::Close() {}

int16_t InputProcessor::GetKind() const { return kInputBase; }

int16_t InputProcessor::ReadLine(std::string&) { return kFailed; }

int16_t InputProcessor::ReadWholeLine(std::string& line) {
    // Most lines come whole in one piece, read straight into `line`.
    if (ReadLine(line) != kDone) {
        line.clear();
        return kEndOfInput;
    }
    // A piece without a closing "\n" is the front of a longer line: "abc" then "def\n" gives
    // "abcdef\n". When ReadLine fails after a first piece, that piece is a last line without a
    // newline and still counts, hence kDone.
    std::string piece;
    while ((line.empty() || line.back() != '\n') && ReadLine(piece) == kDone) line += piece;
    return kDone;
}

int16_t InputProcessor::CheckLineRecord(ObservationRecord&) { return kFailed; }

int16_t InputProcessor::ReadLineRecord(ObservationRecord&) { return kFailed; }

int16_t InputProcessor::ImportVarloRoutes() { return kFailed; }

int16_t InputProcessor::OpenConfigFile() { return kFailed; }

int16_t InputProcessor::ImportPmxRoutes() { return kFailed; }

int16_t InputProcessor::BrowseFile() { return kDone; }

int16_t InputProcessor::GetPath(std::string&) { return kFailed; }

int16_t InputProcessor::GetPathChars(std::string&) { return kFailed; }

int16_t InputProcessor::ReadObservationRecord(ObservationRecord& record) {
    if (GetKind() != kInputFile) return kEndOfInput;
    return ReadLineRecord(record);
}

int16_t InputProcessor::InputDistance(double& distance) {
    RunningInputCall running;
    return TheDrawingView().InputShiftDistance(distance);
}

int16_t InputProcessor::InputNumberOfParts(int16_t& count) {
    RunningInputCall running;
    return TheDrawingView().InputNumberOfParts(count) != 0 ? kDone : kFailed;
}

int16_t InputProcessor::InputBearing(double& bearing) {
    RunningInputCall running;
    return TheDrawingView().InputBearing(bearing);
}

// ---- The slot

namespace {

std::unique_ptr<InputProcessor> g_current;
// Sources replaced while an operation was running, and how deep the
// running operations are nested.
std::vector<std::unique_ptr<InputProcessor>> g_replaced;
// A count rather than a flag, because one operation can start another: two nested calls take it 1,
// 2, 1, 0, and only the last step releases the parked sources.
int g_running = 0;

}  // namespace

InputProcessor& theInputProcessor() {
    if (!g_current) g_current = std::make_unique<InteractiveInput>();
    return *g_current;
}

void SetInputProcessor(std::unique_ptr<InputProcessor> source) {
    // The new source is in the slot before the old one is destroyed, so a destructor that asks for
    // the current source does not get the dying one.
    std::unique_ptr<InputProcessor> previous = std::move(g_current);
    g_current = std::move(source);
    if (previous && g_running > 0) g_replaced.push_back(std::move(previous));
    // Otherwise `previous` goes here.
}

RunningInputCall::RunningInputCall() { ++g_running; }

RunningInputCall::~RunningInputCall() {
    if (--g_running > 0) return;
    // Moved out first: a destructor may itself replace the source.
    std::vector<std::unique_ptr<InputProcessor>> replaced = std::move(g_replaced);
    g_replaced.clear();
}
