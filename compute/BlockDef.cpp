/*
 * Takes lot numbers and a closed loop of stations from the form's boxes and turns them into a
 * block in the job, with its lots formed and its mean lines built. OnEnter walks the user through
 * the boxes, and AddEntry appends what was typed to m_lotText or m_routeText, as m_editTarget
 * says. SaveBlock checks both texts, writes them to a new or existing block and passes it to
 * FormAndBuild. Two layers undo a failed build: FormAndBuild gives the lots their routes back,
 * then BlockState gives the block its old fields. Other handlers form the lots of the job's blocks
 * again or delete mean lines.
 */
#include "compute/BlockDef.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compute/Block.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/RouteComputation.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "model/TypedBoxes.h"
#include "platform/Services.h"

namespace {

// Shown for two failures of a save: the route text gives no start and end station, or FormLots
// refuses the block.
constexpr const char* kNotMatched = "Station List is not matched to the number of Lots !";

void ErrorBox(const char* text, MsgIcon icon = MsgIcon::None) {
    Messages().MessageBox(text, "Error", MsgButtons::Ok, icon);
}

void WarningBox(const std::string& text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

// Comma items, empty ones skipped.
std::vector<std::string> CommaItems(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    // The test is <= so that the last item, which has no comma after it, goes through the same
    // steps. For "1,,2" the loop takes "1", skips the empty item at 2, takes "2" with the text's
    // end standing in for a comma, and leaves with start at 5. Items keep their blanks, so " 1"
    // and "1" differ as text.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

void AppendItem(std::string& box, const std::string& entry) {
    if (!box.empty()) box += ',';
    box += entry;
}

// The lines that mean lines make (kind 9) and adopt (kind 11).
bool IsMeanLineKind(uint8_t kind) { return kind == kLineDirect || kind == kLineAdopted; }

// What a save changes on a block, to put back when it fails.
struct BlockState {
    std::string route;
    std::string lotText;
    int16_t meanLineCount = 0;
    uint8_t controlLot = 1;
    uint8_t meanLineOnly = 0;

    // Must be built before the first setter of a save runs. It covers the block's own fields only;
    // the routes of the lots are kept by FormAndBuild.
    explicit BlockState(const Block& block)
        : route(block.GetRouteText()),
          lotText(block.GetLotText()),
          meanLineCount(block.GetMeanLineCount()),
          controlLot(block.GetControlLot()),
          meanLineOnly(block.GetMeanLineOnly()) {}

    void Restore(Block& block) const {
        block.SetRoute(route);
        block.SetLotText(lotText);
        block.SetMeanLineCount(meanLineCount);
        block.SetControlLot(controlLot);
        block.SetMeanLineOnly(meanLineOnly);
    }
};

}  // namespace

BlockDefForm::BlockDefForm() {
    SetKind(kKindBlock);
    m_entryCapitals = false;
}

void BlockDefForm::ProposeBlockNumber() {
    ProposeNextId();
    Focus(Control::RouteId, true);
}

void BlockDefForm::OpenDefinition() {
    SetKind(kKindBlock);
    m_title = "Block Definition";
    m_editTarget = EditTarget::Lots;
    {
        // The inner braces end the wait cursor's life as soon as the list is filled.
        FrameWaitCursor wait;
        FillBlockList();
    }
    m_routeText.clear();
    m_controlLot = true;
    ProposeBlockNumber();
}

// Without an id the text already in the box is used. An id the job doesn't hold is no failure: the
// lot and station boxes are emptied for a new block and the result is still 1. Only an empty or
// unreadable id gives 0.
int16_t BlockDefForm::LoadDefinition(const std::optional<std::string>& id) {
    if (id) m_idText = *id;
    if (IdBoxText(m_idText).empty()) {
        Messages().Beep();
        ErrorBox("Invalid ID!", MsgIcon::Error);
        return 0;
    }
    std::string blockId;
    if (!ReadIdKey(blockId)) return 0;
    MapObj* job = theMapObj();
    const Block* block = job ? job->FindBlock(blockId) : nullptr;
    NoteOpened(blockId, block != nullptr);
    if (block) {
        m_controlLot = block->GetControlLot() != 0;
        m_meanLineOnly = block->GetMeanLineOnly() != 0;
        m_lotText = block->GetLotText();
        m_routeText = block->GetRouteText();
    } else {
        m_controlLot = true;
        m_lotText.clear();
        m_routeText.clear();
    }
    return 1;
}

int16_t BlockDefForm::ValidateRouteStations(const std::string& route) {
    return CheckStationEntry(route) ? 1 : 0;
}

int16_t BlockDefForm::CheckLine(const std::string&, const std::string&) { return 1; }

// A range is expanded and each of its stations looked up; the first one missing ends the check, so
// the user sees one message per entry. Any other entry is looked up as a single station name.
bool BlockDefForm::CheckStationEntry(const std::string& entry) const {
    MapObj* job = theMapObj();
    if (!job) return false;
    if (RouteTextEditor::IsRange(entry)) {
        StringList stations;
        // A range that expands to nothing is refused here, because the loop below would pass an
        // empty list without having looked up a station.
        if (!RouteTextEditor::RangesReadWhole(entry) || !RouteString(entry).SplitToList(stations) ||
            !stations.GetHead()) {
            WarningBox(Format("Station %s Not Found !", entry.c_str()));
            return false;
        }
        for (const std::string& station : stations) {
            if (!job->FindStation(station)) {
                WarningBox(Format("Station %s Not Found !", station.c_str()));
                return false;
            }
        }
        return true;
    }
    // One leading minus is not part of the name: "-12" is looked up as "12", while the entry
    // itself keeps its sign in the route.
    const std::string name = !entry.empty() && entry[0] == '-' ? entry.substr(1) : entry;
    if (job->FindStationByName(name)) return true;
    WarningBox("Station Not Found!");
    return false;
}

// Compares twice, first as text and then as numbers. With the list "1,5" and the entry "01" no
// text matches, but the entry reads as 1, which is in {1, 5}, so the answer is true. If either
// side doesn't read whole, only the text comparison counts.
bool BlockDefForm::LotListHolds(const std::string& lotList, const std::string& entry) {
    const std::vector<std::string> listed = CommaItems(lotList);
    for (const std::string& item : CommaItems(entry))
        for (const std::string& other : listed)
            if (item == other) return true;
    // "01" beside "1" is one lot to every reader of the list: compared by
    // the numbers the items read as, wherever both lists read whole.
    std::vector<int32_t> held, added;
    std::string bad;
    if (!ReadTypedBlockLotList(lotList, kMostTypedId, kMostListedIds, held, bad) ||
        !ReadTypedBlockLotList(entry, kMostTypedId, kMostListedIds, added, bad))
        return false;
    const std::set<int32_t> numbers(held.begin(), held.end());
    for (const int32_t lot : added)
        if (numbers.contains(lot)) return true;
    return false;
}

// Station entries are appended as they come, so the caller has to run CheckStationEntry first, as
// OnEnter does. Lot entries are checked here, and a refused one leaves m_lotText as it was.
void BlockDefForm::AddEntry(const std::string& entry) {
    if (m_editTarget == EditTarget::Stations) {
        AppendItem(m_routeText, entry);
        m_routeScrolledToEnd = true;
        return;
    }
    // Every item a lot number, read whole: "1e2" or "12X" is no lot 1 or 12.
    std::vector<int32_t> lots;
    if (!ReadBlockLotListBox(entry, lots)) return;
    // An entry may read without error and still name no lot; it is turned away so that it adds no
    // empty item to the list.
    if (lots.empty()) {
        Messages().MessageBox(InvalidIdItemText(entry), "Warning", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    if (LotListHolds(m_lotText, entry)) {
        Messages().Beep();
        WarningBox("The Element Already In The List !!");
        return;
    }
    AppendItem(m_lotText, entry);
}

// Enter with text adds it and stays in the same box for the next entry; Enter on an empty box
// moves on, from the lots to the stations and from there to Done. Each entry box sets m_editTarget
// before AddEntry runs, since AddEntry picks its box by it.
void BlockDefForm::OnEnter(Control from) {
    switch (from) {
        case Control::RouteId:
            if (LoadDefinition(std::nullopt) == 1) Focus(Control::LotEntry);
            else Focus(Control::RouteId);
            break;
        case Control::LotEntry:
            m_editTarget = EditTarget::Lots;
            if (m_lotEntryText.empty()) {
                m_entryText.clear();
                Focus(Control::Entry);
                break;
            }
            AddEntry(m_lotEntryText);
            m_lotEntryText.clear();
            Focus(Control::LotEntry);
            break;
        case Control::Entry:
            m_editTarget = EditTarget::Stations;
            if (m_entryText.empty()) {
                Focus(Control::Done);
                break;
            }
            if (CheckStationEntry(m_entryText)) AddEntry(m_entryText);
            m_entryText.clear();
            Focus(Control::Entry);
            break;
        case Control::Done: OnDone(); break;
        default: break;
    }
}

// ---- Editing the boxes --------------------------------------------------------

void BlockDefForm::OnLotDel() {
    m_editTarget = EditTarget::Lots;
    // The selection is dropped only after a deletion, because its start and length no longer fit
    // the changed text.
    if (RouteTextEditor::DeleteAt(m_lotText, m_lotSelStart, m_lotSelLength)) m_lotSelLength = 0;
    m_lotEntryText.clear();
    Focus(Control::LotEntry);
}

void BlockDefForm::OnLotEdit() {
    m_editTarget = EditTarget::Lots;
    // The start is tested first so that the unsigned subtraction can't wrap below zero. In
    // "10,11,12", start 3 and length 2 pass, as 2 <= 8 - 3, and select "11".
    if (m_lotSelLength > 0 && m_lotSelStart <= m_lotText.size() &&
        m_lotSelLength <= m_lotText.size() - m_lotSelStart) {
        std::string text = m_lotText.substr(m_lotSelStart, m_lotSelLength);
        // The callback is tested before the call because calling an empty std::function throws. A
        // Cancel or a refused replacement keeps both the list and the selection.
        if (m_modifyLotElement && m_modifyLotElement(text) &&
            RouteTextEditor::ReplaceAt(m_lotText, m_lotSelStart, m_lotSelLength, text))
            m_lotSelLength = 0;
    }
    m_lotEntryText.clear();
    Focus(Control::LotEntry);
}

void BlockDefForm::OnLotIns() {
    m_editTarget = EditTarget::Lots;
    if (m_lotSelLength > 0 && m_lotSelStart <= m_lotText.size() &&
        m_lotSelLength <= m_lotText.size() - m_lotSelStart) {
        std::string text = m_lotText.substr(m_lotSelStart, m_lotSelLength);
        // Lots have no legs to check.
        const RouteTextEditor plain;
        if (m_modifyLotElement && m_modifyLotElement(text) &&
            plain.InsertAt(m_lotText, m_lotSelStart, m_lotSelLength, text))
            m_lotSelLength = 0;
    }
    m_lotEntryText.clear();
    Focus(Control::LotEntry);
}

void BlockDefForm::OnStationEdit() {
    // Set before the base handler runs, so that it works on the station route even if the lot box
    // was used last.
    m_editTarget = EditTarget::Stations;
    OnEdit();
}

void BlockDefForm::OnStationDel() {
    m_editTarget = EditTarget::Stations;
    OnDel();
}

void BlockDefForm::OnStationIns() {
    m_editTarget = EditTarget::Stations;
    OnIns();
}

// ---- Saving -------------------------------------------------------------------

bool BlockDefForm::FormAndBuild(Block& block) {
    MapObj* job = theMapObj();
    // The block's lots the job holds now, with their routes: a failure
    // after the lots were formed gives them back.
    std::unordered_map<Lot*, std::string> before;
    // The routes have to be read before FormLots, which may give these lots new ones.
    if (block.CollectJobLots())
        for (Lot* lot : block.GetLots()) before.emplace(lot, lot->GetRouteText());

    if (!block.FormLots()) {
        Messages().Beep();
        ErrorBox(kNotMatched);
        m_lotEntryText.clear();
        Focus(Control::LotEntry);
        return false;
    }
    int16_t mode = 0;
    if (m_meanLineOnly) {
        mode = 2;
        ComputationLog().AddReportLine(
            "Computing Mean Line for the block with Option 'Mean Line Only' active.");
    }
    // Mean lines need at least two lots. A block with fewer counts as done without BuildMeanLines
    // being called.
    if (block.GetLots().size() < 2 || block.BuildMeanLines(mode)) return true;

    // The lots the save filed leave the job again; the others get their
    // routes back.
    std::vector<Lot*> filed;
    std::unordered_set<const Lot*> seen;
    for (Lot* lot : block.GetLots()) {
        // Sorts the lots by where they came from. If the job held lot 1 and this save filed lot 2,
        // lot 1 is in `before` and gets its old route back, while lot 2 is found only in the job
        // and is marked for removal. A lot in neither place is left to DeleteUnstoredLots.
        const auto found = before.find(lot);
        if (found != before.end()) {
            lot->SetRoute(found->second);
        } else if (job && job->FindLot(lot->GetLotNumber()) == lot && seen.insert(lot).second) {
            filed.push_back(lot);  // a lot listed twice goes once
        }
    }
    for (Lot* lot : filed) {
        // The job gives the lot up before the unique_ptr takes it, so that it never has two
        // owners. The block then holds it until DeleteUnstoredLots below, which therefore has to
        // come last.
        lot->RemoveFromJob();
        block.ReturnUnstoredLot(std::unique_ptr<Lot>(lot));
    }
    block.DeleteUnstoredLots();
    Messages().Beep();
    ErrorBox("Mean Line Not Defined Correctly !");
    Focus(Control::Entry);
    return false;
}

// All checks on the typed text come before the first setter, so a refusal there leaves job and
// block untouched. The order of the checks also decides which single message the user sees.
int16_t BlockDefForm::SaveBlock() {
    if (IdBoxText(m_idText).empty()) {
        ErrorBox("Invalid Block No !", MsgIcon::Error);
        m_idText.clear();
        Focus(Control::RouteId);
        return 0;
    }
    std::string id;
    if (!ReadIdKey(id)) return 0;
    // A list of nothing but blanks and commas, such as " , ,", counts as empty.
    if (m_lotText.find_first_not_of(" \t\r\n,") == std::string::npos) {
        ErrorBox("Please Enter Lot Number !", MsgIcon::Error);
        m_lotEntryText.clear();
        Focus(Control::LotEntry);
        return 0;
    }
    // The list as the box holds it, typed or edited: every item whole. A
    // block kept by an earlier build is read as it always was until it is
    // saved again here.
    std::vector<int32_t> lots;
    if (!ReadBlockLotListBox(m_lotText, lots)) {
        Focus(Control::LotList);
        return 0;
    }
    if (m_routeText.empty()) {
        ErrorBox("Please Enter Station !", MsgIcon::Error);
        m_entryText.clear();
        Focus(Control::Entry);
        return 0;
    }
    RouteComputation ends(kRouteLineList);
    if (!ends.SetRouteEnds(m_routeText)) {
        ErrorBox(kNotMatched);
        Focus(Control::Entry);
        return 0;
    }
    // The route must end where it starts: "1,2,3,1" passes, "1,2,3" is refused because 1 and 3
    // differ.
    if (ends.GetStartStation() != ends.GetEndStation()) {
        ErrorBox("Loop not closed !");
        Focus(Control::Entry);
        return 0;
    }

    MapObj* job = theMapObj();
    if (!job || !MayStoreUnder(id)) return 0;
    Block* block = job->FindBlock(id);
    std::unique_ptr<Block> made;
    std::optional<BlockState> old;
    std::string oldEntry;
    if (block) {
        // The preview text is made from the old fields, before the setters run, because the entry
        // is found again below by comparing this exact text.
        oldEntry = FormatBlockItem(*block);
        old.emplace(*block);
        // Comes after the snapshot, so that a failed save can bring the old count back.
        block->SetMeanLineCount(0);
    } else {
        // `made` owns the new block until the job takes it, so each early return before that
        // destroys it.
        made = std::make_unique<Block>(id);
        block = made.get();
    }
    block->SetControlLot(m_controlLot ? 1 : 0);
    block->SetMeanLineOnly(m_meanLineOnly ? 1 : 0);
    block->SetLotText(m_lotText);
    block->SetRoute(m_routeText);

    if (!FormAndBuild(*block)) {
        // A new block goes with `made`.
        if (old) old->Restore(*block);
        return 0;
    }

    if (old) {
        for (std::string& entry : m_entries) {
            if (entry == oldEntry) {
                entry = FormatBlockItem(*block);
                break;
            }
        }
    } else {
        made.release()->AddToJob();  // the job owns it now
        m_entries.push_back(Format("%-5s : %s : %s", id.c_str(), m_lotText.c_str(),
                                   m_routeText.c_str()));
        // m_selected runs parallel to m_entries, one flag per entry, so both must grow together.
        m_selected.push_back(false);
        const int count = static_cast<int>(m_entries.size());
        // Scrolls the new entry into view at the bottom: with three entries more than
        // kPreviewVisible the top index becomes 3.
        if (count > kPreviewVisible) m_topIndex = count - kPreviewVisible;
        // Only a new block stores its number. atoi takes the leading digits, so an id like "12A"
        // would count as 12.
        if (JobInfo* info = theWorkspace().GetJobInfo())
            info->StoreDefinitionNumber(kKindBlock, std::atoi(id.c_str()));
    }
    NoteOpened(id, true);
    // Reached only after a successful save; a refused one keeps m_lotText and m_routeText for the
    // user to correct.
    m_entryText.clear();
    m_routeText.clear();
    m_lotEntryText.clear();
    m_lotText.clear();
    ProposeNextId();
    Focus(Control::LotEntry);
    m_focusSelected = false;
    return 1;
}

void BlockDefForm::OnDone() {
    SaveBlock();
    // Both options return to their defaults whatever SaveBlock answered.
    m_controlLot = true;
    m_meanLineOnly = false;
}

// ---- The other buttons ----------------------------------------------------------

void BlockDefForm::OnFormLot() {
    MapObj* job = theMapObj();
    if (!job) return;
    FrameWaitCursor wait;
    job->BuildRouteList(kKindBlock);
    // A copy: forming lots may touch the job's working lists.
    const std::vector<SurveyDefinition*> blocks = job->GetRouteList();
    job->ClearRouteLists();
    for (SurveyDefinition* definition : blocks) {
        // The cast holds because the list was built for kKindBlock alone.
        auto* block = static_cast<Block*>(definition);
        if (block->FormLots()) continue;
        Messages().Beep();
        ErrorBox(Format("Station List is not matched to the number of Lots for Block %s ! ",
                        block->GetId().c_str())
                     .c_str());
    }
}

// Works in three steps: the lines reached through the mean lines, then the mean lines themselves,
// then lines of the two kinds that are still in the job. The first step needs the mean lines
// alive, as FindJobLine is called on them.
void BlockDefForm::DeleteAllMeanLines(MapObj& job) {
    std::vector<MeanLine*> meanLines;
    meanLines.reserve(job.GetMeanLines().size());
    for (const auto& [key, meanLine] : job.GetMeanLines())
        if (meanLine) meanLines.push_back(meanLine.get());
    for (MeanLine* meanLine : meanLines) {
        // A mean line may have no line in the job, and one of another kind is left alone.
        ReducedLine* line = meanLine->FindJobLine();
        if (line && IsMeanLineKind(line->GetKind())) job.DeleteLine(line);
    }
    job.DeleteAllMeanLines();
    // Collected first and deleted afterwards, because deleting from the job's lines while walking
    // them could invalidate the iterator.
    std::vector<ReducedLine*> left;
    for (const auto& [key, line] : job.GetLines())
        if (line && IsMeanLineKind(line->GetKind())) left.push_back(line.get());
    for (ReducedLine* line : left) job.DeleteLine(line);
}

void BlockDefForm::OnDeleteAllMeanLine() {
    if (Messages().MessageBox("Are You Sure !", "Warning", MsgButtons::YesNo,
                              MsgIcon::Warning) != kAnswerYes)
        return;
    if (MapObj* job = theMapObj()) DeleteAllMeanLines(*job);
    Messages().MessageBox("All Mean Lines Deleted !", "", MsgButtons::Ok, MsgIcon::None);
}

void BlockDefForm::OnViewLot() {
    Frame().SetCurrentRouteKind(kKindLot);
    Frame().ShowRouteListDialog();
}

IdBoxForm BlockDefForm::IdForm() const { return IdBoxForm::Block; }

bool BlockDefForm::HoldsRecord(const std::string& id) const {
    // Without a job no record is held, so the answer is false.
    const MapObj* job = theMapObj();
    return job && job->FindBlock(id);
}
