/*
 * Keeps a plan sheet's rectangle and settings: stores and reloads them, draws the outline with its
 * label, centres the sheet over its listed lots and hands out plan names. CheckLotsWithinSheet
 * saves the sheet's corners, lets GrowOverLots overwrite the same rectangle with the extent of the
 * lots' stations, then compares the two sizes and shifts the saved corners. The rectangle is thus
 * working storage during the check, and holds the sheet again only on success.
 */
#include "drawing/PlanRect.h"

#include <algorithm>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(PlanRect, MapRegion, 1)

namespace {

// The start box of the lots' rectangle: its minimum corner far north-east,
// its maximum corner far south-west (the two magnitudes differ).
constexpr double kLotBoxMin = 99999999.0;
constexpr double kLotBoxMax = -9999999.0;

constexpr int16_t kSheetPenWidth = 2;
constexpr int16_t kSolidPen = 0;
constexpr float kSheetLabelHeight = 3.0f;
// Label kind that puts a text's left-bottom corner at the point.
constexpr int8_t kLabelLeftBottom = 31;

}  // namespace

// Both branches must list the fields in the same order, after the base class; a field added or
// moved in one branch alone would misread everything behind it.
void PlanRect::Serialize(Archive& ar) {
    MapRegion::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_stampKind << m_autoCentre << m_scale << m_format;
        ar.WriteString(m_name);
        ar << m_nameCounter;
        ar.WriteString(m_lotList);
        return;
    }
    ar >> m_stampKind >> m_autoCentre >> m_scale >> m_format;
    m_name = ar.ReadString();
    ar >> m_nameCounter;
    m_lotList = ar.ReadString();
}

int16_t PlanRect::Draw(int16_t mode) {
    OutputDevice& device = theOutputDevice();
    device.SetRasterMode(mode);
    // White on a black screen and black on any other keeps the outline visible.
    const uint32_t colour = theWorkspace().GetScreenColour() == kScreenBlack ? 0xFFFFFF : 0;
    device.SetPen(colour, kSolidPen, kSheetPenWidth, 0);
    double x1, y1, x2, y2;
    GetRect(x1, y1, x2, y2);
    device.DrawRectangle(x1, y1, x2, y2);

    GraphicText label;
    label.SetText(Format(" 1 : %d %s", int{m_scale}, m_name.c_str()));
    label.SetHeight(kSheetLabelHeight);
    label.PlaceByKind(kLabelLeftBottom, x1, y1);
    label.Draw(mode);
    return kDone;
}

// The extent starts from the constants, not from the current rectangle, so earlier corners never
// count. An empty or unexpandable list returns before SetRect and leaves the rectangle alone.
int16_t PlanRect::GrowOverLots() {
    if (m_lotList.empty()) return kFailed;
    std::string expanded;
    if (!RouteString(m_lotList).ExpandRanges(expanded)) return kFailed;
    MapObj* store = theMapObj();
    double x1 = kLotBoxMin, y1 = kLotBoxMin, x2 = kLotBoxMax, y2 = kLotBoxMax;
    auto widen = [&](const std::string& stationName) {
        // A station the store lacks, or one without coordinates, counts as
        // the never-set point, as an unset location would.
        double x = kUnsetCoordinate;
        double y = kUnsetCoordinate;
        const Station* station = store ? store->FindStation(stationName) : nullptr;
        if (const Location* location = station ? station->GetLocation() : nullptr)
            location->GetXY(x, y);
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
    };
    int16_t result = kDone;
    size_t listed = 0;
    size_t start = 0;
    // For "5,7" the items start at 0 and 2, and start then becomes 4, past the size of 3, which
    // ends the loop.
    while (start <= expanded.size()) {
        size_t comma = expanded.find(',', start);
        if (comma == std::string::npos) comma = expanded.size();
        const std::string_view item = std::string_view(expanded).substr(start, comma - start);
        start = comma + 1;
        // An empty or blank item ("5,,7", "5,7,") names no lot.
        if (item.find_first_not_of(" \t\r\n") == std::string_view::npos) continue;
        ++listed;
        const int32_t number = ParseInt(item);
        Lot* lot = store ? store->FindLot(number) : nullptr;
        // The first missing lot ends the scan, yet SetRect below still stores the extent gathered
        // so far.
        if (!lot) {
            theOutputDevice().ShowMessageCaption(
                Format("Lot %ld Not Found !", static_cast<long>(number)), "Warning");
            result = kFailed;
            break;
        }
        RouteComputation route(kRouteLot);
        if (!route.SetRoute(lot->GetRouteText())) {
            result = kFailed;
            break;
        }
        for (const RouteLeg* leg = route.GetHeader()->m_firstLeg; leg; leg = leg->m_next) {
            widen(leg->m_fromStation);
            widen(leg->m_toStation);
        }
    }
    SetRect(x1, y1, x2, y2);
    // A list of blanks and commas centres on nothing, as an empty one.
    if (listed == 0) return kFailed;
    return result;
}

int16_t PlanRect::CheckLotsWithinSheet() {
    double sx1, sy1, sx2, sy2;
    GetRect(sx1, sy1, sx2, sy2);
    // This box survives only when GrowOverLots returns before its own SetRect.
    SetRect(kLotBoxMin, kLotBoxMin, kLotBoxMax, kLotBoxMax);
    if (!GrowOverLots()) return kFailed;
    double x1, y1, x2, y2;
    GetRect(x1, y1, x2, y2);
    // Only sizes are compared, since the sheet can still be shifted; an extent exactly as large as
    // the sheet fits.
    if (x2 - x1 > sx2 - sx1 || y2 - y1 > sy2 - sy1) {
        theOutputDevice().ShowMessageCaption("Lot Boundary Outside of Plan Sheet !", "Warning");
        return kFailed;
    }
    // The shift is the distance between the centres, so the sheet keeps its size: a sheet from 0
    // to 100 over lots from 140 to 200 moves by 120, to 120 to 220.
    const double dx = (x1 + x2) / 2.0 - (sx1 + sx2) / 2.0;
    const double dy = (y1 + y2) / 2.0 - (sy1 + sy2) / 2.0;
    SetRect(sx1 + dx, sy1 + dy, sx2 + dx, sy2 + dy);
    return kDone;
}

// Each call on a named sheet uses up a number, so call it once per plan.
void PlanRect::MakeNextName(std::string& out) {
    if (m_name.empty()) return;
    out = m_nameCounter == 0 ? m_name.Get() : Format("%s_%d", m_name.c_str(), int{m_nameCounter});
    ++m_nameCounter;
}
