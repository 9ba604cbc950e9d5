// The stored records of drawings and their features: defaults, every
// version branch on hand-made archives, sharing restored on reading, and
// each object owned and freed once whichever order things go in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/PlanRect.h"
#include "drawing/SheetLibrary.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Fakes.h"
#include "platform/ObjectPool.h"
#include "plan/GraphicText.h"
#include "support/DrawingBuilder.h"
#include "support/RecordBytes.h"

namespace {

class DrawingRecordTest : public ::testing::Test {
protected:
    DrawingRecordTest() { SetWorkspace(&m_ws); }
    ~DrawingRecordTest() override { SetWorkspace(nullptr); }

    // Reads one object of `bytes` at the given version; the object's owner
    // is the caller.
    template <class T>
    std::unique_ptr<T> ReadAt(const std::string& bytes, uint8_t version, int16_t region = 22) {
        m_ws.SetVersionRead(version);
        m_ws.SetRegionMode(region);
        Archive in(bytes);
        auto obj = in.ReadOwned<T>();
        m_left = in.Remaining();
        in.ReleaseUnadopted().swap(m_unadopted);
        return obj;
    }
    // The Spatial part of a record: type, colour, and the width from 6 on.
    static void SpatialPart(RecordBytes& r, uint8_t version, uint8_t type, uint8_t colour) {
        r.Byte(type).Byte(colour);
        if (version >= 6) r.Word(7);
    }
    static std::string PointRecord(uint8_t version, uint8_t type) {
        RecordBytes r;
        r.NewClass("Discrete");
        SpatialPart(r, version, type, 4);
        r.Word(0);  // no attached lines
        r.NewClass("Location").Double(10.0).Double(20.0);
        if (version >= 11) r.Byte(kAnchorXY);
        return r.str();
    }

    Workspace m_ws;
    FakeMessageService m_messages;
    size_t m_left = 0;
    std::vector<std::unique_ptr<CObject>> m_unadopted;
};

TEST_F(DrawingRecordTest, NewFeaturesAndDrawingsTakeTheirDefaults) {
    Discrete empty;
    EXPECT_EQ(empty.GetTypeCode(), kEmptyPointType);
    EXPECT_EQ(empty.GetColor(), 1);
    Discrete made(1.0, 2.0);
    EXPECT_EQ(made.GetTypeCode(), 0);
    EXPECT_EQ(made.GetColor(), 1);
    EXPECT_EQ(made.GetLocation()->GetPointFeature(), &made);
    Linear line;
    EXPECT_EQ(line.GetTypeCode(), kNewLineType);
    EXPECT_EQ(line.GetDrawStamp(), kNeverDrawn);
    SurveyLine survey;
    EXPECT_EQ(survey.GetDrawStamp(), 0u);
    EXPECT_EQ(survey.GetObservedLineId(), 0);

    GraphicContainer drawing;
    double x1, y1, x2, y2;
    drawing.GetExtent(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({0, 0, 1000, 1000}));
    Visibility show;
    drawing.GetVisibility(show);
    EXPECT_EQ(std::vector<int>({show.points, show.lines, show.texts, show.tables, show.geometry}),
              std::vector<int>({1, 1, 1, 0, 1}));
    EXPECT_EQ(drawing.GetScale(), 1000);
    EXPECT_EQ(drawing.GetId(), 0);
    EXPECT_EQ(drawing.GetCurrentLineType(), 50);
    EXPECT_EQ(drawing.GetCurrentPointColor(), 1);
    EXPECT_EQ(drawing.GetCurrentLineColor(), 3);
    EXPECT_EQ(drawing.GetCurrentLineWidth(), 3);
    EXPECT_EQ(drawing.GetLengthUnit(), kReadoutMetre);
    EXPECT_EQ(drawing.GetPlanType(), kNoPlanType);
    EXPECT_EQ(drawing.GetContainerKind(), kContainerDrawing);
    drawing.SetScale(500);
    EXPECT_DOUBLE_EQ(drawing.GetTextScaleFactor(), 0.005);
    CadCompGraphic computed("COMP");
    EXPECT_EQ(computed.RetrieveLots(), 1);
}

TEST_F(DrawingRecordTest, PointRecordsOfEveryVersion) {
    struct Case {
        uint8_t version;
        int16_t region;
        uint8_t type;
        uint8_t typeRead;
        int16_t width;
        uint8_t anchor;
    };
    const Case cases[] = {
        {1, 22, 45, 45, 3, kAnchorNone},  {5, 22, 45, 45, 3, kAnchorNone},
        {10, 22, 45, 45, 7, kAnchorNone}, {13, 22, 45, 45, 7, kAnchorXY},
        {12, 22, 45, 45, 7, kAnchorXY},   {28, 21, 45, 85, 7, kAnchorXY},
        {28, 21, 50, 90, 7, kAnchorXY},   {28, 21, 30, 30, 7, kAnchorXY},
        {28, 21, 12, 12, 7, kAnchorXY},   {28, 22, 45, 45, 7, kAnchorXY},
        {30, 21, 45, 45, 7, kAnchorXY},   {28, 21, 250, 34, 7, kAnchorXY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.version} << " " << c.region << " " << int{c.type});
        auto point = ReadAt<Discrete>(PointRecord(c.version, c.type), c.version, c.region);
        EXPECT_EQ(m_left, 0u);
        EXPECT_EQ(point->GetTypeCode(), c.typeRead);
        EXPECT_EQ(point->GetColor(), 4);
        EXPECT_EQ(point->GetWidth(), c.width);
        EXPECT_EQ(point->GetAnchorCode(), c.anchor);
        ASSERT_NE(point->GetLocation(), nullptr);
        EXPECT_EQ(point->GetLocation()->GetPointFeature(), point.get());
        EXPECT_TRUE(point->OwnsLocation());
    }
}

TEST_F(DrawingRecordTest, LineRecordsOfEveryVersion) {
    for (uint8_t version : {0, 1, 5, 10, 12, 13, 28, 30}) {
        SCOPED_TRACE(int{version});
        const bool first = version <= 1;
        RecordBytes r;
        r.NewClass("SurveyLine");
        SpatialPart(r, version, 52, 5);
        r.Word(1).NewClass("Location").Double(1.0).Double(2.0);
        if (!first) r.Long(-17);
        r.String("LOT 5").Byte(8).Byte(9);
        if (!first) r.Byte(11);
        if (first) r.Long(23).Byte(1).Byte(2).Byte(12);
        r.Byte(3).Byte(4);
        auto line = ReadAt<SurveyLine>(r.str(), version);
        EXPECT_EQ(m_left, 0u);
        EXPECT_EQ(line->GetTypeCode(), 52);
        EXPECT_EQ(line->GetWidth(), version >= 6 ? 7 : 3);
        ASSERT_EQ(line->GetVertices().size(), 1u);
        EXPECT_EQ(line->GetName(), "LOT 5");
        EXPECT_EQ(line->GetLineClass(), 8);
        EXPECT_EQ(line->GetFlag(), 9);
        EXPECT_EQ(line->GetObservedLineId(), first ? 23 : -17);
        EXPECT_EQ(line->GetAuxCode(), first ? 12 : 11);
        EXPECT_EQ(line->GetSurveyFlag(), 3);
        EXPECT_EQ(line->GetSecondFlag(), 4);
        // A bare vertex is the reader's to keep.
        EXPECT_EQ(m_unadopted.size(), 1u);
    }
}

TEST_F(DrawingRecordTest, DrawingRecordSkipFlagFromVersion13) {
    for (uint8_t version : {12, 13, 30}) {
        SCOPED_TRACE(int{version});
        RecordBytes r;
        r.NewClass("PreCompGraphic").Word(0);
        r.Double(1).Double(2).Double(3).Double(4);
        r.Word(0).String("ROAD").Word(500).Word(7).Byte(1).Byte(1);
        if (version >= 13) r.Byte(1);
        r.Byte(0xEE);  // what follows the record
        auto drawing = ReadAt<GraphicContainer>(r.str(), version);
        EXPECT_EQ(m_left, 1u);
        EXPECT_EQ(drawing->GetName(), "ROAD");
        EXPECT_EQ(drawing->GetScale(), 500);
        EXPECT_EQ(drawing->GetId(), 7);
        EXPECT_TRUE(drawing->IsMarkedDeleted());
        EXPECT_EQ(drawing->GetLabelled(), 1);
        EXPECT_EQ(drawing->GetSkipInVarloFile(), version >= 13 ? 1 : 0);
        double x1, y1, x2, y2;
        drawing->GetExtent(x1, y1, x2, y2);
        EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({1, 2, 3, 4}));
    }
}

TEST_F(DrawingRecordTest, TruncatedPlanTableIsRefused) {
    RecordBytes r;
    r.NewClass("GraphicContainer").Word(0);
    r.Double(0).Double(0).Double(1).Double(1);
    r.Word(1).NewClass("MapTable");
    EXPECT_THROW(ReadAt<GraphicContainer>(r.str(), 30), ArchiveError);
}

// A drawing of points, a line over three cells sharing their locations, a
// text, with every stored field set.
class DrawingRoundTripTest : public DrawingRecordTest {
protected:
    void Fill(GraphicContainer& drawing) {
        drawing.SetId(9);  // before filing: the cells carry it
        DrawingBuilder build(drawing);
        Discrete* a = build.Point(500, 500);
        Discrete* b = build.Point(1500, 500);
        Discrete* c = build.Point(-500, -500);
        m_line = build.Line({a, b, c});
        build.Line({a, c});
        build.Text("LOT 12", 600, 600);
        drawing.SetExtent(-1, -2, 3, 4);
        drawing.SetScale(500);
        drawing.SetStatus(1);
        drawing.SetLabelled(1);
        drawing.SetSkipInVarloFile(1);
        drawing.SetDistanceScaling(1);
        drawing.SetShowPoints(0);
        drawing.SetLengthUnit(kReadoutFeet);
        drawing.SetCurrentLineType(55);
    }
    Linear* m_line = nullptr;
};

TEST_F(DrawingRoundTripTest, WrittenAndReadBackKeepsFieldsAndSharing) {
    m_ws.SetVersionRead(kJobFileVersion);
    GraphicContainer drawing("SKETCH");
    Fill(drawing);
    ASSERT_TRUE(DrawingFaults(drawing).empty());
    Archive out;
    out.WriteObject(&drawing);
    const std::string bytes = out.TakeBuffer();

    auto read = ReadAt<GraphicContainer>(bytes, kJobFileVersion);
    EXPECT_EQ(m_left, 0u);
    EXPECT_TRUE(m_unadopted.empty());
    EXPECT_EQ(read->GetName(), "SKETCH");
    EXPECT_EQ(read->GetScale(), 500);
    EXPECT_EQ(read->GetId(), 9);
    EXPECT_EQ(read->GetStatus(), 1);
    EXPECT_EQ(read->GetLabelled(), 1);
    EXPECT_EQ(read->GetSkipInVarloFile(), 1);
    // What is not stored starts from its default.
    EXPECT_EQ(read->GetDistanceScaling(), 0);
    EXPECT_EQ(read->GetShowPoints(), 1);
    EXPECT_EQ(read->GetLengthUnit(), kReadoutMetre);
    EXPECT_EQ(read->GetCurrentLineType(), 50);
    EXPECT_TRUE(DrawingFaults(*read).empty());
    for (const auto& [key, cell] : read->GetCells()) {
        EXPECT_FALSE(cell->IsNonOwning());  // index cells
        EXPECT_EQ(cell->GetKey(), key);
        EXPECT_EQ(cell->GetOwnerId(), 9);
    }
    // The three-cell line is one object in its three cells; the point's
    // location is the line's vertex.
    std::vector<Linear*> seen;
    for (const auto& [key, cell] : read->GetCells())
        for (Linear* line : cell->Lines().Items())
            if (line->GetVertices().size() == 3) seen.push_back(line);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[1], seen[2]);
    Location* first = seen[0]->GetVertices()[0];
    auto* point = dynamic_cast<Discrete*>(first->GetPointFeature());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetLocation(), first);
    EXPECT_EQ(point->GetAttachedLines().size(), 2u);

    Archive again;
    again.WriteObject(read.get());
    EXPECT_EQ(again.TakeBuffer(), bytes);
}

TEST_F(DrawingRoundTripTest, JobWithDrawingsWritesTheSameBytesAgain) {
    m_ws.SetJobInfo(std::make_unique<JobInfo>());
    for (int32_t mode : {kSerializeWholeJob, kSerializeGraphicsOnly}) {
        SCOPED_TRACE(mode);
        m_ws.SetSerializationMode(mode);
        MapObj store;
        auto* sketch = new PreCompGraphic("SKETCH");
        store.AddGraphicContainer(sketch);
        Fill(*sketch);
        store.AddGraphicContainer(new CadCompGraphic("COMP"));
        m_ws.SetVersionRead(kJobFileVersion);
        Archive out;
        store.Serialize(out);
        const std::string bytes = out.TakeBuffer();

        MapObj loaded;
        Archive in(bytes);
        loaded.Serialize(in);
        ASSERT_EQ(loaded.GetGraphicContainers().size(), 2u);
        EXPECT_NE(dynamic_cast<CadCompGraphic*>(loaded.FindGraphicContainerText("COMP")), nullptr);
        EXPECT_EQ(loaded.FindGraphicContainerText("SKETCH")->GetStore(), &loaded);
        m_ws.SetVersionRead(kJobFileVersion);
        Archive again;
        loaded.Serialize(again);
        EXPECT_EQ(again.TakeBuffer(), bytes);
    }
    m_ws.SetSerializationMode(kSerializeWholeJob);
}

// The drawing's chosen sheet library and its shown sheets come back with
// the job, and the job is written again byte for byte. A job without a
// chosen library ends as it always did; a link whose library or drawing
// is gone is passed by.
TEST_F(DrawingRoundTripTest, TheChosenSheetLibraryComesBackWithTheJob) {
    m_ws.SetJobInfo(std::make_unique<JobInfo>());
    m_ws.SetSerializationMode(kSerializeWholeJob);
    auto write = [&](MapObj& store) {
        m_ws.SetVersionRead(kJobFileVersion);
        Archive out;
        store.Serialize(out);
        return out.TakeBuffer();
    };
    MapObj store;
    auto* sketch = new PreCompGraphic("SAMPLE");
    store.AddGraphicContainer(sketch);
    Fill(*sketch);
    store.AddGraphicContainer(new PreCompGraphic("OTHER"));
    auto* library = new SheetLibrary("LIB1");
    auto* sheet = new PlanRect();
    sheet->SetName("CP1");
    library->AddSheet(sheet);
    store.AddSheetLibrary(library);
    store.AddSheetLibrary(new SheetLibrary("LIB2"));
    const std::string plain = write(store);
    sketch->SetSheetLibrary(library);
    sketch->SetShowSheets(1);
    const std::string bytes = write(store);
    // The records are those of a job without the link; the link follows.
    ASSERT_GT(bytes.size(), plain.size());
    EXPECT_EQ(bytes.substr(0, plain.size()), plain);

    MapObj loaded;
    Archive in(bytes);
    loaded.Serialize(in);
    GraphicContainer* read = loaded.FindGraphicContainer("SAMPLE");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSheetLibrary(), loaded.FindSheetLibrary("LIB1"));
    ASSERT_NE(read->GetSheetLibrary(), nullptr);
    EXPECT_EQ(read->GetSheetLibrary()->GetCount(), 1);
    EXPECT_EQ(read->GetShowSheets(), 1);
    EXPECT_EQ(loaded.FindGraphicContainer("OTHER")->GetSheetLibrary(), nullptr);
    EXPECT_EQ(write(loaded), bytes);

    // The library deleted: the drawing forgets it, and so does the file.
    loaded.DeleteSheetLibrary("LIB1");
    EXPECT_EQ(read->GetSheetLibrary(), nullptr);
    MapObj without;
    const std::string gone = write(loaded);
    Archive again(gone);
    without.Serialize(again);
    EXPECT_EQ(without.FindGraphicContainer("SAMPLE")->GetSheetLibrary(), nullptr);
    // A damaged link list is dropped; the job is read whole.
    std::string damaged = bytes.substr(0, bytes.size() - 3);
    MapObj partial;
    Archive cut(damaged);
    EXPECT_NO_THROW(partial.Serialize(cut));
    EXPECT_EQ(partial.GetGraphicContainers().size(), 2u);
}

// ---- One owner per object ---------------------------------------------

TEST_F(DrawingRecordTest, SharedLocationsAreFreedOnceInEitherOrder) {
    for (bool stationFirst : {true, false}) {
        SCOPED_TRACE(stationFirst);
        auto station = std::make_unique<Station>("A");
        station->SetCoordinates(100, 100);
        Location* held = station->GetLocation();
        auto drawing = std::make_unique<GraphicContainer>("SKETCH");
        auto* point = new Discrete(held);
        EXPECT_FALSE(point->OwnsLocation());
        drawing->AddPoint(point);
        Location bare(3100, 100);  // a vertex without a point
        DrawingBuilder build(*drawing);
        Discrete* far = build.Point(1100, 100);
        for (int i = 0; i < 2; ++i) {
            auto* line = new Linear;
            for (Location* v : {held, far->GetLocation(), &bare}) line->AddVertex(v);
            point->AttachLine(line);
            far->AttachLine(line);
            drawing->AddLine(line);
        }
        EXPECT_TRUE(DrawingFaults(*drawing).empty());
        if (stationFirst) {
            station.reset();
            drawing.reset();
        } else {
            drawing.reset();
            EXPECT_EQ(held->GetPointFeature(), nullptr);
            station.reset();
        }
    }
}

TEST_F(DrawingRecordTest, PointsGoWithTheirDrawingAndLinesWithTheStore) {
    int freed = 0;
    auto* location = new CountedLocation(10, 10, freed);
    {
        Discrete point(location);
        Linear line;
        line.AddVertex(location);
        point.AttachLine(&line);
    }
    EXPECT_EQ(freed, 1);  // with the point, not the line

    MapObj store;
    auto* drawing = new GraphicContainer("SKETCH");
    store.AddGraphicContainer(drawing);
    auto* a = new CountedLocation(10, 10, freed);
    auto* b = new CountedLocation(2010, 10, freed);
    drawing->AddPoint(new Discrete(a));
    drawing->AddPoint(new Discrete(b));
    auto* line = new Linear;
    line->AddVertex(a);
    line->AddVertex(b);
    drawing->AddLine(line);
    EXPECT_EQ(store.DeleteGraphicContainer("SKETCH"), 1);
    EXPECT_EQ(freed, 3);  // the points at once
    EXPECT_EQ(store.GetSpatialCount(), 1u);  // the line until the store goes
}

TEST_F(DrawingRecordTest, DeletedDrawingHandsItsLinesToItsOwnStore) {
    MapObj store;
    MapObj other;
    SetMapObj(&other);  // not the drawing's store
    auto* drawing = new GraphicContainer("SKETCH");
    store.AddGraphicContainer(drawing);
    DrawingBuilder build(*drawing);
    build.Line({build.Point(500, 500), build.Point(1500, 500), build.Point(2500, 500)});
    build.Text("12", 999, 999);
    build.Text("", 10, 10);  // cannot be filed: the store keeps it
    EXPECT_EQ(store.GetObjectListCount(), 1u);
    EXPECT_EQ(store.DeleteGraphicContainer("SKETCH"), 1);
    EXPECT_EQ(store.GetSpatialCount(), 1u);
    EXPECT_EQ(store.GetObjectListCount(), 2u);
    EXPECT_EQ(other.GetSpatialCount(), 0u);
    SetMapObj(nullptr);
}

// A cell record holding the given points (object references written by the
// caller).
TEST_F(DrawingRecordTest, DamagedFilesAreOwnedOnceOrRefused) {
    m_ws.SetVersionRead(kJobFileVersion);
    // A point listed in two cells is read, and freed once.
    {
        GraphicContainer drawing("SKETCH");
        DrawingBuilder(drawing).Point(10, 10);
        Discrete* point = drawing.GetCells().begin()->second->Points().Items()[0];
        drawing.GetCell(GridCode::KeyOf(5000, 5000))->AddPoint(point);
        Archive out;
        out.WriteObject(&drawing);
        auto read = ReadAt<GraphicContainer>(out.TakeBuffer(), kJobFileVersion);
        EXPECT_EQ(read->GetCells().size(), 2u);
        // Still both listed; the drawing frees it once.
        drawing.GetCell(GridCode::KeyOf(5000, 5000))->RemovePoint(point);
    }
    // Two points on one point-owned location: refused.
    {
        Location shared(1, 1);
        Discrete first(&shared);
        Discrete second(&shared);
        GraphicContainer drawing("SKETCH");
        GridCode* cell = drawing.GetCell(GridCode::KeyOf(1, 1));
        cell->AddPoint(&first);
        cell->AddPoint(&second);
        Archive out;
        out.WriteObject(&drawing);
        cell->ClearLists();
        first.ForgetLocation(&shared);
        second.ForgetLocation(&shared);
        shared.SetPointFeature(nullptr);
        try {
            ReadAt<GraphicContainer>(out.TakeBuffer(), kJobFileVersion);
            ADD_FAILURE() << "read";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.GetKind(), ArchiveError::Kind::BadIndex);
        }
    }
    // A line filed in two drawings of one file: refused, nothing freed twice
    // or lost.
    {
        GraphicContainer first("ONE");
        GraphicContainer second("TWO");
        DrawingBuilder build(first);
        Linear* line = build.Line({build.Point(10, 10), build.Point(1010, 10)});
        build.Point(20, 20);
        second.GetCell(GridCode::KeyOf(10, 10))->AddLine(line);
        DrawingBuilder(second).Point(30, 30);
        Archive out;
        out.WriteObject(&first);
        out.WriteObject(&second);
        second.GetCell(GridCode::KeyOf(10, 10))->RemoveLine(line);
        const std::string bytes = out.TakeBuffer();
        Archive in(bytes);
        auto readFirst = in.ReadOwned<GraphicContainer>();
        EXPECT_THROW(in.ReadOwned<GraphicContainer>(), ArchiveError);
    }
    // Two points on one station-held location: read, each freed once; the
    // location links to the last point read.
    {
        Station station("A");
        station.SetCoordinates(1, 1);
        auto* first = new Discrete(station.GetLocation());
        auto* second = new Discrete(station.GetLocation());
        GraphicContainer drawing("SKETCH");
        drawing.AddPoint(first);
        drawing.AddPoint(second);
        Archive out;
        out.WriteObject(&station);
        out.WriteObject(&drawing);
        const std::string bytes = out.TakeBuffer();
        Archive in(bytes);
        auto readStation = in.ReadOwned<Station>();
        auto read = in.ReadOwned<GraphicContainer>();
        EXPECT_TRUE(in.ReleaseUnadopted().empty());
        auto points = read->GetCells().begin()->second->Points().Items();
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(readStation->GetLocation()->GetPointFeature(), points[1]);
        read.reset();
        EXPECT_EQ(readStation->GetLocation()->GetPointFeature(), nullptr);
    }
}

// ---- Closing a job: every drawing's features in one sweep ------------------

struct FreedCount {
    int locations = 0;
    int lines = 0;
    int texts = 0;
    bool operator==(const FreedCount&) const = default;
};

class CountedLine : public Linear {
public:
    explicit CountedLine(FreedCount& freed) : m_freed(&freed) {}
    ~CountedLine() override { ++m_freed->lines; }

private:
    FreedCount* m_freed;
};

class CountedText : public GraphicText {
public:
    explicit CountedText(FreedCount& freed) : m_freed(&freed) {}
    ~CountedText() override { ++m_freed->texts; }

private:
    FreedCount* m_freed;
};

// A job of two drawings whose features lie in many cells: lines and texts
// spanning cells, a point listed in two cells, a line already handed to
// the store while still filed, and objects kept for undelete (one out of
// the cells, one still filed). Answers how many objects of each kind it
// made.
FreedCount BuildSweepJob(MapObj& store, FreedCount& freed) {
    FreedCount made;
    auto* first = new GraphicContainer("A");
    auto* second = new GraphicContainer("B");
    store.AddGraphicContainer(first);
    store.AddGraphicContainer(second);
    auto point = [&](GraphicContainer& drawing, double x, double y) {
        ++made.locations;
        auto* p = new Discrete(new CountedLocation(x, y, freed.locations));
        drawing.AddPoint(p);
        return p;
    };
    auto line = [&](GraphicContainer& drawing, std::initializer_list<Discrete*> points) {
        ++made.lines;
        auto* l = new CountedLine(freed);
        for (Discrete* p : points) {
            l->AddVertex(p->GetLocation());
            p->AttachLine(l);
        }
        drawing.AddLine(l);
        return l;
    };
    auto text = [&](GraphicContainer& drawing, double x, double y, float height) {
        ++made.texts;
        auto* t = new CountedText(freed);
        t->SetText("LOT 12");
        t->SetHeight(height);
        t->SetPosition(x, y);
        drawing.AddText(t);
        return t;
    };
    for (GraphicContainer* drawing : {first, second}) {
        // 80 x 80 points 70 m apart over 6 x 6 cells, joined row by row:
        // thousands, as the sweep sorts large lists otherwise than small.
        constexpr int kSide = 80;
        std::vector<Discrete*> grid;
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
                grid.push_back(point(*drawing, 5.0 + 70.0 * column, 5.0 + 70.0 * row));
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column + 1 < kSide; ++column)
                line(*drawing, {grid[row * kSide + column], grid[row * kSide + column + 1]});
        line(*drawing, {grid.front(), grid[kSide * 40 + 40], grid.back()});  // across the grid
        // A point listed in a second cell is still freed once.
        drawing->GetCell(GridCode::KeyOf(4500.0, 4500.0))->AddPoint(grid[1]);
        for (int i = 0; i < 10; ++i) text(*drawing, 300.0 + 480.0 * i, 900.0, 2.0f);
        text(*drawing, 990.0, 990.0, 600.0f);  // over four cells
    }
    // Deleted and kept for undelete: out of the cells, and still filed.
    Linear* kept = line(*first, {point(*first, 3333.0, 3333.0), point(*first, 3444.0, 3444.0)});
    first->RemoveLineEverywhere(kept);
    first->RememberDeleted(kept, kDeletedLine);
    first->RememberDeleted(text(*first, 4100.0, 4100.0, 2.0f), kDeletedText);
    // Handed over while still filed.
    store.AddSpatial(line(*second, {point(*second, 20.0, 20.0), point(*second, 2020.0, 20.0)}));
    return made;
}

TEST_F(DrawingRecordTest, ClosingAJobFreesWhatDeletingEachDrawingFrees) {
    const size_t poolBefore = object_pool::LiveCount();
    // Plain: each drawing goes on its own, then the store.
    FreedCount plain;
    FreedCount made;
    {
        auto store = std::make_unique<MapObj>();
        made = BuildSweepJob(*store, plain);
        ASSERT_EQ(store->DeleteGraphicContainer("A"), 1);
        ASSERT_EQ(store->DeleteGraphicContainer("B"), 1);
        // The points went with their drawings; lines and texts wait for the
        // store, each once.
        EXPECT_EQ(plain.locations, made.locations);
        EXPECT_EQ(plain.lines, 1);  // the one kept for undelete
        EXPECT_EQ(store->GetSpatialCount(), static_cast<size_t>(made.lines - 1));
        EXPECT_EQ(store->GetObjectListCount(), static_cast<size_t>(made.texts - 1));
    }
    EXPECT_EQ(plain, made);
    // Bulk: the store goes with its drawings in one sweep.
    FreedCount bulk;
    {
        auto store = std::make_unique<MapObj>();
        BuildSweepJob(*store, bulk);
    }
    EXPECT_EQ(bulk, made);
    EXPECT_EQ(object_pool::LiveCount(), poolBefore);
}

TEST_F(DrawingRecordTest, DeletingOneDrawingLeavesTheOtherWhole) {
    FreedCount freed;
    FreedCount made;
    {
        auto store = std::make_unique<MapObj>();
        made = BuildSweepJob(*store, freed);
        GraphicContainer* other = store->FindGraphicContainerText("B");
        ASSERT_NE(other, nullptr);
        const Inventory before = InventoryOf(*other);
        const std::vector<std::string> faults = DrawingFaults(*other);
        Linear* handed = InventoryOf(*store->FindGraphicContainerText("A")).lines.front();
        ASSERT_EQ(store->DeleteGraphicContainer("A"), 1);
        const Inventory after = InventoryOf(*other);
        EXPECT_EQ(after.points, before.points);
        EXPECT_EQ(after.lines, before.lines);
        EXPECT_EQ(after.texts, before.texts);
        EXPECT_EQ(DrawingFaults(*other), faults);
        for (const Discrete* point : after.points) {
            double x = 0.0;
            double y = 0.0;
            EXPECT_TRUE(point->GetLocation(x, y));
        }
        // A line handed over with the deleted drawing is taken back once,
        // and handed over again once.
        EXPECT_EQ(store->RemoveSpatial(handed), 1);
        EXPECT_EQ(store->RemoveSpatial(handed), 0);
        EXPECT_EQ(store->AddSpatial(handed), 1);
        EXPECT_EQ(store->AddSpatial(handed), 0);
        EXPECT_EQ(freed.lines, 1);  // only the one kept for undelete
    }
    EXPECT_EQ(freed, made);
}

TEST_F(DrawingRecordTest, DisplacedDrawingFreesItsFeaturesWithTheStore) {
    FreedCount freed;
    FreedCount made;
    {
        MapObj store;
        made = BuildSweepJob(store, freed);
        // A new drawing under the same name displaces the first; it goes
        // last, after the store's work lists were purged.
        store.AddGraphicContainer(new GraphicContainer("A"));
    }
    EXPECT_EQ(freed, made);
}

}  // namespace
