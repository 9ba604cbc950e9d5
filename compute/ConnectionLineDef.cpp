/*
 * Edits one connection line at a time and files it in the job under its id. LoadDefinition turns
 * the id box into a key and shows the stored route and line type, AutoSearch can fill the route
 * box from two stations, and SaveDefinition writes the route and m_lineType back. A save changes
 * the preview list along with the job, then proposes the next id.
 */
#include "compute/ConnectionLineDef.h"

#include <cstdlib>

#include "compute/ConnectionLine.h"
#include "compute/RouteComputation.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "model/TypedBoxes.h"
#include "platform/Services.h"

ConnectionLineDefForm::ConnectionLineDefForm() : DirectLineDefForm(kKindConnectionLine) {}

void ConnectionLineDefForm::OpenDefinition() {
    SetKind(kKindConnectionLine);
    m_title = "Define Connection Line";
    {
        FrameWaitCursor wait;
        FillRouteList();
    }
    ProposeNextId();
    m_lineType = kConnection;
    Focus(Control::From, true);
}

bool ConnectionLineDefForm::FindRoute(const std::string& id, std::string& route) const {
    MapObj* job = theMapObj();
    const ConnectionLine* found = job ? job->FindConnectionLine(id) : nullptr;
    if (!found) return false;
    found->GetRoute(route);
    return true;
}

// Answers 1 for a valid id even when no line is stored under it; the route box is then emptied for
// a new line. 0 means that ReadIdKey refused the id.
int16_t ConnectionLineDefForm::LoadDefinition(const std::optional<std::string>& id) {
    if (id) m_idText = *id;
    std::string key;
    if (!ReadIdKey(key)) return 0;
    MapObj* job = theMapObj();
    const ConnectionLine* found = job ? job->FindConnectionLine(key) : nullptr;
    NoteOpened(key, found != nullptr);
    if (found) {
        std::string route;
        found->GetRoute(route);
        if (!route.empty()) m_routeText = route;
        // A stored type above kBoundary (2) matches none of the choices, so the present one
        // stands.
        if (found->GetLineType() <= kBoundary) m_lineType = found->GetLineType();
    } else {
        m_routeText.clear();
    }
    Focus(Control::Entry);
    return 1;
}

int16_t ConnectionLineDefForm::AutoSearch(const std::string& /*id*/, const std::string& from,
                                          const std::string& to) {
    MapObj* job = theMapObj();
    if (!job) return 0;
    // A line held in the opposite direction counts too, but the route keeps the order asked for:
    // from 5 to 8 gives "5,8" even when the job holds 8 to 5.
    if (job->FindLineByIds(from, to) || job->FindLineByIds(to, from)) {
        m_routeText = Format("%s,%s", from.c_str(), to.c_str());
        return 1;
    }
    std::string route;
    if (RouteComputation::SearchAnyLineChain(route, from, to) == 1 && !route.empty()) {
        // The route is in the box before the question is put, so No still answers 1 and merely
        // skips making the direct line.
        m_routeText = route;
        if (Messages().MessageBox("Create Direct Line", "Info", MsgButtons::YesNo,
                                  MsgIcon::Question) == kAnswerYes)
            RouteComputation::MakeGeneratedDirectLine(route);
        return 1;
    }
    Messages().Beep();
    Messages().MessageBox("Auto Search for Connection line failed !", "ERROR", MsgButtons::Ok,
                          MsgIcon::Error);
    return 0;
}

void ConnectionLineDefForm::SaveDefinition(const std::string& id, const std::string& route) {
    MapObj* job = theMapObj();
    if (!job) return;
    ConnectionLine* line = job->FindConnectionLine(id);
    if (line) {
        // The old route must be read before SetRoute below, because ReplaceEntry needs both texts.
        std::string oldRoute;
        line->GetRoute(oldRoute);
        ReplaceEntry(id, oldRoute, route);
    } else {
        line = new ConnectionLine(id);
        if (JobInfo* info = theWorkspace().GetJobInfo())
            info->StoreDefinitionNumber(kKindConnectionLine, std::atoi(id.c_str()));
        AddListItem(id, route);
    }
    // Both branches come through here, so a changed line is filed again just as a new one is.
    line->SetLineType(m_lineType);
    line->SetRoute(route);
    line->AddToJob();
    ProposeNextId();
    Focus(Control::RouteId, true);
}

void ConnectionLineDefForm::OnDone() {
    if (!SaveCurrent()) return;
    m_entryText.clear();
    ProposeNextId();
    // To is copied before it is emptied: after a line from 5 to 8, the next one starts at 8.
    m_fromText = m_toText;
    m_toText.clear();
    m_routeText.clear();
    Focus(Control::From, true);
}

void ConnectionLineDefForm::OnDeleteAll() {
    RouteListForm::OnDeleteAll();
    FillRouteList();
}

IdBoxForm ConnectionLineDefForm::IdForm() const { return IdBoxForm::ConnectionLine; }
