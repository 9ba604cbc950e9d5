/*
 * Keeps the state shown by the route picking dialog in step with the RouteBuilder that holds the
 * route. Typed or stored stations become rows through ShowRoute, and edits to the rows go back by
 * feeding the builder again. Show runs the m_onShow callback, so the fields must be set before it
 * is called. Where the drawn route is to be erased, ReplayRoute(0) runs before the builder is
 * reset, while it still holds that route. NewLotForm stands apart and only checks a typed lot
 * number.
 */
#include "compute/RouteDefineForm.h"

#include "compute/RouteBuilder.h"
#include "compute/Traverse.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/RouteString.h"
#include "model/StringList.h"
#include "model/TypedBoxes.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

// The largest id of the kind held, or its counter, + 1.
std::string NextId(int16_t kind) {
    const MapObj* job = theMapObj();
    // With no job open the numbering starts at "1".
    return job ? job->NextIdText(kind) : "1";
}

}  // namespace

void RouteDefineForm::Show() {
    if (m_onShow) m_onShow();
}

void RouteDefineForm::ResetKeepingKind() {
    // The kind is read before Reset and set again after it, so the next route is of the same kind
    // whatever Reset does to it.
    const int16_t kind = m_builder.GetKind();
    m_builder.Reset();
    m_builder.SetKind(kind);
}

void RouteDefineForm::OnInitDialog() {
    switch (m_builder.GetKind()) {
    case kKindBlock:
        m_identifier = NextId(kKindBlock);
        break;
    case kKindLot:
        m_caption = "Define Lot";
        // A lot takes the id already set in the builder; the other kinds get the next free id from
        // the job.
        m_identifier = m_builder.GetRouteId();
        break;
    case kKindConnectionLine:
        m_caption = "Define Conn";
        m_identifier = NextId(kKindConnectionLine);
        break;
    default:
        m_identifier = NextId(kKindTraverse);
        break;
    }
    m_idEdit = m_identifier;
    Show();
}

void RouteDefineForm::ShowRoute(const std::string& route) {
    m_identifier = m_idEdit;
    m_rows.clear();
    m_selectedRow = -1;
    StringList names;
    if (!route.empty() && RouteString(route).SplitToList(names))
        for (const std::string& name : names) m_rows.push_back(name);
    // With five rows the top row becomes 3, so rows 3 and 4 are in view; with two or fewer it is
    // 0.
    const int count = static_cast<int>(m_rows.size());
    // The last two rows stay in view.
    m_topRow = count > 2 ? count - 2 : 0;
    Show();
}

void RouteDefineForm::OnDblclkStationList(int row) {
    // An index outside the list removes nothing, yet the route is still rebuilt from the rows.
    if (row >= 0 && row < static_cast<int>(m_rows.size())) m_rows.erase(m_rows.begin() + row);
    m_selectedRow = -1;
    m_builder.ReplayRoute(0);
    ResetKeepingKind();
    for (const std::string& name : m_rows) m_builder.AddStation(name);
    m_builder.ReplayRoute(1);
    Show();
}

void RouteDefineForm::ReadRouteId() {
    m_identifier = m_idEdit;
    m_builder.SetRouteId(m_identifier);
}

void RouteDefineForm::OnOK() {
    if (!m_idHasFocus || m_idEdit.empty()) return;
    const MapObj* job = theMapObj();
    const std::string key = job ? job->HeldIdKey(kKindTraverse, IdBoxText(m_idEdit)) : std::string();
    // A non-empty key can only come from an open job, so job is not null when FindTraverse is
    // called.
    const Traverse* traverse = key.empty() ? nullptr : job->FindTraverse(key);
    if (!traverse) return;
    std::string route;
    traverse->GetRoute(route);
    m_builder.SetOpenedId(key);
    ShowRoute(route);
}

int16_t RouteDefineForm::OnSave() {
    const int16_t saved = SaveAndStartNext();
    if (saved == kDone && m_onPickAgain) m_onPickAgain();
    return saved;
}

int16_t RouteDefineForm::SaveAndStartNext() {
    ReadRouteId();
    // A failed save returns before anything is cleared, so the rows and the builder's route are
    // still there for another try.
    if (!m_builder.SaveRoute()) return kFailed;
    ResetKeepingKind();
    m_rows.clear();
    m_selectedRow = -1;
    m_topRow = 0;
    switch (m_builder.GetKind()) {
    case kKindLot: {
        m_idEdit.clear();
        // Shown with an empty ID edit while the user is asked for the next lot number.
        Show();
        std::string number;
        if (TheDrawingView().AskNewLotNumber(number) == kDone) {
            m_builder.SetRouteId(number);
            m_identifier = number;
        } else {
            m_identifier.clear();
        }
        break;
    }
    case kKindTraverse:
        m_identifier = NextId(kKindTraverse);
        break;
    case kKindConnectionLine:
        m_identifier = NextId(kKindConnectionLine);
        break;
    default:
        break;
    }
    m_idEdit = m_identifier;
    Show();
    return kDone;
}

void RouteDefineForm::OnCancel() {
    if (!theWorkspace().GetActiveCadView()) return;
    m_builder.ReplayRoute(0);
    m_builder.Reset();
}

void RouteDefineForm::OnAddStationRange() {
    if (m_rangeEdit.empty()) return;
    std::string segment;
    if (!m_builder.AddStationRange(m_rangeEdit, segment)) return;
    const std::string& list = m_builder.GetStationList();
    // A list "1,2" with the segment "3,4" becomes "1,2,3,4"; an empty list takes the segment
    // without a leading comma.
    m_builder.SetStationList(list.empty() ? segment : list + "," + segment);
    ShowRoute(m_builder.GetStationList());
    m_builder.ReplayRoute(1);
}

NewLotForm::Close NewLotForm::OnOK(const std::string& editText) {
    std::string text = editText;
    TrimBlanks(text);
    if (text.empty()) return Close::Cancel;
    int number = 0;
    // The parsed number serves only as the check; the trimmed text is what gets stored.
    if (!ReadIdBox(text, IdBoxForm::SketchNewLot, number)) return Close::Stay;
    m_lotNumber = text;
    return Close::Ok;
}
