/*
 * Turns survey drawings into the group-code and value lines of an ASCII DXF file. GenerateDxfFile
 * drives a whole export: it opens the file, then has the header, tables, blocks, entities and end
 * mark written in that order, and closes it. During the entities section each chosen drawing is
 * made the shown one and calls back into the entity writers here, which take paper sizes to
 * drawing units through that drawing's scale. Layer, text height, rotation and alignment are state
 * set beforehand and read by DrawText and DrawStoneNumber. Text entities are left open at their
 * end, so justification groups can follow directly.
 */
#include "output/DxfWriter.h"

#include <algorithm>
#include <memory>
#include <set>

#include "drawing/GraphicContainer.h"
#include "model/ActiveView.h"
#include "model/MapObj.h"
#include "model/UnplacedLines.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "output/DxfLayerName.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// Marker codes WriteDxfPolyline draws as a filled ring.
bool IsRingMarker(uint8_t marker) {
    return marker == 'X' || marker == '_' || marker == '`' || marker == 'b' || marker == 'c';
}

// Half the ring's width, in paper millimetres.
constexpr double kRingHalfMm = 0.445;
// Dash scale of version-14 dashed lines, paper millimetres.
constexpr double kDashMm = 4.0;
// Offset of a stone number's lower text, paper millimetres.
constexpr double kStoneLowerMm = 0.5;

// Strips blanks at both ends but keeps inner ones; tabs count as text. "  A 1 " has its first
// letter at 2 and its last at 4, so 3 characters from 2 give "A 1". A name of nothing but blanks
// comes back empty.
std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Ties an alignment code of the program to the pair of DXF numbers that justify a TEXT: group 72
// runs 0 left, 1 centre, 2 right, and group 73 runs 0 baseline, 1 bottom, 2 middle, 3 top.
struct Justification {
    int32_t code;
    int horizontal;  // group 72
    int vertical;    // group 73
};
constexpr Justification kJustifications[] = {
    {kAlignTopLeft, 0, 3},     {kAlignTopRight, 2, 3},     {kAlignTopCentre, 1, 3},
    {kAlignBottomLeft, 0, 1},  {kAlignBottomRight, 2, 1},  {kAlignBottomCentre, 1, 1},
    // A text that stands on its baseline, as the stroke font's do.
    {kAlignOnBaselineLeft, 0, 0}, {kAlignOnBaselineRight, 2, 0}, {kAlignOnBaselineCentre, 1, 0},
};

}  // namespace

// ---- Writing ---------------------------------------------------------------

void DxfWriter::Put(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 1);
    out.append(line);
    out.push_back('\n');
    WriteRaw(out);
}

void DxfWriter::PutValue(std::string_view value) {
    std::string out(value);
    // Each CR or LF becomes one blank, so the length stays the same and a CR LF pair leaves two
    // blanks.
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    out.push_back('\n');
    WriteRaw(out);
}

void DxfWriter::PutNumber(const char* format, double value) { Put(Format(format, value)); }

double DxfWriter::Scale() const {
    ActiveDrawingView& view = TheDrawingView();
    // The shown drawing's scale wins over the view's plan scale. WriteEntitiesOf changes the shown
    // drawing as it goes, so the result can differ from one drawing to the next within a file and
    // must not be cached.
    if (const GraphicContainer* shown = view.GetGraphicContainer()) return shown->GetScale();
    return view.GetPlanScale();
}

// ---- Drawing operations ------------------------------------------------------

int16_t DxfWriter::SelectTextPen(uint8_t, double) { return kDone; }

int16_t DxfWriter::SetPen(uint32_t, int16_t, int16_t, char) { return kFailed; }

int32_t DxfWriter::SetTextAlignment(int32_t code) {
    // The flag is kept twice: the member picks the corner in DrawText, the view's copy serves the
    // text box calculation. Both have to change together.
    m_textAlignment = code;
    TheDrawingView().SetTextAlignment(code);
    return code;
}

void DxfWriter::DrawText(double x, double y, const std::string& text) {
    TextBoxCorners box{};
    ComputeTextBox(x, y, text, 0, box);
    // The alignment is folded into the position: the TEXT is written without groups 72 and 73, so
    // the file gets a corner of the box instead of the point the caller gave.
    const WorldPoint& at = m_textAlignment != 0 ? box[0] : box[3];
    WriteDxfText(m_currentLayer, at.x, at.y, m_textHeight, m_textRotation, text);
}

void DxfWriter::DrawStoneNumber(double x, double y, int16_t radius, const std::string& upper,
                                const std::string& lower) {
    const double scale = Scale();
    // Paper millimetres times the scale denominator over 1000 gives drawing units: at 1:500 the
    // 0.5 mm become 0.25.
    const double h = kStoneLowerMm * scale / 1000.0;
    WriteDxfText(m_currentLayer, x, y - h, m_textHeight, m_textRotation, lower);
    // These groups still belong to the TEXT that WriteDxfText has just begun, so nothing may be
    // written in between. Centre (1) and top (3) make the lower text hang down from y - h; the
    // second point 11/21 is the one a justified text is placed by.
    Put(" 72");
    Put(" 1");
    Put(" 73");
    Put(" 3");
    Put("11");
    PutNumber("%.3lf", x);
    Put("21");
    PutNumber("%.3lf", y - h);
    Put("31");
    Put("0.0");
    WriteDxfText(m_currentLayer, x, y, m_textHeight, m_textRotation, upper);
    // Centre and bottom (1) make the upper text stand on y, so the two texts lie on either side of
    // the given point.
    Put(" 72");
    Put(" 1");
    Put(" 73");
    Put(" 1");
    Put("11");
    PutNumber("%.3lf", x);
    Put("21");
    PutNumber("%.3lf", y);
    Put("31");
    Put("0.0");
    // The circle and bar centre on the upper text's box, aligned top-centre.
    const double r = scale * radius / 1000.0;
    TheDrawingView().SetTextAlignment(kAlignTopCentre);
    TextBoxCorners box{};
    ComputeTextBox(x, y, upper, 0, box);
    // Puts the stored flag back, so that the view and m_textAlignment agree again as
    // SetTextAlignment leaves them.
    TheDrawingView().SetTextAlignment(m_textAlignment);
    // The midpoint of corners 0 and 2 is the middle of the box, also when the text is rotated, as
    // long as those two corners lie diagonally opposite.
    const double cx = (box[0].x + box[2].x) / 2.0;
    const double cy = (box[0].y + box[2].y) / 2.0;
    if (theWorkspace().GetRegionMode() != kRegion21) WriteDxfCircle(m_currentLayer, cx, cy, r);
    WriteDxfStyledLine(m_currentLayer, cx - r, cy, 0.0, cx + r, cy, 0.0);
}

int32_t DxfWriter::DrawRectangle(double x1, double y1, double x2, double y2) {
    const GraphicContainer* shown = TheDrawingView().GetGraphicContainer();
    // The layer comes from the shown drawing, not from m_currentLayer, so SetDxfLayerName has no
    // effect on rectangles.
    const std::string layer = DxfLayerName(shown ? shown->GetName() : std::string());
    WriteDxfLine(layer, x1, y1, x1, y2);
    WriteDxfLine(layer, x1, y2, x2, y2);
    WriteDxfLine(layer, x2, y2, x2, y1);
    WriteDxfLine(layer, x2, y1, x1, y1);
    return kDone;
}

// ---- Sections ------------------------------------------------------------------

void DxfWriter::WriteDxfHeader() {
    // The extents are those of the drawing active when the header is written, not of all the
    // drawings exported. Without an active drawing the four corners stay at zero.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    if (const GraphicContainer* active = TheDrawingView().GetGraphicContainer())
        active->GetExtent(x1, y1, x2, y2);
    Put("  0");
    Put("SECTION");
    Put("  2");
    Put("HEADER");
    Put("  9");
    Put("$ACADVER");
    Put("  1");
    Put("AC1003");
    Put("  9");
    Put("$INSBASE");
    Put(" 10");
    Put("0.0");
    Put(" 20");
    Put("0.0");
    Put(" 30");
    Put("0.0");
    const char* corners[] = {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"};
    for (int i = 0; i < 4; ++i) {
        // Even entries are the minimum corners and odd ones the maximum: 0 and 2 take x1, y1,
        // while 1 and 3 take x2, y2. Reordering the names would swap the corners.
        const bool low = i % 2 == 0;
        Put("  9");
        Put(corners[i]);
        Put(" 10");
        PutNumber("%-.3lf", low ? x1 : x2);
        Put(" 20");
        PutNumber("%-.3lf", low ? y1 : y2);
    }
    Put("  9");
    Put("$DIMSCALE");
    Put(" 40");
    Put("1.0");
    Put("  9");
    Put("$TEXTSTYLE");
    Put("7");
    Put("Romans");
    Put("  0");
    Put("ENDSEC");
}

void DxfWriter::WriteLineTypeTable() {
    // Code and value alternate in this list, so entries must be added or removed in pairs. DASHED
    // is the name WriteDxfDashedLine refers to; its pattern is a 0.5 dash and a 0.5 gap, 1.0 in
    // total, before the line's own scale applies.
    static constexpr const char* kLines[] = {
        "  2", "LTYPE", " 70", "     1", "  0", "LTYPE", "  2", "CONTINUOUS", " 70", "     1",
        "  3", "SOLID LINE", " 72", "    65", " 73", "     0", " 40", "0.0", "   0", "LTYPE",
        "   2", "DASHED", "   70", "64", "   3",
        "__ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __", "  72", "65", "  73", "2", "  40",
        "1.0", "  49", "0.5", "  49", "-0.5"};
    for (const char* line : kLines) Put(line);
}

void DxfWriter::BeginTables() {
    Put("  0");
    Put("SECTION");
    Put("  2");
    Put("TABLES");
    Put("  0");
    Put("TABLE");
    WriteLineTypeTable();
    Put("  0");
    Put("ENDTAB");
    // A second TABLE is left open here for the layer table. The caller must go on with group 2 and
    // LAYER, and EndTables closes both the table and the section.
    Put("  0");
    Put("TABLE");
}

void DxfWriter::EndTables() {
    Put("  0");
    Put("ENDTAB");
    Put("  0");
    Put("ENDSEC");
}

// Collects the names, from the list or else from the whole job store, turns them into layer names
// and writes one record for each. Must run between BeginTables and EndTables.
void DxfWriter::WriteLayerTableOf(const StringList* drawings, const char* flag,
                                  bool checkPresent) {
    MapObj* store = theMapObj();
    std::vector<std::string> names;
    if (drawings) {
        for (const std::string& name : *drawings) names.push_back(name);
    } else if (store) {
        for (const auto& [name, drawing] : store->GetGraphicContainers())
            if (drawing) names.push_back(name);
    }
    Put("  2");
    Put("LAYER");
    Put(" 70");
    Put(" 1");
    int colour = 0;
    std::vector<std::string> layers;
    std::set<std::string> warned;
    for (const std::string& name : names) {
        // The name is looked up as given, before trimming. A listed name without a drawing gets no
        // layer, just as WriteEntitiesOf passes it over.
        if (checkPresent && (!store || !store->FindGraphicContainerText(name))) continue;
        const std::string trimmed = TrimBlanks(name);
        const std::string layer = DxfLayerName(trimmed);
        // The set keeps a name that occurs twice from bringing up the same warning twice; the
        // comparison is with the trimmed name, so blanks at the ends alone cause no message.
        if (layer != trimmed && warned.insert(trimmed).second)
            ShowMessageCaption(Format("Autocad can not accepts white space in between layer name "
                                      "%s ! The system will rename the %s to %s !",
                                      trimmed.c_str(), trimmed.c_str(), layer.c_str()),
                               "Warning");
        layers.push_back(layer);
    }
    auto writeLayer = [&](const std::string& layer) {
        // The counter runs on through both passes below: three drawings take colours 1 to 3, and
        // their text layers 4 to 6.
        ++colour;
        Put("  0");
        Put("LAYER");
        Put("  2");
        PutValue(Format("%-s", layer.c_str()));
        Put(" 70");
        Put(flag);
        Put(" 62");
        Put(Format("%6d", colour));
        Put("  6");
        Put("CONTINUOUS");
    };
    for (const std::string& layer : layers) writeLayer(layer);
    // With this setting at 1 no separate text layers are declared; otherwise each layer gets a
    // companion with "_TXT" appended.
    if (theWorkspace().GetTxtLayer() == 1) return;
    for (const std::string& layer : layers) writeLayer(layer + "_TXT");
}

int16_t DxfWriter::WriteDxfTables(const StringList& drawings) {
    BeginTables();
    WriteLayerTableOf(&drawings, "     0", true);
    EndTables();
    return kDone;
}

int16_t DxfWriter::WriteDxfTablesSection() {
    BeginTables();
    WriteLayerTableOf(nullptr, "     1", false);
    EndTables();
    return kDone;
}

// Writes a complete TABLES section for a single layer, so it stands in place of the other table
// writers and not inside them. The layer gets colour 1 and no "_TXT" companion.
void DxfWriter::WriteDxfLayerTable(const std::string& layer) {
    BeginTables();
    Put("  2");
    Put("LAYER");
    Put(" 70");
    Put(" 1");
    Put("  0");
    Put("LAYER");
    Put("  2");
    PutValue(DxfLayerName(layer));
    Put(" 70");
    Put("     1");
    Put(" 62");
    Put("1");
    Put("  6");
    Put("CONTINUOUS");
    EndTables();
}

// The section is written without content; drawings here go out as plain entities, not as block
// references.
void DxfWriter::WriteDxfBlocks() {
    Put("  0");
    Put("SECTION");
    Put("  2");
    Put("BLOCKS");
    Put("  0");
    Put("ENDSEC");
}

void DxfWriter::WriteEntitiesOf(const StringList* drawings) {
    Put("  0");
    Put("SECTION");
    Put("  2");
    Put("ENTITIES");
    {
        // Each drawing is shown while it writes itself, so that its own
        // scale sizes symbols and texts; the view's drawing comes back.
        ShownDrawingSwitch shown(TheDrawingView());
        if (MapObj* store = theMapObj()) {
            // The drawings are gathered first and written afterwards, so the store's container is
            // not being walked while drawings write themselves. Names that are not found and empty
            // entries are dropped without a message.
            std::vector<GraphicContainer*> chosen;
            if (drawings) {
                for (const std::string& name : *drawings)
                    if (GraphicContainer* drawing = store->FindGraphicContainerText(name))
                        chosen.push_back(drawing);
            } else {
                for (const auto& [name, drawing] : store->GetGraphicContainers())
                    if (drawing) chosen.push_back(drawing.get());
            }
            for (GraphicContainer* drawing : chosen) {
                // Must come before the drawing writes itself, because Scale() asks the view for
                // the shown drawing.
                shown.Show(drawing);
                drawing->WriteDxfTexts();
            }
        }
    }
    Put("  0");
    Put("ENDSEC");
}

void DxfWriter::BeginDxfEntities(const StringList& drawings) { WriteEntitiesOf(&drawings); }

void DxfWriter::BeginDxfEntitiesAll() { WriteEntitiesOf(nullptr); }

void DxfWriter::WriteDxfEof() {
    Put("0");
    Put("EOF");
}

void DxfWriter::BeginDxfSection() {
    Put("  0");
    Put("SECTION");
}

void DxfWriter::EndDxfSection() {
    Put("  0");
    Put("ENDSEC");
}

void DxfWriter::EndDxfSequence() {
    Put("0");
    Put("SEQEND");
}

// ---- Entities ------------------------------------------------------------------

void DxfWriter::BeginDxfPolyline(const std::string& layer) {
    Put("0");
    Put("POLYLINE");
    Put("8");
    PutValue(layer);
    Put("66");
    Put("1");
}

void DxfWriter::WriteDxfVertex(const std::string& layer, double x, double y, double z) {
    Put("0");
    Put("VERTEX");
    Put("8");
    PutValue(layer);
    Put("10");
    PutNumber("%.6lf", x);
    Put("20");
    PutNumber("%.6lf", y);
    Put("30");
    PutNumber("%.3lf", z);
}

void DxfWriter::WriteDxfPoint(const std::string& layer, double x, double y, double z) {
    Put("0");
    Put("POINT");
    Put("8");
    PutValue(layer);
    Put("10");
    PutNumber("%.6lf", x);
    Put("20");
    PutNumber("%.6lf", y);
    Put("30");
    PutNumber("%.3lf", z);
}

void DxfWriter::WriteDxfLine(const std::string& layer, double x1, double y1, double x2,
                             double y2) {
    Put("  0");
    Put("LINE");
    Put("  8");
    PutValue(layer);
    Put("10");
    PutNumber("%.6lf", x1);
    Put("20");
    PutNumber("%.6lf", y1);
    Put("30");
    Put("0.000");
    Put("11");
    PutNumber("%.6lf", x2);
    Put("21");
    PutNumber("%.6lf", y2);
    Put("31");
    Put("0.000");
}

void DxfWriter::WriteDxfStyledLine(const std::string& layer, double x1, double y1, double z1,
                                   double x2, double y2, double z2) {
    // Line type 0 never equals the character '4', so this is a plain line that keeps its heights.
    WriteDxfDashedLine(layer, x1, y1, z1, x2, y2, z2, 0);
}

void DxfWriter::WriteDxfDashedLine(const std::string& layer, double x1, double y1, double z1,
                                   double x2, double y2, double z2, uint8_t lineType) {
    Put("  0");
    Put("LINE");
    Put("  8");
    PutValue(layer);
    // Compares with the character '4', not the number 4. In other DXF versions the line is written
    // without line type groups and takes its layer's type.
    if (lineType == '4' && theWorkspace().GetDxfVersion() == kDxfVersion14) {
        Put("  6");
        Put("DASHED");
        Put("  48");
        // Group 48 scales the pattern of this one line: at 1:500 it is 500 * 4.0 / 1000 = 2.00, so
        // the 0.5 dash becomes 1 unit, which is 2 mm on paper.
        PutNumber("%.2lf", Scale() * kDashMm / 1000.0);
    }
    Put("10");
    PutNumber("%.6lf", x1);
    Put("20");
    PutNumber("%.6lf", y1);
    Put("30");
    PutNumber("%.3lf", z1);
    Put("11");
    PutNumber("%.6lf", x2);
    Put("21");
    PutNumber("%.6lf", y2);
    Put("31");
    PutNumber("%.3lf", z2);
}

// Position is in drawing units and written as given, but height is in paper millimetres: 2.5 at
// 1:500 is written as 1.25. Nothing ends the entity, which lets WriteDxfTextStyled and
// DrawStoneNumber append their justification groups.
void DxfWriter::WriteDxfText(const std::string& layer, double x, double y, double height,
                             double rotation, const std::string& text) {
    Put("  0");
    Put("TEXT");
    Put("  8");
    PutValue(layer);
    Put("10");
    PutNumber("%.6lf", x);
    Put("20");
    PutNumber("%.6lf", y);
    Put("30");
    Put("0.0");
    Put(" 40");
    PutNumber("%.2lf", height * Scale() / 1000.0);
    Put("  1");
    PutValue(text);
    Put(" 50");
    PutNumber("%.4lf", rotation);
}

void DxfWriter::WriteDxfTextStyled(const std::string& layer, double x, double y, double height,
                                   double rotation, const std::string& text, int32_t alignment) {
    WriteDxfText(layer, x, y, height, rotation, text);
    const auto* row = std::find_if(std::begin(kJustifications), std::end(kJustifications),
                                   [alignment](const Justification& j) { return j.code == alignment; });
    // A code that is not in the table leaves the TEXT without justification groups; it then starts
    // at its baseline's left end, the DXF default.
    if (row == std::end(kJustifications)) return;
    Put(" 72");
    Put(Format("%d", row->horizontal));
    Put(" 73");
    Put(Format("%d", row->vertical));
    // A justified text is placed by this second point, so the same x and y are repeated here.
    Put(" 11");
    PutNumber("%-.6lf", x);
    Put(" 21");
    PutNumber("%-.6lf", y);
    Put(" 31");
    Put("0.0");
}

void DxfWriter::WriteDxfPolyline(const std::string& layer, double x, double y, double,
                                 uint8_t marker) {
    // Other marker codes write nothing at all, not even an empty polyline.
    if (!IsRingMarker(marker)) return;
    const double d = kRingHalfMm * Scale() / 1000.0;
    BeginDxfPolyline(layer);
    for (const char* line : {"70", " 1", "40", "1.5", "41", "1.5"}) Put(line);
    // Two vertices make the ring: a bulge (group 42) of 1.0 is a half circle, and flag 70 = 1
    // closes the polyline, so the second half runs back to the start. At 1:1000, d is 0.445 and
    // the vertices lie at x - 0.445 and x + 0.445.
    for (const double vx : {x - d, x + d}) {
        Put("0");
        Put("VERTEX");
        Put("8");
        PutValue(layer);
        Put("71");
        Put("  1");
        Put("10");
        PutNumber("%.6lf", vx);
        Put("20");
        PutNumber("%.6lf", y);
        Put("30");
        Put("0.000");
        Put("42");
        Put("1.0");
    }
    EndDxfSequence();
}

// The radius is already in drawing units; unlike a text height it is not scaled here, so the
// caller converts it first.
void DxfWriter::WriteDxfCircle(const std::string& layer, double x, double y, double radius) {
    Put("0");
    Put("CIRCLE");
    Put("8");
    PutValue(layer);
    Put("10");
    PutNumber("%.6lf", x);
    Put("20");
    PutNumber("%.6lf", y);
    Put("30");
    Put("0.0");
    Put("40");
    PutNumber("%.6lf", radius);
}

// ---- Generate DXF ------------------------------------------------------------------

int16_t GenerateDxfFile(const std::string& fileName, const StringList& drawings) {
    FrameWaitCursor wait;
    bool opened = false;
    // Starts as failed, so the export counts as written only once CloseFile has answered kDone.
    int16_t written = kFailed;
    std::string error;
    // The writer is handed over to RunOutput, so the reason for a failure is copied out inside the
    // callbacks, while the device is still at hand.
    RunOutput(
        std::make_unique<DxfWriter>(),
        [&](OutputDevice& device) {
            device.SetStatusText("Generating DXF File ....");
            device.SetFileName(fileName);
            opened = device.OpenFile() == kDone;
            if (!opened)
                if (auto* writer = dynamic_cast<DxfWriter*>(&device)) error = writer->GetFileReason();
            return opened ? kDone : kFailed;
        },
        [&](OutputDevice& device) {
            // The order is that of the DXF format: layers and line types are declared in the
            // tables before the entities name them, and EOF comes last.
            device.WriteDxfHeader();
            device.WriteDxfTables(drawings);
            device.WriteDxfBlocks();
            device.BeginDxfEntities(drawings);
            device.WriteDxfEof();
            written = device.CloseFile();
            if (written != kDone)
                if (auto* writer = dynamic_cast<DxfWriter*>(&device)) error = writer->GetFileReason();
        });
    OutputDevice& screen = theOutputDevice();
    if (!opened || written != kDone) {
        screen.ShowMessageCaption(FileNotWrittenText(fileName, error), "Warning");
        return kFailed;
    }
    Messages().Beep(kBeepDefault);
    screen.ShowMessageCaption("Dxf File Generated !", "Info");
    // The survey lines to a station without coordinates were left out.
    if (MapObj* store = theMapObj()) {
        // Runs after a successful export and does not change its result: the drawings note their
        // left-out lines in one collection, which reports them together.
        UnplacedLines unplaced;
        for (const std::string& name : drawings)
            if (const GraphicContainer* drawing = store->FindGraphicContainerText(name))
                drawing->NoteUnplacedSurveyLines(unplaced);
        unplaced.Report("exported");
    }
    return kDone;
}
