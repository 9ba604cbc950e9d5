// Which texts of a plan the automatic labelling made. Each text carries the
// mark in the job file (GraphicText::GetMaker), so labelling again, in the
// same session or after the job was saved and reopened, takes away the
// labels of the earlier run and lays them anew with today's values; texts
// made by hand stay, and a label the user moved or edited stands for its
// label instead of getting a second one beside it.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GridCode.h"
#include "model/Attribute.h"
#include "model/Location.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "platform/Format.h"

namespace {

Plan::MadeLabel MadeLabelOf(GraphicText* text) {
    Plan::MadeLabel made;
    made.text = text;
    text->GetText(made.shown);
    text->GetPosition(made.x, made.y);
    made.angle = text->GetAngle();
    made.height = text->GetHeight();
    return made;
}

bool SamePlace(const Plan::MadeLabel& a, const Plan::MadeLabel& b) {
    return a.x == b.x && a.y == b.y && a.angle == b.angle && a.height == b.height;
}

uint8_t ContentType(const GraphicText& text) {
    const Attribute* content = text.GetAttribute();
    return content ? content->GetType() : uint8_t{255};
}

bool IsLineLabel(const GraphicText& text) {
    const uint8_t type = ContentType(text);
    return type == kAttributeAngle || type == kAttributeLength;
}

// With the lines' labels kept (the user declined to label the lines
// again), what the run lays again all the same: the sheet furniture, grid
// labels, lot numbers and areas and station ids. Bearings, distances,
// notes, marks and stone numbers, which come with the lines, stay.
bool LaidAgainWithoutLines(const GraphicText& text) {
    const uint8_t type = ContentType(text);
    return text.GetRole() != kTextOrdinary || type == kAttributeLotText ||
           type == kAttributeArea || type == kAttributeNumText;
}

std::string ShownOf(const GraphicText& text) {
    std::string shown;
    text.GetText(shown);
    return shown;
}

// A new label is the same label as one the user moved or edited when it
// has the key the user's looks for (TouchedKey): a bearing or distance of
// the same line, else the same text; each of the same role and kind.
std::string LineKey(const GraphicText& text) {
    if (!IsLineLabel(text) || text.GetLineNumber() == 0) return {};
    return Format("%d|%d|L%u", text.GetRole(), ContentType(text), text.GetLineNumber());
}
std::string ShownKey(const GraphicText& text) {
    return Format("%d|%d|S", text.GetRole(), ContentType(text)) + ShownOf(text);
}
// The key a touched label looks for among the new ones.
std::string TouchedKey(const GraphicText& touched) {
    std::string key = LineKey(touched);
    return key.empty() ? ShownKey(touched) : key;
}

double Distance2(const GraphicText& a, const GraphicText& b) {
    double ax, ay, bx, by;
    a.GetPosition(ax, ay);
    b.GetPosition(bx, by);
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// Exact place of a text, for finding an older copy at the very same spot.
struct PlaceKey {
    double x, y;
    bool operator==(const PlaceKey& o) const { return x == o.x && y == o.y; }
};
struct PlaceKeyHash {
    size_t operator()(const PlaceKey& k) const {
        uint64_t a, b;
        std::memcpy(&a, &k.x, sizeof a);
        std::memcpy(&b, &k.y, sizeof b);
        return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
    }
};

}  // namespace

std::vector<GraphicText*> Plan::TextsOnce() const {
    std::unordered_set<const GraphicText*> seen;
    std::vector<GraphicText*> texts;
    for (const auto& [key, cell] : GetCells())
        for (GraphicText* text : cell->Texts().Items())
            if (seen.insert(text).second) texts.push_back(text);
    return texts;
}

void Plan::MarkMadeLabels(const std::vector<GraphicText*>& texts) {
    for (GraphicText* text : texts) {
        if (text->GetMaker() == kMadeByHand) text->SetMaker(kMadeByLabelling);
        m_madeLabels[text] = MadeLabelOf(text);
    }
}

void Plan::SettleLabelMarks() {
    for (GraphicText* text : TextsOnce()) {
        if (text->GetMaker() != kMadeByLabelling) continue;
        const auto found = m_madeLabels.find(text);
        // A text read from a file, or undeleted: as it stands now.
        if (found == m_madeLabels.end() || found->second.text != text) {
            m_madeLabels[text] = MadeLabelOf(text);
            continue;
        }
        const MadeLabel now = MadeLabelOf(text);
        if (now.shown != found->second.shown)
            text->SetMaker(kLabelEditedByHand);
        else if (!SamePlace(now, found->second))
            text->SetMaker(kLabelMovedByHand);
    }
}

void Plan::RecordLabelPlaces() {
    for (GraphicText* text : TextsOnce())
        if (text->GetMaker() == kMadeByLabelling) m_madeLabels[text] = MadeLabelOf(text);
}

Plan::LabelRun Plan::BeginLabelling(bool again, bool keepLineLabels) {
    m_lotLabelsMade.clear();
    SettleLabelMarks();
    LabelRun run;
    bool marked = false;
    bool tookEndLabels = false;
    for (GraphicText* text : TextsOnce()) {
        const uint8_t maker = text->GetMaker();
        if (maker == kMadeByHand) continue;
        marked = true;
        if (maker == kLaidByFieldDiagram) continue;
        if (maker != kMadeByLabelling) {
            run.touched.push_back(text);
            continue;
        }
        if (keepLineLabels && !LaidAgainWithoutLines(*text)) continue;
        const uint8_t type = ContentType(*text);
        if (text->GetRole() == kTextOrdinary &&
            (type == kAttributeText || type == kAttributeStoneNum))
            tookEndLabels = true;
        m_madeLabels.erase(text);
        text->Draw(0);
        DeleteText(text);
    }
    run.unmarked = again && !marked;
    // The marks and stone numbers taken away are laid again: their points
    // no longer count as labelled. Those another command laid stay so.
    if (tookEndLabels)
        for (const auto& [key, cell] : GetCells())
            for (Discrete* point : cell->Points().Items())
                if (Location* location = point ? point->GetLocation() : nullptr)
                    if (location->GetState() == kLocationLabelled) location->SetState(0);
    run.before = TextsOnce();
    return run;
}

void Plan::EndLabelling(LabelRun& run) {
    const std::unordered_set<GraphicText*> old(run.before.begin(), run.before.end());
    std::vector<GraphicText*> made;
    for (GraphicText* text : TextsOnce())
        if (!old.count(text)) made.push_back(text);
    MarkMadeLabels(made);

    // A label the user moved keeps its place and shows today's value; one
    // the user edited stays as the user left it. Either way one label.
    std::unordered_set<GraphicText*> claimed;
    const double reach = 50.0 * GetScale() / 1000.0;
    // The new labels by the keys a touched one looks for, in the order laid.
    std::unordered_map<std::string, std::vector<GraphicText*>> madeByKey;
    if (!run.touched.empty())
        for (GraphicText* text : made) {
            if (std::string key = LineKey(*text); !key.empty())
                madeByKey[std::move(key)].push_back(text);
            madeByKey[ShownKey(*text)].push_back(text);
        }
    static const std::vector<GraphicText*> kNone;
    for (GraphicText* touched : run.touched) {
        GraphicText* best = nullptr;
        double bestDistance = 0.0;
        // Each of the key is the same label.
        const auto found = madeByKey.find(TouchedKey(*touched));
        for (GraphicText* text : found == madeByKey.end() ? kNone : found->second) {
            if (claimed.count(text)) continue;
            const double d = Distance2(*touched, *text);
            const bool sameLine = IsLineLabel(*touched) && touched->GetLineNumber() != 0;
            if (!sameLine && d > reach * reach) continue;
            if (!best || d < bestDistance) {
                best = text;
                bestDistance = d;
            }
        }
        if (!best) continue;
        claimed.insert(best);
        m_madeLabels.erase(best);
        best->Draw(0);
        if (touched->GetMaker() == kLabelEditedByHand) {
            DeleteText(best);
            touched->Draw(1);
            continue;
        }
        double x, y;
        touched->GetPosition(x, y);
        RemoveTextEverywhere(best);
        best->SetPosition(x, y);
        best->SetAngle(touched->GetAngle());
        best->SetUpsideDown(touched->IsUpsideDown());
        best->SetHeight(touched->GetHeight());
        best->SetAlignment(static_cast<uint32_t>(touched->GetAlignment()));
        best->UpdateExtent();
        m_madeLabels.erase(touched);
        touched->Draw(0);
        DeleteText(touched);
        AddText(best);
        best->SetMaker(kLabelMovedByHand);
        m_madeLabels[best] = MadeLabelOf(best);
        best->Draw(1);
    }

    TakeAwayEarlierCopies(run, claimed);
}

void Plan::TakeAwayEarlierCopies(LabelRun& run, const std::unordered_set<GraphicText*>& claimed) {
    std::vector<GraphicText*> made;
    {
        const std::unordered_set<GraphicText*> old(run.before.begin(), run.before.end());
        for (GraphicText* text : TextsOnce())
            if (!old.count(text)) made.push_back(text);
    }
    // A plan labelled before its texts were marked, and the field
    // diagram's station ids and lot labels: an older text standing exactly
    // where the run laid a new one of the same kind is the earlier copy,
    // whatever it shows (a corrected distance, file number) and however it
    // turns. A lot shows its number once: an older number of a lot the run
    // labelled goes, with the area laid beside it.
    std::unordered_multimap<PlaceKey, GraphicText*, PlaceKeyHash> byPlace;
    std::unordered_multimap<std::string, GraphicText*> lotNumbers;
    std::vector<GraphicText*> areas;
    for (GraphicText* text : run.before) {
        if (!run.unmarked && text->GetMaker() != kLaidByFieldDiagram) continue;
        double x, y;
        text->GetPosition(x, y);
        byPlace.emplace(PlaceKey{x, y}, text);
        if (text->GetRole() != kTextOrdinary) continue;
        if (ContentType(*text) == kAttributeLotText) lotNumbers.emplace(ShownOf(*text), text);
        if (ContentType(*text) == kAttributeArea) areas.push_back(text);
    }
    std::unordered_set<GraphicText*> gone;
    auto takeAway = [&](GraphicText* earlier, GraphicText* text) {
        gone.insert(earlier);
        earlier->Draw(0);
        DeleteText(earlier);
        // Erasing the older copy may take the new one's ink with it.
        text->Draw(1);
    };
    const double areaReach = 10.0 * GetScale() / 1000.0;
    // An older lot number with the area laid beside it.
    auto takeAwayLot = [&](GraphicText* number, GraphicText* text) {
        GraphicText* area = nullptr;
        double nearest = areaReach * areaReach;
        for (GraphicText* candidate : areas) {
            if (gone.count(candidate)) continue;
            const double d = Distance2(*candidate, *number);
            if (d <= nearest) {
                nearest = d;
                area = candidate;
            }
        }
        takeAway(number, text);
        if (area) takeAway(area, text);
    };
    for (GraphicText* text : made) {
        if (claimed.count(text)) continue;
        double x, y;
        text->GetPosition(x, y);
        const auto [first, last] = byPlace.equal_range(PlaceKey{x, y});
        for (auto it = first; it != last; ++it) {
            GraphicText* earlier = it->second;
            if (gone.count(earlier) || earlier->GetRole() != text->GetRole() ||
                ContentType(*earlier) != ContentType(*text))
                continue;
            if (ContentType(*earlier) == kAttributeLotText && earlier->GetRole() == kTextOrdinary)
                takeAwayLot(earlier, text);
            else
                takeAway(earlier, text);
            break;
        }
        if (text->GetRole() != kTextOrdinary || ContentType(*text) != kAttributeLotText) continue;
        const auto [from, to] = lotNumbers.equal_range(ShownOf(*text));
        for (auto it = from; it != to; ++it) {
            if (gone.count(it->second)) continue;
            takeAwayLot(it->second, text);
            break;
        }
    }
    // The older copies are gone from the plan: the run no longer holds them.
    if (gone.empty()) return;
    std::erase_if(run.before, [&](GraphicText* text) { return gone.count(text) > 0; });
    std::erase_if(run.touched, [&](GraphicText* text) { return gone.count(text) > 0; });
}
