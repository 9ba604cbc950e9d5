// Who made each text of a job's drawings, kept after the job file's last
// record (plan/LabelMarkRecord.h).
#include "plan/LabelMarkRecord.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/MapObj.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "platform/Archive.h"

namespace {

// Visits every text filed in the drawings (a text in several cells once per
// cell).
template <class Visit>
void ForEachText(const std::vector<GraphicContainer*>& drawings, Visit visit) {
    for (GraphicContainer* drawing : drawings) {
        if (!drawing) continue;
        for (const auto& [key, cell] : drawing->GetCells())
            if (cell) cell->Texts().ForEach([&](GraphicText* text) {
                visit(*drawing, text);
                return true;
            });
    }
}

bool IsKnownMaker(uint8_t maker) {
    switch (maker) {
        case kMadeByLabelling:
        case kLabelMovedByHand:
        case kLabelEditedByHand:
        case kLaidByFieldDiagram:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<GraphicContainer*> DrawingsOf(const MapObj& store) {
    std::vector<GraphicContainer*> drawings;
    drawings.reserve(store.GetGraphicContainers().size());
    for (const auto& [name, drawing] : store.GetGraphicContainers())
        drawings.push_back(drawing.get());
    return drawings;
}

bool WriteLabelMarks(Archive& ar, const std::vector<GraphicContainer*>& drawings) {
    // What the user changed since the labelling laid its texts is told
    // first: the marks written are the ones labelling again goes by.
    for (GraphicContainer* drawing : drawings)
        if (auto* plan = dynamic_cast<Plan*>(drawing)) plan->SettleLabelMarks();
    std::vector<std::pair<uint32_t, uint8_t>> marks;
    ForEachText(drawings, [&](GraphicContainer&, const GraphicText* text) {
        if (text->GetMaker() == kMadeByHand) return;
        if (const uint32_t index = ar.WrittenIndex(text)) marks.emplace_back(index, text->GetMaker());
    });
    if (marks.empty()) return false;
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    ar.WriteString(kLabelMarkTag);
    ar.WriteCount(static_cast<uint32_t>(marks.size()));
    for (const auto& [index, maker] : marks) {
        ar.WriteDWord(index);
        ar.WriteByte(maker);
    }
    return true;
}

void ReadLabelMarks(Archive& ar, const std::vector<GraphicContainer*>& drawings) {
    // Only texts the job's drawings hold take a mark, so an entry of a
    // damaged record never reaches an object that is no such text.
    std::unordered_map<const CObject*, Plan*> owners;
    ForEachText(drawings, [&](GraphicContainer& drawing, GraphicText* text) {
        owners.emplace(text, dynamic_cast<Plan*>(&drawing));
    });
    std::unordered_set<Plan*> marked;
    // The plans' labels as read are the ones a change by hand is told
    // from, also when the record ends early.
    const auto takeAsLaid = [&] {
        for (Plan* plan : marked) plan->RecordLabelPlaces();
    };
    try {
        for (uint32_t n = ar.ReadCount(); n > 0; --n) {
            const uint32_t index = ar.ReadDWord();
            const uint8_t maker = ar.ReadByte();
            const auto owner = owners.find(ar.ObjectAt(index, nullptr));
            if (owner == owners.end() || !IsKnownMaker(maker)) continue;
            static_cast<GraphicText*>(const_cast<CObject*>(owner->first))->SetMaker(maker);
            if (owner->second) marked.insert(owner->second);
        }
    } catch (const ArchiveError&) {
        takeAsLaid();
        throw;
    }
    takeAsLaid();
}
