/*
 * Lists a block's mean lines beside the job lines they belong to, and adopts a typed bearing or
 * distance into selected job lines or undoes that. The mean lines come from a work list in the
 * global map object, which loading a block fills and FillList turns into rows. A typed value is
 * parsed into a member, which the adoption then applies to the chosen rows. Every adoption or
 * cancellation ends in FillList, which also resets those members to the last listed line's values.
 */
#include "compute/AdoptLines.h"

#include <algorithm>
#include <string>

#include "compute/Block.h"
#include "compute/MeanLine.h"
#include "model/Angle.h"
#include "model/BearingParser.h"
#include "model/Length.h"
#include "model/TokenReader.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// The edits hold at most this many characters.
constexpr size_t kEditLength = 9;

std::string_view Trimmed(std::string_view text) {
    // The cut comes before the trimming, so leading blanks count towards the nine characters: "
    // 45.3000  " is cut to "  45.3000" and then gives "45.3000". The result is a view into the
    // caller's text.
    text = text.substr(0, std::min(text.size(), kEditLength));
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Field-book, PO and AK lines hold what was measured: never adopted over.
bool IsMeasured(uint8_t kind) { return kind == kLineObserved || kind == kLinePO || kind == kLineAk; }

void Error(const std::string& text) { Messages().MessageBox(text, "Error", MsgButtons::Ok, MsgIcon::Error); }

// The bearing counted in the mean line's direction, into the job line.
void SetBearingAlong(ReducedLine& line, double bearing, bool reversed) {
    // A reversed line is set twice: the first call stores the bearing so that the line's own angle
    // can supply the reverse value for the second.
    line.SetBearing(bearing, kAnglePacked);
    if (reversed) line.SetBearing(line.GetBearing().GetReverseValue(), kAnglePacked);
}

}  // namespace

void AdoptLineModel::SetBlockGiven(std::string_view blockId) {
    m_blockId.assign(blockId);
    m_blockGiven = kAdoptBlockGiven;
}

void AdoptLineModel::Open() {
    // A given block is not loaded here: the work list must already hold its mean lines. Otherwise
    // the list stays empty until an ID is loaded.
    if (IsBlockGiven()) FillList();
}

int16_t AdoptLineModel::LoadBlockMeanLines(std::string_view idText) {
    m_blockId.assign(idText.substr(0, std::min(idText.size(), kEditLength)));
    if (m_blockId.empty()) {
        Error("Invalid ID!");
        return kFailed;
    }
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    // Cleared before the search, so an unknown ID leaves the work list empty and not filled with
    // the previous block's lines.
    store->ClearMeanLineWork();
    const Block* block = store->FindBlock(m_blockId);
    if (!block) return kFailed;
    // Mean lines are numbered from 1. If number 3 is missing, the load fails with 1 and 2 already
    // in the work list.
    for (int16_t index = 1; index <= block->GetMeanLineCount(); ++index) {
        MeanLine* meanLine = store->FindMeanLine(block->GetId(), static_cast<uint16_t>(index));
        if (!meanLine) {
            Messages().MessageBox("Mean Line Not Found", "Info", MsgButtons::Ok,
                                  MsgIcon::Information);
            return kFailed;
        }
        store->AppendMeanLineWork(meanLine);
    }
    return kDone;
}

void AdoptLineModel::FillList() {
    m_rows.clear();
    m_rowLines.clear();
    const MapObj* store = theMapObj();
    if (!store) return;
    for (MeanLine* meanLine : store->GetMeanLineWork()) {
        // Lines without a job line get no row, so row numbers can differ from work list positions.
        // If the second of three is left out, row 1 is the third mean line, which is why
        // m_rowLines must grow together with m_rows.
        if (!meanLine->FindJobLine()) continue;
        std::string from, to;
        double bearing = 0.0, distance = 0.0;
        meanLine->GetJobLineValues(from, to, bearing, distance);
        // Overwritten on each pass, so the last listed line's values remain for the edits.
        m_adoptedBearing = bearing;
        m_adoptedDistance = distance;
        std::string row = Format(" %5s  %5s", from.c_str(), to.c_str());
        // An adopted line shows the mean values first and the job line's values after them; other
        // lines show just the latter.
        if (meanLine->GetAdopted() == 1)
            row += Format("   %8.4lf   %8.3lf", meanLine->GetBearing(), meanLine->GetDistance());
        row += Format("   %8.4lf   %8.3lf", bearing, distance);
        m_rows.push_back(std::move(row));
        // The row shows this mean line, whatever lines were left out above.
        m_rowLines.push_back(meanLine);
    }
}

int16_t AdoptLineModel::ReadBearing(std::string_view text) {
    const std::string_view typed = Trimmed(text);
    double value = 0.0;
    // The whole text must be the bearing: a typo never adopts 0.
    if (typed.empty() || typed.find_first_of(" \t") != std::string_view::npos ||
        !BearingParser(typed).Parse(value, BearingParser::kPackedDms)) {
        Error("Invalid Bearing!");
        return kFailed;
    }
    // Stored only after a full parse, so a refused text leaves the earlier value. Callers test the
    // result with `!`, which relies on kFailed being zero.
    m_adoptedBearing = value;
    return kDone;
}

int16_t AdoptLineModel::ReadDistance(std::string_view text) {
    double value = 0.0;
    // Written as !(value > 0.0) so that a NaN is refused along with zero and negative numbers.
    if (!ReadTypedNumber(text, value) || !(value > 0.0)) {
        Error("Invalid Distance!");
        return kFailed;
    }
    m_adoptedDistance = value;
    return kDone;
}

int16_t AdoptLineModel::AdoptSelected(const std::vector<size_t>& rows) {
    const MapObj* store = theMapObj();
    // With no rows or no mean lines it fails without a message.
    if (rows.empty() || !store || store->GetMeanLineWork().empty()) return kFailed;
    std::vector<size_t> selected = rows;
    std::sort(selected.begin(), selected.end());
    // Sorted and without repeats, {3, 1, 3} becomes {1, 3}, so no row is adopted twice in one
    // pass.
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (const size_t row : selected) {
        MeanLine* meanLine = GetRowMeanLine(row);
        if (!meanLine) continue;
        ReducedLine* line = meanLine->FindJobLine();
        if (!line) continue;
        if (IsMeasured(line->GetKind())) {
            Messages().MessageBox(Format("Warning : %s - %s is a measured line",
                                         line->GetFromName().c_str(), line->GetToName().c_str()),
                                  "Warning", MsgButtons::Ok, MsgIcon::Warning);
            continue;
        }
        // Called while the job line still has the kind and values it had before this pass.
        meanLine->AdoptJobLine();
        line->SetKind(kLineAdopted);
        if (m_adoptMode == kAdoptBearing)
            SetBearingAlong(*line, m_adoptedBearing, meanLine->IsJobLineReversed() == 1);
        else if (m_adoptMode == kAdoptDistance)
            line->SetDistance(m_adoptedDistance, kMetre);
    }
    // Must follow the loop, since it replaces the typed value that the loop applies.
    FillList();
    m_selected.clear();
    // A bearing keeps its rows selected for a distance to follow; a distance ends with none
    // selected.
    if (m_adoptMode == kAdoptBearing) m_selected = selected;
    return kDone;
}

int16_t AdoptLineModel::OnAdoptBearing(std::string_view text, const std::vector<size_t>& rows) {
    // The mode tells AdoptSelected which of the two stored values to write.
    m_adoptMode = kAdoptBearing;
    if (!ReadBearing(text)) return kFailed;
    return AdoptSelected(rows);
}

int16_t AdoptLineModel::OnAdoptDistance(std::string_view text, const std::vector<size_t>& rows) {
    m_adoptMode = kAdoptDistance;
    if (!ReadDistance(text)) return kFailed;
    return AdoptSelected(rows);
}

int16_t AdoptLineModel::OnCancelAdoption() {
    const MapObj* store = theMapObj();
    if (m_rows.empty() || !store || store->GetMeanLineWork().empty()) return kFailed;
    // Goes through the whole work list, whatever rows are selected.
    for (MeanLine* meanLine : store->GetMeanLineWork()) {
        ReducedLine* line = meanLine->FindJobLine();
        if (!line) continue;
        // Every line but a measured one goes back to a mean line's kind.
        if (IsMeasured(line->GetKind())) continue;
        line->SetKind(kLineDirect);
        // The kind is reset in any case, but bearing and distance are put back from the mean line
        // only where it was marked as adopted.
        if (meanLine->GetAdopted() == 1) {
            meanLine->SetAdopted(0);
            SetBearingAlong(*line, meanLine->GetBearing(), meanLine->IsJobLineReversed() == 1);
            line->SetDistance(meanLine->GetDistance(), kMetre);
        }
    }
    FillList();
    return kDone;
}

// Pads to eight characters: 45.3 gives " 45.3000", which fits the nine-character limit, and
// ReadBearing trims the blank.
std::string AdoptLineModel::GetBearingText() const { return Format("%8.4lf", m_adoptedBearing); }

std::string AdoptLineModel::GetDistanceText() const { return Format("%8.3lf", m_adoptedDistance); }
