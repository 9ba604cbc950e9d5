// The clipped copy of a drawing's cells into a plan: the parts of lines
// inside the plan's drawing area become new lines of the plan, and the
// texts standing inside it are copied.

#include <array>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/ExactPointIndex.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/PointerIndex.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "plan/PlanTypes.h"

namespace {

constexpr uint8_t kClassMeasured = 5;
constexpr uint8_t kClassLot = 13;
constexpr uint8_t kKindMeasured = 1;
constexpr int16_t kThickWidth = 2;

// The plan types whose clipped lines give their job line the plan number.
bool NumbersJobLines(uint8_t type) {
    return type <= kPlanFormatC3 || (type >= kPlanFormatCP && type <= kPlanFormatTL) ||
           type == kPlanFixedArea;
}

uint8_t PointTypeOf(const Location* location) {
    const auto* point = location ? dynamic_cast<const Discrete*>(location->GetPointFeature())
                                 : nullptr;
    return point ? point->GetTypeCode() : 0;
}

// The visible part of a segment, and which ends were cut.
struct ClippedSegment {
    std::array<double, 4> ends{};
    bool fromCut = false;
    bool toCut = false;
};

bool ClipTo(const ClipRect& rect, double x1, double y1, double x2, double y2,
            ClippedSegment& out) {
    std::array<double, 4> work{x1, y1, x2, y2};
    if (rect.ClipSegment(work, out.ends) != kClipInside) return false;
    out.fromCut = rect.ClassifyPoint(x1, y1) != kClipInside;
    out.toCut = rect.ClassifyPoint(x2, y2) != kClipInside;
    return true;
}

// A new two-point line of the container between points at the clipped
// ends (the container's own where it has one there).
Linear* NewClippedLine(GraphicContainer& plan, ExactPointIndex& places,
                       const ClippedSegment& piece, uint8_t fromType, uint8_t toType) {
    auto* line = new Linear;
    line->SetContainerId(static_cast<int16_t>(plan.GetId()));
    line->SetFlag(piece.fromCut || piece.toCut ? 1 : 0);
    plan.AppendFiledPointAt(*line, piece.fromCut ? uint8_t{0} : fromType, piece.ends[0],
                            piece.ends[1], &places);
    plan.AppendFiledPointAt(*line, piece.toCut ? uint8_t{0} : toType, piece.ends[2],
                            piece.ends[3], &places);
    return line;
}

}  // namespace

void GraphicContainer::AppendFiledPointAt(Linear& line, uint8_t type, double x, double y,
                                          ExactPointIndex* places) {
    Location* found = nullptr;
    if (places) {
        found = places->Find(x, y);
    } else if (const GridCode* cell = FindCell(GridCode::KeyOf(x, y))) {
        cell->FindPointNear(x, y, found, 0.0);
    }
    if (found) {
        line.AppendVertex(found);
        return;
    }
    Location* made = line.AppendNewPoint(type, x, y);
    // Filed at once, so that the next end finds it.
    AddPoint(dynamic_cast<Discrete*>(made->GetPointFeature()));
    if (places) places->Add(x, y, made);
}

int16_t GraphicContainer::ClipCellsToRect(const ClipRect& rect, const CellRefMap& cells) {
    const auto stamp = static_cast<uint32_t>(m_id);
    const int16_t region = theWorkspace().GetRegionMode();
    std::string planNumber;
    GetPlanNumber(planNumber);
    const bool numberJobLines = NumbersJobLines(GetPlanType());
    // Lines and texts met in an earlier cell. A line's draw stamp is also
    // the drawing-pass stamp, and a pass may equal this drawing's id: the
    // set, not the stamp, keeps the copy complete.
    PointerIndex seenLines;
    PointerIndex seenTexts;
    ExactPointIndex places(*this);

    auto clipTwoPoint = [&](const Linear& source) {
        Location* first = nullptr;
        Location* last = nullptr;
        if (!source.GetEndPoints(first, last) || !first || !last) return;
        double x1, y1, x2, y2;
        first->GetXY(x1, y1);
        last->GetXY(x2, y2);
        ClippedSegment piece;
        if (!ClipTo(rect, x1, y1, x2, y2, piece)) return;
        Linear* line =
            NewClippedLine(*this, places, piece, source.GetFromMarkCode(), source.GetToMarkCode());
        line->SetName(source.GetName());
        line->SetObservedLineId(source.GetObservedLineId());
        line->SetLineClass(source.GetLineClass());
        line->SetTypeCode(source.GetTypeCode());
        ReducedLine* job = source.GetObservedLine();
        if (region == kRegion21) {
            if (source.GetLineClass() == kClassMeasured) line->SetWidth(kThickWidth);
            if (job) line->SetColor(job->GetKind() == kKindMeasured ? 1 : 0);
        } else {
            line->SetColor(source.GetColor());
            if (region == kRegion22 && source.GetLineClass() == kClassLot)
                line->SetWidth(kThickWidth);
        }
        line->Draw();
        AddLine(line);
        if (numberJobLines && job) job->SetRemark(planNumber);
    };

    auto clipPolyline = [&](const Linear& source) {
        const std::vector<Location*>& vertices = source.GetVertices();
        for (size_t i = 1; i < vertices.size(); ++i) {
            const Location* a = vertices[i - 1];
            const Location* b = vertices[i];
            if (!a || !b) continue;
            double x1, y1, x2, y2;
            a->GetXY(x1, y1);
            b->GetXY(x2, y2);
            ClippedSegment piece;
            if (!ClipTo(rect, x1, y1, x2, y2, piece)) continue;
            Linear* line = NewClippedLine(*this, places, piece, PointTypeOf(a), PointTypeOf(b));
            line->SetObservedLineId(source.GetObservedLineId());
            line->SetTypeCode(source.GetTypeCode());
            line->SetColor(source.GetColor());
            line->Draw();
            AddLine(line);
        }
    };

    for (const auto& [key, cell] : cells) {
        if (!cell) continue;
        // Copies: filing the new features may touch cells of this drawing
        // only, but the lists are walked while lines are made.
        const std::vector<Linear*> lines = cell->Lines().Items();
        for (Linear* source : lines) {
            if (!seenLines.Insert(source, 0)) continue;
            if (source->GetVertices().size() <= 2)
                clipTwoPoint(*source);
            else
                clipPolyline(*source);
            source->SetDrawStamp(stamp);
        }
        const std::vector<GraphicText*> texts = cell->Texts().Items();
        for (GraphicText* source : texts) {
            if (!seenTexts.Insert(source, 0)) continue;
            double x, y;
            source->GetPosition(x, y);
            if (rect.ClassifyPoint(x, y) != kClipInside) continue;
            auto* text = new GraphicText;
            source->CopyTo(*text);
            AddText(text);
            text->Draw(1);
        }
    }
    return 1;
}
