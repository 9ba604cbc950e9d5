/*
 * Keeps the user's ordered list of traverse routes in step with the job's traverse records, and
 * warns when the order leaves a route depending on stations not yet coordinated. Each list row is
 * one text holding id and route, and the sequence checks read the route back out of that text
 * rather than from the job. A new leg is first matched to a line of the job, then to a searched
 * chain, then to a generated direct line. A saved definition updates its row and its record
 * together. Reordering touches the job only when the sequence is saved, which renumbers the
 * records from 1 in list order.
 */
#include "compute/TraverseDef.h"

#include <algorithm>
#include <cstdlib>

#include "compute/RouteComputation.h"
#include "compute/Traverse.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "model/TypedBoxes.h"
#include "platform/Services.h"

namespace {

// The most entries the preview shows at once.
constexpr int kTraversesVisible = 16;

// The id is padded to five characters but never cut, so "12" with route "A,B" gives "12    : A,B".
// SaveDefinition finds a row by rebuilding this exact text, so both must use the same format.
std::string TraverseEntry(const std::string& id, const std::string& route) {
    return Format("%-5s : ", id.c_str()) + route;
}

// The route of a preview entry: from two characters after its colon.
std::string EntryRoute(const std::string& entry) {
    const size_t colon = entry.find(':');
    // An entry with an empty route ends right after the blank and gives an empty text. The size
    // test keeps substr from throwing on a shorter entry.
    if (colon == std::string::npos || colon + 2 > entry.size()) return {};
    return entry.substr(colon + 2);
}

std::vector<std::string> SplitStations(const std::string& route) {
    StringList list;
    RouteString(route).SplitToList(list);
    return {list.begin(), list.end()};
}

// A station the job does not hold, or no job at all, answers false, so neither raises the
// coordinate warnings.
bool NotYetFixed(const std::string& name) {
    MapObj* job = theMapObj();
    const Station* station = job ? job->FindStationByName(name) : nullptr;
    return station && station->GetStatus() != kStationFixed;
}

}  // namespace

TraverseDefForm::TraverseDefForm() {
    SetKind(kKindTraverse);
    m_emptyEntrySaves = true;
}

TraverseDefForm::~TraverseDefForm() { RouteComputation::ResetLineNetwork(); }

void TraverseDefForm::OpenDefinition() {
    SetKind(kKindTraverse);
    Frame().SetCurrentRouteKind(kKindTraverse);
    m_title = "Traverse Definition";
    {
        FrameWaitCursor wait;
        FillRouteList();
    }
    ProposeNextId();
    Focus(Control::Entry, true);
}

// Leaves `route` untouched when it answers false.
bool TraverseDefForm::FindRoute(const std::string& id, std::string& route) const {
    MapObj* job = theMapObj();
    const Traverse* found = job ? job->FindTraverse(id) : nullptr;
    if (!found) return false;
    found->GetRoute(route);
    return true;
}

// Answers 1 to accept the leg and 0 to refuse it. A line counts in either direction, so a leg B to
// A is met by a stored line A to B.
int16_t TraverseDefForm::CheckNewLeg(const std::string& from, const std::string& to) {
    MapObj* job = theMapObj();
    if (!job) return 0;
    if (job->FindLineByIds(from, to) || job->FindLineByIds(to, from)) return 1;
    Messages().Beep();
    Messages().Beep();
    if (Messages().MessageBox(Format("Line %s - %s Is Not Found !!\nProceed To On Line Search?",
                                     from.c_str(), to.c_str()),
                              "Confirmation", MsgButtons::YesNo, MsgIcon::Question) != kAnswerYes)
        return 0;
    std::string chain;
    RouteComputation search(kRouteTraverse);
    if (search.SearchLineRoute(chain, from, to) == 1 && !chain.empty()) {
        // The typed leg is replaced by the chain found between its ends. A leg met by an existing
        // or generated line leaves the entry as it was.
        m_legEntry = chain;
        return 1;
    }
    Messages().Beep();
    if (Messages().MessageBox("Auto Search for On Line Failed !\nCreate Direct Line ?", "Warning",
                              MsgButtons::YesNo, MsgIcon::Warning) != kAnswerYes)
        return 0;
    std::string route;
    // The order matters: the search fills `route`, which the generation then works from, and a
    // failed search skips the generation.
    if (RouteComputation::SearchFieldLineChain(route, from, to) != 1 ||
        RouteComputation::MakeGeneratedDirectLine(route) != 1) {
        Messages().MessageBox("Auto Search for Direct Line Failed !", "Warning", MsgButtons::Ok,
                              MsgIcon::Warning);
        return 0;
    }
    return 1;
}

// Entries and selection flags are parallel and must grow together. The view scrolls to the end:
// with 17 entries the top index becomes 1. The answer of the check is ignored, so the user is
// warned but the row stays.
void TraverseDefForm::AddListItem(const std::string& id, const std::string& route) {
    m_entries.push_back(TraverseEntry(id, route));
    m_selected.push_back(false);
    const int count = static_cast<int>(m_entries.size());
    if (count > kTraversesVisible) m_topIndex = count - kTraversesVisible;
    CheckSequenceEntry(m_entries.back(), count - 1);
}

void TraverseDefForm::SaveDefinition(const std::string& id, const std::string& route) {
    MapObj* job = theMapObj();
    if (!job) return;
    Traverse* traverse = job->FindTraverse(id);
    if (traverse) {
        std::string oldRoute;
        // Read before SetRoute below, since the row can only be found by its old text. A row found
        // is replaced where it stands, keeping its place in the sequence and skipping the sequence
        // check.
        traverse->GetRoute(oldRoute);
        const auto at = std::find(m_entries.begin(), m_entries.end(), TraverseEntry(id, oldRoute));
        if (at != m_entries.end())
            *at = TraverseEntry(id, route);
        else
            AddListItem(id, route);
    } else {
        traverse = new Traverse(id);
        // An id that does not start with a number is stored as 0.
        if (JobInfo* info = theWorkspace().GetJobInfo())
            info->StoreDefinitionNumber(kKindTraverse, std::atoi(id.c_str()));
        AddListItem(id, route);
    }
    traverse->SetRoute(route);
    traverse->AddToJob();
}

void TraverseDefForm::OnDone() {
    if (!SaveCurrent()) return;
    m_routeText.clear();
    ProposeNextId();
    m_entryText.clear();
    Focus(Control::Entry, true);
}

// All rows are matched to records, and the user asked, before any key is touched, so an early
// return leaves the job as it was and the sequence still marked as changed. Rows with ids 3, 1, 2
// come out as 1, 2, 3 in that same order.
void TraverseDefForm::SaveSequence() {
    MapObj* job = theMapObj();
    if (!job) return;
    FrameWaitCursor wait;
    std::vector<Traverse*> ordered;
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        Traverse* traverse = job->FindTraverse(GetItemId(index));
        // An entry whose id names another's record (a key with blanks
        // after it) would number one record twice and leave its own.
        if (!traverse || std::find(ordered.begin(), ordered.end(), traverse) != ordered.end()) return;
        ordered.push_back(traverse);
    }
    if (!MayRenumberSequence("Traverse")) return;
    // Every key first, so a new number never displaces a traverse not yet
    // renumbered.
    for (Traverse* traverse : ordered) job->RemoveTraverseKey(traverse);
    int number = 0;
    for (Traverse* traverse : ordered) {
        traverse->SetId(Format("%d", ++number));
        traverse->AddToJob();
    }
    if (JobInfo* info = theWorkspace().GetJobInfo())
        info->SetDefinitionCounter(kKindTraverse, static_cast<uint16_t>(number));
    // The rows still carry the old ids in their text, so the list is rebuilt from the job.
    FillRouteList();
    m_sequenceChanged = false;
}

void TraverseDefForm::OnExit() {
    if (m_sequenceChanged) {
        Messages().Beep();
        if (Messages().MessageBox("Traverse Sequence have been changed\nDo you want to save the "
                                  "sequence !",
                                  "Warning", MsgButtons::YesNo, MsgIcon::Question) == kAnswerYes)
            SaveSequence();
    }
    RouteComputation::ResetLineNetwork();
}

// emplace keeps the index already stored for a station, so entries must be added from the top down
// for the map to name the topmost holder.
void TraverseDefForm::AddEntryStations(int index, FirstEntries& first) const {
    for (std::string& station : SplitStations(EntryRoute(m_entries[static_cast<size_t>(index)])))
        first.emplace(std::move(station), index);
}

// Only rows above `index` go into the map, so the entry is not compared with itself. The topmost
// row has nothing to conflict with.
int16_t TraverseDefForm::CheckSequenceEntry(const std::string& entry, int index) {
    if (index <= 0) return 1;
    FirstEntries first;
    for (int above = 0; above < index && above < static_cast<int>(m_entries.size()); ++above)
        AddEntryStations(above, first);
    return CheckAgainst(entry, index, first);
}

// Answers 0 only when the user declines to continue over a station defined twice; the warnings
// about the ends do not change the answer.
int16_t TraverseDefForm::CheckAgainst(const std::string& entry, int index,
                                      const FirstEntries& firstEntries) {
    if (index <= 0) return 1;
    const std::string route = EntryRoute(entry);
    if (route.find(',') == std::string::npos) return 1;
    RouteComputation ends(kRouteTraverse);
    ends.SetRouteEnds(route);
    const std::string first = ends.GetStartStation();
    const std::string last = ends.GetEndStation();
    // The first entry above holding a station; `index` when none does.
    const auto firstHolding = [&](const std::string& name) {
        const auto found = firstEntries.find(name);
        return found == firstEntries.end() || found->second >= index ? index : found->second;
    };
    // An end station is accepted when an earlier route holds it or its coordinates are already
    // fixed; the warning needs both to fail.
    if (firstHolding(first) == index && NotYetFixed(first)) {
        Messages().Beep();
        Messages().MessageBox(
            Format("The Start Stn %s Coordinates is not defined until this stage !", first.c_str()),
            "Warning", MsgButtons::Ok, MsgIcon::Warning);
    }
    // A route closing on its own start is warned about once, not twice.
    if (first != last && firstHolding(last) == index && NotYetFixed(last)) {
        Messages().Beep();
        Messages().MessageBox(
            Format("The End Stn %s Coordinates is not defined until this stage !", last.c_str()),
            "Warning", MsgButtons::Ok, MsgIcon::Warning);
    }
    const std::vector<std::string> stations = SplitStations(route);
    // With fewer than three stations there is no interior one to be defined twice. The ends are
    // left out because routes may share them.
    if (stations.size() < 3) return 1;
    // The topmost entry holding an interior station, and its first such
    // station in route order.
    int earliest = index;
    std::string shared;
    for (size_t at = 1; at + 1 < stations.size(); ++at) {
        const int holder = firstHolding(stations[at]);
        // With rows "A,B,C" and "C,D,E" above, the route "A,D,B,E" first takes D from row 1, then
        // B from row 0, and reports B. The strict comparison keeps the earlier station when two
        // share a row.
        if (holder < earliest) {
            earliest = holder;
            shared = stations[at];
        }
    }
    if (earliest == index) return 1;
    const std::vector<std::string> earlier =
        SplitStations(EntryRoute(m_entries[static_cast<size_t>(earliest)]));
    for (size_t at = 1; at + 1 < stations.size(); ++at) {
        if (std::find(earlier.begin(), earlier.end(), stations[at]) != earlier.end()) {
            shared = stations[at];
            break;
        }
    }
    Messages().Beep();
    const int answer = Messages().MessageBox(
        Format("Stn %s defined more than once\nin Route (%s) and Route (%s)\nContinue ?",
               shared.c_str(), GetItemId(earliest).c_str(), ItemId(entry).c_str()),
        "Warning", MsgButtons::YesNo, MsgIcon::Question);
    return answer == kAnswerYes ? 1 : 0;
}

// Each entry joins the map only after its own check, so one pass compares every route with those
// above it. Answering No ends the pass.
void TraverseDefForm::OnCheck() {
    FirstEntries first;
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        if (CheckAgainst(m_entries[static_cast<size_t>(index)], index, first) == 0) break;
        AddEntryStations(index, first);
    }
}

void TraverseDefForm::OnDelete() {
    MapObj* job = theMapObj();
    int removed = 0;
    for (int index : SelectedIndices()) {
        // Each erased row moves the later ones up by one: with rows 1 and 3 selected, the second
        // is erased at 2. This relies on the indices coming in ascending order.
        const int at = index - removed;
        // The id is read from the row's text, so the record must go before the row is erased.
        if (job) job->DeleteDefinition(GetItemId(at), kKindTraverse);
        m_entries.erase(m_entries.begin() + at);
        m_selected.erase(m_selected.begin() + at);
        ++removed;
    }
    DeselectAll();
}

IdBoxForm TraverseDefForm::IdForm() const { return IdBoxForm::Traverse; }
