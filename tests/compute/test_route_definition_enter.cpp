// One Enter on an empty station entry box saves the route in the
// definition dialogs that say so (traverse, lot, direct line, connection
// line); the coordinate-connection dialog only moves to Done, and its
// second Enter saves.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "compute/ConnectionLineDef.h"
#include "compute/ConnectivityDef.h"
#include "compute/DirectLineDef.h"
#include "compute/LotDef.h"
#include "compute/TraverseDef.h"
#include "route_job_builder.h"

namespace {

using Control = ConnectivityDefForm::Control;

class RouteDefinitionEnter : public RouteJob {
protected:
    RouteDefinitionEnter() {
        SetFrameService(&m_frame);
        for (const char* name : {"1", "2", "3"}) Fresh(name);
        Line("1", "2", 0.0, 10.0);
        Line("2", "3", 90.0, 10.0);
    }
    // m_frame is destroyed right after this body, so the registered pointer has to be withdrawn
    // here.
    ~RouteDefinitionEnter() override { SetFrameService(nullptr); }

    FakeFrameService m_frame;
};

TEST_F(RouteDefinitionEnter, AnEmptyEntrySavesWhereTheDialogSaysOneEnter) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ConnectivityDefForm>()> make;
        // Counted from the first Enter on the empty entry box, after the three stations are in.
        int entersToSave;
    } cases[] = {
        {"traverse", [] { return std::make_unique<TraverseDefForm>(); }, 1},
        {"lot", [] { return std::make_unique<LotDefForm>(); }, 1},
        {"direct line", [] { return std::make_unique<DirectLineDefForm>(); }, 1},
        {"connection line", [] { return std::make_unique<ConnectionLineDefForm>(); }, 1},
        {"coordinate connection", [] { return std::make_unique<ConnectivityDefForm>(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ConnectivityDefForm> form = c.make();
        form->OpenDefinition();
        form->m_idText = "5";
        for (const char* station : {"1", "2", "3"}) {
            form->m_entryText = station;
            form->OnEnter(Control::Entry);
        }
        // Stops the whole test, not just this row, because the empty Enter has nothing to save
        // unless all three stations were taken.
        ASSERT_EQ(form->m_routeText, "1,2,3");
        form->m_entryText.clear();
        form->OnEnter(Control::Entry);
        // A two-Enter dialog must still have an empty list here; an entry at this point would mean
        // that it saved too early.
        EXPECT_EQ(form->m_entries.size(), c.entersToSave == 1 ? 1u : 0u);
        if (c.entersToSave == 2) {
            EXPECT_EQ(form->m_focus, Control::Done);
            form->OnEnter(Control::Done);
            EXPECT_EQ(form->m_entries.size(), 1u);
        }
        EXPECT_TRUE(form->m_routeText.empty());
        // The streamed front() is evaluated only when the check fails, so it is not reached on an
        // empty list.
        EXPECT_TRUE(m_messages.Texts().empty()) << m_messages.Texts().front();
    }
}

}  // namespace
