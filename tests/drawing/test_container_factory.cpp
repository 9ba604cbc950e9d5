// The drawing window's factory: the window kind picks the drawing's class,
// the job's graphic counter numbers it and the job store takes it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/ContainerFactory.h"
#include "drawing/GraphicContainer.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "plan/Plan.h"
#include "platform/Fakes.h"

namespace {

// The function under test takes neither job nor store as an argument, so the fixture installs both
// globally: a workspace whose job counter stands at 40, and an empty store. Tests can then read
// back the number given and the drawing filed.
class ContainerFactoryTest : public ::testing::Test {
protected:
    ContainerFactoryTest() {
        SetWorkspace(&m_ws);
        auto job = std::make_unique<JobInfo>();
        job->SetGraphicCounter(40);
        m_ws.SetJobInfo(std::move(job));
        SetMapObj(m_store);
    }
    // This body runs before the members are destroyed, so the store goes while the workspace is
    // still installed. Clearing both globals afterwards keeps the next test from seeing pointers
    // to dead objects.
    ~ContainerFactoryTest() override {
        delete m_store;
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    Workspace m_ws;
    FakeMessageService m_messages;
    MapObj* m_store = new MapObj;
};

TEST_F(ContainerFactoryTest, WindowKindChoosesTheClassAndTheJobNumbersIt) {
    struct Case {
        int16_t kind;
        const char* name;
        const CRuntimeClass* cls;
        uint16_t containerKind;
    };
    const Case cases[] = {
        {kDrawingWindowSketch, "SKETCH", RUNTIME_CLASS(PreCompGraphic), kContainerDrawing},
        {kDrawingWindowComputation, "COMP", RUNTIME_CLASS(CadCompGraphic), kContainerDrawing},
        {kDrawingWindowPlan, "CP 1", RUNTIME_CLASS(PreCompPlan), kContainerPlan},
        {kDrawingWindowPlan46, "CP 2", RUNTIME_CLASS(PreCompPlan), kContainerPlan},
    };
    // Incremented before each comparison below, so the four drawings must get 41, 42, 43 and 44,
    // and the counter must end on the last number given.
    uint16_t id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GraphicContainer* made = CreateGraphicContainer(c.name, c.kind);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetRuntimeClass(), c.cls);
        EXPECT_EQ(made->GetContainerKind(), c.containerKind);
        EXPECT_EQ(made->GetName(), c.name);
        EXPECT_EQ(made->GetId(), ++id);
        EXPECT_EQ(m_store->FindGraphicContainerText(c.name), made);
        EXPECT_EQ(made->GetStore(), m_store);
    }
    EXPECT_EQ(m_ws.GetJobInfo()->GetGraphicCounter(), 44);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(ContainerFactoryTest, OtherKindsMakeNothingAndSaySo) {
    for (int16_t kind : {int16_t{7}, int16_t{0}, int16_t{30}, int16_t{40}, int16_t{-1}}) {
        SCOPED_TRACE(kind);
        // The fake collects messages across calls; without clearing, the count of one would hold
        // for the first kind only.
        m_messages.m_calls.clear();
        EXPECT_EQ(CreateGraphicContainer("X", kind), nullptr);
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, "Graphic Container Not Specified !");
    }
    EXPECT_TRUE(m_store->GetGraphicContainers().empty());
    // A refused kind must not use up a number either: the counter still stands at its starting 40.
    EXPECT_EQ(m_ws.GetJobInfo()->GetGraphicCounter(), 40);
}

TEST_F(ContainerFactoryTest, WithoutAJobStoreNothingIsLeftOwnerless) {
    // The fixture's own pointer keeps the store, so it can be taken away for one call and put
    // back. A null result means the caller has no drawing to free.
    SetMapObj(nullptr);
    EXPECT_EQ(CreateGraphicContainer("SKETCH", kDrawingWindowSketch), nullptr);
    SetMapObj(m_store);
}

}  // namespace
