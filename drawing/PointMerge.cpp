// Merging the points of a small square into one, and sorting labels into
// one drawing per kind of label.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/StationMarks.h"
#include "drawing/VertexEdits.h"
#include "model/Attribute.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "platform/Format.h"

namespace {

// The label layers, in the order they are made, with the kind of label
// each takes.
struct LabelLayer {
    const char* suffix;
    uint8_t kind;
};
constexpr std::array<LabelLayer, 7> kLabelLayers = {{
    {"_BRG", kAttributeAngle},
    {"_DIST", kAttributeLength},
    {"_LOT", kAttributeLotText},
    {"_AREA", kAttributeArea},
    {"_ID", kAttributeNumText},
    {"_MARK", kAttributeText},
    {"_STONENUM", kAttributeStoneNum},
}};

}  // namespace

int16_t GraphicContainer::MergePoints(const ClipRect& square) {
    const double cx = (square.GetLeft() + square.GetRight()) / 2.0;
    const double cy = (square.GetTop() + square.GetBottom()) / 2.0;
    const double reach = std::max(std::fabs(square.GetRight() - square.GetLeft()),
                                  std::fabs(square.GetTop() - square.GetBottom())) / 2.0;
    GraphicContainer* active = nullptr;
    Spatial::GetCurrentContainer(active);
    Discrete* survivor = nullptr;
    int count = 0;
    std::vector<int32_t> keys;
    auto inside = [&square](const Discrete* point) {
        double x = 0.0;
        double y = 0.0;
        return point->GetLocation(x, y) && square.ClassifyPoint(x, y) == kClipInside;
    };
    // The points of every cell the square touches, with their cells; the
    // cell under the centre first. Merged points leave their lists: a copy.
    std::vector<const GridCode*> near;
    CellsNear(cx, cy, reach, near);
    std::vector<std::pair<GridCode*, Discrete*>> filed;
    for (const GridCode* found : near) {
        GridCode* cell = FindCell(found->GetKey());
        for (Discrete* point : cell->Points().Items())
            if (inside(point)) filed.emplace_back(cell, point);
    }
    // A station mark stays on its station: the first one inside takes the
    // others' lines, and any further one is left as it is.
    SurveyLineEnds ends(*this);
    for (const auto& [cell, point] : filed) {
        if (point->GetLocation() && IsSurveyStationMark(ends, *point->GetLocation())) {
            survivor = point;
            ++count;
            break;
        }
    }
    StationMarksLeftOut stations(*this);
    for (const auto& [cell, point] : filed) {
        if (point == survivor) continue;
        if (survivor && stations.Keeps(*point)) continue;
        ++count;
        if (!survivor) {
            survivor = point;
            continue;
        }
        const std::vector<Linear*> lines = point->GetAttachedLines();
        for (Linear* line : lines) {
            line->Erase();
            GetLineCells(*line, keys);
            GridCode::RemoveLineFromCells(*this, line, keys);
            survivor->AttachLine(line);
            // Every occurrence: a joined line holds its joint twice.
            ReplaceEveryVertex(*line, point->GetLocation(), survivor->GetLocation());
            line->Draw();
            AddLine(line);
        }
        point->ClearAttachedLines();
        point->EraseAndRemove();
        // Without a drawing window this drawing keeps it for undelete.
        if (!active) RememberDeleted(point, kDeletedPoint);
        cell->RemovePoint(point);
    }
    std::string status;
    if (count == 0) {
        status = "No Point Found !";
    } else if (count == 1) {
        status = "Only 1 Point Found !";
    } else {
        status = Format("%d Points Merged !", count);
        survivor->Draw();
    }
    if (survivor)
        status += Format(" %d Line(s) Connected !",
                         static_cast<int>(survivor->GetAttachedLines().size()));
    if (stations.Count() > 0) status += std::string(" ") + kStationMarksKept;
    theOutputDevice().SetStatusText(status);
    return 1;
}

GraphicContainer* GraphicContainer::GetOrCreateLayer(const std::string& suffix) {
    MapObj* store = theMapObj();
    if (!store) return nullptr;
    const std::string name = m_name + suffix;
    if (GraphicContainer* found = store->FindGraphicContainer(name)) return found;
    // A drawing's layers are drawings; any other kind's are plans.
    GraphicContainer* layer = nullptr;
    if (GetContainerKind() == kContainerDrawing)
        layer = new PreCompGraphic(name);
    else
        layer = new PreCompPlan(name);
    if (JobInfo* job = theWorkspace().GetJobInfo()) layer->SetId(job->NextGraphicNumber());
    layer->RegisterInMapObj();
    return layer;
}

int16_t GraphicContainer::SortTextsIntoLayers() {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    GetDrawingArea(x1, y1, x2, y2);
    ClipRect sheet;
    sheet.SetFromCorners(x1, y1, x2, y2);
    std::array<GraphicContainer*, kLabelLayers.size()> layers{};
    for (size_t i = 0; i < kLabelLayers.size(); ++i) {
        layers[i] = GetOrCreateLayer(kLabelLayers[i].suffix);
        if (!layers[i]) return 0;
    }
    for (GraphicContainer* layer : layers) {
        layer->SetScale(GetScale());
        layer->SetPlanType(GetPlanType());
        layer->SetSheetRect(MapRegion(sheet.GetLeft(), sheet.GetBottom(), sheet.GetRight(),
                                      sheet.GetTop()));
    }
    OutputDevice& device = theOutputDevice();
    device.SetRasterMode(kRasterDraw);
    std::vector<GridCode*> cells;
    for (const auto& [key, cell] : m_cells) cells.push_back(cell.get());
    for (GridCode* cell : cells) {
        // Moved texts leave the list: walk a copy.
        for (GraphicText* text : cell->Texts().Items()) {
            const Attribute* content = text->GetAttribute();
            GraphicContainer* target = nullptr;
            for (size_t i = 0; content && i < kLabelLayers.size(); ++i)
                if (content->GetType() == kLabelLayers[i].kind) target = layers[i];
            text->Draw(kRasterErase);
            if (!target || target == this) {
                text->Draw(kRasterDraw);
                continue;
            }
            // Out of every cell of this drawing, so that none keeps it.
            RemoveTextEverywhere(text);
            target->AddText(text);
        }
    }
    return 1;
}
