// Who made each text of a job's drawings, kept after the job file's last
// record (plan/LabelMarkRecord.h).
#include "plan/LabelMarkRecord.h"

#include <algorithm>
#include <string>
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
    // The archive wrote the drawings' texts cell by cell as they are walked
    // here, so their indexes come in order: a text met again (filed in
    // several cells) is found among those taken. Only when an index comes
    // out of order (a text written first by something else) are the marks
    // sorted. The list is kept from save to save.
    static thread_local std::vector<std::pair<uint32_t, uint8_t>> marks;
    marks.clear();
    bool inOrder = true;
    ForEachText(drawings, [&](GraphicContainer&, const GraphicText* text) {
        const uint8_t maker = text->GetMaker();
        if (maker == kMadeByHand) return;
        const uint32_t index = ar.WrittenIndex(text);
        if (index == 0) return;
        if (inOrder) {
            if (marks.empty() || index > marks.back().first) {
                marks.emplace_back(index, maker);
                return;
            }
            const auto at = std::lower_bound(
                marks.begin(), marks.end(), index,
                [](const std::pair<uint32_t, uint8_t>& mark, uint32_t i) { return mark.first < i; });
            if (at != marks.end() && at->first == index) return;
            inOrder = false;
        }
        marks.emplace_back(index, maker);
    });
    if (marks.empty()) return false;
    if (!inOrder) {
        std::sort(marks.begin(), marks.end());
        marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    }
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
    // The record is taken whole or not at all: marks set before the damage
    // would leave the labelling's texts after it as the user's own, and the
    // next labelling would lay each of those a second time. A damaged
    // record raises the archive's error before any text is marked.
    // Every record was written with its indexes rising, each naming an
    // object read before it, and without a text made by hand: an entry
    // otherwise is one read out of step (a byte lost or put in), and so may
    // be every entry after it that still names a text.
    const auto damaged = [](const char* what) {
        throw ArchiveError(ArchiveError::Kind::BadIndex, std::string("Label mark ") + what);
    };
    std::vector<std::pair<GraphicText*, uint8_t>> marks;
    uint32_t last = 0;
    for (uint32_t n = ar.ReadCount(); n > 0; --n) {
        const uint32_t index = ar.ReadDWord();
        const uint8_t maker = ar.ReadByte();
        if (index == 0 || index >= ar.GetLoadMark()) damaged("names no object read");
        if (index <= last) damaged("out of order");
        if (maker == kMadeByHand) damaged("of a text made by hand");
        last = index;
        const auto owner = owners.find(ar.ObjectAt(index, nullptr));
        if (owner == owners.end() || !IsKnownMaker(maker)) continue;
        marks.emplace_back(static_cast<GraphicText*>(const_cast<CObject*>(owner->first)), maker);
    }
    std::unordered_set<Plan*> marked;
    for (const auto& [text, maker] : marks) {
        text->SetMaker(maker);
        if (Plan* plan = owners.find(text)->second) marked.insert(plan);
    }
    // The plans' labels as read are the ones a change by hand is told from.
    for (Plan* plan : marked) plan->RecordLabelPlaces();
}
