/*
 * Runs one form in two modes, picked by the kind: direct lines, or offset lines kept as
 * base-comparison routes. A definition is loaded by its id or found by searching a route between
 * the From and To boxes; either way the result lands in the text boxes, and saving writes it to
 * the job and the entry list. The mode decides which job collection is used and which search runs.
 * The chain searches share a line network that outlives a single search, so the form drops it on
 * closing.
 */
#include "compute/DirectLineDef.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "compute/DirectLine.h"
#include "compute/RouteComputation.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "model/TypedBoxes.h"
#include "platform/Services.h"

namespace {

// Pads the id to five characters, so "12" is followed by three blanks and " : " before the route.
// ReplaceEntry finds an old entry by building this text again, so the list must hold exactly the
// same format.
std::string DirectLineEntry(const std::string& id, const std::string& route) {
    return Format("%-5s : ", id.c_str()) + route;
}

// The entry list scrolls so a replaced entry this far down stays in view.
constexpr int kReplacedVisible = 16;

}  // namespace

DirectLineDefForm::DirectLineDefForm(int16_t kind) : m_openKind(kind) {
    SetKind(kind);
    m_entryCapitals = false;
    m_emptyEntrySaves = true;
}

DirectLineDefForm::~DirectLineDefForm() { RouteComputation::ResetLineNetwork(); }

void DirectLineDefForm::OpenDefinition() {
    SetKind(m_openKind);
    {
        FrameWaitCursor wait;
        FillRouteList();
    }
    if (IsOffset()) {
        m_title = "Define Offset Line ";
        Focus(Control::RouteId);
    } else {
        m_title = "Define Direct Line ";
        ProposeNextId();
        Focus(Control::From);
    }
}

bool DirectLineDefForm::FindRoute(const std::string& id, std::string& route) const {
    MapObj* job = theMapObj();
    if (!job) return false;
    const DirectLine* found = IsOffset() ? job->FindBaseRouteLine(id) : job->FindDirectLine(id);
    if (!found) return false;
    found->GetRoute(route);
    return true;
}

// Answers 0 when no key can be read from the id box. An unknown id still answers 1, with the route
// box emptied and the From, To and Book boxes left as they were.
int16_t DirectLineDefForm::LoadDefinition(const std::optional<std::string>& id) {
    if (id) m_idText = *id;
    std::string key;
    if (!ReadIdKey(key)) return 0;
    MapObj* job = theMapObj();
    const DirectLine* found = nullptr;
    if (job) found = IsOffset() ? job->FindBaseRouteLine(key) : job->FindDirectLine(key);
    NoteOpened(key, found != nullptr);
    if (found) {
        std::string route;
        found->GetRoute(route);
        if (!route.empty()) m_routeText = route;
        m_fromText = found->GetFromName();
        m_toText = found->GetToName();
        m_bookText = found->GetReferenceName();
    } else {
        m_routeText.clear();
    }
    Focus(Control::Entry);
    return 1;
}

bool DirectLineDefForm::CheckEndBox(std::string& box) {
    // One station name is checked as if it were a whole route. The capitals go to the check alone,
    // so a valid box keeps its text as typed.
    if (ValidateRouteStations(ToUpperAscii(box)) == 1) return true;
    box.clear();
    return false;
}

void DirectLineDefForm::OnEnter(Control from) {
    switch (from) {
        case Control::RouteId:
            if (!m_idText.empty()) Focus(Control::From);
            break;
        case Control::From:
            if (m_fromText.empty()) break;
            if (CheckEndBox(m_fromText)) {
                m_toText.clear();
                Focus(Control::To);
            } else {
                Focus(Control::From);
            }
            break;
        case Control::To:
            if (m_toText.empty()) break;
            if (!CheckEndBox(m_toText))
                Focus(Control::To);
            else if (!HasBook())
                Focus(Control::Search);
            else
                Focus(Control::Book, true);
            break;
        case Control::Book: Focus(Control::Search); break;
        case Control::Search: OnSearch(); break;
        case Control::Next: OnNext(); break;
        default: ConnectivityDefForm::OnEnter(from); break;
    }
}

void DirectLineDefForm::OnSearch() {
    const std::string id = m_idText.substr(0, kSearchIdLength);
    if (id.empty()) {
        Messages().MessageBox("Please Enter Route ID !", "", MsgButtons::Ok, MsgIcon::None);
        return;
    }
    // These copies also keep the searched names fixed while SearchDirectLine swaps the box texts.
    const std::string from = m_fromText.substr(0, kEndReadLength);
    const std::string to = m_toText.substr(0, kEndReadLength);
    if (from.empty() || to.empty()) return;
    FrameWaitCursor wait;
    if (AutoSearch(id, from, to) == 1)
        Focus(Control::Next);
    else
        Focus(Control::From, true);
}

int16_t DirectLineDefForm::AutoSearch(const std::string& /*id*/, const std::string& from,
                                      const std::string& to) {
    return IsOffset() ? SearchOffsetLine(from, to) : SearchDirectLine(from, to);
}

int16_t DirectLineDefForm::SearchDirectLine(const std::string& from, const std::string& to) {
    MapObj* job = theMapObj();
    if (!job) return 0;
    // A stored direct line wins over a new search. The ends are tried in both orders: when A to B
    // is asked for and the line is filed as B to A, the From and To boxes are swapped to match its
    // stored route.
    const DirectLine* existing = job->FindDirectLineByEnds(from, to);
    if (!existing) {
        existing = job->FindDirectLineByEnds(to, from);
        if (existing) std::swap(m_fromText, m_toText);
    }
    if (existing) {
        m_idText = existing->GetId();
        NoteOpened(m_idText, true);
        m_bookText = existing->GetReferenceName();
        existing->GetRoute(m_routeText);
        return 1;
    }
    std::string route;
    if (RouteComputation::SearchFieldLineChain(route, from, to) == 1 && !route.empty()) {
        m_routeText = route;
        return 1;
    }
    // Reached when no chain was found. A line that already joins the two stations, in either
    // direction, gets its own message instead of the failure.
    if (job->FindLineByIds(from, to) || job->FindLineByIds(to, from)) {
        Messages().MessageBox("Line Found As Direct Connected Line !", "Warning", MsgButtons::Ok,
                              MsgIcon::Warning);
    } else {
        Messages().Beep();
        Messages().MessageBox("Auto Search for Direct Line failed !", "ERROR", MsgButtons::Ok,
                              MsgIcon::Error);
    }
    return 0;
}

int16_t DirectLineDefForm::SearchOffsetLine(const std::string& from, const std::string& to) {
    std::string route;
    const int16_t found = RouteComputation::SearchAnyLineChain(route, from, to);
    // The network stays built after a search, and a built one ignores a new line filter. It is
    // dropped here, found or not, so that a later search does not run on this one's lines.
    RouteComputation::ResetLineNetwork();
    if (found == 1 && !route.empty()) {
        m_routeText = route;
        return 1;
    }
    Messages().Beep();
    Messages().MessageBox("Auto Search for Offset failed !", "ERROR", MsgButtons::Ok,
                          MsgIcon::Error);
    return 0;
}

void DirectLineDefForm::ReplaceEntry(const std::string& id, const std::string& oldRoute,
                                     const std::string& route) {
    const auto at =
        std::find(m_entries.begin(), m_entries.end(), DirectLineEntry(id, oldRoute));
    if (at == m_entries.end()) {
        AddListItem(id, route);
        return;
    }
    *at = DirectLineEntry(id, route);
    const int index = static_cast<int>(at - m_entries.begin());
    // An entry at index 20 puts index 4 at the top; at index 16 or less the scroll position is
    // left alone.
    if (index > kReplacedVisible) m_topIndex = index - kReplacedVisible;
}

bool DirectLineDefForm::SaveCurrent() {
    if (HasBook()) {
        // The lines the computation stores are booked under it.
        const std::string fault = FieldBookNameFault(m_bookText, "book");
        if (!fault.empty()) {
            Messages().MessageBox(fault, "Warning", MsgButtons::Ok, MsgIcon::Warning);
            return false;
        }
    }
    return ConnectivityDefForm::SaveCurrent();
}

void DirectLineDefForm::SaveDefinition(const std::string& id, const std::string& route) {
    if (IsOffset()) {
        SaveOffsetLine(id, route);
        return;
    }
    MapObj* job = theMapObj();
    if (!job) return;
    m_bookText = ToUpperAscii(m_bookText.substr(0, kBookLength));
    DirectLine* line = job->FindDirectLine(id);
    if (line) {
        std::string oldRoute;
        line->GetRoute(oldRoute);
        ReplaceEntry(id, oldRoute, route);
    } else {
        line = new DirectLine(id);
        // The number is the id's leading digits: "6A" stores 6, and an id that starts with a
        // letter stores 0.
        if (JobInfo* info = theWorkspace().GetJobInfo())
            info->StoreDefinitionNumber(kKindDirectLine, std::atoi(id.c_str()));
        AddListItem(id, route);
    }
    // An empty Book box leaves an existing line's reference name as it was.
    line->SetReferenceName(m_bookText);
    line->SetRoute(route);
    line->AddToJob();
    ProposeNextId();
    Focus(Control::RouteId, true);
}

void DirectLineDefForm::SaveOffsetLine(const std::string& id, const std::string& route) {
    MapObj* job = theMapObj();
    if (!job) return;
    DirectLine* line = job->FindBaseRouteLine(id);
    // Kept in a flag because `line` is set in both cases further down, and AddBaseRouteLine is due
    // for a new line alone, once its route is in.
    const bool stored = line != nullptr;
    if (stored) {
        std::string oldRoute;
        line->GetRoute(oldRoute);
        ReplaceEntry(id, oldRoute, route);
    } else {
        line = new DirectLine(id);
        AddListItem(id, route);
    }
    line->SetRoute(route);
    if (!stored) job->AddBaseRouteLine(line);
    // Preset because ComputeBearingDistance can leave both untouched; the boxes then show 0.0000
    // and 0.000.
    double bearing = 0.0;
    double distance = 0.0;
    line->ComputeBearingDistance(bearing, distance);
    // A route from A to C shows "C-A", the direction the bearing is given in.
    m_offsetEnds = line->ClosingLineEnds("-");
    m_offsetBearing = Format("%.4lf", bearing);
    m_offsetDistance = Format("%.3lf", distance);
    m_idText.clear();
}

void DirectLineDefForm::OnDone() {
    // A refused save leaves the boxes for correction. After a save the Book text is kept, so it
    // carries over to the next line.
    if (!SaveCurrent()) return;
    m_entryText.clear();
    m_fromText.clear();
    m_toText.clear();
    m_routeText.clear();
    Focus(IsOffset() ? Control::RouteId : Control::From);
}

void DirectLineDefForm::OnDeleteAll() {
    if (IsOffset()) {
        if (Messages().MessageBox("Are You Sure ?", "Warning", MsgButtons::YesNo,
                                  MsgIcon::Question) != kAnswerYes)
            return;
        RouteListForm::OnDeleteAll();
        FillRouteList();
        return;
    }
    if (Messages().MessageBox(
            "Are You Sure You Want To Delete All The System Auto-Searched Direct Line ?",
            "Warning", MsgButtons::YesNo, MsgIcon::Question) == kAnswerYes) {
        if (MapObj* job = theMapObj()) job->DeleteAllOfKind(kKindGeneratedDirectLine);
        FillRouteList();
    }
    RouteListForm::OnDeleteAll();
    FillRouteList();
}

void DirectLineDefForm::OnExit() {
    ConnectivityDefForm::OnExit();
    // The network notices a replaced job store, but not lines added to the same one. A form that
    // is closed and kept gets no destructor call, so the reset is needed here too.
    RouteComputation::ResetLineNetwork();
}

IdBoxForm DirectLineDefForm::IdForm() const { return IdBoxForm::DirectLine; }
