/*
 * Builds a comma-separated route of station names leg by leg and stores it in the job as a lot,
 * connection line or traverse. AddStation joins each pick to m_currentStation through
 * ConnectStations, which uses an existing line or, depending on m_kind, searches for a chain or
 * offers a direct line. AddStationRange only answers a checked segment and leaves m_stationList
 * alone. The list and the current station must move together, because the next leg starts from the
 * latter. SaveRoute settles the id and any replacement before it creates a record.
 */
#include "compute/RouteBuilder.h"

#include <memory>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "compute/RouteText.h"
#include "compute/Traverse.h"
#include "model/MapObj.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "model/TypedBoxes.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/DrawStyle.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

constexpr char kConfirmation[] = "Confirmation";
constexpr char kWarning[] = "Warning";

bool Ask(const std::string& text) {
    return theOutputDevice().AskYesNoCopy(text, kConfirmation) == kYes;
}

void Warn(const std::string& text) { theOutputDevice().AskYesNoCopy(text, kWarning); }

bool HasStation(const std::string& name) {
    const MapObj* job = theMapObj();
    return job && job->FindStation(name) != nullptr;
}

bool LineEitherWay(const std::string& a, const std::string& b) {
    MapObj* job = theMapObj();
    return job && (job->FindLine(a, b) || job->FindLine(b, a));
}

// True guarantees at least one name, which lets callers use GetHead() without a check of their
// own.
bool SplitRoute(const std::string& route, StringList& names) {
    return !route.empty() && RouteString(route).SplitToList(names) && names.GetHead();
}

// The laid-out position of a station of the job.
const Location* LaidOut(const std::string& name) {
    const MapObj* job = theMapObj();
    const Station* station = job ? job->FindStation(name) : nullptr;
    return station ? station->GetAltLocation() : nullptr;
}

// On failure the unique_ptr still deletes the definition; on success it must let go, or the object
// would be deleted while the job holds it.
template <class Definition>
bool Store(std::unique_ptr<Definition> definition) {
    if (!definition->AddToJob()) return false;
    definition.release();  // the job store owns it now
    return true;
}

}  // namespace

void RouteBuilder::Reset() {
    m_kind = kNoRouteKind;
    m_routeId.clear();
    m_openedId.clear();
    m_stationList.clear();
    m_startStation.clear();
    m_pickCount = 0;
    m_pickMode = 1;
}

void RouteBuilder::SetNextFreeId() {
    const MapObj* job = theMapObj();
    if (!job) return;
    // The largest id held + 1: a count + 1 may be an id already taken.
    if (m_kind == kKindBlock || m_kind == kKindTraverse) m_routeId = job->NextIdText(m_kind);
}

int16_t RouteBuilder::AddStation(const std::string& name) {
    ++m_pickCount;
    if (m_stationList.empty()) {
        m_stationList = name;
        m_startStation = name;
        m_currentStation = name;
        return kDone;
    }
    std::string segment;
    if (!ConnectStations(m_currentStation, name, segment)) return kFailed;
    m_stationList += "," + segment;
    m_currentStation = name;
    return kDone;
}

// Finishes a leg for which the user accepted a direct line. A found chain is turned into a
// generated line; without one the user may still go on, and no line is made. Either way the
// segment is just the target station, not the stations of the chain.
int16_t RouteBuilder::BridgeByDirectLine(bool found, const std::string& chain,
                                         const std::string& to, std::string& segment) {
    if (found) {
        if (!RouteComputation::MakeGeneratedDirectLine(chain)) return kFailed;
    } else {
        if (m_kind == kKindConnectionLine) theOutputDevice().Beep();
        if (!Ask("Auto Search for Direct Line Failed ! Continue ?")) return kFailed;
    }
    segment = to;
    return kDone;
}

// Lots and blocks take a found chain silently and fall back to the bare station, so they never
// fail here. Traverses and connection lines fail when the user declines or no direct line can be
// made. Other kinds accept the station without a search.
int16_t RouteBuilder::ConnectStations(const std::string& from, const std::string& to,
                                      std::string& segment) {
    if (LineEitherWay(from, to)) {
        segment = to;
        return kDone;
    }
    std::string chain;
    switch (m_kind) {
    case kKindBlock:
    case kKindLot: {
        RouteComputation search(kRouteParseOnly);
        segment = search.SearchLineRoute(chain, from, to) ? chain : to;
        return kDone;
    }
    case kKindTraverse: {
        if (!Ask(Format("Line %s - %s Is Not Found !!\nProceed To On Line Search?", from.c_str(),
                        to.c_str())))
            return kFailed;
        RouteComputation search(kRouteParseOnly);
        if (search.SearchLineRoute(chain, from, to)) {
            segment = chain;
            return kDone;
        }
        if (!Ask("Auto Search for On Line Failed !\nCreate Direct Line ?")) return kFailed;
        const bool found = RouteComputation::SearchFieldLineChain(chain, from, to) != 0;
        return BridgeByDirectLine(found, chain, to, segment);
    }
    case kKindConnectionLine: {
        if (!Ask("Create Direct Line ?")) return kFailed;
        const bool found = RouteComputation::SearchAnyLineChain(chain, from, to) != 0;
        return BridgeByDirectLine(found, chain, to, segment);
    }
    default:
        segment = to;
        return kDone;
    }
}

int16_t RouteBuilder::AddStationRange(const std::string& text, std::string& segment) {
    if (text.find('-') == std::string::npos) {
        if (!HasStation(text)) {
            Warn(Format("Station %s Not Found !", text.c_str()));
            return kFailed;
        }
        if (m_stationList.empty()) {
            segment = text;
            return kDone;
        }
        return ConnectStations(m_currentStation, text, segment);
    }
    // A range is read whole: "1e2-5" is no range from 1.
    if (!RouteTextEditor::RangesReadWhole(text)) {
        Warn(Format("Station %s Not Found !", text.c_str()));
        return kFailed;
    }
    StringList names;
    if (!SplitRoute(text, names)) return kFailed;
    // A route of its own starts at the range's first station; else the
    // range continues from the current station.
    const bool fromRange = m_stationList.empty();
    std::string previous = fromRange ? names.GetHead()->text : m_currentStation;
    std::string joined;
    // If "1-3" splits into 1, 2, 3 and the current station is 5, legs 5-1, 1-2 and 2-3 are checked
    // and the segment is "1,2,3". With an empty route the checks start at 1-2. A leg without a
    // line fails the range; no search is tried.
    for (const std::string& name : names) {
        const bool first = joined.empty();
        joined += (first ? "" : ",") + name;
        if (first && fromRange) continue;
        // Looks up the start of each leg; the last name is covered by the line that must lead to
        // it.
        if (!HasStation(previous)) {
            Warn(Format("Station %s Not Found !", previous.c_str()));
            return kFailed;
        }
        if (!LineEitherWay(previous, name)) {
            Warn(Format("Line %s -%s Not Found !", previous.c_str(), name.c_str()));
            return kFailed;
        }
        previous = name;
    }
    segment = joined;
    return kDone;
}

// Writes out each name only once the next is seen, which drops the last: "1,2,3" becomes "1,2"
// with 2 current. Removing the sole station leaves an empty list, so the next AddStation starts
// afresh.
int16_t RouteBuilder::RemoveLastStation() {
    StringList names;
    if (!SplitRoute(m_stationList, names)) return kFailed;
    std::string rebuilt;
    std::string last;
    const std::string* previous = nullptr;
    for (const std::string& name : names) {
        if (previous) {
            rebuilt += (rebuilt.empty() ? "" : ",") + *previous;
            last = *previous;
        }
        previous = &name;
    }
    m_stationList = rebuilt;
    m_startStation = names.GetHead()->text;
    m_currentStation = last;
    return kDone;
}

void RouteBuilder::DrawLegTo(const std::string& name) {
    const Location* from = LaidOut(m_currentStation);
    const Location* to = LaidOut(name);
    if (from && to) {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        from->GetXY(x1, y1);
        to->GetXY(x2, y2);
        DrawStyle style;
        style.SetStyleByChar(kRouteLegStyle, kRouteLegColour, kRouteLegWidth);
        style.DrawLine(x1, y1, x2, y2);
    }
    // Moves on even when the leg could not be drawn, so the next one starts at the right station.
    m_currentStation = name;
}

void RouteBuilder::ReplayRoute(int16_t mode) {
    StringList names;
    if (!SplitRoute(m_stationList, names)) return;
    m_pickMode = mode;
    TheDrawingView().SetDrawMode(mode);
    // DrawLegTo draws from the current station and advances it, so the replay ends with the
    // route's last station current.
    m_currentStation = names.GetHead()->text;
    bool first = true;
    for (const std::string& name : names) {
        if (!first) DrawLegTo(name);
        first = false;
    }
    m_pickMode = 1;
}

int16_t RouteBuilder::SaveRoute() {
    if (m_routeId.empty()) {
        Warn("No Route ID !");
        return kFailed;
    }
    if (m_stationList.empty()) {
        Warn("Route Not Complete !");
        return kFailed;
    }
    JobInfo* info = theWorkspace().GetJobInfo();
    MapObj* job = theMapObj();
    if (!job || !info) return kFailed;
    // Read whole: "1.5" is never lot 1, " 7", "07" and "7" are one route.
    int typed = 0;
    const std::string text = IdBoxText(m_routeId);
    const bool isNumber = ReadIdText(text, IdBoxForm::SketchRoute, typed);
    // Key of a record already stored under this id, empty when there is none. Kinds other than
    // lots and connection lines are looked up and stored as traverses.
    std::string held;
    if (m_kind == kKindLot)
        held = isNumber && job->FindLot(typed) ? IdKeyOf(typed) : std::string();
    else
        held = job->HeldIdKey(m_kind == kKindConnectionLine ? kKindConnectionLine : kKindTraverse, text);
    // Saving the route that was opened needs no question about replacing, and its id may be
    // something other than a number.
    const bool opened = !m_openedId.empty() && (text == m_openedId || held == m_openedId);
    if (!opened && !isNumber) {
        Warn(kInvalidId);
        return kFailed;
    }
    const IdBoxForm record = m_kind == kKindLot              ? IdBoxForm::Lot
                             : m_kind == kKindConnectionLine ? IdBoxForm::ConnectionLine
                                                             : IdBoxForm::Traverse;
    const std::string key = opened ? m_openedId : !held.empty() ? held : IdKeyOf(typed);
    // The forms' own question: No is the default, so the Enter that
    // answered "Save The Route ?" never replaces a stored route as well.
    if (!opened && !held.empty() && !AgreeToReplace(record, key)) return kFailed;
    std::string status;
    if (m_kind == kKindLot) {
        const int32_t number = isNumber ? typed : ParseInt(key);
        auto lot = std::make_unique<Lot>(number);
        Lot* stored = lot.get();
        // A failed store has already deleted the lot, so `stored` may be used only past this
        // point.
        if (!Store(std::move(lot))) return kFailed;
        RouteComputation ends(kRouteParseOnly);
        // Closes an open lot route: "1,2,3" becomes "1,2,3,1", while "1,2,3,1" is kept. The closed
        // text stays in m_stationList too.
        if (ends.SetRouteEnds(m_stationList) && ends.GetStartStation() != ends.GetEndStation())
            m_stationList += "," + ends.GetStartStation();
        stored->SetRoute(m_stationList);
        stored->SearchDirectLines();
        status = Format("Lot %ld Saved !", static_cast<long>(number));
    } else if (m_kind == kKindConnectionLine) {
        auto line = std::make_unique<ConnectionLine>(key);
        line->SetRoute(m_stationList);
        if (!Store(std::move(line))) return kFailed;
        // Called only once the store has taken the line, so a failed save does not touch the
        // numbering.
        info->NextConnectionNumber();
        status = Format("Connect Line Route %s Saved !", key.c_str());
    } else {
        auto traverse = std::make_unique<Traverse>(key);
        traverse->SetRoute(m_stationList);
        if (!Store(std::move(traverse))) return kFailed;
        info->NextTraverseNumber();
        status = Format("Traverse Route %s Saved !", key.c_str());
    }
    theOutputDevice().SetStatusText(status);
    return kDone;
}
