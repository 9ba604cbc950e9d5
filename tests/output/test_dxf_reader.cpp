// The DXF reader: entities of hand-written files, the pair reading that
// keeps values from passing for codes, the golden files and files of other
// programs (ezdxf, ogr2ogr) read back, and damaged files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "output/DxfReader.h"
#include "output/DxfWriter.h"
#include "model/Length.h"
#include "output/JobExport.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "plan/StrokeTextExtent.h"
#include "support/ExternalTool.h"
#include "support/ShippedStrokeFont.h"
#include "test_dxf_fixture.h"

namespace {

std::vector<WorldPoint> VerticesOf(const Linear& line) {
    std::vector<WorldPoint> out;
    for (const Location* vertex : line.GetVertices()) {
        WorldPoint p;
        vertex->GetXY(p.x, p.y);
        out.push_back(p);
    }
    return out;
}

std::string TextOf(const GraphicText& text) {
    std::string out;
    text.GetText(out);
    return out;
}

// An ENTITIES section of the given groups (code, value lines) and EOF.
std::string EntitiesFile(const std::string& body) {
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

std::string LineEntity(const std::string& layer, double x1, double y1, double x2, double y2) {
    return Format("0\nLINE\n8\n%s\n10\n%.10g\n20\n%.10g\n30\n0.0\n11\n%.10g\n21\n%.10g\n31\n0.0\n",
                  layer.c_str(), x1, y1, x2, y2);
}

std::string TextEntity(const std::string& layer, const std::string& text, double x, double y,
                       double rotation = 0.0) {
    return Format("0\nTEXT\n8\n%s\n10\n%.10g\n20\n%.10g\n30\n0.0\n40\n2.5\n1\n%s\n50\n%.10g\n",
                  layer.c_str(), x, y, text.c_str(), rotation);
}

class DxfReaderTest : public DxfTest {
protected:
    DxfReaderTest() { m_view = std::make_unique<RecordingDrawingView>(); }

    int16_t ImportBytes(const std::string& bytes, const std::string& name = "in.dxf") {
        WriteBytes(PathOf(name), bytes);
        return ImportDxfFile(PathOf(name).string());
    }
    GraphicContainer* Layer(const std::string& name) const {
        return m_store.FindGraphicContainerText("DXF_" + name);
    }
    Inventory Features(const std::string& layer) const {
        const GraphicContainer* drawing = Layer(layer);
        EXPECT_NE(drawing, nullptr) << layer;
        return drawing ? InventoryOf(*drawing) : Inventory{};
    }
    std::vector<std::string> LayerNames() const {
        std::vector<std::string> names;
        for (const auto& [name, drawing] : m_store.GetGraphicContainers())
            if (drawing->GetKindCode() == kKindDxfLayer) names.push_back(name);
        return names;
    }
    std::vector<std::string> Texts(const std::string& layer) const {
        std::vector<std::string> texts;
        for (const GraphicText* text : Features(layer).texts) texts.push_back(TextOf(*text));
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

TEST_F(DxfReaderTest, LinesWithAndWithoutHeightsGiveTheSameLine) {
    ASSERT_EQ(ImportBytes(EntitiesFile(
                  "0\nLINE\n8\nL\n10\n1.5\n20\n2.5\n30\n7.0\n11\n3.5\n21\n4.5\n31\n8.0\n"
                  "0\nLINE\n8\nM\n10\n1.5\n20\n2.5\n11\n3.5\n21\n4.5\n")),
              1);
    for (const char* layer : {"L", "M"}) {
        const auto features = Features(layer);
        ASSERT_EQ(features.lines.size(), 1u) << layer;
        const auto vertices = VerticesOf(*features.lines[0]);
        ASSERT_EQ(vertices.size(), 2u);
        EXPECT_EQ(vertices[0].x, 1.5);
        EXPECT_EQ(vertices[0].y, 2.5);
        EXPECT_EQ(vertices[1].x, 3.5);
        EXPECT_EQ(vertices[1].y, 4.5);
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Info|Dxf Import Completed !"});
}

TEST_F(DxfReaderTest, ClosedPolylinesRepeatTheirFirstVertex) {
    ImportBytes(EntitiesFile(
        // LWPOLYLINE closed by flag 1; POLYLINE closed by 129 (bit 1 with
        // linetype generation); POLYLINE open with flag 128.
        "0\nLWPOLYLINE\n8\nLW\n90\n4\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n"
        "20\n10\n"
        "0\nPOLYLINE\n8\nPC\n66\n1\n70\n129\n"
        "0\nVERTEX\n8\nPC\n10\n0\n20\n0\n30\n0\n0\nVERTEX\n8\nPC\n10\n5\n20\n0\n30\n0\n"
        "0\nVERTEX\n8\nPC\n10\n5\n20\n5\n30\n0\n0\nSEQEND\n"
        "0\nPOLYLINE\n8\nPO\n66\n1\n70\n128\n"
        "0\nVERTEX\n8\nPO\n10\n0\n20\n0\n30\n0\n0\nVERTEX\n8\nPO\n10\n5\n20\n0\n30\n0\n"
        "0\nSEQEND\n"));
    const struct {
        const char* layer;
        size_t vertices;
        bool closed;
    } cases[] = {{"LW", 5, true}, {"PC", 4, true}, {"PO", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        const auto features = Features(c.layer);
        ASSERT_EQ(features.lines.size(), 1u);
        const auto& vertices = features.lines[0]->GetVertices();
        ASSERT_EQ(vertices.size(), c.vertices);
        EXPECT_EQ(vertices.front() == vertices.back(), c.closed);
        // The closing vertex shares the first one's point.
        EXPECT_EQ(features.points.size(), c.closed ? c.vertices - 1 : c.vertices);
    }
}

TEST_F(DxfReaderTest, PolylineWithoutHeightsIsReadAndTheSectionGoesOn) {
    ImportBytes(EntitiesFile("0\nPOLYLINE\n8\nP\n66\n1\n"
                             "0\nVERTEX\n8\nP\n10\n1\n20\n2\n0\nVERTEX\n8\nP\n10\n3\n20\n4\n"
                             "0\nSEQEND\n" +
                             LineEntity("AFTER", 0, 0, 1, 1)));
    const auto features = Features("P");
    ASSERT_EQ(features.lines.size(), 1u);
    EXPECT_EQ(VerticesOf(*features.lines[0]).size(), 2u);
    EXPECT_EQ(Features("AFTER").lines.size(), 1u);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Info|Dxf Import Completed !"});
}

TEST_F(DxfReaderTest, TextsBecomeTitlesAreasAndBearings) {
    ImportBytes(EntitiesFile(TextEntity("T", "45%%d30'15", 1, 2) +
                             TextEntity("T", "KI 12%%d05'09", 1, 2) +
                             TextEntity("T", "45%%d30", 3, 4) +
                             TextEntity("T", "1234.5 m 2", 5, 6) + TextEntity("T", "PLAIN", 7, 8)));
    const auto features = Features("T");
    ASSERT_EQ(features.texts.size(), 5u);
    // The bearings show by their own format; their values are checked below.
    std::vector<std::string> plain;
    for (const GraphicText* text : features.texts)
        if (text->GetAttribute()->GetType() != kAttributeAngle) plain.push_back(TextOf(*text));
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(plain, (std::vector<std::string>{"1234.5 m \xB2", "45%%d30", "PLAIN"}));
    int angles = 0;
    for (const GraphicText* text : features.texts) {
        const Attribute* value = text->GetAttribute();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(text->GetAlignment(), kAlignBottomLeft);
        if (value->GetType() != kAttributeAngle) continue;
        ++angles;
        double packed = 0.0;
        value->GetValueInto(packed);
        EXPECT_EQ(value->GetUnit(), kAnglePacked);
        const bool ki = std::abs(packed - 12.0509) < 1e-9;
        EXPECT_TRUE(ki || std::abs(packed - 45.3015) < 1e-9) << packed;
        EXPECT_EQ(value->GetAnnotation(), ki ? 1 : 0);
    }
    EXPECT_EQ(angles, 2);
}

TEST_F(DxfReaderTest, RotationIsReadInDecimalDegrees) {
    ImportBytes(EntitiesFile(TextEntity("R", "TURNED", 10, 20, 90.5)));
    const auto features = Features("R");
    ASSERT_EQ(features.texts.size(), 1u);
    EXPECT_NEAR(features.texts[0]->GetAngle(), 90.5 * std::numbers::pi / 180.0, 1e-12);
    double x = 0.0, y = 0.0;
    features.texts[0]->GetPosition(x, y);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 20.0);
    EXPECT_FLOAT_EQ(features.texts[0]->GetHeight(), 2.5f);
}

// Circles, arcs, inserts and shapes add nothing; after the closing
// message the import says what it left out, by kind and count (entities
// of the kinds it reads that added nothing among them; a SEQEND is no
// entity, and a name a damaged line gives is no kind).
TEST_F(DxfReaderTest, WhatIsLeftOutIsCountedByKind) {
    ImportBytes(EntitiesFile("0\nCIRCLE\n8\nC\n10\n1\n20\n1\n30\n0\n40\n105.25\n"
                             "0\nARC\n8\nC\n10\n1\n20\n1\n40\n2\n50\n0\n51\n90\n"
                             "0\nINSERT\n8\nC\n2\nBLOCK\n10\n0\n20\n0\n"
                             "0\nSHAPE\n8\nC\n10\n0\n20\n0\n"));
    EXPECT_TRUE(LayerNames().empty());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Info|Dxf Import Completed !",
                           "Warning|1 ARC, 1 CIRCLE, 1 INSERT, 1 SHAPE not imported"}));

    m_messages.m_calls.clear();
    ImportBytes(EntitiesFile("0\nINSERT\n8\nI\n66\n1\n2\nB\n10\n0\n20\n0\n"
                             "0\nATTRIB\n8\nI\n10\n0\n20\n0\n1\nVALUE\n0\nSEQEND\n8\nI\n"
                             "0\nINSERT\n8\nI\n2\nB\n10\n5\n20\n0\n"
                             "0\nLINE\n8\nL\n10\n1\n20\n1\n" +
                             LineEntity("L", 0, 0, 5, 5) +
                             "0\nELLIPSE\n8\nE\n10\n0\n20\n0\n"
                             "0\nVERTEX\n8\nV\n10\n0\n20\n0\n"
                             "0\nLWPOLYLINE\n8\nW\n90\n1\n10\n0\n20\n0\n"
                             "0\n12.5 X\n"),
                "other.dxf");
    EXPECT_EQ(Features("L").lines.size(), 1u);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "|Warning : Only One Point In Poly Line Found !",
                           "Info|Dxf Import Completed !",
                           "Warning|1 ATTRIB, 1 ELLIPSE, 2 INSERT, 1 LINE, 1 LWPOLYLINE, "
                           "1 UNKNOWN, 1 VERTEX not imported"}));
}

// A file of another program: the arc, the circle and the inserts are said
// to be left out; everything else comes in.
TEST_F(DxfReaderTest, AFileOfAnotherProgramSaysWhatItLeftOut) {
    const std::string script =
        "import sys, ezdxf\n"
        "from ezdxf.enums import TextEntityAlignment as A\n"
        "doc = ezdxf.new('R2000')\n"
        "msp = doc.modelspace()\n"
        "blk = doc.blocks.new('MARK')\n"
        "blk.add_circle((0, 0), 1)\n"
        "blk.add_attdef('NO', (0, 0))\n"
        "msp.add_line((0, 0), (50, 20))\n"
        "msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (40, 0), (40, 30), (0, 30)], close=True)\n"
        "msp.add_text('THIRTY', dxfattribs={'height': 2.5, 'rotation': 30, 'insert': (5, 5)})\n"
        "msp.add_text('MIDDLE CENTRE', dxfattribs={'height': 2.5, 'rotation': 135})"
        ".set_placement((30, 40), align=A.MIDDLE_CENTER)\n"
        "msp.add_text('BOTTOM RIGHT', dxfattribs={'height': 2.5, 'rotation': 270})"
        ".set_placement((60, 40), align=A.BOTTOM_RIGHT)\n"
        "msp.add_text('TWENTY TWO', dxfattribs={'height': 2.5, 'rotation': 22.5, "
        "'insert': (5, 60)})\n"
        "msp.add_mtext('NOTE', dxfattribs={'insert': (9, 9), 'char_height': 1.5})\n"
        "msp.add_arc((20, 20), 5, 0, 90)\n"
        "msp.add_circle((20, 20), 3)\n"
        "msp.add_point((7, 7))\n"
        "msp.add_blockref('MARK', (10, 10))\n"
        "msp.add_blockref('MARK', (15, 10)).add_auto_attribs({'NO': '7'})\n"
        "doc.saveas(sys.argv[1])\n";
    const auto path = PathOf("other.dxf");
    const ExternalToolRun run = RunExternalTool(std::string(VLX_EZDXF_PYTHON) + " -c \"" +
                                                script + "\" " + ShellQuoted(path));
    ASSERT_EQ(run.status, 0) << "ezdxf is missing: " << run.output;
    ASSERT_EQ(ImportDxfFile(path.string()), 1);
    // The polyline's bulge is drawn straight, and said so.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Info|Dxf Import Completed !",
                           "Warning|1 ARC, 1 ATTRIB, 1 CIRCLE, 2 INSERT not imported\n"
                           "1 LWPOLYLINE bulges drawn straight"}));
    const auto features = Features("0");
    EXPECT_EQ(features.lines.size(), 2u);
    EXPECT_EQ(features.texts.size(), 5u);
}

// Arcs of polylines come in as straight segments: the box names the
// polylines that had them, beside what was left out.
TEST_F(DxfReaderTest, PolylinesWithBulgesAreNamedAsDrawnStraight) {
    const std::string straight = "0\nLWPOLYLINE\n8\nS\n90\n2\n10\n0\n20\n0\n42\n0.0\n10\n5\n20\n0\n";
    const std::string lwBulged = "0\nLWPOLYLINE\n8\nB\n90\n3\n10\n0\n20\n0\n42\n1.0\n10\n5\n"
                                 "20\n0\n10\n5\n20\n5\n";
    const std::string bulged = "0\nPOLYLINE\n8\nP\n66\n1\n0\nVERTEX\n8\nP\n10\n0\n20\n0\n30\n0\n42\n-0.4\n"
                               "0\nVERTEX\n8\nP\n10\n5\n20\n0\n30\n0\n0\nSEQEND\n";
    struct Case {
        std::string body;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {straight, {"Info|Dxf Import Completed !"}},
        {straight + lwBulged + lwBulged,
         {"Info|Dxf Import Completed !", "Warning|2 LWPOLYLINE bulges drawn straight"}},
        {lwBulged + bulged + "0\nARC\n8\nC\n10\n1\n20\n1\n40\n2\n50\n0\n51\n90\n",
         {"Info|Dxf Import Completed !",
          "Warning|1 ARC not imported\n1 LWPOLYLINE, 1 POLYLINE bulges drawn straight"}},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        m_messages.m_calls.clear();
        ASSERT_EQ(ImportBytes(EntitiesFile(c.body), Format("b%d.dxf", file++)), 1);
        EXPECT_EQ(Boxes(), c.boxes);
    }
    // They come in all the same, straight.
    EXPECT_EQ(Features("B").lines.size(), 3u);
    EXPECT_EQ(Features("P").lines.size(), 1u);
}

// A layer of left-aligned notes alone stands as wide as its texts: its
// extent, which the window and Plot All show, holds every text whole.
TEST_F(DxfReaderTest, ALayerOfNotesAloneReachesAsFarAsItsTexts) {
    ASSERT_EQ(ImportBytes(EntitiesFile(TextEntity("N", "FIRST NOTE ON THE PLAN", 100, 200) +
                                       TextEntity("N", "SECOND", 100, 195))),
              1);
    GraphicContainer* layer = Layer("N");
    ASSERT_NE(layer, nullptr);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    layer->GetExtent(x1, y1, x2, y2);
    EXPECT_LE(x1, 100.0);
    EXPECT_GT(x2 - x1, 10.0);
    for (const GraphicText* text : Features("N").texts)
        for (const WorldPoint& corner : text->GetBox()) {
            EXPECT_GE(corner.x, x1);
            EXPECT_LE(corner.x, x2);
            EXPECT_GE(corner.y, y1);
            EXPECT_LE(corner.y, y2);
        }
}

TEST_F(DxfReaderTest, VerticesShareExactPointsAndPointEntitiesAlwaysAdd) {
    // A point of an overlay near a vertex is not copied in: the import does
    // not depend on what the window shows.
    GraphicContainer& overlay = AddDrawing("OVER");
    DrawingBuilder(overlay).Point(10.05, 10.05);
    m_view->m_overlays = {&overlay};
    m_view->m_pickTolerance = 1.0;
    ImportBytes(EntitiesFile(
        "0\nPOINT\n8\nV\n10\n5\n20\n5\n30\n0\n0\nPOINT\n8\nV\n10\n5\n20\n5\n30\n0\n" +
        LineEntity("V", 5, 5, 10, 10) + LineEntity("V", 10, 10, 10.0000001, 10)));
    const auto features = Features("V");
    EXPECT_EQ(features.points.size(), 4u);  // two POINTs, (10, 10) and the near one
    ASSERT_EQ(features.lines.size(), 2u);
    const Location* shared = features.lines[0]->GetVertices()[1];
    EXPECT_EQ(shared, features.lines[1]->GetVertices()[0]);
    double x = 0.0, y = 0.0;
    features.lines[0]->GetVertices()[0]->GetXY(x, y);
    EXPECT_EQ(x, 5.0);
    // The first POINT's location is the one the line took.
    EXPECT_EQ(features.lines[0]->GetVertices()[0], features.points[0]->GetLocation());
    features.lines[0]->GetVertices()[1]->GetXY(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(10.0, 10.0));
    EXPECT_EQ(InventoryOf(overlay).points.size(), 1u);
}

// The writer puts each point in its own cell, before or after a line that
// crosses from another cell: a drawing exported and imported comes back
// with the points it had, each vertex's point shared by its lines.
TEST_F(DxfReaderTest, ADrawingAcrossCellsComesBackWithThePointsItHad) {
    GraphicContainer& plan = AddDrawing("CELLS");
    DrawingBuilder build(plan);
    Discrete* a = build.Point(500.0, 500.0);
    Discrete* b = build.Point(1500.0, 500.0);
    Discrete* c = build.Point(2500.0, 1500.0);
    Discrete* d = build.Point(500.0, 2500.0);
    build.Point(2600.0, 2600.0);  // on no line
    build.Line({a, b, c});
    build.Line({d, c});
    build.Line({b, d, a});
    m_view->ShowDrawing(&plan);
    StringList chosen;
    chosen.Add("CELLS");
    ASSERT_EQ(GenerateDxfFile(PathOf("cells.dxf").string(), chosen), 1);
    ASSERT_EQ(ImportDxfFile(PathOf("cells.dxf").string()), 1);
    const Inventory before = InventoryOf(plan);
    const Inventory after = Features("CELLS");
    ASSERT_EQ(after.lines.size(), before.lines.size());
    const auto places = [](const Inventory& inventory) {
        std::multiset<std::pair<double, double>> out;
        for (const Discrete* point : inventory.points) {
            double x = 0.0, y = 0.0;
            point->GetLocation(x, y);
            out.insert({x, y});
        }
        return out;
    };
    const auto placesBefore = places(before);
    const auto placesAfter = places(after);
    EXPECT_EQ(placesAfter, placesBefore);
    // Every vertex is a point of the drawing.
    std::set<const Location*> locations;
    for (const Discrete* point : after.points) locations.insert(point->GetLocation());
    for (const Linear* line : after.lines)
        for (const Location* vertex : line->GetVertices()) EXPECT_EQ(locations.count(vertex), 1u);
}

TEST_F(DxfReaderTest, ValuesNeverPassForGroupCodes) {
    ImportBytes(EntitiesFile(
        // Layer "10", colour 10 and handle "10" before the coordinates.
        "0\nLINE\n5\n10\n8\n10\n62\n10\n10\n1\n20\n2\n11\n3\n21\n4\n"
        // A skipped CIRCLE whose radius holds a "0".
        "0\nCIRCLE\n8\nC\n10\n0\n20\n0\n40\n105.25\n"
        // A bearing text without minutes stays, and does not take the LINE.
        + TextEntity("T", "45%%d", 0, 0) + LineEntity("NEXT", 0, 0, 1, 1) +
        // No layer group: layer "0".
        "0\nPOINT\n10\n9\n20\n9\n"
        // Groups in another order, coordinates first.
        "0\nLINE\n21\n40\n11\n30\n20\n20\n10\n10\n8\nORDER\n"));
    const auto ten = Features("10");
    ASSERT_EQ(ten.lines.size(), 1u);
    const auto vertices = VerticesOf(*ten.lines[0]);
    EXPECT_EQ(vertices[0].x, 1.0);
    EXPECT_EQ(vertices[1].y, 4.0);
    EXPECT_EQ(Texts("T"), std::vector<std::string>{"45%%d"});
    EXPECT_EQ(Features("NEXT").lines.size(), 1u);
    EXPECT_EQ(Features("0").points.size(), 1u);
    const auto order = Features("ORDER");
    ASSERT_EQ(order.lines.size(), 1u);
    EXPECT_EQ(VerticesOf(*order.lines[0])[1].x, 30.0);
    EXPECT_EQ(LayerNames(), (std::vector<std::string>{"DXF_0", "DXF_10", "DXF_NEXT", "DXF_ORDER",
                                                      "DXF_T"}));
}

TEST_F(DxfReaderTest, OnePointPolylinesWarnOncePerImport) {
    const std::string onePoly = "0\nPOLYLINE\n8\nP\n66\n1\n0\nVERTEX\n8\nP\n10\n1\n20\n1\n30\n0\n"
                                "0\nSEQEND\n";
    const std::string oneLw = "0\nLWPOLYLINE\n8\nW\n90\n1\n10\n1\n20\n1\n";
    const std::string shortLw = "0\nLWPOLYLINE\n8\nW\n90\n3\n10\n1\n20\n1\n";
    ImportBytes(EntitiesFile(onePoly + onePoly + oneLw + shortLw + oneLw +
                             "0\nLINE\n8\nL\n10\n1\n20\n1\n"));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"|Warning : Only One Point In Poly Line",
                                                 "|Warning : Only One Point In Poly Line Found !",
                                                 "Info|Dxf Import Completed !",
                                                 "Warning|1 LINE, 3 LWPOLYLINE not imported"}));
    // A POLYLINE of one vertex is still a line; an LWPOLYLINE is not.
    EXPECT_EQ(Features("P").lines.size(), 2u);
    EXPECT_TRUE(Features("W").lines.empty());
    EXPECT_TRUE(Features("L").lines.empty());
    bool lineWarning = false;
    for (const auto& call : m_frame.m_calls)
        lineWarning |= call.text == "Warning : Only One Point In Line";
    EXPECT_TRUE(lineWarning);
}

TEST_F(DxfReaderTest, CrlfLongTextsAndStatusCount) {
    const std::string longText(5000, 'X');
    std::string bytes = EntitiesFile(TextEntity("T", longText, 1, 1) + LineEntity("L", 0, 0, 2, 2));
    std::string crlf;
    for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ImportBytes(crlf);
    EXPECT_EQ(Texts("T"), std::vector<std::string>{longText});
    ASSERT_EQ(Features("L").lines.size(), 1u);
    EXPECT_EQ(VerticesOf(*Features("L").lines[0])[1].x, 2.0);
    std::string last;
    for (const auto& call : m_frame.m_calls)
        if (call.kind == RecordedFrameCall::Kind::Status && call.text.rfind("Reading Line", 0) == 0)
            last = call.text;
    // Reading ends with the section: the "0", "EOF" pair is not read.
    const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
    EXPECT_EQ(last, "Reading Line " + std::to_string(lines - 2));
}

TEST_F(DxfReaderTest, NonFiniteCoordinatesSkipTheirEntity) {
    ImportBytes(EntitiesFile(LineEntity("L", 0, 0, 1, 1) +
                             "0\nLINE\n8\nL\n10\nnan\n20\n0\n11\n1\n21\n1\n"
                             "0\nPOINT\n8\nL\n10\n1e999\n20\n0\n"
                             "0\nTEXT\n8\nL\n10\ninf\n20\n0\n1\nX\n"
                             "0\nLWPOLYLINE\n8\nL\n90\n2\n10\n0\n20\n-inf\n10\n1\n20\n1\n"
                             "0\nPOLYLINE\n8\nL\n0\nVERTEX\n8\nL\n10\n0\n20\n0\n30\n0\n"
                             "0\nVERTEX\n8\nL\n10\nnan\n20\n0\n30\n0\n0\nSEQEND\n"));
    const auto features = Features("L");
    EXPECT_EQ(features.lines.size(), 1u);
    EXPECT_TRUE(features.texts.empty());
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Layer("L")->GetExtent(x1, y1, x2, y2);
    EXPECT_TRUE(std::isfinite(x1) && std::isfinite(y2));
}

TEST_F(DxfReaderTest, NewerFilesHoldUtf8AndOlderFilesBytes) {
    const std::string header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n";
    ImportBytes(header + EntitiesFile(TextEntity("\xC3\x84", "90\xC2\xB0 \xE2\x82\xAC \xE4\xB8\xAD", 0, 0)));
    EXPECT_EQ(Texts("\xC4"), std::vector<std::string>{"90\xB0 \x80 ?"});
    m_store.DeleteAllGraphicContainers();
    ImportBytes(EntitiesFile(TextEntity("\xC4", "90\xB0", 0, 0)), "old.dxf");
    EXPECT_EQ(Texts("\xC4"), std::vector<std::string>{"90\xB0"});
}

// A file that gives nothing, or ends before its ENTITIES section does, is
// said so after the import, with the line it ends at; what came before
// the cut is kept.
TEST_F(DxfReaderTest, EmptyAndCutShortFilesAreSaid) {
    const std::string whole = LineEntity("L", 0, 0, 5, 5);
    const std::string head = "0\nSECTION\n2\nENTITIES\n" + whole;
    const struct {
        const char* name;
        std::string bytes;
        std::string said;  // after the file's name
        size_t lines;      // on layer L
    } cases[] = {
        {"empty", "", " is empty: nothing was imported", 0},
        {"no ENTITIES section", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n",
         " holds no ENTITIES section: nothing was imported", 0},
        {"cut inside a LINE", head + "0\nLINE\n8\nL\n10\n1\n20\n",
         " ends at line 27 inside a LINE entity, before the end of its ENTITIES section: the file "
         "is cut short; only what came before was imported",
         1},
        {"cut after an entity", head,
         " ends at line 20 inside a LINE entity, before the end of its ENTITIES section: the file "
         "is cut short; only what came before was imported",
         1},
        {"cut in a group code's pair", head + "0\n",
         " ends at line 21 inside a LINE entity, before the end of its ENTITIES section: the file "
         "is cut short; only what came before was imported",
         1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.m_calls.clear();
        const std::string name = "cut" + std::to_string(++n) + ".dxf";
        EXPECT_EQ(ImportBytes(c.bytes, name), 1);
        const std::vector<std::string> boxes = Boxes();
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes[0], "Info|Dxf Import Completed !");
        EXPECT_EQ(boxes[1].rfind("Warning|" + PathOf(name).string() + c.said, 0), 0u) << boxes[1];
        if (c.lines > 0) {
            EXPECT_EQ(Features("L").lines.size(), static_cast<size_t>(n - 2));
        }
    }
    // A whole file says nothing of the kind.
    m_messages.m_calls.clear();
    ImportBytes(EntitiesFile(LineEntity("W", 0, 0, 1, 1)), "whole.dxf");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Info|Dxf Import Completed !"});
}

TEST_F(DxfReaderTest, MissingAndReadOnlyFiles) {
    EXPECT_EQ(ImportDxfFile(PathOf("none.dxf").string()), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Warning|DXF File Not Found !"});
    // A file the system will not open for another reason is not called
    // missing: it is named with the reason.
    m_messages.m_calls.clear();
    const std::string tooLong = PathOf(std::string(300, 'n') + ".dxf").string();
    EXPECT_EQ(ImportDxfFile(tooLong), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Warning|The file " + tooLong +
                                                " could not be read : File name too long !"});
    m_messages.m_calls.clear();
    WriteBytes(PathOf("ro.dxf"), EntitiesFile(LineEntity("RO", 0, 0, 1, 1)));
    chmod(PathOf("ro.dxf").c_str(), 0444);
    EXPECT_EQ(ImportDxfFile(PathOf("ro.dxf").string()), 1);
    EXPECT_EQ(Features("RO").lines.size(), 1u);
}

TEST_F(DxfReaderTest, ImportAsksForTheFileAndWidensTheWindowPerDxfDrawing) {
    FakeFileDialogService dialog;
    // The dialog opens in the job's folder.
    std::string job = PathOf("JOB1.vlx").string();
    m_ws.SetJobFolderFromPath(job);
    EXPECT_EQ(ImportDxf(), 2);
    ASSERT_EQ(dialog.m_requests.size(), 1u);
    EXPECT_EQ(std::filesystem::path(dialog.m_requests[0].initialFolder), PathOf("JOB1.vlx").parent_path());
    EXPECT_EQ(dialog.m_requests[0].fileName, "*.dxf");
    EXPECT_EQ(dialog.m_requests[0].defaultExtension, "*.dxf");
    EXPECT_EQ(dialog.m_requests[0].filter, "AUTOCAD Files (*.dxf)|*.TXT|All Files (*.*)|*.*||");
    EXPECT_TRUE(Boxes().empty());

    std::string name = "EARLIER";
    m_store.GetDxfLayer(name);
    AddDrawing("PLAIN");
    WriteBytes(PathOf("two.dxf"),
               EntitiesFile(LineEntity("A", 100, 200, 300, 400) + TextEntity("B", "T", 50, 60)));
    dialog.m_answers.push_back(PathOf("two.dxf").string());
    EXPECT_EQ(ImportDxf(), 1);
    EXPECT_EQ(m_view->m_widened, std::vector<double>(3, 10.0));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Layer("A")->GetExtent(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({100, 200, 300, 400}));
    Layer("B")->GetExtent(x1, y1, x2, y2);
    EXPECT_EQ(x1, 50.0);
    EXPECT_EQ(y1, 60.0);
}

TEST_F(DxfReaderTest, GoldenFilesImportBack) {
    ImportDxfFile((std::filesystem::path(VLX_FIXTURES_DIR) / "dxf" / "ab_txt0_v12_r23.dxf").string());
    EXPECT_EQ(LayerNames(),
              (std::vector<std::string>{"DXF_A", "DXF_A_TXT", "DXF_B", "DXF_B_TXT"}));
    EXPECT_EQ(Texts("A_TXT"), (std::vector<std::string>{"12", "1235 m", "2", "34",
                                                         "45\xB0 30' 10\"", "MARK"}));
    EXPECT_EQ(Texts("B_TXT"), std::vector<std::string>{"B TEXT"});
    const auto a = Features("A");
    std::vector<size_t> counts;
    for (const Linear* line : a.lines) counts.push_back(line->GetVertices().size());
    std::sort(counts.begin(), counts.end());
    // Ring (closed: 3), two polylines of 3, LINEs of the symbol and lines.
    EXPECT_EQ(counts, (std::vector<size_t>{2, 2, 2, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(Features("B").lines.size(), 1u);
}

// Every justification a TEXT may carry (groups 72 and 73, the alignment
// point in 11/21) and every MTEXT attachment (71) stands where ezdxf puts
// it: the baseline drawn in the stroke font has the ends ezdxf gives a
// text of the same width, rotated as written (aligned and fitted texts
// along their two points). A fitted text keeps its height, so only the
// middle of its baseline is ezdxf's.
TEST_F(DxfReaderTest, EveryJustificationStandsWhereEzdxfPutsIt) {
    LoadShippedStrokeFont(m_ws.GetTextDrv());
    const double height = 2.5;
    // The texts and their widths in the stroke font at their height.
    std::vector<std::string> names;
    for (int h = 0; h <= 5; ++h)
        for (int v = 0; v <= 3; ++v) names.push_back(Format("J%d%dgy", h, v));
    for (int attachment : {1, 5, 9, 3, 7}) names.push_back(Format("M%dgy", attachment));
    std::string widths;
    for (const std::string& name : names)
        widths += Format(" %s=%.9f", name.c_str(),
                         StrokeStringAdvance(m_ws.GetTextDrv(), name) * height);
    const std::string script =
        std::string(kEzdxfBaselineScript) +
        "import sys\n"
        "out = sys.argv[1]\n"
        "widths = dict((a.split('=')[0], float(a.split('=')[1])) for a in sys.argv[2:])\n"
        "H = 2.5\n"
        "rots = [30.0, 135.0, 270.0, 22.5]\n"
        "doc = ezdxf.new('R2000')\n"
        "msp = doc.modelspace()\n"
        "n = 0\n"
        "for h in range(6):\n"
        "    for v in range(4):\n"
        "        r = rots[n % 4]\n"
        "        t = msp.add_text('J%d%dgy' % (h, v), dxfattribs={'layer': 'J', 'height': H,\n"
        "                         'rotation': r, 'halign': h, 'valign': v})\n"
        "        x, y = 100.0 * h, 100.0 * v\n"
        "        t.dxf.insert = (x, y)\n"
        "        if h in (3, 5):\n"
        "            a = math.radians(r) + 0.2\n"
        "            t.dxf.align_point = (x + 40 * math.cos(a), y + 40 * math.sin(a))\n"
        "        else:\n"
        "            t.dxf.align_point = (x + 7.0, y + 3.0)\n"
        "        n += 1\n"
        "for k, att in enumerate((1, 5, 9, 3, 7)):\n"
        "    m = msp.add_mtext('M%dgy' % att, dxfattribs={'layer': 'J', 'char_height': H,\n"
        "                      'attachment_point': att, 'insert': (700.0, 100.0 * k)})\n"
        "    if k < 3:\n"
        "        m.dxf.rotation = rots[k]\n"
        "    else:\n"
        "        m.dxf.text_direction = (math.cos(0.7), math.sin(0.7), 0.0)\n"
        "doc.saveas(out)\n"
        "for e in ezdxf.readfile(out).modelspace():\n"
        "    s = e.dxf.text if e.dxftype() == 'TEXT' else e.text\n"
        "    kind, a, b = baseline(e, widths[s])\n"
        "    print(s, kind, a.x, a.y, b.x, b.y)\n";
    WriteBytes(PathOf("place.py"), script);
    const auto path = PathOf("justified.dxf");
    const ExternalToolRun run = RunExternalTool(std::string(VLX_EZDXF_PYTHON) + " " +
                                                ShellQuoted(PathOf("place.py")) + " " +
                                                ShellQuoted(path) + widths);
    ASSERT_EQ(run.status, 0) << "ezdxf is missing: " << run.output;
    std::map<std::string, std::pair<std::string, DrawnBaseline>> expected;
    std::istringstream in(run.output);
    std::string name, kind;
    DrawnBaseline line;
    while (in >> name >> kind >> line.x1 >> line.y1 >> line.x2 >> line.y2)
        expected[name] = {kind, line};
    ASSERT_EQ(expected.size(), names.size()) << run.output;

    ASSERT_EQ(ImportDxfFile(path.string()), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Info|Dxf Import Completed !"});
    const auto texts = Features("J").texts;
    ASSERT_EQ(texts.size(), names.size());
    // Within a hundredth of the height: ezdxf's descenders are a third of
    // the capitals, the stroke font's 7 of 21 units.
    const double near = height / 100.0;
    for (const GraphicText* text : texts) {
        const std::string shown = TextOf(*text);
        SCOPED_TRACE(shown);
        ASSERT_EQ(expected.count(shown), 1u);
        const auto& [how, want] = expected.at(shown);
        const DrawnBaseline drawn = DrawnBaselineOf(*text);
        if (how == "fit") {
            EXPECT_NEAR((drawn.x1 + drawn.x2) / 2.0, (want.x1 + want.x2) / 2.0, near);
            EXPECT_NEAR((drawn.y1 + drawn.y2) / 2.0, (want.y1 + want.y2) / 2.0, near);
            EXPECT_NEAR(text->GetAngle(), std::atan2(want.y2 - want.y1, want.x2 - want.x1), 1e-9);
            EXPECT_FLOAT_EQ(text->GetHeight(), static_cast<float>(height));
            continue;
        }
        EXPECT_NEAR(drawn.x1, want.x1, near);
        EXPECT_NEAR(drawn.y1, want.y1, near);
        EXPECT_NEAR(drawn.x2, want.x2, near);
        EXPECT_NEAR(drawn.y2, want.y2, near);
    }
}

// A bearing keeps the blanks between its parts as its spacing, however
// many there are.
TEST_F(DxfReaderTest, BearingsKeepTheirBlanks) {
    const struct {
        const char* text;
        int16_t spacing;
    } cases[] = {{"102%%d30'00%%34", 0},
                 {"102%%d 30' 00%%34", 1},
                 {"102%%d  30'  00%%34", 2},
                 {"102%%d   30'   00%%34", 3},
                 {"102%%d       30'       00%%34", 7},
                 {"102%%d                    30'                    00%%34", 20}};
    std::string body;
    for (size_t i = 0; i < std::size(cases); ++i)
        body += TextEntity("S" + std::to_string(i), cases[i].text, 1, 2);
    ImportBytes(EntitiesFile(body));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        const auto features = Features("S" + std::to_string(i));
        ASSERT_EQ(features.texts.size(), 1u);
        const Attribute* value = features.texts[0]->GetAttribute();
        ASSERT_EQ(value->GetType(), kAttributeAngle);
        EXPECT_EQ(value->GetSpacing(), cases[i].spacing);
        double packed = 0.0;
        value->GetValueInto(packed);
        EXPECT_NEAR(packed, 102.3, 1e-9);
    }
}

// Every spacing the DXF text has room for (225 characters: 105 blanks
// twice) comes back from the program's own file as it was written.
TEST_F(DxfReaderTest, EverySpacingComesBackFromTheWrittenFile) {
    constexpr int16_t kLargest = 105;
    GraphicContainer& plan = AddDrawing("SPREAD");
    plan.SetExtent(0.0, 0.0, 1000.0, 1000.0);
    for (int16_t spacing = 0; spacing <= kLargest; ++spacing) {
        // The degrees tell the bearings apart.
        auto angle = std::make_unique<Angle>(100.0 + spacing + 0.3015, kAnglePacked);
        angle->SetSpacing(spacing);
        auto* text = new GraphicText;
        text->SetAttribute(std::move(angle));
        text->SetHeight(2.0f);
        text->SetPosition(10.0, 5.0 * spacing);
        plan.AddText(text);
    }
    m_view->ShowDrawing(&plan);
    StringList chosen;
    chosen.Add("SPREAD");
    for (const int16_t version : {kDxfVersion12, kDxfVersion14}) {
        SCOPED_TRACE(version);
        m_ws.SetDxfVersion(version);
        m_ws.SetTxtLayer(1);
        const auto path = PathOf(Format("spread%d.dxf", version));
        ASSERT_EQ(GenerateDxfFile(path.string(), chosen), 1);
        ASSERT_EQ(ImportDxfFile(path.string()), 1);
        std::map<int, int16_t> spacingOfDegrees;
        for (const GraphicText* text : Features("SPREAD").texts) {
            const Attribute* value = text->GetAttribute();
            ASSERT_EQ(value->GetType(), kAttributeAngle);
            double packed = 0.0;
            value->GetValueInto(packed);
            spacingOfDegrees[static_cast<int>(packed)] = value->GetSpacing();
        }
        ASSERT_EQ(spacingOfDegrees.size(), static_cast<size_t>(kLargest + 1));
        for (int16_t spacing = 0; spacing <= kLargest; ++spacing)
            EXPECT_EQ(spacingOfDegrees[100 + spacing], spacing) << "spacing " << spacing;
        m_store.DeleteGraphicContainer("DXF_SPREAD");
    }
}

// A bearing read from a file shows the seconds it was written with, in a
// job of every class of survey (whose bearings round to 1, 10, 30 or 60
// seconds).
TEST_F(DxfReaderTest, BearingsShowTheSecondsTheyWereWrittenWith) {
    const char* const written[] = {"51%%d 20' 25%%34", "330%%d 56' 43%%34",
                                   "220%%d 39' 58%%34", "0%%d 00' 01%%34 KI"};
    const std::vector<std::string> shown = {"0\xB0 00' 01\"", "220\xB0 39' 58\"",
                                            "330\xB0 56' 43\"", "51\xB0 20' 25\""};
    for (const int16_t surveyClass : {0, 1, 2, 3}) {
        SCOPED_TRACE(surveyClass);
        m_ws.GetJobInfo()->SetSurveyClass(surveyClass);
        const std::string layer = Format("C%d", surveyClass);
        std::string body;
        for (const char* text : written) body += TextEntity(layer, text, 1, 2);
        ImportBytes(EntitiesFile(body), layer + ".dxf");
        EXPECT_EQ(Texts(layer), shown);
    }
}

// The program's own plan comes back from its DXF as it was drawn: every
// text at the same place, with the same content, and a justified text
// with its alignment; a bearing in the stroke font with its glyphs where
// they were.
TEST_F(DxfReaderTest, APlanExportedAndImportedDrawsAsItWas) {
    LoadShippedStrokeFont(m_ws.GetTextDrv());
    m_ws.SetTxtLayer(1);
    m_ws.SetDxfVersion(kDxfVersion12);
    m_ws.SetDxfSquareMetreFormat(4);
    GraphicContainer& plan = AddDrawing("PLAN");
    plan.SetExtent(1000.0, 2000.0, 1400.0, 2300.0);
    auto area = [&](double x, double y, int32_t alignment) {
        auto* text = new GraphicText;
        auto value = std::make_unique<Area>();
        value->SetValue(1234.5, kSquareMetre);
        text->SetAttribute(std::move(value));
        text->SetHeight(2.5f);
        text->SetAlignment(alignment);
        text->SetBearing(60.0);
        text->SetPosition(x, y);
        plan.AddText(text);
    };
    area(1100.0, 2100.0, kAlignBottomCentre);
    area(1150.0, 2100.0, kAlignTopCentre);
    // A bearing spread along its line, turned round to read left to right.
    auto* bearing = new GraphicText;
    auto angle = std::make_unique<Angle>(102.3, kAnglePacked);
    angle->SetSpacing(20);
    bearing->SetAttribute(std::move(angle));
    bearing->SetHeight(2.0f);
    bearing->SetBearing(282.3);
    bearing->SetAlignment(kAlignBottomCentre);
    bearing->SetPosition(1200.0, 2150.0);
    plan.AddText(bearing);
    auto* distance = new GraphicText;
    auto length = std::make_unique<Length>();
    length->SetLengthAndUnit(45.125, 0);
    length->SetDecimals(3);
    distance->SetAttribute(std::move(length));
    distance->SetHeight(2.0f);
    distance->SetBearing(102.3);
    distance->SetAlignment(kAlignTopCentre);
    distance->SetPosition(1200.0, 2150.0);
    plan.AddText(distance);
    DrawingBuilder(plan).Text("LOT 7", 1300.0, 2200.0, 3.0f);
    m_view->ShowDrawing(&plan);

    StringList chosen;
    chosen.Add("PLAN");
    ASSERT_EQ(GenerateDxfFile(PathOf("plan.dxf").string(), chosen), 1);
    ASSERT_EQ(ImportDxfFile(PathOf("plan.dxf").string()), 1);

    auto shownOf = [](const GraphicText& text) {
        std::string out;
        const Attribute* value = text.GetAttribute();
        if (value && value->GetType() == kAttributeAngle)
            value->GetSpacedText(out);
        else
            text.GetText(out);
        return out;
    };
    const auto before = InventoryOf(plan).texts;
    const auto after = Features("PLAN").texts;
    ASSERT_EQ(after.size(), before.size());
    for (GraphicText* original : before) {
        const std::string shown = shownOf(*original);
        SCOPED_TRACE(shown);
        GraphicText* back = nullptr;
        for (GraphicText* text : after) {
            if (shownOf(*text) != shown) continue;
            double ox = 0, oy = 0, bx = 0, by = 0;
            original->GetPosition(ox, oy);
            text->GetPosition(bx, by);
            // Two area labels show the same text: the one at the same place.
            if (original->GetAttribute()->GetType() == kAttributeArea &&
                std::hypot(ox - bx, oy - by) > 1e-3)
                continue;
            back = text;
        }
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->GetAngle(), original->GetAngle(), 1e-6);
        EXPECT_FLOAT_EQ(back->GetHeight(), original->GetHeight());
        if (original->GetAttribute()->GetType() == kAttributeArea) {
            EXPECT_EQ(back->GetAlignment(), original->GetAlignment());
        }
        // Drawn in the same place: the same box.
        original->UpdateExtent();
        back->UpdateExtent();
        for (size_t corner = 0; corner < 4; ++corner) {
            EXPECT_NEAR(back->GetBox()[corner].x, original->GetBox()[corner].x, 1e-3) << corner;
            EXPECT_NEAR(back->GetBox()[corner].y, original->GetBox()[corner].y, 1e-3) << corner;
        }
        if (original->GetAttribute()->GetType() != kAttributeAngle) continue;
        const auto drawn = DrawnStrokePoints(*original);
        const auto drawnBack = DrawnStrokePoints(*back);
        ASSERT_FALSE(drawn.empty());
        ASSERT_EQ(drawnBack.size(), drawn.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawnBack[i].first, drawn[i].first, 1e-3) << i;
            EXPECT_NEAR(drawnBack[i].second, drawn[i].second, 1e-3) << i;
        }
    }
}

// A file imported into the job before is imported again only when the
// user says so.
TEST_F(DxfReaderTest, ImportingAFileAgainAsksFirst) {
    const std::string file = EntitiesFile(TextEntity("T", "ONE", 1, 2) + LineEntity("L", 0, 0, 5, 5));
    ASSERT_EQ(ImportBytes(file), 1);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Dxf Import Completed !"});

    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo};
    EXPECT_EQ(ImportDxfFile(PathOf("in.dxf").string()), 2);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text,
              PathOf("in.dxf").string() + " is already imported into DXF_L, DXF_T ; import again ?");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Ask");
    // A stray Enter imports nothing twice.
    EXPECT_TRUE(m_messages.m_calls[0].defaultNo);
    EXPECT_EQ(Features("T").texts.size(), 1u);
    EXPECT_EQ(Features("L").lines.size(), 1u);

    // Yes imports it once more; another file is not asked about.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kYes};
    EXPECT_EQ(ImportDxfFile(PathOf("in.dxf").string()), 1);
    EXPECT_EQ(Features("T").texts.size(), 2u);
    m_messages.m_calls.clear();
    ASSERT_EQ(ImportBytes(EntitiesFile(LineEntity("L", 10, 10, 20, 20)), "other.dxf"), 1);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Dxf Import Completed !"});
    // The same file under another name (or the job saved and opened
    // again): known by its first line, which lies in its drawing.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo};
    EXPECT_EQ(ImportBytes(file, "copy.dxf"), 2);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text,
              PathOf("copy.dxf").string() + " is already imported into DXF_L ; import again ?");
    EXPECT_TRUE(m_messages.m_calls[0].defaultNo);

    // Once its drawings are gone, the file is new to the job again.
    m_store.DeleteGraphicContainer("DXF_T");
    m_store.DeleteGraphicContainer("DXF_L");
    m_messages.m_calls.clear();
    ASSERT_EQ(ImportDxfFile(PathOf("in.dxf").string()), 1);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Dxf Import Completed !"});
}

// Files other programs wrote.

TEST_F(DxfReaderTest, FilesWrittenByEzdxfImport) {
    const std::string script =
        "import sys, ezdxf\n"
        "doc = ezdxf.new(sys.argv[2])\n"
        "msp = doc.modelspace()\n"
        "msp.add_line((1, 2), (11, 2), dxfattribs={'layer': 'LINES'})\n"
        "msp.add_point((5, 6), dxfattribs={'layer': 'POINTS'})\n"
        "msp.add_polyline2d([(0, 0), (1, 1), (2, 0)], dxfattribs={'layer': 'POLY2D'})\n"
        "msp.add_polyline3d([(0, 0, 1), (1, 1, 2), (2, 0, 3), (3, 3, 3)], "
        "dxfattribs={'layer': 'POLY3D'})\n"
        "msp.add_text('HELLO', dxfattribs={'layer': 'TEXTS', 'height': 2.5, 'insert': (7, 8)})\n"
        "msp.add_circle((0, 0), 5, dxfattribs={'layer': 'CIRCLES'})\n"
        "blk = doc.blocks.new('B1')\n"
        "blk.add_line((0, 0), (1, 1), dxfattribs={'layer': 'INBLOCK'})\n"
        "msp.add_blockref('B1', (3, 3), dxfattribs={'layer': 'INSERTS'})\n"
        "if sys.argv[2] != 'R12':\n"
        "    msp.add_lwpolyline([(0, 0), (4, 0), (4, 3)], dxfattribs={'layer': 'LWOPEN'})\n"
        "    msp.add_lwpolyline([(0, 0), (4, 0), (4, 3), (0, 3)], close=True, "
        "dxfattribs={'layer': 'LWCLOSED'})\n"
        "    msp.add_mtext('MTEXT ONE', dxfattribs={'layer': 'MTEXTS', 'insert': (9, 9), "
        "'char_height': 1.5})\n"
        "doc.saveas(sys.argv[1])\n";
    for (const char* version : {"R12", "R2000", "R2018"}) {
        SCOPED_TRACE(version);
        m_store.DeleteAllGraphicContainers();
        const auto path = PathOf(std::string(version) + ".dxf");
        const ExternalToolRun run = RunExternalTool(std::string(VLX_EZDXF_PYTHON) + " -c \"" +
                                                    script + "\" " + ShellQuoted(path) + " " +
                                                    version);
        ASSERT_EQ(run.status, 0) << "ezdxf is missing: " << run.output;
        ASSERT_EQ(ImportDxfFile(path.string()), 1);
        const bool r12 = std::string(version) == "R12";
        std::vector<std::string> expected = {"DXF_LINES", "DXF_POINTS", "DXF_POLY2D",
                                             "DXF_POLY3D", "DXF_TEXTS"};
        if (!r12)
            expected.insert(expected.end(), {"DXF_LWCLOSED", "DXF_LWOPEN", "DXF_MTEXTS"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(LayerNames(), expected);
        const auto line = Features("LINES").lines;
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(VerticesOf(*line[0])[1].x, 11.0);
        const auto points = Features("POINTS").points;
        ASSERT_EQ(points.size(), 1u);
        double x = 0.0, y = 0.0;
        points[0]->GetLocation(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(5.0, 6.0));
        ASSERT_EQ(Features("POLY2D").lines.size(), 1u);
        EXPECT_EQ(VerticesOf(*Features("POLY2D").lines[0]).size(), 3u);
        ASSERT_EQ(Features("POLY3D").lines.size(), 1u);
        EXPECT_EQ(VerticesOf(*Features("POLY3D").lines[0]).size(), 4u);
        const auto texts = Features("TEXTS").texts;
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(TextOf(*texts[0]), "HELLO");
        texts[0]->GetPosition(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(7.0, 8.0));
        if (r12) continue;
        EXPECT_EQ(VerticesOf(*Features("LWOPEN").lines.at(0)).size(), 3u);
        EXPECT_EQ(VerticesOf(*Features("LWCLOSED").lines.at(0)).size(), 5u);
        EXPECT_EQ(Texts("MTEXTS"), std::vector<std::string>{"MTEXT ONE"});
    }
}

TEST_F(DxfReaderTest, FileWrittenByOgr2ogrImports) {
    const auto path = PathOf("ogr.dxf");
    const ExternalToolRun run = RunExternalTool(
        std::string(VLX_OGR2OGR) + " -f DXF " + ShellQuoted(path) + " " +
        ShellQuoted(std::filesystem::path(VLX_FIXTURES_DIR) / "dxf" / "features.geojson"));
    ASSERT_NE(run.status, 127) << "ogr2ogr is missing: run scripts/setup-deps";
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(ImportDxfFile(path.string()), 1);
    EXPECT_EQ(LayerNames(), (std::vector<std::string>{"DXF_MARKS", "DXF_ROADS"}));
    const auto roads = Features("ROADS").lines;
    ASSERT_EQ(roads.size(), 2u);
    std::vector<size_t> counts;
    for (const Linear* line : roads) counts.push_back(line->GetVertices().size());
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<size_t>{2, 3}));
    const auto marks = Features("MARKS").points;
    ASSERT_EQ(marks.size(), 1u);
    double x = 0.0, y = 0.0;
    marks[0]->GetLocation(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(400100.5, 300200.25));
}

// A code line that is not a number ends the entity, as a group 0 would:
// the entity never takes the next one's groups.
TEST_F(DxfReaderTest, ADamagedGroupCodeLineEndsTheEntity) {
    // "6Z" for the colour's "62": the LINE ends before its coordinates.
    ImportBytes(EntitiesFile("0\nLINE\n8\nROAD\n6Z\n1\n10\n1\n20\n2\n11\n3\n21\n4\n" +
                             LineEntity("KEPT", 0, 0, 1, 1)));
    EXPECT_TRUE(Features("ROAD").lines.empty());
    EXPECT_TRUE(Features("ROAD").points.empty());
    EXPECT_EQ(Features("KEPT").lines.size(), 1u);

    // A letter O for the 0 between a LINE and a POINT.
    m_store.DeleteAllGraphicContainers();
    ImportBytes(EntitiesFile("0\nLINE\n8\nROAD\n10\n1\n20\n2\n11\n3\n21\n4\n"
                             "O\nPOINT\n8\nMARK\n10\n5\n20\n6\n"));
    const auto road = Features("ROAD");
    ASSERT_EQ(road.lines.size(), 1u);
    const auto vertices = VerticesOf(*road.lines[0]);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(std::make_pair(vertices[0].x, vertices[0].y), std::make_pair(1.0, 2.0));
    EXPECT_EQ(std::make_pair(vertices[1].x, vertices[1].y), std::make_pair(3.0, 4.0));
    const auto mark = Features("MARK");
    EXPECT_TRUE(mark.lines.empty());
    ASSERT_EQ(mark.points.size(), 1u);
    double x = 0, y = 0;
    mark.points[0]->GetLocation(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(5.0, 6.0));
}

// Values that are no number, or that the stored field cannot hold, skip
// their entity; the rest of the file is read.
TEST_F(DxfReaderTest, ValuesThatAreNoNumberSkipTheirEntity) {
    // Aligned texts are sized by the font's own measures.
    LoadShippedStrokeFont(m_ws.GetTextDrv());
    const std::string kept = LineEntity("L", 415000, 300000, 415010, 300010);
    const char* const damaged[] = {
        "0\nPOINT\n8\nL\n10\nABC\n20\n300005\n",
        "0\nPOINT\n8\nL\n10\n415005\n20\n\n",
        "0\nLINE\n8\nL\n10\n415000\n20\nx\n11\n415001\n21\n300001\n",
        "0\nTEXT\n8\nL\n10\n415000\n20\n300000\n40\n1e39\n1\nHIGH\n",
        // An aligned text sized by its two points, 1e39 apart: a height no
        // text holds, refused as group 40's is.
        "0\nTEXT\n8\nL\n10\n415000\n20\n300000\n11\n1e39\n21\n300000\n72\n3\n1\nA\n",
        "0\nTEXT\n8\nL\n10\n415000\n20\n300000\n50\nNORTH\n1\nTURNED\n",
        "0\nLWPOLYLINE\n8\nL\n90\n2\n10\n415000\n20\n300000\n10\n?\n20\n300001\n",
    };
    for (const char* entity : damaged) {
        SCOPED_TRACE(entity);
        m_store.DeleteAllGraphicContainers();
        ImportBytes(EntitiesFile(kept + entity));
        const auto features = Features("L");
        EXPECT_EQ(features.lines.size(), 1u);
        EXPECT_EQ(features.points.size(), 2u);
        EXPECT_TRUE(features.texts.empty());
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        Layer("L")->GetExtent(x1, y1, x2, y2);
        EXPECT_EQ(x1, 415000.0);
        EXPECT_EQ(y1, 300000.0);
    }
}

// Flags and counts that no integer holds are no numbers of their groups:
// the entity is left out, not read as one without them.
TEST_F(DxfReaderTest, FlagsAndCountsOutOfRangeLeaveTheEntityOut) {
    const std::string polyline = "0\nVERTEX\n8\nP\n10\n0\n20\n0\n30\n0\n"
                                 "0\nVERTEX\n8\nP\n10\n5\n20\n0\n30\n0\n0\nSEQEND\n";
    const std::string lwVertices = "10\n0\n20\n0\n10\n5\n20\n0\n";
    for (const char* value : {"1e300", "-1e300", "nan", "inf", "4294967297", "1.5"}) {
        SCOPED_TRACE(value);
        m_store.DeleteAllGraphicContainers();
        m_messages.m_calls.clear();
        ImportBytes(EntitiesFile(LineEntity("K", 0, 0, 1, 1) + "0\nPOLYLINE\n8\nP\n70\n" +
                                 value + "\n" + polyline + "0\nLWPOLYLINE\n8\nW\n90\n" + value +
                                 "\n70\n" + value + "\n" + lwVertices));
        EXPECT_TRUE(Features("P").lines.empty());
        EXPECT_TRUE(Features("W").lines.empty());
        ASSERT_EQ(Boxes().size(), 2u);
        EXPECT_NE(Boxes()[1].find("1 entities taken, 2 left out for a value that is no number:\n"
                                  "POLYLINE at line 26: group 70"),
                  std::string::npos)
            << Boxes()[1];
    }
}

// Every number group is read whole: an entity with one that is no number
// is left out and named by its line and group, after the count of the
// entities taken.
TEST_F(DxfReaderTest, EntitiesWithAValueThatIsNoNumberAreNamed) {
    const std::string body =
        LineEntity("L", 0, 0, 5, 5) +                                   // lines 5-20
        "0\nLINE\n8\nL\n10\n1O0\n20\n0\n11\n1\n21\n1\n" +              // 21-32
        "0\nPOINT\n8\nL\n10\n5\n20\n#5\n" +                              // 33-40
        "0\nLINE\n8\nL\n62\n1x\n10\n0\n20\n0\n11\n1\n21\n1\n" +       // 41-54
        "0\nTEXT\n8\nL\n10\n0\n20\n0\n72\n1O\n1\nT\n" +                // 55-66
        "0\nLWPOLYLINE\n8\nL\n90\n2O\n10\n0\n20\n0\n10\n1\n20\n1\n" + // 67-80
        "0\nPOLYLINE\n8\nL\n0\nVERTEX\n8\nL\n10\n0\n20\n0\n"              // 81-92
        "0\nVERTEX\n8\nL\n10\n1O\n20\n0\n0\nSEQEND\n";                    // 93-102
    ImportBytes(EntitiesFile(body));
    const auto features = Features("L");
    EXPECT_EQ(features.lines.size(), 1u);
    EXPECT_TRUE(features.texts.empty());
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{
                  "Info|Dxf Import Completed !",
                  "Warning|2 LINE, 1 LWPOLYLINE, 1 POINT, 1 POLYLINE, 1 TEXT not imported\n" +
                      PathOf("in.dxf").string() +
                      ": 1 entities taken, 6 left out for a value that is no number:\n"
                      "LINE at line 26: group 10 \"1O0\" is not a number\n"
                      "POINT at line 40: group 20 \"#5\" is not a number\n"
                      "LINE at line 46: group 62 \"1x\" is not a number\n"
                      "TEXT at line 64: group 72 \"1O\" is not a number\n"
                      "LWPOLYLINE at line 72: group 90 \"2O\" is not a number\n"
                      "POLYLINE at line 98: group 10 \"1O\" is not a number"}));
}

// R2000-R2004 files write a letter outside their code page as \U+XXXX; a
// file without a header is read as a user's text file; a letter
// Windows-1252 lacks is named once for the file.
TEST_F(DxfReaderTest, LettersOutsideTheCodePageKeepTheirForm) {
    const auto header = [](const char* version) {
        return std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + version +
               "\n0\nENDSEC\n";
    };
    const std::string escaped = TextEntity("T", "S\\U+00C9RI", 0, 0) +
                                TextEntity("T", "\\U+0141ODZ \\U+0141", 9, 9);
    const std::string utf8 = TextEntity("T", "S\xC3\x89RI", 0, 0);
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> texts;
        std::string said;
    } cases[] = {
        {"AC1018 escapes", header("AC1018") + EntitiesFile(escaped), {"?ODZ ?", "S\xC9RI"},
         " line 44: the letter U+0141 has no Windows-1252 form and is read as \"?\""},
        {"AC1015 escapes", header("AC1015") + EntitiesFile(escaped), {"?ODZ ?", "S\xC9RI"},
         " line 44: the letter U+0141 has no Windows-1252 form and is read as \"?\""},
        {"no header, UTF-8", EntitiesFile(utf8), {"S\xC9RI"}, ""},
        {"declared older version: bytes", header("AC1009") + EntitiesFile(utf8),
         {"S\xC3\x89RI"}, ""},
        {"AC1021 escapes are text", header("AC1021") + EntitiesFile(TextEntity("T", "\\U+00C9", 0, 0)),
         {"\\U+00C9"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.DeleteAllGraphicContainers();
        m_messages.m_calls.clear();
        ImportBytes(c.file, "letters.dxf");
        EXPECT_EQ(Texts("T"), c.texts);
        const std::vector<std::string> boxes = Boxes();
        if (c.said.empty()) {
            EXPECT_EQ(boxes, std::vector<std::string>{"Info|Dxf Import Completed !"});
        } else {
            EXPECT_EQ(boxes, (std::vector<std::string>{
                                 "Info|Dxf Import Completed !",
                                 "Warning|" + PathOf("letters.dxf").string() + c.said}));
        }
    }
}

// A polyline dropped half built leaves its points, which no longer list
// it: the job saves and opens again whole.
TEST_F(DxfReaderTest, ADroppedPolylineLeavesAJobThatSavesAndOpens) {
    const char* const files[] = {
        "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\n",
        "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\nP\n0\nVERTEX\n8\nP\n10\n1\n20\n2\n30\n0\n"
        "0\nVERTEX\n8\nP\n10\nnan\n20\n3\n30\n0\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        m_store.DeleteAllGraphicContainers();
        ASSERT_EQ(ImportBytes(file), 1);
        size_t points = 0;
        for (const auto& [name, drawing] : m_store.GetGraphicContainers()) {
            EXPECT_TRUE(InventoryOf(*drawing).lines.empty()) << name;
            EXPECT_TRUE(DrawingFaults(*drawing).empty()) << name;
            for (const Discrete* point : InventoryOf(*drawing).points) {
                ++points;
                EXPECT_TRUE(point->GetAttachedLines().empty());
            }
        }
        EXPECT_EQ(points, 1u);
        ASSERT_EQ(m_store.SaveAs(PathOf("after.vlx")), 1);
        Workspace ws;
        WorkspaceSwap swap(ws);
        MapObj reopened;
        ASSERT_EQ(reopened.LoadFile(PathOf("after.vlx")), 1);
        size_t reopenedPoints = 0;
        for (const auto& [name, drawing] : reopened.GetGraphicContainers())
            reopenedPoints += InventoryOf(*drawing).points.size();
        EXPECT_EQ(reopenedPoints, 1u);
    }
}

// Damaged files: cut anywhere or with bytes changed, they import what
// they can, without a crash, a hang or a leak (the sanitizer build).
TEST_F(DxfReaderTest, TruncatedAndFlippedFilesImportSafely) {
    const std::string golden = ReadFileBytes(std::filesystem::path(VLX_FIXTURES_DIR) / "dxf" /
                                             "ab_txt1_v14_r21.dxf");
    std::mt19937 random(51);
    for (int round = 0; round < 60; ++round) {
        std::string bytes = golden;
        if (round % 2 == 0) {
            bytes.resize(random() % bytes.size());
        } else {
            const int flips = 1 + static_cast<int>(random() % 20);
            for (int i = 0; i < flips; ++i) {
                const char replacements[] = {'\n', '\r', '0', ' ', '-', '\0', 'e', '9', '\xFF'};
                bytes[random() % bytes.size()] = replacements[random() % sizeof replacements];
            }
        }
        m_store.DeleteAllGraphicContainers();
        EXPECT_EQ(ImportBytes(bytes, "fuzz.dxf"), 1) << round;
        for (const auto& [name, drawing] : m_store.GetGraphicContainers()) {
            const auto faults = DrawingFaults(*drawing);
            EXPECT_TRUE(faults.empty()) << round << " " << name;
        }
    }
}


// The job saved after an import holds exactly the bytes it held before the
// drawing objects were made smaller: points of one, two and more lines,
// cells of a few features and of hundreds, lines over several cells, the
// three line kinds, closed rings and texts, on two layers and the golden
// file's.
TEST_F(DxfReaderTest, AJobSavedAfterAnImportKeepsItsBytes) {
    std::string body;
    std::map<std::string, std::pair<double, double>> ends;
    uint32_t seed = 112;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::string layer = i % 3 == 0 ? "NET" : "CROWD";
        // The crowded layer keeps to two cells; the network spans forty.
        const double span = layer == "NET" ? 40000.0 : 1500.0;
        double x = 400000.0 + std::floor(span * next() / 65536.0 / 5.0) * 5.0;
        double y = 300000.0 + std::floor(span * next() / 65536.0 / 5.0) * 5.0;
        // Every other entity starts where its layer's last line ended.
        auto& end = ends[layer];
        if (next() % 2 && end.first != 0.0) std::tie(x, y) = end;
        switch (i % 5) {
            case 0:
                body += LineEntity(layer, x, y, x + 5.0, y);
                end = {x + 5.0, y};
                break;
            case 1:
                body += Format("0\nLWPOLYLINE\n8\n%s\n90\n4\n70\n%d\n10\n%.3f\n20\n%.3f\n10\n%.3f\n20\n"
                               "%.3f\n10\n%.3f\n20\n%.3f\n10\n%.3f\n20\n%.3f\n",
                               layer.c_str(), static_cast<int>(next() % 2), x, y, x + 5.0, y,
                               x + 5.0, y + 5.0, x, y + 5.0);
                end = {x, y + 5.0};
                break;
            case 2:
                body += Format("0\nPOLYLINE\n8\n%s\n66\n1\n70\n0\n", layer.c_str());
                for (int v = 0; v < 3; ++v)
                    body += Format("0\nVERTEX\n8\n%s\n10\n%.3f\n20\n%.3f\n30\n0.0\n", layer.c_str(),
                                   x + 1200.0 * v, y);
                body += "0\nSEQEND\n";
                end = {x + 2400.0, y};
                break;
            case 3:
                body += Format("0\nPOINT\n8\n%s\n10\n%.3f\n20\n%.3f\n30\n0.0\n", layer.c_str(), x, y);
                break;
            default: body += TextEntity(layer, Format("LOT %d", i), x + 1.0, y + 1.0, 30.0); break;
        }
    }
    ASSERT_EQ(ImportBytes(EntitiesFile(body)), 1);
    ImportDxfFile((std::filesystem::path(VLX_FIXTURES_DIR) / "dxf" / "ab_txt0_v12_r23.dxf").string());
    size_t shared = 0;
    for (const Discrete* point : Features("NET").points) shared += point->GetAttachedLines().size() > 1;
    EXPECT_GT(shared, 100u);
    ASSERT_EQ(m_store.SaveAs(PathOf("imported.vlx")), 1);
    const std::string bytes = ReadFileBytes(PathOf("imported.vlx"));
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    // The size and FNV-1a hash of the file the earlier objects saved (the
    // golden file's justified texts, its area and stone numbers, stand at
    // their alignment points with their alignment, the lower stone number,
    // written bottom-justified, with its baseline a descender's depth above
    // it; its bearing rounds to the second, as written, in a job of the
    // first class; each drawing's extent reaching over its texts' boxes),
    // a POINT read where a line's vertex already made a point being that
    // point rather than a second one.
    EXPECT_EQ(bytes.size(), 272800u);
    EXPECT_EQ(hash, 10918230175527298146ull);
}

}  // namespace
