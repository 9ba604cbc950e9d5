// The drawable base: defaults of every feature, the operations a plain
// feature answers, the drawing of the active window, and the record.

#include <memory>
#include <string>

#include "model/ActiveView.h"
#include "model/Spatial.h"
#include "model/Workspace.h"
#include "test_record_bytes.h"

#include <gtest/gtest.h>

namespace {

// Hands back the pointer it was built with and never dereferences or frees it. A test may
// therefore pass null or an address where no container was ever built, as long as it only compares
// the result.
class FakeDrawingView : public ActiveDrawingView {
public:
    explicit FakeDrawingView(GraphicContainer* container) : m_container(container) {}
    GraphicContainer* GetGraphicContainer() const override { return m_container; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }

private:
    GraphicContainer* m_container;
};

class SpatialBase : public ::testing::Test {
protected:
    SpatialBase() { SetWorkspace(&m_workspace); }
    // The destructor body runs before members are destroyed, so the global workspace pointer is
    // cleared while m_workspace still exists.
    ~SpatialBase() override { SetWorkspace(nullptr); }

    Workspace m_workspace;
};

TEST_F(SpatialBase, ANewFeatureHasTheDefaults) {
    Spatial feature;
    EXPECT_EQ(feature.GetTypeCode(), 0);
    EXPECT_EQ(feature.GetColor(), 3);
    EXPECT_EQ(feature.GetWidth(), 3);
    EXPECT_EQ(feature.GetContainerId(), 0);

    feature.SetTypeCode(37);
    feature.SetColor(12);
    // A negative width is kept as given; the setter neither clamps nor rejects it.
    feature.SetWidth(-5);
    feature.SetContainerId(21);
    EXPECT_EQ(feature.GetTypeCode(), 37);
    EXPECT_EQ(feature.GetColor(), 12);
    EXPECT_EQ(feature.GetWidth(), -5);
    EXPECT_EQ(feature.GetContainerId(), 21);
}

TEST_F(SpatialBase, APlainFeatureHitsNothingAndHasNoEnds) {
    Spatial feature;
    // Out arguments are left as they were.
    Location* marker = reinterpret_cast<Location*>(&feature);
    // The feature's own address serves only as a recognisable non-null value. It is compared and
    // never used as a Location.
    Location* start = marker;
    Location* end = marker;
    // The plain answers differ: 1 from HitTest and IsInBoundingBox, 0 from GetEndPoints. Since
    // neither pointer is written, a caller must not read start or end after asking a plain
    // feature.
    EXPECT_EQ(feature.HitTest(10.0, 20.0, start, end, 1e6), 1);
    EXPECT_EQ(start, marker);
    EXPECT_EQ(end, marker);
    EXPECT_EQ(feature.IsInBoundingBox(10.0, 20.0), 1);
    EXPECT_EQ(feature.GetEndPoints(start, end), 0);
    EXPECT_EQ(start, marker);
    EXPECT_EQ(end, marker);
    EXPECT_EQ(Spatial::ReturnZero(), 0);
    EXPECT_EQ(feature.ReturnZero(), 0);
    // The drawing operations and the reserved hooks do nothing.
    feature.Draw();
    feature.ReservedHook();
    feature.ReservedHookA(1);
    feature.ReservedHookB(2);
    EXPECT_EQ(feature.GetTypeCode(), 0);
    EXPECT_EQ(feature.GetColor(), 3);
}

TEST_F(SpatialBase, CurrentContainerIsTheActiveWindowsDrawing) {
    // Eight aligned bytes give a distinct address without building a GraphicContainer. Nothing may
    // dereference it; the test checks only that the same pointer comes back.
    alignas(8) char storage[8];
    auto* drawing = reinterpret_cast<GraphicContainer*>(storage);
    FakeDrawingView view(drawing);
    m_workspace.SetActiveCadView(&view);
    GraphicContainer* out = nullptr;
    EXPECT_EQ(Spatial::GetCurrentContainer(out), 1);
    EXPECT_EQ(out, drawing);
    // The view is a local that dies before the fixture's workspace, so it is taken out here to
    // leave no dangling pointer behind.
    m_workspace.SetActiveCadView(nullptr);
}

// An export started from the main frame runs with no drawing window: the
// callers are told there is no drawing instead of being handed a window
// that is not there.
TEST_F(SpatialBase, NoDrawingWindowGivesNoContainer) {
    alignas(8) char storage[8];
    auto* stale = reinterpret_cast<GraphicContainer*>(storage);
    // Starting from a non-null value proves that a failed call writes null itself, unlike HitTest,
    // which leaves its out arguments alone.
    GraphicContainer* out = stale;
    EXPECT_EQ(Spatial::GetCurrentContainer(out), 0);
    EXPECT_EQ(out, nullptr);

    // A window that shows no drawing answers the same.
    FakeDrawingView empty(nullptr);
    m_workspace.SetActiveCadView(&empty);
    out = stale;
    EXPECT_EQ(Spatial::GetCurrentContainer(out), 0);
    EXPECT_EQ(out, nullptr);
    m_workspace.SetActiveCadView(nullptr);
}

TEST_F(SpatialBase, RecordRoundTrip) {
    Spatial feature;
    feature.SetTypeCode(103);
    feature.SetColor(7);
    feature.SetWidth(25);
    feature.SetContainerId(4);
    const std::string bytes = StoreRecord(feature);
    // The record is the type byte, the colour byte and the width as a word. Container id 4 appears
    // nowhere in it.
    EXPECT_EQ(bytes, RecordBytes().Byte(103).Byte(7).Word(25).str());

    Spatial read;
    EXPECT_TRUE(LoadRecord(m_workspace, read, bytes, kJobFileVersion));
    EXPECT_EQ(read.GetTypeCode(), 103);
    EXPECT_EQ(read.GetColor(), 7);
    EXPECT_EQ(read.GetWidth(), 25);

    // Saving writes the width whatever version was read last.
    m_workspace.SetVersionRead(5);
    EXPECT_EQ(StoreRecord(feature), bytes);
}

TEST_F(SpatialBase, OldFilesHoldNoPenWidth) {
    // Only type 12 and colour 1 are present. For versions 1 and 5 the loader must not look for a
    // width, and the constructor's 3 remains.
    const std::string v5 = RecordBytes().Byte(12).Byte(1).str();
    for (uint8_t version : {1, 5}) {
        SCOPED_TRACE(testing::Message() << "version " << int(version));
        Spatial feature;
        EXPECT_TRUE(LoadRecord(m_workspace, feature, v5, version));
        EXPECT_EQ(feature.GetTypeCode(), 12);
        EXPECT_EQ(feature.GetColor(), 1);
        EXPECT_EQ(feature.GetWidth(), 3);
    }
    Spatial feature;
    // Version 6 is on the other side of the boundary: the same two bytes are followed by a width
    // word, and 9 replaces the default 3.
    EXPECT_TRUE(LoadRecord(m_workspace, feature, RecordBytes().Byte(12).Byte(1).Word(9).str(), 6));
    EXPECT_EQ(feature.GetWidth(), 9);
}

TEST_F(SpatialBase, AFeatureReadBackBelongsToNoDrawing) {
    Spatial feature;
    feature.SetContainerId(17);
    feature.SetWidth(8);
    Archive out;
    out.WriteObject(&feature);
    // The class record comes first: six bytes plus the seven letters of the name make 13.
    EXPECT_EQ(out.Buffer().substr(0, 13), RecordBytes().NewClass("Spatial").str());

    Archive in(out.Buffer());
    auto read = in.ReadOwned<Spatial>();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(in.AtEnd());
    // The id 17 set before writing is not stored, so the new object keeps its default 0, while
    // width 8 comes back from the record.
    EXPECT_EQ(read->GetContainerId(), 0);
    EXPECT_EQ(read->GetWidth(), 8);
    EXPECT_EQ(CRuntimeClass::FromName("Spatial")->m_wSchema, 1);
}

}  // namespace
