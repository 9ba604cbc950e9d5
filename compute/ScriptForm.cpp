/*
 * Runs one of seven fixed batch changes on the open job or the active plan. A double click stores
 * the script's index and copies its text to m_text, where the quoted argument can be changed.
 * OnStart checks that both are present and hands them to Run, which picks the action by index and
 * takes from the text no more than the argument.
 */
#include "compute/ScriptForm.h"

#include "compute/Block.h"
#include "drawing/GraphicContainer.h"
#include "model/ActiveView.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Services.h"

namespace {

void Done() { Messages().MessageBox("Done !", "Info", MsgButtons::Ok, MsgIcon::Information); }

void Warn(const char* text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

void SetControlLots(MapObj& job, uint8_t flag) {
    for (const auto& filed : job.GetBlocks()) filed.second->SetControlLot(flag);
}

void SetStatuses(MapObj& job, uint8_t status) {
    // Coordinates stay as they are, defined or not.
    for (const auto& filed : job.GetStations()) filed.second->SetStatus(status);
}

// Works on the active CAD view's drawing rather than on the job; a missing view and a view without
// a drawing end in the same warning.
void DeleteTexts(const std::string& value) {
    const ActiveDrawingView* view = theWorkspace().GetActiveCadView();
    GraphicContainer* drawing = view ? view->GetGraphicContainer() : nullptr;
    if (!drawing) {
        Warn("No Plan Specified !");
        return;
    }
    drawing->DeleteTextsWithValue(value);
    Done();
}

void SetMarkers(MapObj& job, const std::string& abbreviation, bool all) {
    // Only the leading characters of each abbreviation are compared, so the
    // whole argument goes to the parser.
    const Marker parsed(abbreviation);
    const uint8_t code = parsed.GetCode();
    // Refused before the loop, so an unknown abbreviation changes no station.
    if (code == kNoMarkType) {
        Warn("Invalid Marker Type !");
        return;
    }
    for (const auto& filed : job.GetStations()) {
        Station& station = *filed.second;
        const Marker* mark = station.GetMarker();
        // Without `all`, a station that already has a real mark type keeps it; one with no marker,
        // or with kNoMarkType, gets the new code.
        if (all || !mark || mark->GetCode() == kNoMarkType) station.SetMarkerType(code);
    }
    Done();
}

}  // namespace

const std::vector<std::string>& ScriptForm::Scripts() {
    // The order must match the Script enum, because the list index is passed to Run as the script
    // number.
    static const std::vector<std::string> scripts{
        "Apply Control Lot OFF to all lot ",
        "Apply Control Lot ON to all lot",
        "Delete Text = \"AAA\" From Plan",
        "Set Undefined Marker Type = \"BKL\" ",
        "Reset All Marker Type = \"BKL\" ",
        "Set All Stations To Fixed Status",
        "Set All Stations To Fresh Status",
    };
    return scripts;
}

bool ScriptForm::QuotedArgument(const std::string& text, std::string& argument) {
    const size_t first = text.find('"');
    if (first == std::string::npos) return false;
    const size_t last = text.rfind('"');
    // In the delete script's text the quotes stand at 14 and 18, so substr(15, 3) gives "AAA". A
    // single quote makes last equal first: the argument is empty, yet the result is true.
    argument = last > first ? text.substr(first + 1, last - first - 1) : std::string();
    return true;
}

void ScriptForm::OnListDoubleClick(int index) {
    // An index outside the list keeps the earlier choice and its text.
    if (index < 0 || index >= static_cast<int>(Scripts().size())) return;
    m_chosen = index;
    m_text = Scripts()[static_cast<size_t>(index)];
}

void ScriptForm::OnStart() {
    if (m_chosen < 0) {
        Messages().MessageBox("No Script Selected !", "", MsgButtons::Ok, MsgIcon::None);
        return;
    }
    if (m_text.empty()) return;
    // Declared before Run so that it lives until the script has finished.
    FrameWaitCursor wait;
    Run(m_chosen, m_text);
}

void ScriptForm::Run(int script, const std::string& text) {
    MapObj* job = theMapObj();
    if (!job) return;
    std::string argument;
    switch (script) {
        case kControlLotOff:
        case kControlLotOn:
            SetControlLots(*job, script == kControlLotOn ? 1 : 0);
            Done();
            break;
        case kDeleteText:
            // A text without quotes ends the script silently, with nothing changed and no "Done
            // !".
            if (QuotedArgument(text, argument)) DeleteTexts(argument);
            break;
        case kSetUndefinedMarker:
        case kResetAllMarkers:
            if (QuotedArgument(text, argument))
                SetMarkers(*job, argument, script == kResetAllMarkers);
            break;
        case kAllFixed:
        case kAllFresh:
            SetStatuses(*job, script == kAllFixed ? kStationFixed : kStationFresh);
            Done();
            break;
        default: break;
    }
}
