// Which texts of a plan the automatic labelling made. Each text carries the
// mark in the job file (GraphicText::GetMaker), so labelling again, in the
// same session or after the job was saved and reopened, takes away the
// labels of the earlier run and lays them anew with today's values; texts
// made by hand stay, and a label the user moved or edited stands for its
// label instead of getting a second one beside it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "drawing/Discrete.h"
#include "drawing/GridCode.h"
#include "model/Attribute.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "platform/Format.h"

namespace {

Plan::MadeLabel MadeLabelOf(GraphicText* text) {
    Plan::MadeLabel made;
    made.text = text;
    made.stamp = text->GetChangeStamp();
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
// An area by the lot it was laid for, whatever it shows.
std::string AreaKey(const GraphicText& text, int32_t lot) {
    return Format("%d|%d|N%ld", text.GetRole(), ContentType(text), static_cast<long>(lot));
}
// The kind of a label: its role and content.
uint32_t KindOf(const GraphicText& text) {
    return static_cast<uint32_t>(text.GetRole()) << 8 | ContentType(text);
}
bool IsArea(const GraphicText& text) {
    return text.GetRole() == kTextOrdinary && ContentType(text) == kAttributeArea;
}
bool IsLotNumber(const GraphicText& text) {
    return text.GetRole() == kTextOrdinary && ContentType(text) == kAttributeLotText;
}
// The lot a lot number stands for, or an area whose lot is known; 0 for
// none.
int32_t LotLabelled(GraphicText& text, const std::unordered_map<GraphicText*, int32_t>& areaLots) {
    int32_t lot = 0;
    if (IsLotNumber(text) && text.GetAttribute()) {
        text.GetAttribute()->GetLotNumber(lot);
    } else if (IsArea(text)) {
        const auto found = areaLots.find(&text);
        if (found != areaLots.end()) lot = found->second;
    }
    return lot;
}
// A lot number, or an area whose lot is known, of a lot the job no longer
// has.
bool OfGoneLot(GraphicText& text, const std::unordered_map<GraphicText*, int32_t>& areaLots) {
    const MapObj* store = theMapObj();
    const int32_t lot = LotLabelled(text, areaLots);
    return store && lot != 0 && !store->FindLot(lot);
}
// The first word of a text: a title row's caption.
std::string FirstWord(const std::string& shown) {
    const size_t start = shown.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    return shown.substr(start, shown.find(' ', start) - start);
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
    // Only a text changed since the plan last looked can have been moved or
    // edited since: every other was looked at then, or taken as laid since
    // and not changed after (its record's stamp is its own).
    if (m_labelsSettled && GraphicText::LastChange() == m_settledAt) return;
    for (const auto& [key, cell] : GetCells())
        for (GraphicText* text : cell->Texts().Slots())
            // A text filed in several cells comes once a cell: settling it
            // again finds it settled.
            if (text && (!m_labelsSettled ||
                         GraphicText::IsLater(text->GetChangeStamp(), m_settledAt)))
                SettleLabelMark(text);
    // The marks set just now are settled too.
    m_settledAt = GraphicText::LastChange();
    m_labelsSettled = true;
}

void Plan::SettleLabelMark(GraphicText* text) {
    // A label laid where the user had moved it may be edited too.
    const uint8_t maker = text->GetMaker();
    if (maker != kMadeByLabelling && maker != kLabelMovedByHand) return;
    const auto found = m_madeLabels.find(text);
    // A text read from a file, or undeleted: as it stands now.
    if (found == m_madeLabels.end() || found->second.text != text) {
        m_madeLabels[text] = MadeLabelOf(text);
        return;
    }
    // Not changed since it was taken as laid.
    if (found->second.stamp == text->GetChangeStamp()) return;
    const MadeLabel now = MadeLabelOf(text);
    if (now.shown != found->second.shown)
        text->SetMaker(kLabelEditedByHand);
    else if (maker == kMadeByLabelling && !SamePlace(now, found->second))
        text->SetMaker(kLabelMovedByHand);
}

void Plan::RecordLabelPlaces() {
    for (GraphicText* text : TextsOnce())
        if (text->GetMaker() == kMadeByLabelling) m_madeLabels[text] = MadeLabelOf(text);
}

Plan::LabelRun Plan::BeginLabelling(bool again, bool keepLineLabels) {
    m_lotLabelsMade.clear();
    m_lotOutlines.clear();
    SettleLabelMarks();
    LabelRun run;
    bool marked = false;
    bool tookEndLabels = false;
    // The labelling's lot numbers, for the lot of an area the user touched.
    std::vector<std::pair<GraphicText*, int32_t>> lotNumbers;
    for (GraphicText* text : TextsOnce()) {
        const uint8_t maker = text->GetMaker();
        if (maker == kMadeByHand) continue;
        marked = true;
        if (IsLotNumber(*text) && text->GetAttribute()) {
            int32_t lot = 0;
            text->GetAttribute()->GetLotNumber(lot);
            lotNumbers.emplace_back(text, lot);
        }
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
    PairTouchedAreasWithLots(run, lotNumbers);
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

void Plan::PairTouchedAreasWithLots(
    LabelRun& run, const std::vector<std::pair<GraphicText*, int32_t>>& lotNumbers) {
    // Laid in this session: the lot it was laid for. Read from the file:
    // the lot whose number stands nearest, as the two were laid together.
    const double reach = 10.0 * GetScale() / 1000.0;
    // The lot numbers by squares of the reach's side: an area asks the nine
    // squares round its own.
    auto squareOf = [&](const GraphicText& text, int64_t dx, int64_t dy) {
        double x, y;
        text.GetPosition(x, y);
        const auto i = static_cast<int64_t>(std::floor(x / reach)) + dx;
        const auto j = static_cast<int64_t>(std::floor(y / reach)) + dy;
        return static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(j);
    };
    std::unordered_map<uint64_t, std::vector<size_t>> squares;
    bool indexed = false;
    for (GraphicText* touched : run.touched) {
        if (!IsArea(*touched)) continue;
        if (const auto found = m_areaLots.find(touched); found != m_areaLots.end()) {
            run.areaLots[touched] = found->second;
            continue;
        }
        if (!(reach > 0.0)) continue;
        if (!indexed) {
            for (size_t i = 0; i < lotNumbers.size(); ++i)
                squares[squareOf(*lotNumbers[i].first, 0, 0)].push_back(i);
            indexed = true;
        }
        double nearest = reach * reach;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto square = squares.find(squareOf(*touched, dx, dy));
                if (square == squares.end()) continue;
                for (size_t i : square->second) {
                    const double d = Distance2(*lotNumbers[i].first, *touched);
                    if (d > nearest) continue;
                    nearest = d;
                    run.areaLots[touched] = lotNumbers[i].second;
                }
            }
    }
    m_areaLots.clear();
}

void Plan::EndLabelling(LabelRun& run) {
    const std::unordered_set<GraphicText*> old(run.before.begin(), run.before.end());
    std::vector<GraphicText*> made;
    for (GraphicText* text : TextsOnce())
        if (!old.count(text)) made.push_back(text);
    MarkMadeLabels(made);

    // A label the user moved keeps its place and shows today's value; one
    // the user edited stays as the user left it, unless the job's value
    // changed since. Either way one label; one whose thing the run labels
    // no more (a lot deleted, renumbered or merged, a line gone) goes.
    std::unordered_set<GraphicText*> claimed;
    const double reach = 50.0 * GetScale() / 1000.0;
    // The new labels by the keys a touched one looks for, in the order laid.
    std::unordered_map<std::string, std::vector<GraphicText*>> madeByKey;
    // The kinds of label the run laid: a touched one of another kind stays.
    std::unordered_set<uint32_t> laidKinds;
    if (!run.touched.empty())
        for (GraphicText* text : made) {
            laidKinds.insert(KindOf(*text));
            if (std::string key = LineKey(*text); !key.empty())
                madeByKey[std::move(key)].push_back(text);
            madeByKey[ShownKey(*text)].push_back(text);
            if (const auto lot = m_areaLots.find(text); lot != m_areaLots.end() && IsArea(*text))
                madeByKey[AreaKey(*text, lot->second)].push_back(text);
        }
    static const std::vector<GraphicText*> kNone;
    // Whether a label of lot `lot` marks a place inside another lot the
    // run labelled and not inside its own as the lots now are: where its
    // leader points, or without one where it stands. A label whose leader
    // points into its own lot was put outside it on purpose (a lot too
    // narrow for its number): it stands for its lot wherever it is; one
    // whose leader points into another lot (the lots renumbered since)
    // points at a lot it no longer labels, wherever it stands.
    auto inAnotherLot = [&](const GraphicText& text, int32_t lot) {
        if (lot == 0) return false;
        const auto own = m_lotOutlines.find(lot);
        double x = 0.0, y = 0.0;
        if (const Location* to = text.GetAttachedLocation())
            to->GetXY(x, y);
        else
            text.GetPosition(x, y);
        if (own != m_lotOutlines.end() && own->second->ContainsPoint(x, y) == 1) return false;
        return std::any_of(m_lotOutlines.begin(), m_lotOutlines.end(), [&](const auto& other) {
            return other.first != lot && other.second->ContainsPoint(x, y) == 1;
        });
    };
    std::unordered_set<GraphicText*> removed;
    std::vector<std::string> keptEdits;
    for (GraphicText* touched : run.touched) {
        const bool edited = touched->GetMaker() == kLabelEditedByHand;
        // What an edited label showed when it was laid, when this session
        // saw it laid.
        std::optional<std::string> laidAs;
        if (const auto was = m_madeLabels.find(touched);
            edited && was != m_madeLabels.end() && was->second.text == touched)
            laidAs = was->second.shown;
        // The key of the thing it labels; without one an edited label
        // cannot be told from a text of the user's own.
        std::string key = LineKey(*touched);
        const auto areaLot = run.areaLots.find(touched);
        if (key.empty() && areaLot != run.areaLots.end()) key = AreaKey(*touched, areaLot->second);
        const bool known = !key.empty() || !edited || laidAs;
        if (key.empty())
            key = laidAs ? Format("%d|%d|S", touched->GetRole(), ContentType(*touched)) + *laidAs
                         : ShownKey(*touched);
        // A lot's number or area the user placed in what is now another lot
        // (the lots renumbered or redrawn) marks a place its lot has left:
        // it goes, and the lot's new label stays where the run laid it.
        const bool leftBehind = inAnotherLot(*touched, LotLabelled(*touched, run.areaLots));
        GraphicText* best = nullptr;
        double bestDistance = 0.0;
        // Each of the key is the same label.
        const auto found = madeByKey.find(key);
        for (GraphicText* text : found == madeByKey.end() || leftBehind ? kNone : found->second) {
            if (claimed.count(text)) continue;
            const double d = Distance2(*touched, *text);
            const bool sameLine = IsLineLabel(*touched) && touched->GetLineNumber() != 0;
            if (!sameLine && d > reach * reach) continue;
            if (!best || d < bestDistance) {
                best = text;
                bestDistance = d;
            }
        }
        if (!best) {
            // A lot's number or area goes with its lot also when the run
            // laid none at all (no lot of the plan is left).
            if (!leftBehind && !OfGoneLot(*touched, run.areaLots) &&
                (!known || !laidKinds.count(KindOf(*touched))))
                continue;
            removed.insert(touched);
            m_madeLabels.erase(touched);
            touched->Draw(0);
            DeleteText(touched);
            continue;
        }
        claimed.insert(best);
        m_madeLabels.erase(best);
        best->Draw(0);
        const std::string today = ShownOf(*best);
        if (edited && (!laidAs || *laidAs == today)) {
            if (ShownOf(*touched) != today)
                keptEdits.push_back(ShownOf(*touched) + "  (" + today + ")");
            m_areaLots.erase(best);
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
        // And its leader as the user left it: pointing where it pointed, or
        // none.
        std::unique_ptr<Location> leader;
        if (const Location* to = touched->GetAttachedLocation()) {
            double lx = 0.0, ly = 0.0;
            to->GetXY(lx, ly);
            leader = std::make_unique<Location>(lx, ly);
        }
        best->SetAttachedLocation(std::move(leader));
        best->UpdateExtent();
        // An edited label keeps what it was laid as: given back by Undelete
        // it is still known to show an older value.
        if (!edited) m_madeLabels.erase(touched);
        touched->Draw(0);
        DeleteText(touched);
        AddText(best);
        best->SetMaker(kLabelMovedByHand);
        m_madeLabels[best] = MadeLabelOf(best);
        best->Draw(1);
    }
    if (!removed.empty()) {
        std::erase_if(run.before, [&](GraphicText* text) { return removed.count(text) > 0; });
        std::erase_if(run.touched, [&](GraphicText* text) { return removed.count(text) > 0; });
    }

    m_lotOutlines.clear();
    TakeAwayEarlierCopies(run, claimed);
    if (!keptEdits.empty()) TellKeptEdits(keptEdits);
}

void Plan::TellKeptEdits(const std::vector<std::string>& kept) {
    constexpr size_t kListed = 12;
    std::string message = "Labels Edited By Hand Kept, Not Showing The Job's Values !\n";
    for (size_t i = 0; i < kept.size() && i < kListed; ++i) message += "\n" + kept[i];
    if (kept.size() > kListed)
        message += Format("\n... and %ld more", static_cast<long>(kept.size() - kListed));
    theOutputDevice().ShowMessageCaption(message, "Warning");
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
    // Title rows of an earlier build's layout: the same row, wherever that
    // layout set it (a row showing the same text, or the same caption in
    // the same column).
    std::unordered_multimap<std::string, GraphicText*> titleRows;
    for (GraphicText* text : run.before) {
        if (!run.unmarked && text->GetMaker() != kLaidByFieldDiagram) continue;
        double x, y;
        text->GetPosition(x, y);
        byPlace.emplace(PlaceKey{x, y}, text);
        if (run.unmarked && text->GetRole() == kTextSheetFurniture) {
            const std::string shown = ShownOf(*text);
            titleRows.emplace("S" + shown, text);
            if (!FirstWord(shown).empty())
                titleRows.emplace(Format("C%.6f|", x) + FirstWord(shown), text);
        }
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
        if (text->GetRole() == kTextSheetFurniture && !titleRows.empty()) {
            const std::string shown = ShownOf(*text);
            for (const std::string& key : {"S" + shown, Format("C%.6f|", x) + FirstWord(shown)}) {
                const auto [from, to] = titleRows.equal_range(key);
                for (auto it = from; it != to; ++it)
                    if (!gone.count(it->second)) takeAway(it->second, text);
            }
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
