/*
 * Keeps the id, entry and route boxes in step with the definitions stored in the job.
 * LoadDefinition and SaveCurrent both resolve the id box to a key through ReadIdKey, and
 * m_openedKey remembers which record is shown, so that saving over a different one needs the
 * user's consent. Typed stations pass through the editor's checks before they join m_routeText,
 * which SaveDefinition then stores. OnUp and OnDown reorder just the preview list; the job's ids
 * follow when SaveSequence runs.
 */
#include "compute/ConnectivityDef.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "compute/CoordConnection.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/TypedBoxes.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// Pads the id to five characters, so id "7" with route "12,13" gives "7     : 12,13"; a longer id
// is not cut. SaveDefinition finds an entry by comparing this whole text, so entries must be built
// here and nowhere else.
std::string PreviewEntry(const std::string& id, const std::string& route) {
    return Format("%-5s : ", id.c_str()) + route;
}

bool LineEitherWay(const std::string& from, const std::string& to) {
    MapObj* job = theMapObj();
    return job && (job->FindLine(from, to) || job->FindLine(to, from));
}

bool SurveyModeTwo() { return theWorkspace().GetSurveyMode() == kSurveyMode2; }

}  // namespace

ConnectivityDefForm::ConnectivityDefForm() : RouteListForm(kKindCoordConnection) {}

void ConnectivityDefForm::ProposeNextId() {
    const MapObj* job = theMapObj();
    m_idText = job ? job->NextIdText(GetKind()) : "1";
}

void ConnectivityDefForm::Focus(Control control, bool selected) {
    m_focus = control;
    m_focusSelected = selected;
}

void ConnectivityDefForm::OpenDefinition() {
    SetKind(kKindCoordConnection);
    m_title = theWorkspace().GetRegionMode() != kRegion23 ? "Shooting Line Define Dialog "
                                                              : "Coordinates Connectivity Definition";
    FillRouteList();
    ProposeNextId();
    Focus(Control::Entry, true);
}

// Builds a new editor for each call. Its line checks capture this and call virtual methods, so a
// derived form's own checks run, and the editor must not outlive the form.
RouteTextEditor ConnectivityDefForm::Editor() {
    RouteTextEditor editor;
    editor.m_stationExists = [](const std::string& name) {
        MapObj* job = theMapObj();
        return job && job->FindStationByName(name) != nullptr;
    };
    editor.m_checkLine = [this](const std::string& from, const std::string& to) {
        return CheckLine(from, to);
    };
    editor.m_checkNewLeg = [this](const std::string& from, const std::string& to) {
        return CheckNewLeg(from, to);
    };
    return editor;
}

// ---- Overridable operations -----------------------------------------------

bool ConnectivityDefForm::FindRoute(const std::string& id, std::string& route) const {
    MapObj* job = theMapObj();
    const CoordConnection* found = job ? job->FindCoordConnection(id) : nullptr;
    if (!found) return false;
    found->GetRoute(route);
    return true;
}

IdBoxForm ConnectivityDefForm::IdForm() const { return IdBoxForm::Connectivity; }

bool ConnectivityDefForm::HoldsRecord(const std::string& id) const {
    std::string route;
    return FindRoute(id, route);
}

std::string ConnectivityDefForm::HeldKey(const std::string& typed) const {
    const MapObj* job = theMapObj();
    return job ? job->HeldIdKey(GetKind(), typed) : std::string();
}

// Keeps the record's key, not the typed text; an empty m_openedKey means that no stored record is
// shown.
void ConnectivityDefForm::NoteOpened(const std::string& id, bool found) {
    m_openedKey = found ? RecordKey(id) : std::string();
}

// Tries three readings in order: the record already shown, a whole number, then a held key that is
// no number. Typed "07" becomes "7" when the job holds nothing for it, but typed "1" becomes "01"
// when the job files that record as "01".
bool ConnectivityDefForm::KeyOfTyped(const std::string& typed, std::string& key) const {
    const std::string text = IdBoxText(typed);
    // An exact match with the shown record wins before any reading as a number, so a reopened
    // record keeps its own key even where another key reads as the same number.
    if (!m_openedKey.empty() && text == m_openedKey) {
        key = m_openedKey;
        return true;
    }
    int number = 0;
    std::string held = HeldKey(text);
    if (ReadIdText(text, IdForm(), number)) {
        key = held.empty() ? IdKeyOf(number) : held;
        return true;
    }
    // Text that is no number is accepted just for a record the job already holds, so no new record
    // can get such a key.
    if (held.empty()) return false;
    key = held;
    return true;
}

bool ConnectivityDefForm::ReadIdKey(std::string& key) {
    if (KeyOfTyped(m_idText, key)) return true;
    RefuseTypedBox(kInvalidId);
    Focus(Control::RouteId, true);
    return false;
}

// Asks nothing when the key belongs to the shown record or is free. A declined question returns
// the focus to the id box and stores nothing.
bool ConnectivityDefForm::MayStoreUnder(const std::string& key) {
    if ((!m_openedKey.empty() && RecordKey(key) == m_openedKey) || !HoldsRecord(key)) return true;
    if (AgreeToReplace(IdForm(), RecordKey(key))) return true;
    Focus(Control::RouteId, true);
    return false;
}

int16_t ConnectivityDefForm::LoadDefinition(const std::optional<std::string>& id) {
    // An id passed in replaces the box text even if it is refused later. Without one, an empty box
    // answers 0 quietly, before ReadIdKey could show its refusal.
    if (id)
        m_idText = *id;
    else if (m_idText.empty())
        return 0;
    std::string key;
    if (!ReadIdKey(key)) return 0;
    std::string route;
    const bool found = FindRoute(key, route);
    // Recorded for a missing id as well: that clears m_openedKey, so the record shown before no
    // longer counts as open.
    NoteOpened(key, found);
    if (found) {
        if (!route.empty()) m_routeText = route;
    } else {
        m_routeText.clear();
    }
    Focus(Control::Entry);
    return 1;
}

int16_t ConnectivityDefForm::ValidateRouteStations(const std::string& route) {
    return Editor().ValidateStations(route) ? 1 : 0;
}

// Survey mode 2 and the lot kind skip the check. Otherwise the line must be in the job in one
// direction or the other; a missing one is refused outright, unlike in CheckNewLeg.
int16_t ConnectivityDefForm::CheckLine(const std::string& from, const std::string& to) {
    if (SurveyModeTwo() || GetKind() == kKindLot) return 1;
    MapObj* job = theMapObj();
    if (job && job->FindLineByIds(from, to)) return 1;
    if (job && job->FindLineByIds(to, from)) return 1;
    Messages().Beep();
    Messages().Beep();
    Messages().MessageBox(Format("Line %s - %s Is Not Found !!", from.c_str(), to.c_str()),
                          "Warning", MsgButtons::Ok, MsgIcon::Warning);
    return 0;
}

// A missing line is no bar here: the user may go on with Yes, which answers 1. Survey mode 2
// passes without a question.
int16_t ConnectivityDefForm::CheckNewLeg(const std::string& from, const std::string& to) {
    if (SurveyModeTwo() || LineEitherWay(from, to)) return 1;
    Messages().Beep();
    Messages().Beep();
    const int answer = Messages().MessageBox(
        Format("Line %s - %s Is Not Found !!\nPlease Perform Auto Search Missing Line Before "
               "Computation.\nContinue ?",
               from.c_str(), to.c_str()),
        "Warning", MsgButtons::YesNo, MsgIcon::Warning);
    return answer == kAnswerYes ? 1 : 0;
}

void ConnectivityDefForm::AddListItem(const std::string& id, const std::string& route) {
    m_entries.push_back(PreviewEntry(id, route));
    // m_selected runs parallel to m_entries, so each new entry needs its own flag.
    m_selected.push_back(false);
    const int count = static_cast<int>(m_entries.size());
    // Scrolls so that the new entry is the last one visible: with 20 entries the top index becomes
    // 3, showing 3 to 19. Up to 17 entries the top stays as it is.
    if (count > kPreviewVisible) m_topIndex = count - kPreviewVisible;
}

bool ConnectivityDefForm::SaveCurrent() {
    if (IdBoxText(m_idText).empty()) {
        Messages().MessageBox("Please Enter Route ID !", "", MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    std::string key;
    if (!ReadIdKey(key)) return false;
    // An empty route counts as success with nothing stored. The test comes before MayStoreUnder,
    // so the user is not asked about replacing a record that would stay unchanged.
    if (m_routeText.empty()) return true;
    if (!MayStoreUnder(key)) return false;
    // SaveDefinition puts the next proposed id into m_idText, so from here on key is what still
    // names the saved record.
    SaveDefinition(key, m_routeText);
    // The record stored is the one the form shows until another is
    // proposed or opened.
    NoteOpened(key, true);
    return true;
}

void ConnectivityDefForm::SaveDefinition(const std::string& id, const std::string& route) {
    MapObj* job = theMapObj();
    if (!job) return;
    CoordConnection* connection = job->FindCoordConnection(id);
    if (connection) {
        std::string oldRoute;
        connection->GetRoute(oldRoute);
        // Built from the stored route before SetRoute changes it; afterwards the list entry could
        // no longer be matched.
        const std::string old = PreviewEntry(id, oldRoute);
        bool replaced = false;
        for (std::string& entry : m_entries) {
            if (entry == old) {
                entry = PreviewEntry(id, route);
                replaced = true;
                break;
            }
        }
        // A record the list did not show in this form gets a new entry, so the saved route is
        // visible either way.
        if (!replaced) AddListItem(id, route);
    } else {
        // The kind's counter is given the number read from the key: "12" gives 12, while a key
        // with no leading digits would give 0.
        connection = new CoordConnection(id);
        if (JobInfo* info = theWorkspace().GetJobInfo())
            info->StoreDefinitionNumber(GetKind(), std::atoi(id.c_str()));
        AddListItem(id, route);
    }
    connection->SetRoute(route);
    connection->AddToJob();
    ProposeNextId();
    Focus(Control::RouteId, true);
}

void ConnectivityDefForm::OnDone() {
    // After a refusal the route and entry boxes stay as typed, for the user to mend and try again.
    if (!SaveCurrent()) return;
    m_routeText.clear();
    m_entryText.clear();
    Focus(Control::Entry);
}

bool ConnectivityDefForm::MayRenumberSequence(const char* record) {
    // The list position of the first id of each number.
    std::map<int, int> firstOf;
    std::string pairs;
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        const std::string id = GetItemId(index);
        int number = 0;
        if (!ReadIdText(id, IdForm(), number)) continue;
        // emplace keeps the first position for a number and reports later ones as not fresh. With
        // "1", "5", "01" listed, "01" clashes with "1", and the question says that "1" becomes 1
        // and "01" becomes 3.
        const auto [first, fresh] = firstOf.emplace(number, index);
        if (fresh) continue;
        const std::string earlier = GetItemId(first->second);
        pairs += Format("\n%s \"%s\" becomes %d and \"%s\" becomes %d.", record, earlier.c_str(),
                        first->second + 1, id.c_str(), index + 1);
    }
    if (pairs.empty()) return true;
    const std::string question =
        "Ids an earlier version filed apart read as one number; saving the sequence renumbers "
        "them in the order listed:" +
        pairs + "\nSave the sequence ?";
    return Messages().AskYesNoDefaultNo(question, "Warning") == kYes;
}

// Works in three passes: find the records, take their keys out, then number and file them again.
// Each early return comes before the first change to the job, so a refusal leaves the ids alone
// and m_sequenceChanged set.
void ConnectivityDefForm::SaveSequence() {
    MapObj* job = theMapObj();
    if (!job) return;
    FrameWaitCursor wait;
    // Records are held by pointer because their ids change below, when a lookup by the listed id
    // could find a different one.
    std::vector<CoordConnection*> ordered;
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        CoordConnection* connection = job->FindCoordConnection(GetItemId(index));
        // An entry whose id names another's record (a key with blanks
        // after it) would number one record twice and leave its own.
        if (!connection || std::find(ordered.begin(), ordered.end(), connection) != ordered.end()) return;
        ordered.push_back(connection);
    }
    if (!MayRenumberSequence("Route")) return;
    // Every key first, so a new number never displaces a definition not yet
    // renumbered.
    for (CoordConnection* connection : ordered) job->RemoveCoordConnectionKey(connection);
    int number = 0;
    // Numbers follow list order: records listed as 3, 1, 2 become 1, 2, 3.
    for (CoordConnection* connection : ordered) {
        connection->SetId(Format("%d", ++number));
        connection->AddToJob();
    }
    // The entries still carry the old ids, so the list has to be rebuilt before anything reads an
    // id from it.
    FillRouteList();
    m_sequenceChanged = false;
}

// ---- Keyboard and buttons ----------------------------------------------------

void ConnectivityDefForm::OnEnter(Control from) {
    switch (from) {
        case Control::RouteId:
            // A failed load answers 0 and does not move the focus to the entry box.
            if (LoadDefinition(std::nullopt) == 1) Focus(Control::Entry);
            break;
        case Control::Entry:
            if (m_entryText.empty()) {
                Focus(Control::Done);
                if (m_emptyEntrySaves) OnDone();
                break;
            }
            AppendEntry();
            // The entry is emptied even when AppendEntry refused it; the route is then unchanged.
            m_entryText.clear();
            Focus(Control::Entry);
            break;
        case Control::Done: OnDone(); break;
        default: break;
    }
}

// While Append runs, a leg check may fill m_legEntry with a chain of stations. The route is then
// rebuilt from its earlier text: "1,2" with typed 5 and chain "3,4,5" becomes "1,2,3,4,5".
void ConnectivityDefForm::AppendEntry() {
    m_routeScrolledToEnd = false;
    // Cleared before the check runs, since a chain left from an earlier entry would otherwise be
    // appended in place of this one.
    m_legEntry.clear();
    const std::string before = m_routeText;
    if (!Editor().Append(m_routeText, m_entryCapitals ? ToUpperAscii(m_entryText) : m_entryText))
        return;
    if (!m_legEntry.empty()) m_routeText = before + (before.empty() ? "" : ",") + m_legEntry;
    m_legEntry.clear();
    m_routeScrolledToEnd = true;
}

// False for an empty selection or one that runs past the text. Start is tested first so that the
// unsigned subtraction cannot wrap: in "1,2,3", start 2 with length 3 passes and length 4 fails.
bool ConnectivityDefForm::TakeSelection(size_t& start, size_t& length) const {
    start = m_routeSelStart;
    length = m_routeSelLength;
    return length > 0 && start <= m_routeText.size() && length <= m_routeText.size() - start;
}

void ConnectivityDefForm::OnDel() {
    size_t start = 0, length = 0;
    if (!TakeSelection(start, length)) return;
    RouteTextEditor::DeleteAt(m_routeText, start, length);
    // The old positions no longer fit the shortened text, so a second Del without a new selection
    // does nothing.
    m_routeSelLength = 0;
    m_entryText.clear();
    Focus(Control::Entry);
}

void ConnectivityDefForm::OnEdit() {
    size_t start = 0, length = 0;
    if (!TakeSelection(start, length)) return;
    std::string text = m_routeText.substr(start, length);
    // Text that fails validation opens the dialog again with what the user last gave; the loop
    // ends on a valid text or on Cancel, which leaves the route as it was.
    while (m_modifyStations && m_modifyStations(text)) {
        if (ValidateRouteStations(text) == 1) {
            RouteTextEditor::ReplaceAt(m_routeText, start, length, text);
            m_routeSelLength = 0;
            break;
        }
    }
    m_entryText.clear();
    Focus(Control::Entry);
}

void ConnectivityDefForm::OnIns() {
    size_t start = 0, length = 0;
    if (!TakeSelection(start, length)) return;
    std::string text;
    const RouteTextEditor editor = Editor();
    while (m_modifyStations && m_modifyStations(text)) {
        // The stations must pass first, then InsertAt may still refuse; either refusal brings the
        // dialog back with the same text.
        if (ValidateRouteStations(text) == 1 && editor.InsertAt(m_routeText, start, length, text)) {
            m_routeSelLength = 0;
            break;
        }
    }
    m_entryText.clear();
    Focus(Control::Entry);
}

void ConnectivityDefForm::OnClear() {
    m_routeText.clear();
    m_routeSelLength = 0;
    Focus(Control::Entry);
}

// Moves the first selected entry alone, and the selection follows it, so repeated presses keep
// moving the same one. An entry already at the top stays and does not mark the sequence as
// changed.
void ConnectivityDefForm::OnUp() {
    const std::vector<int> selected = SelectedIndices();
    if (selected.empty() || selected.front() == 0) return;
    const int index = selected.front();
    DeselectAll();
    std::swap(m_entries[index - 1], m_entries[index]);
    Select(index - 1);
    m_sequenceChanged = true;
}

void ConnectivityDefForm::OnDown() {
    const std::vector<int> selected = SelectedIndices();
    // Adding 1 before comparing stops the last entry from being swapped with one past the end.
    if (selected.empty() || selected.front() + 1 >= static_cast<int>(m_entries.size())) return;
    const int index = selected.front();
    DeselectAll();
    std::swap(m_entries[index], m_entries[index + 1]);
    Select(index + 1);
    m_sequenceChanged = true;
}

// Answering No stores nothing, so the records keep their ids and the new order is dropped.
void ConnectivityDefForm::OnExit() {
    if (!m_sequenceChanged) return;
    Messages().Beep();
    if (Messages().MessageBox("Connectivity Sequence have been changed\nDo you want to save the "
                              "sequence !",
                              "Warning", MsgButtons::YesNo, MsgIcon::Question) == kAnswerYes)
        SaveSequence();
}

void ConnectivityDefForm::OnCoordinates() {
    if (m_openCoordinates) m_openCoordinates(m_entryText);
    Focus(Control::Entry);
}

void ConnectivityDefForm::OnListDoubleClick() {
    const std::vector<int> selected = SelectedIndices();
    if (selected.empty()) return;
    // The id is taken from the list text and goes through the same key reading as a typed one.
    LoadDefinition(GetItemId(selected.front()));
    DeselectAll();
}
