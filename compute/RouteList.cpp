/*
 * Lists the job's definitions of one kind as text entries and deletes, computes or reports the
 * chosen ones. Open picks the fill method by m_kind, and each entry starts with an id that ItemId
 * later cuts out again to find the definition in the job, so the entry text is the only link back.
 * Entries and selection flags are two vectors kept at equal length. Computations write through
 * WriteReport, which opens the numbered report file, runs the given callback and closes the file
 * again. The job's route list is shared, so it is built, read and cleared within one method.
 */
#include "compute/RouteList.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/RouteComputation.h"
#include "compute/SurveyDefinition.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "output/ReportViewers.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// ItemId splits entries at the first occurrence of this text, so every entry format has to place
// it straight after the id.
constexpr const char* kIdSeparator = " : ";

// A definition that is not a Loop has no route here and gives an empty string, so its entry ends
// after the separator.
std::string RouteOf(const SurveyDefinition& definition) {
    std::string route;
    if (const auto* loop = dynamic_cast<const Loop*>(&definition)) loop->GetRoute(route);
    return route;
}

// Pads the id to five characters, so "12" becomes "12", three blanks and the separator. A longer
// id is not cut, which keeps it usable for lookup.
std::string IdEntry(const std::string& id) { return Format("%-5s : ", id.c_str()); }

}  // namespace

// ---- Filling -------------------------------------------------------------------

void RouteListForm::ClearList(int extent) {
    // Entries and flags are emptied together, and the scroll position goes back to 0, which
    // ScrollToNewest relies on for short lists.
    m_entries.clear();
    m_selected.clear();
    m_topIndex = 0;
    m_extent = extent;
}

void RouteListForm::AddEntry(std::string entry) {
    m_entries.push_back(std::move(entry));
    // The flag is added with its entry so that one index serves both vectors.
    m_selected.push_back(false);
}

void RouteListForm::ScrollToNewest() {
    const int count = static_cast<int>(m_entries.size());
    // With three entries more than fit, the top index becomes 3 and the last entry is the bottom
    // one in view. A list that fits keeps the 0 from ClearList.
    if (count > kVisibleEntries) m_topIndex = count - kVisibleEntries;
}

void RouteListForm::FillRouteList() {
    ClearList(m_kind == kKindCoordConnection ? kExtentCoordConnections : kExtentRoutes);
    MapObj* job = theMapObj();
    if (!job) return;
    // Fills the list held by the job. Only text is copied from it, so no entry depends on the
    // definitions once the list is cleared.
    job->BuildRouteList(m_kind);
    for (const SurveyDefinition* definition : job->GetRouteList())
        AddEntry(IdEntry(definition->GetId()) + RouteOf(*definition));
    job->ClearRouteLists();
    ScrollToNewest();
}

void RouteListForm::FillDirectLineList(bool generated) {
    ClearList(kExtentRoutes);
    MapObj* job = theMapObj();
    if (!job) return;
    job->BuildRouteList(kKindDirectLine);
    // Both sorts of direct line are filed under one kind and differ only in their ids, so the id
    // decides which of the two lists an entry joins.
    for (const SurveyDefinition* definition : job->GetRouteList())
        if (IsGeneratedId(definition->GetId()) == generated)
            AddEntry(IdEntry(definition->GetId()) + RouteOf(*definition));
    job->ClearRouteLists();
    ScrollToNewest();
}

std::string RouteListForm::FormatBlockItem(const Block& block) {
    std::string item = IdEntry(block.GetId());
    // The lot text is a middle field with its own separator. It is left out when empty, so a block
    // entry has either two or three fields; the id is first in both.
    if (!block.GetLotText().empty()) item += block.GetLotText() + kIdSeparator;
    return item + RouteOf(block);
}

void RouteListForm::FillBlockList() {
    ClearList(kExtentOthers);
    MapObj* job = theMapObj();
    if (!job) return;
    job->BuildRouteList(kKindBlock);
    // The cast is unchecked and depends on the list having been built for kKindBlock just above.
    for (const SurveyDefinition* definition : job->GetRouteList())
        AddEntry(FormatBlockItem(*static_cast<const Block*>(definition)));
    job->ClearRouteLists();
    ScrollToNewest();
}

void RouteListForm::FillLotList() {
    ClearList(kExtentOthers);
    MapObj* job = theMapObj();
    if (!job) return;
    job->BuildRouteList(kKindLot);
    for (const SurveyDefinition* definition : job->GetRouteList()) {
        const auto* lot = static_cast<const Lot*>(definition);
        // The lot number stands in the id field, so ItemId returns it as text and that text is
        // what the job is asked for when a lot is deleted or computed.
        AddEntry(Format("%-10ld : ", static_cast<long>(lot->GetLotNumber())) + RouteOf(*lot));
    }
    job->ClearRouteLists();
    ScrollToNewest();
}

void RouteListForm::AddRouteEndsItem(const std::string& key, const std::string& route) {
    // This object serves only to split the route into its first and last station. A route that
    // cannot be split adds no entry.
    RouteComputation ends(kRouteLineList);
    if (ends.SetRouteEnds(route) != kDone) return;
    AddEntry(Format("%-10s : %10s-%-10s", key.c_str(), ends.GetStartStation().c_str(),
                    ends.GetEndStation().c_str()));
}

void RouteListForm::FillMeanLineList() {
    ClearList(kExtentOthers);
    MapObj* job = theMapObj();
    if (!job) return;
    // Mean lines come straight from the job's map, so there is no route list to build or clear.
    // The map key becomes the id field, in the form SplitMeanLineKey takes apart.
    for (const auto& [key, meanLine] : job->GetMeanLines())
        if (meanLine) AddRouteEndsItem(key, meanLine->GetFirstRoute());
    ScrollToNewest();
}

void RouteListForm::Open() {
    switch (m_kind) {
        case kKindMeanLine:
            m_title = "Mean Line";
            FillMeanLineList();
            // Set for mean lines only; the other cases leave the flag as it was.
            m_viewEnabled = false;
            break;
        case kKindBlock:
            m_title = "Block";
            FillBlockList();
            break;
        case kKindLot:
            m_title = "Lot";
            FillLotList();
            break;
        case kKindTraverse:
            m_title = "Traverse List";
            FillRouteList();
            break;
        case kKindDirectLine:
            m_title = "Direct Line";
            FillDirectLineList(false);
            break;
        case kKindGeneratedDirectLine:
            m_title = "Auto Generated Direct Line";
            FillDirectLineList(true);
            break;
        case kKindConnectionLine:
            m_title = "Connection Line";
            FillRouteList();
            break;
        case kKindCoordConnection:
            m_title = "Traverse List";
            FillRouteList();
            break;
        default: break;
    }
}

// ---- Entries -------------------------------------------------------------------

std::string RouteListForm::ItemId(const std::string& entry) {
    // The first separator counts, so "12    : 5 : 1,2,3" gives "12" and the lot text and route are
    // ignored. The padding blanks are then stripped, or the lookup would search for "12   ".
    const size_t separator = entry.find(kIdSeparator);
    // Text without a separator is cut at its first blank or colon: "12:5" gives "12", and text
    // with neither is returned whole.
    if (separator == std::string::npos) return entry.substr(0, entry.find_first_of(" :"));
    std::string id = entry.substr(0, separator);
    while (!id.empty() && id.back() == ' ') id.pop_back();
    return id;
}

std::string RouteListForm::GetItemId(int index) const {
    // An index outside the list gives an empty id instead of reading past the vector.
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return {};
    return ItemId(m_entries[static_cast<size_t>(index)]);
}

bool RouteListForm::SplitMeanLineKey(const std::string& key, std::string& id, uint16_t& index) {
    // The last underscore splits the key, so an id may hold underscores itself: "A_1_3" gives id
    // "A_1" and index 3.
    const size_t underscore = key.rfind('_');
    if (underscore == std::string::npos) return false;
    id = key.substr(0, underscore);
    // Text after the underscore that does not start with a number gives index 0, as atoi does.
    index = static_cast<uint16_t>(std::atoi(key.c_str() + underscore + 1));
    return true;
}

bool RouteListForm::IsGeneratedId(const std::string& id) {
    // Generated ids are made as a number followed by "A", such as "7A". The test accepts a capital
    // A anywhere in the id.
    return id.find('A') != std::string::npos;
}

int16_t RouteListForm::DeleteDefinitionByItem(const std::string& entry) {
    MapObj* job = theMapObj();
    if (!job) return 0;
    const std::string id = ItemId(entry);
    // Mean lines are held by id and index, not by one id, so the key has to be split before the
    // job can delete one.
    if (m_kind == kKindMeanLine) {
        std::string name;
        uint16_t index = 0;
        if (!SplitMeanLineKey(id, name, index)) return 0;
        return job->DeleteMeanLine(name, index) ? 1 : 0;
    }
    return job->DeleteDefinition(id, m_kind) ? 1 : 0;
}

void RouteListForm::Select(int index, bool on) {
    // An index outside the list is ignored.
    if (index >= 0 && index < static_cast<int>(m_selected.size()))
        m_selected[static_cast<size_t>(index)] = on;
}

std::vector<int> RouteListForm::SelectedIndices() const {
    std::vector<int> indices;
    // The indices come out in ascending order, which OnDelete needs for its shifting.
    for (size_t i = 0; i < m_selected.size(); ++i)
        if (m_selected[i]) indices.push_back(static_cast<int>(i));
    return indices;
}

void RouteListForm::DeselectAll() { std::fill(m_selected.begin(), m_selected.end(), false); }

// ---- Delete ----------------------------------------------------------------------

void RouteListForm::OnDelete() {
    const std::vector<int> selected = SelectedIndices();
    if (selected.empty()) return;
    const FrameWaitCursor wait;
    // All definitions are deleted before any entry is erased, since the selected indices match the
    // entries only while the list is whole.
    for (int index : selected) DeleteDefinitionByItem(m_entries[static_cast<size_t>(index)]);
    // The entries go whether or not the job held them.
    int removed = 0;
    for (int index : selected) {
        // Each erase moves the later entries up by one. With 1 and 3 selected, 1 goes first and
        // the old 3 is then found at 2.
        const auto at = static_cast<ptrdiff_t>(index - removed);
        m_entries.erase(m_entries.begin() + at);
        m_selected.erase(m_selected.begin() + at);
        ++removed;
    }
}

void RouteListForm::OnDeleteAll() {
    // User-defined direct lines skip this general question because their case below asks a more
    // exact one.
    if (m_kind != kKindDirectLine &&
        Messages().MessageBox("Are You Sure ??", "Confirmation", MsgButtons::YesNo,
                              MsgIcon::Question) != kAnswerYes)
        return;
    const FrameWaitCursor wait;
    MapObj* job = theMapObj();
    JobInfo* info = theWorkspace().GetJobInfo();
    if (!job) return;
    bool resetCounter = false;
    switch (m_kind) {
        case kKindDirectLine:
            if (Messages().MessageBox(
                    "Are You Sure You Want To Delete All The User-Defined Direct Line ??",
                    "Confirmation", MsgButtons::YesNo, MsgIcon::Question) != kAnswerYes)
                return;
            job->DeleteAllOfKind(kKindDirectLine);
            // The counter goes back to 0 below, so numbering for this kind starts afresh.
            resetCounter = true;
            break;
        case kKindMeanLine:
        case kKindBlock:
        case kKindTraverse:
        case kKindConnectionLine:
        case kKindCoordConnection:
            job->DeleteAllOfKind(m_kind);
            resetCounter = true;
            break;
        // These two kinds are deleted without touching their counter.
        case kKindLot:
        case kKindGeneratedDirectLine: job->DeleteAllOfKind(m_kind); break;
        // Here the job releases base route lines instead of deleting definitions by kind, and no
        // counter is reset.
        case kKindBaseRoute: job->ReleaseAllBaseRouteLines(); break;
        // An unknown kind leaves before ClearList, so the shown entries stay.
        default: return;
    }
    // The job info may be missing; the deletion stands and only the counter reset is left out.
    if (resetCounter && info) info->SetDefinitionCounter(m_kind, 0);
    // Passing the current extent back in empties the list without changing its width setting.
    ClearList(m_extent);
}

// ---- Compute -----------------------------------------------------------------------

int16_t RouteListForm::ReportCodeOf(int16_t kind) {
    // Several kinds share a report code, so a code does not lead back to a single kind. 0 means
    // the kind has no report.
    switch (kind) {
        case kKindMeanLine:
        case kKindBlock: return kReportCodeMeanLine;
        case kKindLot: return kReportCodeLot;
        case kKindTraverse: return kReportCodeTraverse;
        case kKindDirectLine:
        case kKindGeneratedDirectLine: return kReportCodeDirectLine;
        case kKindConnectionLine: return kReportCodeConnectionLine;
        case kKindCoordConnection: return kReportCodeCoordConnection;
        default: return 0;
    }
}

int16_t RouteListForm::OpenReportFile(int16_t code) { return OpenNumberedReport(code); }

int16_t RouteListForm::CloseReportFile() { return CloseNumberedReport(); }

void RouteListForm::ViewSheet(int16_t code) { ViewReportSheet(code, SheetForm::ByJK); }

int16_t RouteListForm::KindReportCode() const {
    const int16_t code = ReportCodeOf(m_kind);
    // The user is told here, so callers that get 0 can return without a message of their own.
    if (code == 0) Messages().MessageBox("No Type Defined", "Error", MsgButtons::Ok, MsgIcon::Error);
    return code;
}

bool RouteListForm::ComputeMeanLine(const std::string& key) {
    MapObj* job = theMapObj();
    std::string id;
    uint16_t index = 0;
    if (!job || !SplitMeanLineKey(key, id, index)) return false;
    MeanLine* meanLine = job->FindMeanLine(id, index);
    if (!meanLine) return false;
    meanLine->Compute();
    // True says that the mean line was found and Compute was called, not that the computation
    // succeeded.
    return true;
}

// Runs write between opening and closing the report file and returns true only when both succeed.
// The callback runs before this returns, so callers may capture their local variables by
// reference.
bool RouteListForm::WriteReport(int16_t code, const std::function<void()>& write) {
    // The user has been told why the file could not be opened.
    if (OpenReportFile(code) != kDone) return false;
    try {
        write();
    } catch (...) {
        // A computation that throws still leaves no report device behind.
        CloseReportFile();
        throw;
    }
    // Reached only when write did not throw; after an exception the selection stays. It is dropped
    // even if closing then fails.
    DeselectAll();
    return CloseReportFile() == kDone;
}

void RouteListForm::OnCompute() {
    // Lots and connection lines have their own flow, with a question to the user first and a main
    // sheet footer instead of the sub sheet one.
    if (m_kind == kKindLot) {
        ComputeLots();
        return;
    }
    if (m_kind == kKindConnectionLine) {
        ComputeConnectionLines();
        return;
    }
    const std::vector<int> selected = SelectedIndices();
    if (selected.empty()) return;
    const FrameWaitCursor wait;
    // The code is settled before the report is opened, so a kind without a report creates no file.
    const int16_t code = KindReportCode();
    if (code == 0) return;
    const bool written = WriteReport(code, [this, &selected] {
        ComputationLog().AddReportLine("Computing.....");
        MapObj* job = theMapObj();
        for (int index : selected) {
            const std::string id = GetItemId(index);
            if (m_kind == kKindMeanLine) {
                ComputeMeanLine(id);
                continue;
            }
            if (!job) break;
            // Generated direct lines are filed as direct lines, so they have to be looked up under
            // that kind.
            const int16_t findKind =
                m_kind == kKindGeneratedDirectLine ? int16_t(kKindDirectLine) : m_kind;
            // The cast gives null both for an id the job does not hold and for a definition that
            // is no Loop; such entries are passed over and the rest still computed.
            if (auto* loop = dynamic_cast<Loop*>(job->FindDefinition(id, findKind))) loop->Compute();
        }
        theOutputDevice().WriteSubSheetFooter();
    });
    if (written) ComputationLog().AddReportLine("Done !!");
}

void RouteListForm::ComputeLots() {
    const std::vector<int> selected = SelectedIndices();
    if (selected.empty()) return;
    const FrameWaitCursor wait;
    // Any answer other than 1 ends the run before a lot is touched.
    if (Frame().AskCalVolForMainSheet() != 1) return;
    MapObj* job = theMapObj();
    if (!job) return;
    std::vector<Lot*> sheets;
    for (int index : selected) {
        auto* lot = static_cast<Lot*>(job->FindDefinition(GetItemId(index), kKindLot));
        // A missing lot ends the loop, but lots computed before it keep their place in sheets and
        // are still printed.
        if (!lot) break;
        lot->SetGroupCount(0);
        const long number = lot->GetLotNumber();
        ComputationLog().AddReportLine(Format("Computing Lot %ld", number));
        // A failed computation logs the device's error text and stops the run in the same way: if
        // the third lot fails, the first two are still printed.
        if (lot->Compute() == kFailed) {
            ComputationLog().AddReportLine(theOutputDevice().GetErrorText());
            break;
        }
        double area = 0.0;
        lot->GetArea(area);
        ComputationLog().AddReportLine(Format("Lot %ld = Linear Misc 1 : %ld   Area  %.3lf m\xB2 !!",
                                              number, static_cast<long>(lot->GetPrecisionRatio()),
                                              area));
        Messages().Beep();
        // Sheets are gathered here and written only after the loop, so the report file is not open
        // while lots are computed.
        lot->AddToLotSheets(sheets);
    }
    // Checked before WriteReport, so a run without a computed lot opens no report file.
    if (sheets.empty()) {
        ComputationLog().AddReportLine("No Lot Found !");
        Messages().Beep();
        return;
    }
    // The lots are computed; without their report no sheet is written.
    const bool written = WriteReport(kReportCodeLot, [&sheets] {
        OutputDevice& device = theOutputDevice();
        device.SetReportKind(1);
        device.WriteSheetHeading();
        ComputationLog().AddReportLine("Print Lot Sheet.... Please Wait !");
        for (Lot* lot : sheets) lot->WriteLotSheet();
        device.WriteMainSheetFooter();
        Messages().Beep();
    });
    if (written) ComputationLog().AddReportLine("Done !!");
}

void RouteListForm::ComputeConnectionLines() {
    const std::vector<int> selected = SelectedIndices();
    if (selected.empty()) return;
    if (Frame().AskCalVolForMainSheet() != 1) return;
    // The wait cursor is set only after the question has been answered.
    const FrameWaitCursor wait;
    ComputationLog().AddReportLine("Computing Connection Lines......................");
    const bool written = WriteReport(kReportCodeConnectionLine, [this, &selected] {
        OutputDevice& device = theOutputDevice();
        device.SetReportKind(1);
        device.WriteSheetHeading();
        device.WriteText("          GARISAN SAMBUNGAN\r\n");
        std::vector<ConnectionLine*> lines;
        if (MapObj* job = theMapObj()) {
            for (int index : selected) {
                auto* line = static_cast<ConnectionLine*>(
                    job->FindDefinition(GetItemId(index), kKindConnectionLine));
                // The first id that is not found ends the collection; the lines gathered so far
                // are still written.
                if (!line) break;
                lines.push_back(line);
            }
        }
        // Called once with all lines together, and with an empty vector when there is no job or
        // the first id is not found.
        RouteComputation::WriteConnectionLineChains(lines);
        device.WriteMainSheetFooter();
        Messages().Beep();
    });
    if (written) ComputationLog().AddReportLine("Done !!");
}

void RouteListForm::OnComputeAll() {
    const FrameWaitCursor wait;
    // Works on the job's definitions, not on the entries, so neither the selection nor the shown
    // list matters here.
    const int16_t code = KindReportCode();
    if (code == 0) return;
    WriteReport(code, [this] {
        MapObj* job = theMapObj();
        // Leaves only the callback; WriteReport goes on to close the report file.
        if (!job) return;
        if (m_kind == kKindMeanLine) {
            // Taken first: a computation adds lines to the job meanwhile.
            std::vector<MeanLine*> meanLines;
            for (const auto& [key, meanLine] : job->GetMeanLines())
                if (meanLine) meanLines.push_back(meanLine.get());
            for (MeanLine* meanLine : meanLines) meanLine->Compute();
        } else {
            job->BuildRouteList(m_kind);
            // Computations may rebuild the store's list: walk a copy.
            const std::vector<SurveyDefinition*> list = job->GetRouteList();
            // Cleared before the first computation, so the job's list is free for computations
            // that build it again. The copy holds plain pointers, and the job still owns the
            // definitions.
            job->ClearRouteLists();
            for (SurveyDefinition* definition : list) {
                // The ids separate user-defined from generated lines, by the same test that
                // FillDirectLineList uses.
                if (m_kind == kKindDirectLine && IsGeneratedId(definition->GetId())) continue;
                if (m_kind == kKindGeneratedDirectLine && !IsGeneratedId(definition->GetId()))
                    continue;
                if (auto* loop = dynamic_cast<Loop*>(definition)) loop->Compute();
            }
            // Reset once after the last traverse, not between them. SearchFieldLineChain reuses a
            // network that is still marked as built, so traverses computed in one run can share
            // it.
            if (m_kind == kKindTraverse) RouteComputation::ResetLineNetwork();
        }
        theOutputDevice().WriteSubSheetFooter();
    });
}

void RouteListForm::OnView() {
    // OnCompute reports no result, so the sheet is then opened by its code alone, also when
    // nothing was selected. A kind without a code opens none.
    OnCompute();
    const int16_t code = ReportCodeOf(m_kind);
    if (code != 0) ViewSheet(code);
}
