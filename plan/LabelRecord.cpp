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
#include "drawing/Linear.h"
#include "drawing/MapRegion.h"
#include "model/Attribute.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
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

// Paper millimetres: how far off its line (or past an end) a line's label
// still stands along it; how far a corner's mark may have moved with its
// station.
constexpr double kAlongLineMm = 8.0;
// Without a record of who made it, a label standing this near where the run
// lays its thing's label (first, or once clear of the others) is taken as
// laid by an earlier run, which may have moved it as far to keep it clear.
constexpr double kLaidPlaceMm = 5.0;
constexpr double kMarkReachMm = 30.0;
// Radians a spread bearing may have turned with its lines since.
constexpr double kTurnedWithLine = 0.2;

constexpr char kLabelMarksUnknownMessage[] =
    "Who Made Each Text Of This Plan Is Not Known (Record Missing Or Not Matching) !\n"
    "Labels Were Told From Your Own Texts By What They Show And Where !";

const ReducedLine* JobLineNumbered(uint16_t number) {
    MapObj* store = theMapObj();
    return store && number != 0 ? store->FindLineByNumber(number) : nullptr;
}

bool StationPlace(const Station* station, double& x, double& y) {
    return station && station->HasCoordinates() && station->GetCoordinates(x, y) == 1;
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
    run.marksUnknown = again && m_marksUnknown;
    run.keepLineLabels = keepLineLabels;
    run.unmarked = again && (!marked || m_marksUnknown);
    // The marks and stone numbers taken away are laid again: their points
    // no longer count as labelled. Those another command laid stay so. On
    // a plan whose texts are not marked, all are laid again: the earlier
    // ones are told by the new ones (TellEarlierLabels).
    if (tookEndLabels || run.unmarked)
        for (const auto& [key, cell] : GetCells())
            for (Discrete* point : cell->Points().Items())
                if (Location* location = point ? point->GetLocation() : nullptr)
                    if (location->GetState() == kLocationLabelled) location->SetState(0);
    run.before = TextsOnce();
    // Unmarked lot numbers, areas, bearings and distances are out of the
    // way while the run lays its own, as on a plan labelled afresh; each is
    // then told by what it shows and where (TellEarlierLabels).
    if (run.unmarked)
        for (GraphicText* text : run.before) {
            if (text->GetMaker() != kMadeByHand || text->GetRole() != kTextOrdinary) continue;
            const uint8_t type = ContentType(*text);
            if (type != kAttributeLotText && type != kAttributeArea &&
                (!IsLineLabel(*text) || keepLineLabels))
                continue;
            text->Draw(0);
            RemoveTextEverywhere(text);
            run.aside.push_back(text);
        }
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

void Plan::NameLotsOfPlacedLabelsMet(const std::vector<std::pair<GraphicText*, int32_t>>& placed,
                                     LabelRun& run) {
    if (placed.empty()) return;
    // The labels were moved apart before they took the places the user set
    // them at: one that now meets another label (a lot's number put by hand
    // where the run laid its area) names its lot, or the lot of the number
    // it meets; a line's label the lot it stands in.
    constexpr double kClearanceMm = 0.3;
    const double mm = GetScale() / 1000.0;
    const double gap = kClearanceMm * mm;
    const std::vector<GraphicText*> texts = TextsOnce();
    const std::unordered_set<const GraphicText*> standing(texts.begin(), texts.end());
    // The placed labels' words, each with its label's place in `placed`:
    // every text of the plan is asked about them, by its bounds first.
    LabelBoxIndex words(10.0 * mm);
    std::vector<size_t> ownerOf;
    for (size_t i = 0; i < placed.size(); ++i) {
        GraphicText* text = placed[i].first;
        if (!standing.count(text) || !text->GetVisible() || text->UpdateExtent() != 1) continue;
        for (const TextBoxCorners& word : WordBoxesOf(*text)) {
            words.Add(word);
            ownerOf.resize(words.Size(), i);
        }
    }
    if (words.Size() == 0) return;
    // What each placed label meets: a lot's number before any other text.
    std::vector<const GraphicText*> met(placed.size(), nullptr);
    std::vector<size_t> near;
    const auto nearBox = [&](const TextBoxCorners& box) {
        double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
        for (const WorldPoint& c : box) {
            x1 = std::min(x1, c.x), y1 = std::min(y1, c.y);
            x2 = std::max(x2, c.x), y2 = std::max(y2, c.y);
        }
        words.Near(x1 - gap, y1 - gap, x2 + gap, y2 + gap, near);
    };
    for (GraphicText* text : texts) {
        if (!text->GetAttribute() || !text->GetVisible() || text->GetWrapWidth() != 0) continue;
        // A box kept up to date tells at once a text far from them all.
        if (text->IsExtentValid()) {
            nearBox(text->GetBox());
            if (near.empty()) continue;
        }
        if (text->UpdateExtent() != 1) continue;
        nearBox(text->GetBox());
        if (near.empty()) continue;
        const bool number = ContentType(*text) == kAttributeLotText;
        for (const TextBoxCorners& word : WordBoxesOf(*text)) {
            nearBox(word);
            for (const size_t k : near) {
                const size_t i = ownerOf[k];
                if (placed[i].first == text || (met[i] && (!number || ContentType(*met[i]) == kAttributeLotText)))
                    continue;
                if (words.MeetsFiled(k, word, gap)) met[i] = text;
            }
        }
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!met[i]) continue;
        const auto& [text, lot] = placed[i];
        int32_t named = lot != 0 ? lot : LotHolding(*text);
        if (ContentType(*met[i]) == kAttributeLotText && (lot == 0 || ContentType(*text) == kAttributeArea)) {
            int32_t number = 0;
            met[i]->GetAttribute()->GetLotNumber(number);
            if (number != 0) named = number;
        }
        if (named != 0) run.needHand.insert(named);
    }
}

void Plan::EndLabelling(LabelRun& run) {
    // The earlier labels set aside are told now where no step did so.
    if (!run.aside.empty()) TakeAwayEarlierCopies(run);
    const std::unordered_set<GraphicText*> old(run.before.begin(), run.before.end());
    std::vector<GraphicText*> made;
    for (GraphicText* text : TextsOnce())
        if (!old.count(text)) made.push_back(text);
    MarkMadeLabels(made);

    // A label the user moved keeps its place and shows today's value; one
    // the user edited stays as the user left it, unless the job's value
    // changed since. Either way one label; one whose thing the run labels
    // no more (a lot deleted, renumbered or merged, a line gone) goes.
    // The earlier labels of a plan whose texts are not marked, each with
    // the new label of its thing: at the new one's place it was the
    // labelling's and goes; elsewhere the user placed it.
    const double samePlace = kLaidPlaceMm * GetScale() / 1000.0;
    for (const auto& [old, now, firstX, firstY] : run.pending) {
        AddText(old);
        double x, y;
        old->GetPosition(x, y);
        const double fromFirst = (x - firstX) * (x - firstX) + (y - firstY) * (y - firstY);
        if (Distance2(*old, *now) <= samePlace * samePlace || fromFirst <= samePlace * samePlace) {
            DeleteText(old);
            continue;
        }
        old->SetMaker(kLabelMovedByHand);
        old->Draw(1);
        run.before.push_back(old);
        run.touched.push_back(old);
    }
    run.pending.clear();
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
    // The run's labels set where the user placed them, each with its lot.
    std::vector<std::pair<GraphicText*, int32_t>> placed;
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
        // An area read from a file far from its lot's number: the lot it
        // stands in.
        if (IsArea(*touched) && !run.areaLots.count(touched))
            if (const int32_t holder = LotHolding(*touched); holder != 0)
                run.areaLots[touched] = holder;
        const auto areaLot = run.areaLots.find(touched);
        if (key.empty() && areaLot != run.areaLots.end()) key = AreaKey(*touched, areaLot->second);
        const bool known = !key.empty() || !edited || laidAs;
        if (key.empty())
            key = laidAs ? Format("%d|%d|S", touched->GetRole(), ContentType(*touched)) + *laidAs
                         : ShownKey(*touched);
        // A lot's number or area the user placed in what is now another lot
        // (the lots renumbered or redrawn) marks a place its lot has left:
        // it goes, and the lot's new label stays where the run laid it. So
        // does a line's label the line has moved away from.
        const int32_t lot = LotLabelled(*touched, run.areaLots);
        const bool sameLine = IsLineLabel(*touched) && touched->GetLineNumber() != 0;
        const bool leftBehind =
            inAnotherLot(*touched, lot) || (sameLine && !edited && !AlongItsLine(*touched));
        // Wherever in its own lot the user put it, it stands for its lot.
        const bool inOwnLot = lot != 0 && InOwnLot(*touched, lot);
        GraphicText* best = nullptr;
        double bestDistance = 0.0;
        // Each of the key is the same label.
        const auto found = madeByKey.find(key);
        for (GraphicText* text : found == madeByKey.end() || leftBehind ? kNone : found->second) {
            if (claimed.count(text)) continue;
            const double d = Distance2(*touched, *text);
            if (!sameLine && !inOwnLot && d > reach * reach) continue;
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
        double laidX, laidY;
        best->GetPosition(laidX, laidY);
        // Set where the run laid it, its leader as the run laid it, it was
        // kept clear with the others.
        bool sameLeader = !touched->GetAttachedLocation() && !best->GetAttachedLocation();
        if (touched->GetAttachedLocation() && best->GetAttachedLocation()) {
            double ux = 0.0, uy = 0.0, bx = 0.0, by = 0.0;
            touched->GetAttachedLocation()->GetXY(ux, uy);
            best->GetAttachedLocation()->GetXY(bx, by);
            sameLeader = ux == bx && uy == by;
        }
        const bool moved = x != laidX || y != laidY || touched->GetAngle() != best->GetAngle() || !sameLeader;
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
        if (moved) placed.push_back({best, lot});
    }
    if (!removed.empty()) {
        std::erase_if(run.before, [&](GraphicText* text) { return removed.count(text) > 0; });
        std::erase_if(run.touched, [&](GraphicText* text) { return removed.count(text) > 0; });
    }

    TakeAwayEarlierCopies(run, claimed);
    NameLotsOfPlacedLabelsMet(placed, run);
    TellLotsNeedingAHand(run.needHand);
    run.needHand.clear();
    m_lotOutlines.clear();
    if (!keptEdits.empty()) TellKeptEdits(keptEdits);
    if (run.marksUnknown) {
        theOutputDevice().ShowMessageCaption(kLabelMarksUnknownMessage, "Warning");
        m_marksUnknown = false;
    }
}

bool Plan::AlongItsLine(const GraphicText& text) const {
    return AlongLine(text, text.GetLineNumber());
}

bool Plan::AlongLine(const GraphicText& text, uint16_t number) const {
    return AlongJobLine(text, JobLineNumbered(number));
}

bool Plan::AlongJobLine(const GraphicText& text, const ReducedLine* line) const {
    double x1, y1, x2, y2;
    if (!line || !StationPlace(line->GetFromStation(), x1, y1) ||
        !StationPlace(line->GetToStation(), x2, y2))
        return true;  // nothing to judge it by: as the user left it
    double x, y;
    if (const Location* to = text.GetAttachedLocation())
        to->GetXY(x, y);
    else
        text.GetPosition(x, y);
    const double mm = GetScale() / 1000.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0.0)) return std::hypot(x - x1, y - y1) <= kAlongLineMm * mm;
    const double length = std::sqrt(length2);
    // How far along the line, and how far off it.
    const double along = ((x - x1) * dx + (y - y1) * dy) / length;
    const double off = std::abs((x - x1) * dy - (y - y1) * dx) / length;
    const double margin = kAlongLineMm * mm;
    return along >= -margin && along <= length + margin && off <= margin;
}

bool Plan::AlongADrawnJobLine(const GraphicText& text) const {
    for (const auto& [key, cell] : GetCells())
        for (const Linear* line : cell->Lines().Items())
            if (const ReducedLine* job = line ? line->GetObservedLine() : nullptr) {
                double x, y;
                if (StationPlace(job->GetFromStation(), x, y) &&
                    StationPlace(job->GetToStation(), x, y) && AlongJobLine(text, job))
                    return true;
            }
    return false;
}

bool Plan::InGroundOfLotNotLabelled(const GraphicText& text) const {
    double x, y;
    text.GetPosition(x, y);
    std::unordered_map<std::string, MapRegion> grounds;
    for (const auto& [key, cell] : GetCells())
        for (const Linear* line : cell->Lines().Items()) {
            if (!line || line->GetName().empty()) continue;
            const long lot = std::atol(line->GetName().c_str());
            if (lot == 0 || m_lotOutlines.count(static_cast<int32_t>(lot))) continue;
            double x1, y1, x2, y2;
            if (!line->GetVertexExtent(x1, y1, x2, y2)) continue;
            auto [it, fresh] = grounds.try_emplace(line->GetName(), MapRegion(x1, y1, x2, y2));
            if (!fresh) {
                double a1, b1, a2, b2;
                it->second.Get(a1, b1, a2, b2);
                it->second.Set(std::min(a1, x1), std::min(b1, y1), std::max(a2, x2),
                               std::max(b2, y2));
            }
        }
    return std::any_of(grounds.begin(), grounds.end(),
                       [&](const auto& ground) { return ground.second.ContainsPoint(x, y) == 1; });
}

bool Plan::InOwnLot(const GraphicText& text, int32_t lot) const {
    const auto own = m_lotOutlines.find(lot);
    if (own == m_lotOutlines.end()) return false;
    double x, y;
    if (const Location* to = text.GetAttachedLocation())
        to->GetXY(x, y);
    else
        text.GetPosition(x, y);
    return own->second->ContainsPoint(x, y) == 1;
}

int32_t Plan::LotHolding(const GraphicText& text) const {
    double x, y;
    if (const Location* to = text.GetAttachedLocation())
        to->GetXY(x, y);
    else
        text.GetPosition(x, y);
    int32_t holder = 0;
    for (const auto& [lot, outline] : m_lotOutlines) {
        if (outline->ContainsPoint(x, y) != 1) continue;
        // In two (lots overlapping): not told.
        if (holder != 0) return 0;
        holder = lot;
    }
    return holder;
}

void Plan::TellEarlierLabels(LabelRun& run, const std::vector<GraphicText*>& made,
                             std::unordered_set<GraphicText*>& gone) {
    const MapObj* store = theMapObj();
    const double mm = GetScale() / 1000.0;
    const double areaReach = 10.0 * mm;
    const double markReach = kMarkReachMm * mm;
    // The run's new labels by the thing they show.
    std::unordered_map<int32_t, GraphicText*> newNumbers, newAreas;
    std::unordered_map<uint32_t, GraphicText*> newLineLabels;
    std::unordered_map<std::string, std::vector<GraphicText*>> newByShown;
    for (GraphicText* text : made) {
        if (text->GetRole() != kTextOrdinary) continue;
        const uint8_t type = ContentType(*text);
        if (type == kAttributeLotText) {
            int32_t lot = 0;
            if (text->GetAttribute()) text->GetAttribute()->GetLotNumber(lot);
            newNumbers.emplace(lot, text);
        } else if (type == kAttributeArea) {
            if (const auto lot = m_areaLots.find(text); lot != m_areaLots.end())
                newAreas.emplace(lot->second, text);
        } else if (IsLineLabel(*text) && text->GetLineNumber() != 0) {
            newLineLabels.emplace(static_cast<uint32_t>(type) << 16 | text->GetLineNumber(), text);
        } else {
            newByShown[Format("%d|", type) + (type == kAttributeAngle ? "" : ShownOf(*text))]
                .push_back(text);
        }
    }
    // The earlier texts not yet accounted for: those not marked as anyone's.
    std::vector<GraphicText*> earlier;
    std::vector<std::pair<GraphicText*, int32_t>> earlierNumbers;
    for (GraphicText* text : run.before) {
        if (text->GetMaker() != kMadeByHand || text->GetRole() != kTextOrdinary ||
            gone.count(text))
            continue;
        earlier.push_back(text);
        if (IsLotNumber(*text) && text->GetAttribute()) {
            int32_t lot = 0;
            text->GetAttribute()->GetLotNumber(lot);
            earlierNumbers.emplace_back(text, lot);
        }
    }
    const auto lotGone = [&](int32_t lot) { return store && lot != 0 && !store->FindLot(lot); };
    // Each thing's new label stands for one earlier label.
    std::unordered_set<GraphicText*> answered;
    const std::unordered_set<GraphicText*> aside(run.aside.begin(), run.aside.end());
    const auto goes = [&](GraphicText* text) {
        gone.insert(text);
        text->Draw(0);
        DeleteText(text);
    };
    // The earlier label `old` of the thing `now` shows: gone when no
    // longer at its thing; else told from the new one once the run has
    // laid it where it stays (EndLabelling), out of the way of the run
    // until then.
    const auto settle = [&](GraphicText* old, GraphicText* now, bool atItsThing) {
        if (!now || answered.count(now) || !atItsThing) {
            goes(old);
            return;
        }
        answered.insert(now);
        gone.insert(old);
        old->Draw(0);
        if (!aside.count(old)) RemoveTextEverywhere(old);
        // Where the run laid the new one first, before moving it clear of
        // the others: where an earlier run laid it too when the lines
        // round it were labelled otherwise.
        LabelRun::Pending pending{old, now, 0.0, 0.0};
        now->GetPosition(pending.firstX, pending.firstY);
        run.pending.push_back(pending);
    };
    for (GraphicText* old : earlier) {
        const uint8_t type = ContentType(*old);
        if (type == kAttributeLotText) {
            int32_t lot = 0;
            old->GetAttribute()->GetLotNumber(lot);
            const auto now = newNumbers.find(lot);
            if (now != newNumbers.end())
                settle(old, now->second, InOwnLot(*old, lot));
            else if (lotGone(lot))
                goes(old);
        } else if (type == kAttributeArea) {
            // Its lot: the number laid beside it, else the lot it stands in.
            int32_t lot = 0;
            double nearest = areaReach * areaReach;
            for (const auto& [number, numberLot] : earlierNumbers)
                if (const double d = Distance2(*number, *old); d <= nearest) {
                    nearest = d;
                    lot = numberLot;
                }
            if (lot == 0) lot = LotHolding(*old);
            if (lot == 0) {
                // In the ground of a lot the plan shows no more (its lines
                // still named after it): that lot's area.
                if (InGroundOfLotNotLabelled(*old)) goes(old);
                continue;
            }
            const auto now = newAreas.find(lot);
            if (now != newAreas.end()) {
                run.areaLots[old] = lot;
                settle(old, now->second, InOwnLot(*old, lot));
            } else if (lotGone(lot)) {
                goes(old);
            }
        } else if (IsLineLabel(*old) && old->GetLineNumber() != 0) {
            const auto now =
                newLineLabels.find(static_cast<uint32_t>(type) << 16 | old->GetLineNumber());
            if (now != newLineLabels.end())
                settle(old, now->second, AlongItsLine(*old));
            else if (!JobLineNumbered(old->GetLineNumber()) ||
                     (!run.keepLineLabels && AlongItsLine(*old)))
                // A line gone, or one the plan labels no more (inside a
                // lot merged since).
                goes(old);
        } else {
            // Marks, stone numbers, station ids, notes and spread bearings:
            // the new one of the same kind and text nearest, within reach
            // of a corner moved since (a bearing whatever it reads, turned
            // as its line).
            const auto found =
                newByShown.find(Format("%d|", type) + (type == kAttributeAngle ? "" : ShownOf(*old)));
            GraphicText* nearestNew = nullptr;
            double best = markReach * markReach;
            static const std::vector<GraphicText*> kNoneLaid;
            for (GraphicText* now : found == newByShown.end() ? kNoneLaid : found->second) {
                if (answered.count(now)) continue;
                if (type == kAttributeAngle &&
                    std::abs(std::remainder(now->GetAngle() - old->GetAngle(), 2.0 * M_PI)) > kTurnedWithLine)
                    continue;
                if (const double d = Distance2(*old, *now); d <= best) {
                    best = d;
                    nearestNew = now;
                }
            }
            if (!nearestNew) {
                // A spread bearing along lines the plan draws from the
                // job, which the run labels otherwise or no more.
                if (type == kAttributeAngle && old->GetLineNumber() == 0 && !run.keepLineLabels &&
                    AlongADrawnJobLine(*old))
                    goes(old);
                continue;
            }
            answered.insert(nearestNew);
            goes(old);
        }
    }
    // What is none of the run's stays, the user's own.
    for (GraphicText* text : run.aside)
        if (!gone.count(text)) {
            AddText(text);
            text->Draw(1);
        }
    run.aside.clear();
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
    std::unordered_set<GraphicText*> gone;
    if (run.unmarked) TellEarlierLabels(run, made, gone);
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
        // Told already: placed by the user, or gone.
        if (gone.count(text) || text->GetMaker() == kLabelMovedByHand) continue;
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
