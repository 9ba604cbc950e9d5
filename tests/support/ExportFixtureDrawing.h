#pragma once
// The export fixture: a drawing with a point of every boundary-mark symbol
// shape, each kind of line the DXF writer tells apart (survey line, one
// vertex, two vertices, several vertices across cells, a wide line), a
// text of each kind with a leader, a wrapped text, anchored plan furniture,
// and a job whose lot lies inside the drawing. The DXF and MapInfo exports
// write it in their tests.
//
// The caller sets up the workspace (with job particulars) and makes the
// store current.

#include <memory>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Angle.h"
#include "model/Area.h"
#include "model/Coordinates.h"
#include "model/Length.h"
#include "model/LotText.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/StoneNum.h"
#include "model/Text.h"
#include "plan/GraphicText.h"
#include "support/DrawingBuilder.h"

// One type code of each row of the symbol table, and a code without a
// shape.
inline const std::vector<uint8_t>& ExportFixtureSymbolCodes() {
    static const std::vector<uint8_t> codes = {1,  3,  15, 19, 22, 24, 25, 27, 28,
                                               32, 81, 82, 83, 87, 88, 97, 110, 0};
    return codes;
}

struct ExportFixture {
    std::vector<Discrete*> symbols;
    Linear* single = nullptr;       // one vertex
    Linear* twoPoint = nullptr;     // two vertices
    Linear* acrossCells = nullptr;  // four vertices in three cells
    Linear* threeVertex = nullptr;
    Linear* wide = nullptr;         // two vertices, pen width 5
    Linear* furniture = nullptr;    // two anchored points
    SurveyLine* survey = nullptr;   // between stations A and B
    std::vector<GraphicText*> texts;
    Lot* lot = nullptr;
};

// Origin of the fixture; the drawing spans the cells of x 400000 to 403000.
constexpr double kExportOriginX = 400000.0;
constexpr double kExportOriginY = 300000.0;

inline ExportFixture BuildExportFixture(GraphicContainer& drawing, MapObj& store) {
    ExportFixture f;
    const double x0 = kExportOriginX;
    const double y0 = kExportOriginY;
    drawing.SetExtent(x0, y0, x0 + 3000.0, y0 + 2000.0);
    DrawingBuilder build(drawing);

    // Job: a 200 m square lot A-B-C-D and its lines.
    const char* names[] = {"A", "B", "C", "D"};
    const double corners[4][2] = {{100, 100}, {100, 300}, {300, 300}, {300, 100}};
    for (int i = 0; i < 4; ++i) {
        auto* station = new Station(names[i]);
        station->SetCoordinates(x0 + corners[i][0], y0 + corners[i][1]);
        station->SetStatus(kStationFixed);
        store.AddStation(station);
    }
    const double bearings[] = {0.0, 90.0, 180.0, 270.0};
    ReducedLine* first = nullptr;
    for (int i = 0; i < 4; ++i) {
        auto* line = new ReducedLine;
        line->SetFromStation(names[i]);
        line->SetToStation(names[(i + 1) % 4]);
        line->SetBearing(bearings[i], kAnglePacked);
        line->SetDistance(200.0, kMetre);
        line->SetNumber(i + 1);
        line->SetKind(kLineObserved);
        store.AddLine(line);
        if (!first) first = line;
    }
    f.lot = new Lot(7);
    f.lot->SetRoute("A,B,C,D,A");
    f.lot->SetArea(40000.0);
    f.lot->AddToJob();

    // Points: one of each symbol shape along a row through three cells.
    const auto& codes = ExportFixtureSymbolCodes();
    for (size_t i = 0; i < codes.size(); ++i) {
        Discrete* point = build.Point(x0 + 500.0 + 100.0 * i, y0 + 500.0);
        point->SetTypeCode(codes[i]);
        f.symbols.push_back(point);
    }

    // Lines.
    auto* single = new Linear;
    single->AppendVertex(build.Point(x0 + 600.0, y0 + 700.0)->GetLocation());
    drawing.AddLine(single);
    f.single = single;
    f.twoPoint = build.Line({build.Point(x0 + 700.0, y0 + 800.0), build.Point(x0 + 750.0, y0 + 850.0)});
    f.acrossCells = build.Line({build.Point(x0 + 900.0, y0 + 900.0),
                                build.Point(x0 + 1500.0, y0 + 900.0),
                                build.Point(x0 + 2500.0, y0 + 900.0),
                                build.Point(x0 + 2500.0, y0 + 950.0)});
    f.threeVertex = build.Line({build.Point(x0 + 200.0, y0 + 1200.0),
                                build.Point(x0 + 250.0, y0 + 1250.0),
                                build.Point(x0 + 300.0, y0 + 1200.0)});
    f.wide = build.Line({build.Point(x0 + 400.0, y0 + 1400.0), build.Point(x0 + 450.0, y0 + 1400.0)});
    f.wide->SetWidth(5);
    Discrete* cornerA = build.Point(x0 + 10.0, y0 + 10.0);
    Discrete* cornerB = build.Point(x0 + 2990.0, y0 + 10.0);
    cornerA->SetAnchorCode(kAnchorXY);
    cornerB->SetAnchorCode(kAnchorXY);
    f.furniture = build.Line({cornerA, cornerB});
    f.survey = new SurveyLine;
    f.survey->BindObservedLine(first);
    drawing.AddSurveyLine(f.survey);

    // Texts of each kind, each with a leader to a point south of it.
    auto text = [&](std::unique_ptr<Attribute> content, double x, double y) {
        auto* item = new GraphicText;
        item->SetAttribute(std::move(content));
        item->SetHeight(2.5f);
        item->SetPosition(x, y);
        item->SetAttachedLocation(std::make_unique<Location>(x, y - 5.0));
        drawing.AddText(item);
        f.texts.push_back(item);
        return item;
    };
    auto plain = std::make_unique<Text>();
    plain->SetText("MARK");
    text(std::move(plain), x0 + 100.0, y0 + 1600.0);
    auto lotText = std::make_unique<LotText>();
    lotText->SetLotNumber(7);
    text(std::move(lotText), x0 + 200.0, y0 + 200.0);
    auto area = std::make_unique<Area>();
    area->SetValue(40000.0, kSquareMetre);
    text(std::move(area), x0 + 200.0, y0 + 180.0);
    auto acres = std::make_unique<Area>();
    acres->SetValue(9.884, kAcre);
    text(std::move(acres), x0 + 1200.0, y0 + 1600.0);
    text(std::make_unique<Angle>(45.3, kAnglePacked), x0 + 1300.0, y0 + 1600.0);
    auto length = std::make_unique<Length>();
    length->SetLengthAndUnit(20.5, kMetre);
    text(std::move(length), x0 + 1400.0, y0 + 1600.0);
    auto stone = std::make_unique<StoneNum>();
    stone->SetNumbers("12", "34");
    text(std::move(stone), x0 + 2100.0, y0 + 1600.0);
    auto coordinates = std::make_unique<Coordinates>();
    coordinates->SetCoordinates(x0 + 2200.0, y0 + 1600.0);
    text(std::move(coordinates), x0 + 2200.0, y0 + 1600.0);
    auto id = std::make_unique<NumText>();
    id->SetText("A");
    text(std::move(id), x0 + 2300.0, y0 + 1600.0);
    auto wrapped = std::make_unique<Text>();
    wrapped->SetText("LOT SEVEN OF THE FIXTURE");
    wrapped->SetWrapWidth(40);
    GraphicText* block = text(std::move(wrapped), x0 + 2400.0, y0 + 1700.0);
    block->SetAttachedLocation(nullptr);
    return f;
}
