// Station-id labels: every point of a drawing that stands on a job station
// gets the station's name beside it, and outside region mode 23 the
// abbreviation of the station's boundary mark.

#include <memory>
#include <string>
#include <vector>

#include "compute/StationSearch.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/Location.h"
#include "model/Marker.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"

namespace {

// Names and marks both start from this placement kind; the paper shifts that follow set them
// apart.
constexpr int8_t kStationLabelKind = 25;
constexpr float kStationLabelHeight = 2.5f;
// FindLabelPlacement's kind for a mark beside its stone numbers.
constexpr int16_t kMarkBesideStoneNumbers = 4;

}  // namespace

void GraphicContainer::LabelAllStationIds() {
    theOutputDevice().SetRasterMode(kRasterDraw);
    // The cells are gathered first, so that m_cells itself is not being walked while
    // LabelStationIds adds texts to a container that may be this one.
    std::vector<GridCode*> cells;
    cells.reserve(m_cells.size());
    for (const auto& [key, cell] : m_cells) cells.push_back(cell.get());
    const CoordinateSnapScope snaps;
    for (GridCode* cell : cells) cell->LabelStationIds(*this);
}

void GridCode::LabelStationIds(GraphicContainer& container) {
    ActiveDrawingView& view = TheDrawingView();
    // The labels go into the drawing shown; without a window, into this one.
    GraphicContainer* shown = view.GetGraphicContainer();
    GraphicContainer& target = shown ? *shown : container;
    const int16_t region = theWorkspace().GetRegionMode();
    // The text is given up to the target drawing here and must not be used by the caller
    // afterwards.
    auto file = [&](std::unique_ptr<GraphicText> text) { target.AddText(text.release()); };
    auto stationId = [&](const std::string& name, double x, double y) {
        auto text = std::make_unique<GraphicText>();
        text->InitNumberText(name, x, y, kStationLabelHeight);
        text->PlaceByKind(kStationLabelKind, x, y);
        return text;
    };
    const CoordinateSnapScope snaps;
    // A copy: new texts may be filed in this cell while it is walked.
    const std::vector<Discrete*> points = m_points.Items();
    for (Discrete* point : points) {
        double x = 0.0;
        double y = 0.0;
        if (!point || point->GetLocation(x, y) == 0) continue;
        Station* station = nullptr;
        // A point without a station gets no label, neither name nor mark.
        if (view.SnapToNearestStation(x, y, station) != kFound || !station) continue;
        const std::string& name = station->GetName();
        if (region == kRegion23) {
            auto text = stationId(name, x, y);
            text->ShiftByPaperDistance(2.0, kShiftUpper);
            text->ShiftByPaperDistance(2.0, kShiftForward);
            file(std::move(text));
            continue;
        }
        std::string mark;
        std::string upper;
        std::string lower;
        if (Marker* marker = station->GetMarker()) {
            marker->LegacyCodeText(mark);
            // Stone numbers are read in region 21 alone. Elsewhere both strings stay empty, so the
            // test below lets the name through.
            if (region == kRegion21) marker->GetNumbers(upper, lower);
        }
        // One stone number is enough to leave the station's name out.
        if (upper.empty() && lower.empty()) {
            auto text = stationId(name, x, y);
            text->ShiftByPaperDistance(2.0, kShiftUpper);
            // In region 22 the mark gets the same upper shift of 2.0, so this forward shift is
            // what separates the name from it.
            if (region == kRegion22) text->ShiftByPaperDistance(2.0, kShiftForward);
            file(std::move(text));
        }
        if (mark.empty()) continue;
        auto text = std::make_unique<GraphicText>();
        text->InitText(mark, x, y, kStationLabelHeight);
        text->PlaceByKind(kStationLabelKind, x, y);
        if (region == kRegion21) {
            // With both numbers missing, the name has been filed at an upper shift of 2.0, and 5.0
            // puts the mark 3.0 beyond it. With just one missing there is no name, but the mark
            // keeps the same place.
            if (upper.empty() || lower.empty()) {
                text->ShiftByPaperDistance(5.0, kShiftUpper);
            } else {
                double fx = x;
                double fy = y;
                // The position goes in as the point and is replaced by the placement found. The
                // mark is then placed a second time, from there, before it is shifted.
                point->FindLabelPlacement(fx, fy, kMarkBesideStoneNumbers);
                text->PlaceByKind(kStationLabelKind, fx, fy);
                text->ShiftByPaperDistance(4.0, kShiftUpper);
            }
        } else {
            text->ShiftByPaperDistance(2.0, kShiftUpper);
        }
        file(std::move(text));
    }
}
