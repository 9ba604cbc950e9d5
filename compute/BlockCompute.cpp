// A block's lots, mean lines and computation.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/Block.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/RouteComputation.h"
#include "model/Angle.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// Bearing differences between consecutive mean lines that ask for an
// adoption: above about 1 second and below about 60 seconds of arc.
constexpr double kAdoptMinRadians = 5e-6;
constexpr double kAdoptMaxRadians = 0.000291;

using Items = std::vector<std::string>;

// Comma items of a route, empty ones skipped.
Items SplitItems(std::string_view route) {
    Items items;
    size_t start = 0;
    // Runs until the start has passed the end, so the last item is taken though no comma follows
    // it: "1,,2," gives "1" and "2".
    while (start <= route.size()) {
        size_t comma = route.find(',', start);
        if (comma == std::string_view::npos) comma = route.size();
        if (comma > start) items.emplace_back(route.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

std::string JoinItems(const Items& items) {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty()) out += ',';
        out += item;
    }
    return out;
}

// A bare "-" counts as marked too; BuildLotRoute tells the two apart where it matters.
bool IsMarked(const std::string& item) { return !item.empty() && item[0] == '-'; }

// The route split (ranges expanded) and joined again; false when it holds
// no station.
bool JoinedRoute(const std::string& route, std::string& out) {
    StringList list;
    if (!RouteString(route).SplitToList(list) || !list.GetHead()) return false;
    Items items;
    for (const std::string& item : list) items.push_back(item);
    out = JoinItems(items);
    return true;
}

// The lot numbers of a lot list text, ranges expanded; false for a bad range.
bool LotNumbers(const std::string& text, std::vector<int32_t>& numbers) {
    std::string expanded;
    if (!RouteString(text).ExpandRanges(expanded)) return false;
    numbers.clear();
    for (const std::string& item : SplitItems(expanded)) numbers.push_back(ParseInt(item));
    return true;
}

}  // namespace

// ---- Lots

int16_t Block::GatherLots(uint8_t& suffix) {
    std::vector<int32_t> numbers;
    // Checked before anything is touched: a bad range leaves the earlier lot list and the made
    // lots as they were.
    if (!LotNumbers(m_lotText, numbers)) return kFailed;
    // One suffix serves the whole list. The search starts at the second character, so "12N" gives
    // north but "N" alone gives none, and S wins when both letters occur.
    const std::string_view after =
        m_lotText.size() > 1 ? std::string_view(m_lotText).substr(1) : std::string_view();
    suffix = kLotSuffixNone;
    if (after.find('S') != std::string_view::npos)
        suffix = kLotSuffixSouth;
    else if (after.find('N') != std::string_view::npos)
        suffix = kLotSuffixNorth;

    // Lots made by an earlier formation that the job never took are of no
    // use any more.
    DeleteUnstoredLots();
    m_lots.clear();
    m_lots.reserve(numbers.size());
    MapObj* store = theMapObj();
    // A number named twice is one lot; long lists stay linear.
    std::unordered_map<int32_t, Lot*> made;
    for (const int32_t number : numbers) {
        Lot* lot = store ? store->FindLot(number) : nullptr;
        if (!lot) {
            // The slot is null the first time a number is seen; a repeat finds the lot made then.
            // The pointer stays good while m_madeLots grows, since only the owning pointers move.
            Lot*& slot = made[number];
            if (!slot) {
                m_madeLots.push_back(std::make_unique<Lot>(number));
                slot = m_madeLots.back().get();
            }
            lot = slot;
        }
        // One entry for each number named, repeats included: 4, 5, 4 gives three entries over two
        // lots. FormLots needs as many routes as there are entries.
        m_lots.push_back(lot);
    }
    return kDone;
}

void Block::ApplyLotFields(Lot& lot, uint8_t suffix) const {
    lot.SetSuffixCode(suffix);
    lot.SetId(GetId());
    lot.SetControlLot(m_controlLot);
    // Lot number 0 is mean-line-only whatever the block's own flag says.
    lot.SetMeanLineOnly(lot.GetLotNumber() == 0 ? 1 : m_meanLineOnly.Get());
}

int16_t Block::BuildLots() {
    uint8_t suffix = kLotSuffixNone;
    if (!GatherLots(suffix)) return kFailed;
    // Lots already in the job are changed at once here, whereas FormLots holds back until every
    // lot has a route.
    for (Lot* lot : m_lots) ApplyLotFields(*lot, suffix);
    return kDone;
}

int16_t Block::FormLots() {
    uint8_t suffix = kLotSuffixNone;
    if (!GatherLots(suffix)) return kFailed;

    std::vector<std::string> routes;
    if (m_lots.size() == 1) {
        // A single lot takes the block's route text as it stands, neither expanded nor split, and
        // the group text is left alone.
        routes.push_back(GetRouteText());
    } else {
        std::string joined;
        if (!JoinedRoute(GetRouteText(), joined)) {
            DeleteUnstoredLots();
            return kFailed;
        }
        SetGroupText(joined);
        RouteString route(joined);
        std::string shared;
        std::string remaining = joined;
        // Each call takes one lot off the front of the remaining route and carries the shared
        // station over to the next, so the calls must run in list order.
        for (size_t i = 0; i < m_lots.size() && !remaining.empty(); ++i) {
            std::string lotRoute;
            if (!BuildLotRoute(route, shared, remaining, lotRoute)) break;
            // The last lot leaves the remaining route unchanged, so a further call would give the
            // same route again. Stopping here leaves fewer routes than lots, and a list naming too
            // many lots is refused below.
            if (!routes.empty() && routes.back() == lotRoute) break;
            routes.push_back(std::move(lotRoute));
        }
    }
    if (m_lots.empty() || routes.size() != m_lots.size()) {
        // Nothing of the job changes when one lot has no route.
        DeleteUnstoredLots();
        m_lots.clear();
        return kFailed;
    }

    for (size_t i = 0; i < m_lots.size(); ++i) {
        ApplyLotFields(*m_lots[i], suffix);
        m_lots[i]->SetRoute(routes[i]);
    }
    // Leads from a listed lot back to the pointer that owns it, so ownership can be given up once
    // the job has taken the lot.
    std::unordered_map<const Lot*, std::unique_ptr<Lot>*> made;
    for (auto& owned : m_madeLots) made.emplace(owned.get(), &owned);
    for (Lot* lot : m_lots) {
        const auto found = made.find(lot);
        if (found == made.end()) {
            lot->AddToJob();  // a job lot: filed already
            continue;
        }
        if (lot->AddToJob()) found->second->release();  // the job owns it now
        made.erase(found);  // a lot listed twice is filed once
    }
    // Only a lot the job did not take stays the block's.
    std::erase_if(m_madeLots, [](const std::unique_ptr<Lot>& owned) { return !owned; });
    return kDone;
}

// Walks the lot's side of the perimeter, crosses the dividing line and goes on round to the start.
// For "1,2,-5,3,4,5,6,1" the first lot is "1,2,5,6,1", with "2,3,4,5,6,1" remaining and 5 shared;
// the next call finds no mark and gives "2,3,4,5,2". The three strings are updated only when a lot
// is formed, except that the last lot leaves shared and remaining as they are.
int16_t Block::BuildLotRoute(RouteString& route, std::string& shared, std::string& remaining,
                             std::string& lotRoute) {
    route.Assign(remaining);
    const Items items = SplitItems(remaining);
    if (items.empty() || IsMarked(items[0])) return kFailed;
    const std::string first = items[0];
    const std::string start = shared.empty() ? first : shared;

    // Zero stands for no mark, which cannot be confused with a real position because a marked
    // first item was refused above.
    size_t mark = 0;
    for (size_t i = 1; i < items.size() && mark == 0; ++i)
        if (IsMarked(items[i]) || items[i] == "-") mark = i;

    Items lot;
    if (mark == 0) {
        // The last lot: round to the shared station.
        const auto at = std::find(items.begin(), items.end(), shared);
        if (shared.empty() || at == items.end()) return kFailed;
        lot.assign(items.begin(), at);
        lot.push_back(shared);
        if (first != start) lot.push_back(first);
        lotRoute = JoinItems(lot);
        return kDone;
    }

    lot.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(mark));
    if (items[mark] == "-") {
        // The route ends with the dash itself.
        if (first != start) lot.push_back(first);
        lotRoute = JoinItems(lot);
        // Emptying the remaining route ends the loop in FormLots; items after the dash are
        // dropped.
        remaining.clear();
        return kDone;
    }
    // A marked station with nothing after it leaves no route to go round.
    if (mark + 1 >= items.size()) return kFailed;

    const std::string near = items[mark - 1];
    const std::string farEnd = items[mark].substr(1);
    std::string newShared = farEnd;
    lot.push_back(farEnd);
    Items rest;
    size_t next = mark + 1;
    if (IsMarked(items[next])) {
        // A dividing line through an inner station.
        newShared = items[next].substr(1);
        if (newShared.empty()) return kFailed;
        // Both lots run along both parts of the line, so the next one starts at the inner station.
        // "1,2,-9,-5,3,4,5,6,1" gives "1,2,9,5,6,1" and leaves "9,2,3,4,5,6,1" with 5 shared.
        lot.push_back(newShared);
        rest.push_back(farEnd);
        rest.push_back(near);
        ++next;
    } else {
        rest.push_back(near);
    }
    rest.insert(rest.end(), items.begin() + static_cast<std::ptrdiff_t>(next), items.end());

    // When the dividing line ends on the lot's own first station the lot is already closed, and
    // there is nothing left to walk round.
    if (first != newShared) {
        // From the inner occurrence of the shared station round to the start.
        size_t inner = 0;
        // The last item is left out of the search, since no station would follow it on the way to
        // the start.
        for (size_t i = 1; i + 1 < rest.size() && inner == 0; ++i)
            if (rest[i] == newShared) inner = i;
        if (inner == 0) return kFailed;
        bool reached = false;
        for (size_t i = inner + 1; i < rest.size() && !reached; ++i) {
            // Marks further on belong to later dividing lines and are no corners of this lot.
            if (IsMarked(rest[i])) continue;
            lot.push_back(rest[i]);
            reached = rest[i] == start;
        }
        if (!reached) return kFailed;
    }
    // After the first lot the walk ends at the earlier shared station, not at this lot's first.
    // With 7 shared, "2,3,-6,4,5,6,7,8,1" walks 2,3,6,7 and needs the closing 2.
    if (first != start) lot.push_back(first);

    lotRoute = JoinItems(lot);
    remaining = JoinItems(rest);
    shared = newShared;
    return kDone;
}

// Numbers without a job lot are passed over, and without a job the list is empty but the answer is
// still 1. A bad range leaves the old list in place.
int16_t Block::CollectJobLots() {
    std::vector<int32_t> numbers;
    if (!LotNumbers(m_lotText, numbers)) return kFailed;
    m_lots.clear();
    MapObj* store = theMapObj();
    if (!store) return kDone;
    for (const int32_t number : numbers)
        if (Lot* lot = store->FindLot(number)) m_lots.push_back(lot);
    return kDone;
}

void Block::DeleteUnstoredLots() {
    MapObj* store = theMapObj();
    std::unordered_set<const Lot*> deleted;
    for (auto& owned : m_madeLots) {
        // Compared by address, not number: the job may hold a different lot with the same number,
        // and then this one is still the block's to delete.
        if (store && store->FindLot(owned->GetLotNumber()) == owned.get())
            owned.release();  // the job holds it after all
        else
            deleted.insert(owned.get());
    }
    // The lots about to be freed are also taken out of m_lots, which would otherwise keep dangling
    // pointers to them.
    if (!deleted.empty())
        std::erase_if(m_lots, [&deleted](const Lot* lot) { return deleted.contains(lot); });
    m_madeLots.clear();
}

int16_t Block::RemoveFromJob() {
    MapObj* store = theMapObj();
    if (store) {
        // Mean lines are numbered from 1 in the order the route walk finds them, so the stored
        // count is enough to reach them by block id and index.
        for (int16_t index = 1; index <= m_meanLineCount; ++index)
            if (store->FindMeanLine(GetId(), static_cast<uint16_t>(index)))
                store->DeleteMeanLine(GetId(), static_cast<uint16_t>(index));
    }
    if (theWorkspace().GetRegionMode() == kRegion21 && CollectJobLots()) {
        // Lot 12 gets the id "12L" in place of the block's.
        for (Lot* lot : m_lots) lot->SetId(Format("%dL", lot->GetLotNumber()));
    }
    m_lots.clear();
    if (store) store->RemoveBlockKey(this);
    return kDone;
}

// ---- Mean lines

int16_t Block::BuildMeanLines(int16_t mode) {
    RouteString route;
    if (mode == 0) {
        // Works from the group text, which must be set beforehand, as FormLots does for several
        // lots. Unlike the other modes it leaves the mean-line count alone and fails when no pair
        // is found.
        return BuildMeanLinePairs(route, GetId(), GetGroupText(), mode) > 0 ? kDone : kFailed;
    }
    std::string joined;
    if (!JoinedRoute(GetRouteText(), joined)) return kFailed;
    SetGroupText(joined);
    m_meanLineCount = BuildMeanLinePairs(route, GetId(), joined, mode);
    return kDone;
}

// Each mark gives two ways round the perimeter between the ends of its dividing line. For
// "1,2,-5,3,4,5,6,1" the first route is "5,6,1,2" and the second, before pairs are collapsed, is
// "2,3,4,5".
int16_t Block::BuildMeanLinePairs(RouteString& route, const std::string& blockId,
                                  const std::string& blockRoute, int16_t mode) {
    MapObj* store = theMapObj();
    // Starting the list afresh keeps another block's mean lines out of the computation that
    // follows.
    if (mode == 1 && store) store->ClearMeanLineWork();
    route.Assign(blockRoute);
    const Items items = SplitItems(blockRoute);
    if (items.empty()) return 0;

    Items passed;
    int16_t count = 0;
    size_t since = 1;  // the first station is not passed
    for (size_t i = 1; i < items.size(); ++i) {
        if (!IsMarked(items[i])) continue;
        // Stations gather across marks, so a later mark's first route also runs through those
        // passed before earlier ones; marked items are left out.
        for (size_t k = since; k < i; ++k)
            if (!IsMarked(items[k])) passed.push_back(items[k]);
        since = i + 1;
        const std::string farEnd = items[i].substr(1);
        if (passed.empty() || farEnd.empty()) break;
        const auto found = std::find(items.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                     items.end(), farEnd);
        // The far station must come after its mark. One that cannot be found ends the walk, and
        // the count covers only the pairs before it.
        if (found == items.end()) break;

        Items firstRoute(found, items.end());
        firstRoute.insert(firstRoute.end(), passed.begin(), passed.end());
        Items secondRoute{passed.back()};
        secondRoute.insert(secondRoute.end(), items.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           found);
        secondRoute.push_back(farEnd);

        ++count;
        const std::string first = JoinItems(firstRoute);
        if (mode == 0) {
            RouteComputation ends(kRouteLineList);
            // Both routes join the same two stations, so the first alone is enough to define the
            // line.
            ends.EnsureEndLine(first, kLineDirect);
        } else {
            std::string second = JoinItems(secondRoute);
            route.CollapsePairs(second);
            EnsureMeanLine(blockId, count, first, second, mode);
        }
    }
    return count;
}

int16_t Block::EnsureMeanLine(const std::string& blockId, int16_t index, const std::string& first,
                              const std::string& second, int16_t mode) {
    MapObj* store = theMapObj();
    if (!store) return kDone;
    // A mean line found again keeps its adopted flag and only has its routes replaced; a new one
    // starts out adopted.
    MeanLine* meanLine = store->FindMeanLine(blockId, static_cast<uint16_t>(index));
    if (!meanLine) {
        auto made = std::make_unique<MeanLine>(blockId, index);
        made->SetAdopted(1);
        meanLine = made.release();
        store->AddMeanLine(meanLine);  // the job owns it
    }
    meanLine->SetRoutes(first, second);
    store->AppendMeanLineWork(meanLine);
    if (mode == 2) meanLine->Compute();
    return kDone;
}

// ---- Computation

int16_t Block::ComputeLoop() {
    // Reads the group text that BuildMeanLines has just set, so Compute has to call them in that
    // order.
    std::string perimeter = GetGroupText();
    RouteString(perimeter).CollapsePairs(perimeter);
    RouteComputation route(kRouteBlock);
    if (!route.SetRoute(perimeter)) return kFailed;
    route.SumLegs();
    route.ComputePrecisionRatio();
    // The block id serves as the name during the misclosure check; the report then gets its own
    // title below.
    route.SetName(GetId());
    if (!route.CheckBlockMisclose()) return kFailed;
    if (m_meanLineOnly == 1)
        route.SetName("Block " + GetId() + " ( Compute Mean Line Only )");
    else
        route.SetName("Lot : " + m_lotText);
    route.WriteReport();
    return kDone;
}

// Forms the mean lines, closes the perimeter, then computes each mean line and compares neighbours
// before the rows are written. A perimeter that fails its check stops the run before any mean line
// is computed, and the ways out after the work list is filled leave it empty.
int16_t Block::Compute() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    store->ClearMeanLineWork();
    if (!BuildMeanLines(1) || !ComputeLoop()) {
        store->ClearMeanLineWork();
        return kFailed;
    }
    if (store->GetMeanLineWork().empty()) {
        ComputationLog().AddReportLine("No Mean Line For Block " + GetId());
        return kDone;
    }
    ComputationLog().AddReportLine("Computing Mean Line For Block " + GetId() + " ......");

    // A copy: the work list may be refilled while the adopt dialog is open.
    const std::vector<MeanLine*> work = store->GetMeanLineWork();
    const bool check = theWorkspace().GetIgnoreAdoptLine() != 1;
    bool haveReference = false;
    bool adopt = false;
    double reference = 0.0;
    for (MeanLine* meanLine : work) {
        if (!meanLine->Compute()) {
            store->ClearMeanLineWork();
            return kFailed;
        }
        const ReducedLine* line = meanLine->GetJobLine();
        if (!check || !line) continue;
        if (!haveReference) {
            reference = line->GetBearing().GetRoundedRadians();
            haveReference = true;
            continue;
        }
        const double current = line->GetEffectiveBearing().GetRoundedRadians();
        // Reduced first: lines either side of north differ by seconds.
        const double difference = std::fabs(ReduceAngleDifference(current - reference));
        // A step of 0.0001 radians, about 21 seconds, raises the question; one of 0.001, about 206
        // seconds, does not. A single step in range is enough.
        if (difference > kAdoptMinRadians && difference < kAdoptMaxRadians) adopt = true;
        // Each line is compared with the one before it, not with the first: bearings 0.0002
        // radians apart keep asking even when the ends of the series differ by more than the
        // limit.
        reference = current;
    }
    if (adopt) Frame().ShowAdoptDialogForBlock(GetId());

    int16_t lines = 2;
    for (const MeanLine* meanLine : work) lines += meanLine->GetAdopted() == 1 ? 3 : 2;
    OutputDevice& out = theOutputDevice();
    out.EnsureLines(lines);
    out.WriteRule();
    for (const MeanLine* meanLine : work) meanLine->WriteReportRow();
    out.WriteRule();
    out.WriteSubSheetFooter();
    store->ClearMeanLineWork();
    return kDone;
}
