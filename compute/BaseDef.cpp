/*
 * Runs the base comparison form without widgets: the edit texts sit in a map keyed by control id,
 * and the handlers read that map, change the job's comparisons and record where the focus goes.
 * RefreshList rebuilds the preview from the job and empties the fields; a completed save or delete
 * ends in it, so the next entry starts blank. A double click ties the fields to a stored
 * comparison through m_openedIndex, which decides whether a save must ask before replacing. The
 * searches fill a route field from two typed stations.
 */
#include "compute/BaseDef.h"

#include <cstdlib>
#include <memory>

#include "compute/Base.h"
#include "compute/RouteComputation.h"
#include "model/MapObj.h"
#include "platform/Format.h"
#include "model/TypedBoxes.h"
#include "platform/Services.h"

namespace {

constexpr const char* kBaseName = "1";
constexpr const char* kBaseLineName = "BASE";
constexpr const char* kPoAtMissing = "Please Enter At Station For PO Line !";
constexpr const char* kPoToMissing = "Please Enter To Station For PO Line !";
constexpr const char* kNewAtMissing = "Please Enter At Station For New Line !";
constexpr const char* kPoListMissing = "Please Enter To Station List For PO Route !";
constexpr const char* kNewListMissing = "Please Enter To Station List For New Route !";

// A damaged job file may leave a comparison without one of its lines: it
// then shows an empty route.
std::string RouteOf(const DirectLine* line) { return line ? line->GetRouteText() : std::string(); }
std::string FromOf(const DirectLine* line) { return line ? line->GetFromName() : std::string(); }
std::string ToOf(const DirectLine* line) { return line ? line->GetToName() : std::string(); }

std::unique_ptr<DirectLine> NewBaseLine(const std::string& route) {
    auto line = std::make_unique<DirectLine>(kBaseLineName);
    line->SetRoute(route);
    return line;
}

// The comparison's line gets the route; a missing line is made as a new
// comparison's is.
void PutRoute(Base& base, bool po, const std::string& route) {
    // A line already there is changed in place, so the comparison keeps the same DirectLine
    // object; the setters are called only when there is none to keep.
    DirectLine* line = po ? base.GetPoBase() : base.GetNewBase();
    if (line) {
        line->SetRoute(route);
    } else if (po) {
        base.SetPoBase(NewBaseLine(route));
    } else {
        base.SetNewBase(NewBaseLine(route));
    }
}

}  // namespace

BaseDefForm::~BaseDefForm() { RouteComputation::ResetLineNetwork(); }

const std::string& BaseDefForm::Text(int id) const {
    // A const lookup may not insert, so an unknown id is answered with one shared empty string,
    // which stays valid after the call.
    static const std::string empty;
    const auto found = m_texts.find(id);
    return found == m_texts.end() ? empty : found->second;
}

void BaseDefForm::Focus(int control, bool selected) {
    m_focus = control;
    m_focusSelected = selected;
}

// True means refused. Callers chain these with ||, so the first empty field stops the checks and
// just one message appears.
bool BaseDefForm::Refuse(int id, const char* message) {
    if (!Text(id).empty()) return false;
    Messages().MessageBox(message, "", MsgButtons::Ok, MsgIcon::None);
    Focus(id);
    return true;
}

void BaseDefForm::RefreshList() {
    m_rows.clear();
    m_selectedRow = -1;
    m_openedIndex = -1;
    size_t count = 0;
    if (const MapObj* job = theMapObj()) {
        // The job store keeps a comparison out of its list a second time.
        for (const auto& base : job->GetBases()) {
            ++count;
            const int n = static_cast<int>(count);
            // Two rows for each comparison, PO first: OnDblclkList and OnDelete rely on this when
            // they halve a row number to find the comparison.
            m_rows.push_back(Format("%2d ( PO )  : %s", n, RouteOf(base->GetPoBase()).c_str()));
            m_rows.push_back(Format("%2d ( New ) : %s", n, RouteOf(base->GetNewBase()).c_str()));
        }
    }
    m_texts.clear();
    // Written after the clear, which would wipe it. With two comparisons stored it proposes 3, one
    // past the list, so saving it unchanged adds a comparison instead of replacing one.
    Text(kRouteId) = Format("%d", static_cast<int>(count + 1));
    Focus(kPoAt);
}

// The station fields only have to be filled; what is stored is the two route lists.
void BaseDefForm::OnSave() {
    if (Refuse(kPoAt, kPoAtMissing) || Refuse(kPoTo, kPoToMissing) ||
        Refuse(kNewAt, kNewAtMissing) || Refuse(kNewTo, kPoToMissing) ||
        Refuse(kPoList, kPoListMissing) || Refuse(kNewList, kNewListMissing))
        return;
    MapObj* job = theMapObj();
    if (!job) return;
    const std::string poRoute = Text(kPoList);
    const std::string newRoute = Text(kNewList);
    // A reference into m_texts, which RefreshList clears: it must not be read after that call.
    const std::string& idText = Text(kRouteId);
    if (!idText.empty()) {
        int k = 0;
        // No whole number ("1.5", "3x"), or below 1 ("0"): refused with a
        // word, nothing saved and the fields as typed.
        if (!ReadIdBox(idText, IdBoxForm::Base, k)) {
            Focus(kRouteId, true);
            return;
        }
        // Ids count from 1, so id 3 is position 2. An id beyond the list falls through to a new
        // comparison, and the typed number itself is not kept.
        const size_t position = static_cast<size_t>(k - 1);
        if (position < job->GetBases().size()) {
            // Saving back to the comparison that was opened asks nothing; typing the number of
            // another stored one does. m_openedIndex is -1 when none was opened, which matches no
            // position.
            if (static_cast<int>(position) != m_openedIndex && !AgreeToReplace(IdBoxForm::Base, IdKeyOf(k))) {
                Focus(kRouteId, true);
                return;
            }
            Base& base = *job->GetBases()[position];
            PutRoute(base, true, poRoute);
            PutRoute(base, false, newRoute);
            RefreshList();
            return;
        }
    }
    // New comparisons share one name, so they are told apart by their position in the job's list.
    auto base = std::make_unique<Base>(kBaseName);
    base->SetPoBase(NewBaseLine(poRoute));
    base->SetNewBase(NewBaseLine(newRoute));
    job->AddBase(base.release());
    RefreshList();
}

// PO lines are tried first, then lines of any kind. The network is reset before each attempt so
// that neither search runs on one left by an earlier search. When both fail, the route field keeps
// its text.
void BaseDefForm::Search(int atId, int toId, int listId, const char* failure) {
    if (Refuse(atId, kPoAtMissing) || Refuse(toId, kPoToMissing)) return;
    std::string route;
    RouteComputation::ResetLineNetwork();
    if (RouteComputation::SearchPOLineChain(route, Text(atId), Text(toId)) == kDone) {
        Text(listId) = route;
        return;
    }
    RouteComputation::ResetLineNetwork();
    if (RouteComputation::SearchAnyLineChain(route, Text(atId), Text(toId)) == kDone) {
        Text(listId) = route;
        return;
    }
    Messages().Beep(kBeepDefault);
    Messages().MessageBox(failure, "ERROR", MsgButtons::Ok, MsgIcon::None);
}

void BaseDefForm::OnSearchPORoute() {
    Search(kPoAt, kPoTo, kPoList, "Auto Search for PO Route failed !");
}

void BaseDefForm::OnSearchNewRoute() {
    Search(kNewAt, kNewTo, kNewList, "Auto Search for New Route failed !");
}

void BaseDefForm::OnDblclkList(int row) {
    const MapObj* job = theMapObj();
    if (!job || row < 0) return;
    // Either row of a pair opens the same comparison: rows 4 and 5 both give index 2, shown as id
    // 3.
    const size_t index = static_cast<size_t>(row / 2);
    if (index >= job->GetBases().size()) return;
    const Base& base = *job->GetBases()[index];
    const DirectLine* po = base.GetPoBase();
    const DirectLine* fresh = base.GetNewBase();
    Text(kPoAt) = FromOf(po);
    Text(kPoTo) = ToOf(po);
    Text(kPoList) = RouteOf(po);
    Text(kNewAt) = FromOf(fresh);
    Text(kNewTo) = ToOf(fresh);
    Text(kNewList) = RouteOf(fresh);
    Text(kRouteId) = Format("%d", static_cast<int>(index + 1));
    m_selectedRow = row;
    m_openedIndex = static_cast<int>(index);
}

void BaseDefForm::OnDelete() {
    MapObj* job = theMapObj();
    if (!job || m_selectedRow < 0) return;
    // The job's positions shift after a deletion, so the refresh that follows must drop the
    // selected row and the opened index.
    job->DeleteBaseAt(static_cast<size_t>(m_selectedRow / 2));
    RefreshList();
}

void BaseDefForm::OnDeleteAll() {
    if (Messages().MessageBox("Are You Sure You Want To Delete All ?", "Warning", MsgButtons::YesNo,
                              MsgIcon::Question) != kAnswerYes)
        return;
    if (MapObj* job = theMapObj()) job->DeleteAllBases();
    RefreshList();
}

// Enter leads from the PO stations to the PO search, then the new stations, the new search and
// Save. The walk passes over both route lists; Enter in one of them goes on from there.
void BaseDefForm::OnOK(int focused) {
    switch (focused) {
        case kPoAt:
            if (!Refuse(kPoAt, kPoAtMissing)) Focus(kPoTo, true);
            break;
        case kPoTo:
            if (!Refuse(kPoTo, kPoToMissing)) Focus(kPoSearch);
            break;
        case kPoSearch:
            OnSearchPORoute();
            Focus(kNewAt);
            break;
        case kNewAt:
            if (!Refuse(kNewAt, kNewAtMissing)) Focus(kNewTo, true);
            break;
        case kNewTo:
            if (!Refuse(kNewTo, kPoToMissing)) Focus(kNewSearch);
            break;
        case kPoList:
            if (!Refuse(kPoList, kPoListMissing)) Focus(kNewAt, true);
            break;
        case kNewList:
            if (!Refuse(kNewList, kNewListMissing)) Focus(kSave);
            break;
        case kNewSearch:
            OnSearchNewRoute();
            Focus(kSave);
            break;
        case kSave: OnSave(); break;
        default: break;
    }
}
