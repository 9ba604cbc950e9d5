#include "drawing/DataSource.h"

#include <numbers>
#include <string>
#include <vector>

#include "compute/AngleMath.h"
#include "drawing/GraphicContainer.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(DataSource, CObject, 1)

namespace {

// Files up to this version hold a text record in each row and no id text.
constexpr uint8_t kLastVersionWithRowText = 15;
// Label kind of the row texts: centred, top at the point.
constexpr int8_t kRowTextKind = 22;
// Height of a new id text, paper millimetres.
constexpr float kIdTextHeight = 2.0f;
// Distance of the id text from the line: near, for lines running roughly
// north-south on paper, else far.
constexpr double kIdNearMm = 2.0;
constexpr double kIdFarMm = 4.0;

// Writes a table text as DXF text at its box's first corner, or draws it.
void EmitTableText(GraphicText& text, const std::string& shown, double x, double y,
                   float textSize, int16_t mode) {
    text.SetText(shown);
    text.PlaceByKind(kRowTextKind, x, y);
    OutputDevice& device = theOutputDevice();
    if (device.GetDeviceType() == kDeviceDxf) {
        text.UpdateExtent();
        const WorldPoint& corner = text.GetBox()[0];
        GraphicContainer* drawing = TableDrawing();
        device.WriteDxfText(drawing ? drawing->GetName() : std::string(), corner.x, corner.y,
                            textSize, 0.0, shown);
    } else {
        text.Draw(mode);
    }
}

}  // namespace

GraphicContainer* TableDrawing() { return TheDrawingView().GetGraphicContainer(); }

double TablePaperMillimetre() {
    const GraphicContainer* drawing = TableDrawing();
    const double scale = drawing ? drawing->GetScale()
                                 : static_cast<uint16_t>(TheDrawingView().GetPlanScale());
    return 1.0 * scale / 1000.0;
}

DataSource::DataSource() = default;

DataSource::~DataSource() = default;

void DataSource::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteObject(m_bearing.get());
        ar.WriteObject(m_distance.get());
        ar.WriteObject(m_idText);
        return;
    }
    const bool oldRow = theWorkspace().GetVersionRead() <= kLastVersionWithRowText;
    if (oldRow) {
        // The old row text and what it holds go once the row is read; the
        // archive forgets them, so a later reference to them is refused.
        const size_t mark = ar.GetLoadMark();
        {
            GraphicText scratch;
            scratch.Serialize(ar);
        }
        ar.ForgetAdoptedSince(mark);
    }
    m_bearing = ar.ReadOwned<Angle>();
    m_distance = ar.ReadOwned<Length>();
    if (!m_bearing || !m_distance)
        throw ArchiveError(ArchiveError::Kind::BadIndex, "Table row without bearing or distance");
    m_idText = oldRow ? nullptr : ar.ReadRef<GraphicText>();
}

int16_t DataSource::SetValues(std::unique_ptr<Angle> bearing, std::unique_ptr<Length> distance) {
    m_bearing = std::move(bearing);
    m_distance = std::move(distance);
    return kDone;
}

void DataSource::DrawRow(double y, double xNumber, double xBearing, double xDistance,
                         float textSize, int rowNumber, int16_t mode) {
    OutputDevice& device = theOutputDevice();
    const bool dxf = device.GetDeviceType() == kDeviceDxf;
    GraphicText text;
    text.SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    text.SetText(" ");
    text.SetHeight(textSize);
    const std::string number = Format("%d", rowNumber);
    EmitTableText(text, number, xNumber, y, textSize, mode);
    std::string value;
    if (m_bearing) {
        if (dxf)
            m_bearing->GetDxfText(value);
        else
            m_bearing->GetText(value);
        EmitTableText(text, value, xBearing, y, textSize, mode);
    }
    if (m_distance) {
        m_distance->GetText(value);
        EmitTableText(text, value, xDistance, y, textSize, mode);
    }
    if (!m_idText) {
        device.ShowMessageSz("Error In Creating ID");
        return;
    }
    m_idText->SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    m_idText->SetText(number);
    if (dxf) {
        double x = 0.0;
        double yId = 0.0;
        m_idText->GetPosition(x, yId);
        GraphicContainer* drawing = TableDrawing();
        device.WriteDxfText(drawing ? drawing->GetName() : std::string(), x, yId, textSize,
                            m_idText->GetAngle(), number);
    } else {
        m_idText->Draw(mode);
    }
}

void DataSource::PlaceIdText(double x1, double y1, double x2, double y2) {
    double theta = 0.0;
    double length = 0.0;
    BearingDistanceFromDelta(x2 - x1, y2 - y1, theta, length);
    // Turned a quarter to the right and deliberately not reduced below a
    // full circle: a line bearing 350 degrees gets the far offset.
    theta += std::numbers::pi / 2.0;
    const bool near = (theta > 0.78 && theta < 2.35) || (theta > 3.92 && theta < 5.49);
    const double d = (near ? kIdNearMm : kIdFarMm) * TablePaperMillimetre();
    double latitude = 0.0;
    double departure = 0.0;
    LatDepFromBearing(theta, d, latitude, departure);
    const double x = (x1 + x2) / 2.0 + departure;
    const double y = (y1 + y2) / 2.0 + latitude;

    GraphicContainer* drawing = TableDrawing();
    if (!m_idText) {
        if (!drawing) return;  // nowhere to file a new text
        m_idText = new GraphicText;
    }
    m_idText->SetRole(kTextPlanTable);
    m_idText->InitTitleText(" ", x, y, kIdTextHeight, 0);
    m_idText->SetHeight(kIdTextHeight);
    if (drawing) drawing->AddText(m_idText);
}

void DataSource::ShowLineLabels(int16_t show) {
    if (!m_idText || m_idText->GetLineNumber() == 0) return;
    GraphicContainer* drawing = TableDrawing();
    if (!drawing) return;
    const uint16_t line = m_idText->GetLineNumber();
    // A text filed in several cells is handled once for each of them.
    for (const auto& [key, cell] : drawing->GetCells()) {
        cell->Texts().ForEach([&](GraphicText* text) {
            if (text->GetRole() == kTextPlanTable || text->GetLineNumber() != line) return true;
            text->SetVisible(1);
            text->Draw(show);
            text->SetVisible(static_cast<uint8_t>(show));
            return true;
        });
    }
}

int16_t DataSource::RemoveIdText() {
    GraphicContainer* drawing = TableDrawing();
    if (!m_idText || !drawing) return kDone;
    drawing->DeleteText(m_idText);
    // The drawing keeps the deleted text for undelete, so its line number
    // can still be read.
    ShowLineLabels(1);
    m_idText = nullptr;
    return kDone;
}

int16_t DataSource::CopyTo(DataSource& other) const {
    auto bearing = std::make_unique<Angle>();
    auto distance = std::make_unique<Length>();
    if (m_bearing) m_bearing->CopyTo(*bearing);
    if (m_distance) m_distance->CopyTo(*distance);
    bearing->SetPartner(distance.get());
    distance->SetPartner(bearing.get());
    other.m_bearing = std::move(bearing);
    other.m_distance = std::move(distance);
    if (m_idText) {
        if (!other.m_idText) other.m_idText = new GraphicText;
        m_idText->CopyTo(*other.m_idText);
    }
    return kDone;
}
