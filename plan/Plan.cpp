#include "plan/Plan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/DxfLayerName.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/PlanTypes.h"
#include "platform/Archive.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(Plan, GraphicContainer, 1)
IMPLEMENT_SERIAL(PreCompPlan, Plan, 1)

namespace {

constexpr int16_t kSolidPen = 0;
constexpr int16_t kOutlinePenWidth = 1;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;

// Drawing area of plan type 46, mm from the world origin.
constexpr double kFixedAreaLeft = 20.0;
constexpr double kFixedAreaBottom = 50.0;
constexpr double kFixedAreaRight = 190.0;
constexpr double kFixedAreaTop = 180.0;
// The frame less the title strip of a status-44 plan, mm.
constexpr PlanMargins kInsetArea{5.0, 80.0, 5.0, 5.0};

// The plan-number text: where it stands from the paper's lower-left corner
// (old and new CP format, mm), its height and wrap width.
struct PlanNumberPlace {
    double oldX, oldY, newX, newY;
};
constexpr PlanNumberPlace kPlanNumberPlaces[] = {
    {20, 20, 17, 14},   {300, 20, 300, 15}, {20, 20, 20, 20},  {40, 30, 40, 30},
    {15, 15, 15, 15},   {210, 17, 210, 17}, {17, 17, 17, 17},
};
constexpr float kLargeNumberHeight = 10.0f;  // types 0 to 3
constexpr float kSmallNumberHeight = 7.0f;   // types 4 to 6
constexpr double kLargeNumberWrapMm = 105.0;
constexpr double kSmallNumberWrapMm = 70.0;

// A stored count whose elements of `elementBytes` each must fit in what is
// left of the file: a damaged count is refused before anything is made.
uint32_t ReadFittingCount(Archive& ar, size_t elementBytes) {
    uint32_t count = ar.ReadWord();
    if (count == 0xFFFF) count = ar.ReadDWord();
    if (count > ar.Remaining() / elementBytes)
        throw ArchiveError(ArchiveError::Kind::BadIndex, "Plan list count past the end");
    return count;
}

}  // namespace

Plan::Plan(std::string_view name) : GraphicContainer(name) {}

// ---- Record -----------------------------------------------------------------

void Plan::Serialize(Archive& ar) {
    GraphicContainer::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_lots.size()));
        for (int32_t lot : m_lots) ar.WriteLong(lot);
        m_frame.Serialize(ar);
        ar.WriteString(m_planNumber);
        ar.WriteByte(m_planType);
        return;
    }
    const uint32_t count = ReadFittingCount(ar, sizeof(int32_t));
    m_lots.clear();
    m_lots.reserve(count);
    for (uint32_t i = 0; i < count; ++i) m_lots.push_back(ar.ReadLong());
    m_frame.Serialize(ar);
    m_planNumber = ar.ReadString();
    m_planType = ar.ReadByte();
    m_stampKind = 1;
    // The labelling's texts as read: a change by hand is told from these.
    // Files of version 31 mark them in the texts; the others after the
    // job's last record, which takes them so (plan/LabelMarkRecord.h).
    m_madeLabels.clear();
    m_labelsSettled = false;
    if (theWorkspace().GetVersionRead() == kJobFileVersionTextMaker) RecordLabelPlaces();
}

void PreCompPlan::Serialize(Archive& ar) {
    Plan::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_blockNames.size()));
        for (const std::string& name : m_blockNames) ar.WriteString(name);
        return;
    }
    // Each name takes at least its length byte.
    const uint32_t count = ReadFittingCount(ar, 1);
    m_blockNames.clear();
    m_blockNames.reserve(count);
    for (uint32_t i = 0; i < count; ++i) m_blockNames.push_back(ar.ReadString());
}

// ---- Sheet geometry ---------------------------------------------------------

int16_t Plan::GetExtent(double& x1, double& y1, double& x2, double& y2) const {
    const PlanMargins& m = PlanTypeMargins(m_planType, theWorkspace().GetCP());
    const double s = SheetFactor();
    m_frame.Get(x1, y1, x2, y2);
    x1 -= m.left * s;
    y1 -= m.bottom * s;
    x2 += m.right * s;
    y2 += m.top * s;
    return 1;
}

int16_t Plan::GetDrawingArea(double& x1, double& y1, double& x2, double& y2) const {
    const double s = SheetFactor();
    if (m_planType == kPlanFixedArea) {
        x1 = kFixedAreaLeft * s;
        y1 = kFixedAreaBottom * s;
        x2 = kFixedAreaRight * s;
        y2 = kFixedAreaTop * s;
        return 1;
    }
    m_frame.Get(x1, y1, x2, y2);
    if (GetStatus() == kPlanStatusInset) {
        x1 += kInsetArea.left * s;
        y1 += kInsetArea.bottom * s;
        x2 -= kInsetArea.right * s;
        y2 -= kInsetArea.top * s;
    }
    return 1;
}

void Plan::SetSheetRect(const MapRegion& rect) {
    m_frame = rect;
    double x1, y1, x2, y2;
    GetExtent(x1, y1, x2, y2);
    SetExtent(x1, y1, x2, y2);
}

void Plan::MoveSheet(double dx, double dy) {
    m_frame.MoveBy(-dx, -dy);
    double x1, y1, x2, y2;
    GetExtent(x1, y1, x2, y2);
    SetExtent(x1, y1, x2, y2);
}

void Plan::MoveBy(double dx, double dy) { MoveSheet(dx, dy); }

int16_t Plan::CentrePlan(const Location& first, const Location& second) {
    // What the user changed before is told first.
    SettleLabelMarks();
    const int16_t done = GraphicContainer::CentrePlan(first, second);
    RecordLabelPlaces();
    return done;
}

void Plan::GetSheetSize(uint8_t code, int16_t& width, int16_t& height) const {
    const PlanTypeEntry& entry = FindPlanType(code);
    width = entry.width;
    height = entry.height;
}

// ---- Drawing ----------------------------------------------------------------

void Plan::DrawSheetOutline() {
    OutputDevice& device = theOutputDevice();
    if (device.GetDeviceType() == kDevicePrinter) return;
    device.SetRasterMode(kRasterDraw);
    device.SetPen(theWorkspace().GetScreenColour() == kScreenBlack ? kWhite : kBlack, kSolidPen,
                  kOutlinePenWidth, 0);
    double x1, y1, x2, y2;
    GetPaper(x1, y1, x2, y2);
    device.DrawLine(x1, y1, x2, y1);
    device.DrawLine(x2, y1, x2, y2);
    device.DrawLine(x2, y2, x1, y2);
    device.DrawLine(x1, y2, x1, y1);
}

int16_t Plan::Draw() {
    theWorkspace().NextDrawPass();
    DrawSheetOutline();
    DrawPlanNumber(1);
    Visibility show;
    GetVisibility(show);
    if (show.geometry == 1) SetGeometryShown(1);
    if (show.points == 1 || show.lines == 1 || show.texts == 1 || show.tables == 1)
        if (DrawAllCells() == 0) return 0;
    theOutputDevice().SetRasterMode(kRasterDraw);
    DrawTables(kRasterDraw);
    return 1;
}

int16_t Plan::DrawRegion(const WorldWindow& window) {
    theWorkspace().NextDrawPass();
    DrawSheetOutline();
    DrawPlanNumber(1);
    Visibility show;
    GetVisibility(show);
    if (show.geometry == 1) SetGeometryShown(1);
    theOutputDevice().SetRasterMode(kRasterDraw);
    if (DrawCellsInRect(window) == 0) return 0;
    theOutputDevice().SetRasterMode(kRasterDraw);
    DrawTables(kRasterDraw);
    return 1;
}

bool Plan::MakePlanNumberText(GraphicText& label) const {
    if (m_planNumber == "0" || m_planType > kPlanFormatC3) return false;
    Workspace& ws = theWorkspace();
    std::string text =
        Format(m_planType == kPlanFormatAO ? "PT %s" : "PA %s", m_planNumber.c_str());
    if (ws.GetSurveyMode() == kSurveyMode2) text += "CALS";
    const double s = SheetFactor();
    const bool large = m_planType <= kPlanFormatAO;
    const float height = large ? kLargeNumberHeight : kSmallNumberHeight;
    auto wrap = static_cast<int16_t>(
        std::lround((large ? kLargeNumberWrapMm : kSmallNumberWrapMm) * s));
    const PlanNumberPlace& place = kPlanNumberPlaces[m_planType];
    const bool old = ws.GetCP() == 0;
    double x1, y1, x2, y2;
    GetPaper(x1, y1, x2, y2);
    const double x = x1 + (old ? place.oldX : place.newX) * s;
    const double y = y1 + (old ? place.oldY : place.newY) * s;
    // The number stands on one row: a longer one is not broken.
    label.InitTitleText(text, x, y, height, 0);
    label.SetAlignment(kAlignBottomLeft);
    if (label.UpdateExtent() == 1) {
        const TextBoxCorners& box = label.GetBox();
        if (std::hypot(box[1].x - box[0].x, box[1].y - box[0].y) > wrap) wrap = 0;
    }
    if (wrap != 0) {
        label.InitTitleText(text, x, y, height, wrap);
        label.SetAlignment(kAlignBottomLeft);
    }
    return true;
}

void Plan::DrawPlanNumber(int16_t mode) {
    Visibility show;
    GetVisibility(show);
    if (show.texts != 1 || GetLabelled() == 0) return;
    GraphicText label;
    if (!MakePlanNumberText(label)) return;
    OutputDevice& device = theOutputDevice();
    if (device.GetDeviceType() == kDeviceDxf) {
        if (label.UpdateExtent() == 1) {
            std::string text;
            label.GetText(text);
            const WorldPoint corner = label.GetBox()[0];
            device.WriteDxfText(DxfLayerName(GetName()), corner.x, corner.y, label.GetHeight(),
                                0.0, text);
        }
        return;
    }
    label.Draw(mode);
}

void Plan::PlaceStamp(double& x, double& y) {
    double x1, y1, x2, y2;
    GetPaper(x1, y1, x2, y2);
    auto stamp = std::make_unique<GraphicText>();
    if (stamp->BuildStamp(m_stampKind, static_cast<int8_t>(m_planType),
                          static_cast<int16_t>(GetScale()), x1, y2) != 1)
        return;
    // A plan carries one stamp: the one filed before at the same place
    // goes (kept for undelete), so a changed stamp replaces it.
    double sx = 0.0, sy = 0.0;
    stamp->GetPosition(sx, sy);
    if (GraphicText* old = FindStampText(sx, sy)) {
        // The title block may have moved it below the rows above it: the
        // new one takes its place.
        old->GetPosition(sx, sy);
        stamp->SetPosition(sx, sy);
        old->Draw(0);
        DeleteText(old);
    }
    GraphicText* filed = stamp.release();
    AddText(filed);
    filed->Draw(1);
    filed->GetPosition(x, y);
}

// Stamp kinds run from 1 to 8.
constexpr uint8_t kLastStampKind = 8;

GraphicText* Plan::FindStampText(double x, double y) const {
    constexpr double kSamePlace = 1e-6;
    double x1, y1, x2, y2;
    GetPaper(x1, y1, x2, y2);
    // The wordings a stamp of this plan can have.
    std::vector<std::string> wordings;
    for (uint8_t kind = 1; kind <= kLastStampKind; ++kind) {
        GraphicText stamp;
        if (stamp.BuildStamp(kind, static_cast<int8_t>(m_planType),
                             static_cast<int16_t>(GetScale()), x1, y2) != 1)
            break;
        std::string wording;
        stamp.GetText(wording);
        wordings.push_back(wording);
    }
    GraphicText* moved = nullptr;
    double movedY = -1e300;
    for (const auto& [key, cell] : GetCells())
        for (GraphicText* text : cell->Texts().Items()) {
            if (text->GetRole() != kTextSheetFurniture) continue;
            double tx = 0.0, ty = 0.0;
            text->GetPosition(tx, ty);
            if (std::abs(tx - x) > kSamePlace) continue;
            if (std::abs(ty - y) <= kSamePlace) return text;
            // Lower down the same column: a stamp moved below the rows
            // above it, known by its wording.
            if (ty > y || ty <= movedY) continue;
            std::string shown;
            text->GetText(shown);
            if (std::find(wordings.begin(), wordings.end(), shown) == wordings.end()) continue;
            moved = text;
            movedY = ty;
        }
    return moved;
}

// ---- Lots ---------------------------------------------------------------------

void Plan::AssignPlanNumberToLots() {
    MapObj* store = theMapObj();
    if (!store || !GivesLotsItsNumber()) return;
    for (int32_t number : m_lots) {
        Lot* lot = store->FindLot(number);
        if (!lot) return;
        lot->SetPaText(m_planNumber);
        lot->SetLinesPaText();
    }
}

// ---- Copies -----------------------------------------------------------------

int16_t PreCompPlan::CopyAllTo(GraphicContainer& target) { return CopyPlanTo(target, false); }

int16_t PreCompPlan::CopyForAnotherJob(PreCompPlan& target) {
    if (&target == this) return 1;
    // Who made each text as the user has left them.
    SettleLabelMarks();
    CopyPlanTo(target, true);
    // The lots and outlines labelling again goes by.
    target.SetLotNumbers(GetLotNumbers());
    target.SetBlockNames(GetBlockNames());
    return 1;
}

int16_t PreCompPlan::CopyPlanTo(GraphicContainer& target, bool keepOrigins) {
    if (&target == this) return 1;
    double x1, y1, x2, y2;
    GetPaper(x1, y1, x2, y2);
    target.SetId(GetId());
    target.SetPlanType(GetPlanType());
    target.SetExtent(x1, y1, x2, y2);
    if (auto* plan = dynamic_cast<Plan*>(&target)) plan->SetFrameRect(GetFrameRect());
    std::string number;
    GetPlanNumber(number);
    target.SetPlanNumber(number);
    for (const auto& table : GetTables()) {
        auto copy = std::make_unique<MapTable>();
        table->CopyTo(*copy);
        target.AppendTable(std::move(copy));
    }
    CopyFeaturesTo(target, keepOrigins);
    // The stored paper, not the one the present CP format would give.
    target.SetExtent(x1, y1, x2, y2);
    return 1;
}
