// Written DXF files checked by other programs: ezdxf's reader and audit,
// and GDAL's ogrinfo, which must see every entity on its layer and every
// text as written. The tools must be installed (scripts/setup-deps).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <tuple>

#include "model/Length.h"
#include "model/LotText.h"
#include "output/DxfWriter.h"
#include "plan/StrokeTextExtent.h"
#include "platform/Format.h"
#include "platform/TextCodec.h"
#include "support/ExportFixtureDrawing.h"
#include "support/ExternalTool.h"
#include "support/ShippedStrokeFont.h"
#include "test_dxf_fixture.h"

namespace {

const char* const kGoldenDxfFiles[] = {"ab_txt0_v12_r23.dxf", "ab_txt1_v14_r21.dxf",
                                       "ab_txt0_v0_r23.dxf"};

// What ogrinfo should report of a file: features per layer (every entity
// but VERTEX and SEQEND) and the texts, in UTF-8 with "%%d" as the degree.
struct ExpectedEntities {
    std::map<std::string, int> perLayer;
    std::vector<std::string> texts;
};

ExpectedEntities EntitiesOf(const std::string& bytes) {
    ExpectedEntities expected;
    std::istringstream in(bytes);
    std::string code;
    std::string value;
    bool inEntities = false;
    std::string kind;
    auto flush = [&](const std::string& layer, const std::string& text) {
        if (kind.empty() || kind == "VERTEX" || kind == "SEQEND") return;
        ++expected.perLayer[layer];
        if (kind == "TEXT") {
            std::string shown = Cp1252ToUtf8(text);
            for (size_t at; (at = shown.find("%%d")) != std::string::npos;)
                shown.replace(at, 3, "\xC2\xB0");
            expected.texts.push_back(shown);
        }
    };
    std::string layer;
    std::string text;
    while (std::getline(in, code) && std::getline(in, value)) {
        const int group = std::atoi(code.c_str());
        if (group == 2 && value == "ENTITIES") inEntities = true;
        if (!inEntities) continue;
        if (group == 0) {
            flush(layer, text);
            kind = value == "ENDSEC" ? "" : value;
            layer.clear();
            text.clear();
        } else if (group == 8) {
            layer = value;
        } else if (group == 1) {
            text = value;
        }
        if (group == 0 && value == "ENDSEC") break;
    }
    std::sort(expected.texts.begin(), expected.texts.end());
    return expected;
}

ExpectedEntities OgrEntitiesOf(const std::string& output) {
    ExpectedEntities seen;
    std::istringstream in(output);
    std::string line;
    const std::string layerField = "  Layer (String) = ";
    const std::string textField = "  Text (String) = ";
    while (std::getline(in, line)) {
        if (line.rfind(layerField, 0) == 0) ++seen.perLayer[line.substr(layerField.size())];
        if (line.rfind(textField, 0) == 0) seen.texts.push_back(line.substr(textField.size()));
    }
    std::sort(seen.texts.begin(), seen.texts.end());
    return seen;
}

// A Python script run with ezdxf on the file (its first argument).
ExternalToolRun RunEzdxfScript(const std::string& script, const std::filesystem::path& path) {
    return RunExternalTool(std::string(VLX_EZDXF_PYTHON) + " -c \"" + script + "\" " +
                           ShellQuoted(path));
}

// ezdxf's reader loads the file; its audit finds nothing to report or fix.
void ExpectEzdxfAccepts(const std::filesystem::path& path) {
    const ExternalToolRun run =
        RunEzdxfScript("import sys, ezdxf\n"
                       "doc = ezdxf.readfile(sys.argv[1])\n"
                       "a = doc.audit()\n"
                       "print('errors', len(a.errors), 'fixes', len(a.fixes))\n"
                       "for e in a.errors + a.fixes: print(e.code, e.message)\n",
                       path);
    ASSERT_EQ(run.status, 0) << "ezdxf is missing or refused the file: " << run.output;
    EXPECT_EQ(run.output, "errors 0 fixes 0\n") << path;
}

void ExpectOgrinfoReads(const std::filesystem::path& path) {
    const ExternalToolRun run =
        RunExternalTool(std::string(VLX_OGRINFO) + " -ro -al " + ShellQuoted(path));
    ASSERT_NE(run.status, 127) << "ogrinfo is missing: run scripts/setup-deps";
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    const ExpectedEntities expected = EntitiesOf(ReadFileBytes(path));
    const ExpectedEntities seen = OgrEntitiesOf(run.output);
    EXPECT_EQ(seen.perLayer, expected.perLayer) << path;
    EXPECT_EQ(seen.texts, expected.texts) << path;
    EXPECT_FALSE(expected.texts.empty());
}

class DxfToolsTest : public DxfTest {};

// A bearing in every quadrant (packed ddd.mmss).
constexpr double kQuadrantBearings[] = {51.2025, 150.3015, 220.3958, 330.5643};

// The end of a 100 m line from (x1, y1) on a packed bearing.
WorldPoint EndOf100mLine(double x1, double y1, double b) {
    const double radians = (std::trunc(b) + std::trunc(std::fmod(b * 100.0, 100.0)) / 60.0 +
                            std::fmod(b * 10000.0, 100.0) / 3600.0) *
                           std::numbers::pi / 180.0;
    return {x1 + 100.0 * std::sin(radians), y1 + 100.0 * std::cos(radians)};
}

TEST_F(DxfToolsTest, GoldenFilesPassEzdxfAuditAndOgrinfo) {
    for (const char* name : kGoldenDxfFiles) {
        SCOPED_TRACE(name);
        const auto path = std::filesystem::path(VLX_FIXTURES_DIR) / "dxf" / name;
        ExpectEzdxfAccepts(path);
        ExpectOgrinfoReads(path);
    }
}

TEST_F(DxfToolsTest, ExportFixtureDrawingPassesEzdxfAuditAndOgrinfo) {
    for (const int16_t txtLayer : {0, 1}) {
        SCOPED_TRACE(txtLayer);
        MapObj store;
        SetMapObj(&store);
        auto* drawing = new GraphicContainer("LOT 12 A");
        store.AddGraphicContainer(drawing);
        BuildExportFixture(*drawing, store);
        RecordingDrawingView view;
        view.ShowDrawing(drawing);
        m_ws.SetTxtLayer(txtLayer);
        m_ws.SetDxfVersion(kDxfVersion14);
        // The second round spells square metres with the superscript two of
        // code page 1252.
        m_ws.SetDxfSquareMetreFormat(txtLayer == 1 ? kDxfSqmSuperscript : kDxfSqmRomanSimplex);
        StringList chosen;
        chosen.Add("LOT 12 A");
        const auto path = PathOf("fixture.dxf");
        ASSERT_EQ(GenerateDxfFile(path.string(), chosen), 1);
        const std::string bytes = ReadFileBytes(path);
        EXPECT_NE(bytes.find("\nLOT_12_A\n"), std::string::npos);
        if (txtLayer == 1) {
            EXPECT_NE(bytes.find(" m\xB2\n"), std::string::npos);
        }
        // Every point type, line form and text kind went out without a box
        // but the layer's rename and the closing one.
        EXPECT_EQ(Boxes(), (std::vector<std::string>{
                               "Warning|Autocad can not accepts white space in between layer "
                               "name LOT 12 A ! The system will rename the LOT 12 A to LOT_12_A !",
                               "Info|Dxf File Generated !"}));
        m_messages.m_calls.clear();
        ExpectEzdxfAccepts(path);
        ExpectOgrinfoReads(path);
        SetMapObj(&m_store);
    }
}

// A bearing spread along its 100 m line by the labelling is written where
// the stroke font draws it: in ezdxf its insertion point is the start of
// its first glyph, past the first station in reading order by the room the
// fitting leaves (one to two sizes), and 1 mm of paper above the line, in
// every quadrant.
TEST_F(DxfToolsTest, ASpreadBearingStartsAtItsFirstStationInEzdxf) {
    LoadShippedStrokeFont(m_ws.GetTextDrv());
    MapObj store;
    SetMapObj(&store);
    auto* drawing = new GraphicContainer("DIAGRAM");
    store.AddGraphicContainer(drawing);
    drawing->SetExtent(0.0, 0.0, 1000.0, 1000.0);
    RecordingDrawingView view;
    view.ShowDrawing(drawing);
    // The labels' own size is the font's before the first one is fitted,
    // as after the labels drawn before.
    m_ws.GetTextDrv().SetSizeAndAngle(2.0, 0.0, 0);
    const double size = 2.0;  // 2 mm at 1:1000
    struct Line {
        double bearing;
        double x1, y1, x2, y2;
    };
    std::vector<Line> lines;
    for (size_t i = 0; i < std::size(kQuadrantBearings); ++i) {
        const double b = kQuadrantBearings[i];
        const double x1 = 200.0 + 200.0 * static_cast<double>(i);
        const double y1 = 500.0;
        const WorldPoint end = EndOf100mLine(x1, y1, b);
        lines.push_back({b, x1, y1, end.x, end.y});
    }
    for (const Line& line : lines) {
        GraphicText labels;
        labels.SetHeight(2.0f);
        // The field diagram's labels: kind 4, spread over the line, to the second.
        labels.BuildLineLabels(line.x1, line.y1, line.x2, line.y2, *drawing, line.bearing, 100.0,
                               4, 0, kRound1Second, 3, 0, 1, 0);
    }
    m_ws.SetTxtLayer(1);
    m_ws.SetDxfVersion(kDxfVersion12);
    StringList chosen;
    chosen.Add("DIAGRAM");
    const auto path = PathOf("diagram.dxf");
    ASSERT_EQ(GenerateDxfFile(path.string(), chosen), 1);
    ExpectEzdxfAccepts(path);

    const ExternalToolRun run =
        RunEzdxfScript("import sys, ezdxf\n"
                       "doc = ezdxf.readfile(sys.argv[1])\n"
                       "for e in doc.modelspace().query('TEXT'):\n"
                       "    if '%%d' in e.dxf.text:\n"
                       "        print(e.dxf.text.split('%%d')[0], e.dxf.insert.x, "
                       "e.dxf.insert.y, e.dxf.rotation)\n",
                       path);
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream in(run.output);
    std::map<int, std::tuple<double, double, double>> inserts;
    int degrees = 0;
    double x = 0.0, y = 0.0, rotation = 0.0;
    while (in >> degrees >> x >> y >> rotation) inserts[degrees] = {x, y, rotation};
    ASSERT_EQ(inserts.size(), lines.size()) << run.output;

    // The bearing texts as drawn: the start of their first glyph.
    std::map<int, std::pair<double, double>> drawnStarts;
    for (const GraphicText* text : InventoryOf(*drawing).texts) {
        if (text->GetAttribute()->GetType() != kAttributeAngle) continue;
        double packed = 0.0;
        text->GetAttribute()->GetValueInto(packed);
        std::string shown;
        text->GetText(shown);
        TextDrv& font = m_ws.GetTextDrv();
        font.SetSizeAndAngle(text->GetHeight(), text->GetAngle(), text->GetAlignment());
        double tx = 0.0, ty = 0.0;
        text->GetPosition(tx, ty);
        font.SetPenPosition(tx, ty);
        font.LayoutString(shown);
        font.AlignString();
        drawnStarts[static_cast<int>(packed)] = {font.GetPenX(), font.GetPenY()};
    }
    for (const Line& line : lines) {
        const int d = static_cast<int>(line.bearing);
        SCOPED_TRACE(d);
        ASSERT_EQ(inserts.count(d), 1u);
        const auto [ix, iy, degreesTurned] = inserts[d];
        const auto [sx, sy] = drawnStarts.at(d);
        EXPECT_NEAR(ix, sx, 1e-3);
        EXPECT_NEAR(iy, sy, 1e-3);
        const double r = degreesTurned * std::numbers::pi / 180.0;
        const double c = std::cos(r);
        const double s = std::sin(r);
        // The first station in reading order.
        const bool forward = (line.x2 - line.x1) * c + (line.y2 - line.y1) * s > 0.0;
        const double fx = forward ? line.x1 : line.x2;
        const double fy = forward ? line.y1 : line.y2;
        const double along = (ix - fx) * c + (iy - fy) * s;
        const double up = -(ix - fx) * s + (iy - fy) * c;
        EXPECT_GE(along, size * 0.99);
        EXPECT_LE(along, size * 2.0);
        EXPECT_NEAR(up, 1.0, 1e-3);
    }
    SetMapObj(&m_store);
}

// Distances, areas and lot numbers in the stroke font stand in ezdxf where
// the plan draws them: the baseline ezdxf gives each TEXT (at its width in
// the stroke font) is the one the screen draws, on the field diagram's and
// the plan's label layouts and for texts turned into every quadrant, hung
// from their top or standing on their baseline.
TEST_F(DxfToolsTest, StrokeTextsStandInEzdxfWhereThePlanDrawsThem) {
    LoadShippedStrokeFont(m_ws.GetTextDrv());
    MapObj store;
    SetMapObj(&store);
    auto* drawing = new GraphicContainer("PLAN");
    store.AddGraphicContainer(drawing);
    drawing->SetExtent(0.0, 0.0, 2000.0, 2000.0);
    RecordingDrawingView view;
    view.ShowDrawing(drawing);
    m_ws.GetTextDrv().SetSizeAndAngle(2.0, 0.0, 0);
    // 4: the field diagram's spread labels; 5 and 6: the plan's layouts.
    const uint8_t kinds[] = {4, 5, 6};
    int n = 0;
    for (size_t k = 0; k < std::size(kinds); ++k) {
        for (size_t i = 0; i < std::size(kQuadrantBearings); ++i, ++n) {
            const double b = kQuadrantBearings[i];
            const double x1 = 200.0 + 300.0 * static_cast<double>(i);
            const double y1 = 300.0 + 500.0 * static_cast<double>(k);
            const WorldPoint end = EndOf100mLine(x1, y1, b);
            GraphicText labels;
            labels.SetHeight(2.0f);
            // A distance of its own for each line, to tell the texts apart.
            labels.BuildLineLabels(x1, y1, end.x, end.y, *drawing, b, 100.0 + n * 1.111, kinds[k],
                                   0, kRound1Second, 3, 0, kinds[k] == 4 ? 1 : 0, 0);
        }
    }
    // Areas and lot numbers, turned into every quadrant, hung from their top
    // and standing on their baseline.
    const double angles[] = {0.5, 2.1, 3.7, 5.3};
    for (size_t i = 0; i < std::size(angles); ++i) {
        for (const int32_t alignment : {kAlignTopCentre, kAlignBottomCentre}) {
            const double x = 300.0 + 300.0 * static_cast<double>(i);
            const double y = alignment == kAlignTopCentre ? 1800.0 : 1900.0;
            auto* area = new GraphicText;
            auto value = std::make_unique<Area>();
            value->SetValue(1000.0 + 10.0 * static_cast<double>(i) + alignment, kSquareMetre);
            area->SetAttribute(std::move(value));
            area->SetHeight(2.5f);
            area->SetAlignment(alignment);
            area->SetAngle(angles[i]);
            area->SetPosition(x, y);
            drawing->AddText(area);
            auto* lot = new GraphicText;
            lot->SetAttribute(std::make_unique<LotText>(static_cast<int32_t>(100 * i) + alignment));
            lot->SetHeight(3.0f);
            lot->SetAlignment(alignment);
            lot->SetAngle(angles[i]);
            lot->SetPosition(x + 50.0, y);
            drawing->AddText(lot);
        }
    }
    // The texts to judge, with their widths in the stroke font, one a line
    // of a file for the script (UTF-8, as ezdxf gives the file's texts).
    std::map<std::string, DrawnBaseline> drawn;
    std::string widths;
    std::map<uint8_t, int> judged;
    for (const GraphicText* text : InventoryOf(*drawing).texts) {
        const uint8_t type = text->GetAttribute()->GetType();
        if (type != kAttributeLength && type != kAttributeArea && type != kAttributeLotText)
            continue;
        std::string shown;
        text->GetText(shown);
        ASSERT_EQ(drawn.count(shown), 0u) << shown;
        drawn[shown] = DrawnBaselineOf(*text);
        ++judged[type];
        widths += Format("%.9f\t", StrokeStringAdvance(m_ws.GetTextDrv(), shown) * text->GetHeight()) +
                  Cp1252ToUtf8(shown) + "\n";
    }
    EXPECT_EQ(judged[kAttributeLength], 12);
    EXPECT_EQ(judged[kAttributeArea], 8);
    EXPECT_EQ(judged[kAttributeLotText], 8);
    WriteBytes(PathOf("widths.txt"), widths);

    m_ws.SetTxtLayer(1);
    m_ws.SetDxfVersion(kDxfVersion12);
    // Areas are written as shown, square metres with their own sign.
    m_ws.SetDxfSquareMetreFormat(kDxfSqmSuperscript);
    StringList chosen;
    chosen.Add("PLAN");
    const auto path = PathOf("plan.dxf");
    ASSERT_EQ(GenerateDxfFile(path.string(), chosen), 1);
    ExpectEzdxfAccepts(path);
    const std::string script =
        std::string(kEzdxfBaselineScript) +
        "import sys\n"
        "rows = [l.rstrip('\\n').split('\\t', 1) for l in open(sys.argv[2], encoding='utf-8')]\n"
        "widths = dict((t, float(w)) for w, t in rows)\n"
        "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT'):\n"
        "    if e.dxf.text in widths:\n"
        "        kind, a, b = baseline(e, widths[e.dxf.text])\n"
        "        print(a.x, a.y, b.x, b.y, e.dxf.text)\n";
    WriteBytes(PathOf("place.py"), script);
    const ExternalToolRun run = RunExternalTool(
        std::string(VLX_EZDXF_PYTHON) + " " + ShellQuoted(PathOf("place.py")) + " " +
        ShellQuoted(path) + " " + ShellQuoted(PathOf("widths.txt")));
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream in(run.output);
    std::set<std::string> seen;
    DrawnBaseline want;
    std::string shown;
    while (in >> want.x1 >> want.y1 >> want.x2 >> want.y2 && std::getline(in >> std::ws, shown)) {
        shown = Utf8ToCp1252(shown);
        SCOPED_TRACE(shown);
        ASSERT_EQ(drawn.count(shown), 1u);
        const DrawnBaseline& got = drawn.at(shown);
        EXPECT_NEAR(want.x1, got.x1, 1e-3);
        EXPECT_NEAR(want.y1, got.y1, 1e-3);
        EXPECT_NEAR(want.x2, got.x2, 1e-3);
        EXPECT_NEAR(want.y2, got.y2, 1e-3);
        seen.insert(shown);
    }
    for (const auto& [text, baseline] : drawn)
        EXPECT_EQ(seen.count(text), 1u) << "not in the file: " << text << "\n" << run.output;
    SetMapObj(&m_store);
}

}  // namespace
