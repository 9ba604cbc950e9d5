// Command routing along view, document, child frame, main frame and
// application, the update states it gives, and menu 219.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "shell/CommandRouting.h"
#include "shell/Menus.h"
#include "shell/Toolbars.h"

namespace {

// Command target that leaves a trace: a command it runs appends its name and the id to a list
// shared with the other targets, so the list shows which target ran and in what order. The list is
// held by reference and must outlive the target.
class Target : public CommandTarget {
public:
    Target(std::string name, std::vector<std::string>& ran) : m_name(std::move(name)), m_ran(ran) {}
    // The stored handler captures this, so the target has to stay at the same address once a
    // handler is registered.
    void Handle(int id) {
        m_commandMap.On(id, [this, id] { m_ran.push_back(m_name + " " + std::to_string(id)); });
    }
    // Registers an update handler alone. The id still has no command handler here, which lets a
    // test give a target a say in the state without letting it run the command.
    void Update(int id, bool enable, bool check) {
        m_commandMap.OnUpdate(id, [enable, check](CCmdUI& ui) {
            ui.Enable(enable);
            ui.SetCheck(check);
        });
    }

private:
    std::string m_name;
    std::vector<std::string>& m_ran;
};

class Routing : public ::testing::Test {
protected:
    // Declared before the targets because their initializers bind a reference to it, and members
    // are constructed in declaration order.
    std::vector<std::string> m_ran;
    Target m_view{"view", m_ran};
    Target m_doc{"doc", m_ran};
    Target m_child{"child", m_ran};
    Target m_frame{"frame", m_ran};
    Target m_app{"app", m_ran};
};

TEST_F(Routing, FirstTargetWithAHandlerRunsIt) {
    // 7365 is Sign CP in a drawing view and Check Token in the frame; 7359
    // Shooting Line in the computation view and Sign File in the frame.
    m_view.Handle(kCmdCheckToken);
    m_frame.Handle(kCmdCheckToken);
    m_frame.Handle(kCmdSignFile);
    m_app.Handle(kCmdSignFile);
    m_doc.Handle(1);
    m_app.Handle(2);

    CommandTarget* withView[] = {&m_view, &m_doc, &m_child, &m_frame, &m_app};
    // Chain without view, document and child frame. The null entries have to be passed over, so
    // the frame is the first to be asked.
    CommandTarget* noChild[] = {nullptr, nullptr, nullptr, &m_frame, &m_app};
    EXPECT_TRUE(RouteCommand(withView, kCmdCheckToken));
    EXPECT_TRUE(RouteCommand(noChild, kCmdCheckToken));
    EXPECT_TRUE(RouteCommand(withView, kCmdSignFile));
    EXPECT_TRUE(RouteCommand(withView, 1));
    EXPECT_TRUE(RouteCommand(withView, 2));
    // Only the document handles 1 and this chain has none, so nothing runs. Id 3 has no handler
    // anywhere. Neither call may add to the list.
    EXPECT_FALSE(RouteCommand(noChild, 1));
    EXPECT_FALSE(RouteCommand(withView, 3));
    // Sign File gives "frame 7359" although the application handles it too, because the frame
    // comes earlier in the chain.
    EXPECT_EQ(m_ran, (std::vector<std::string>{"view 7365", "frame 7365", "frame 7359", "doc 1",
                                               "app 2"}));
}

TEST_F(Routing, UpdateStatesComeFromTheFirstTargetThatHandlesTheId) {
    m_view.Update(10, false, false);  // the view disables what the frame would run
    m_frame.Handle(10);
    m_child.Update(11, true, true);
    m_frame.Handle(12);  // a handler without an update handler: enabled
    m_app.Update(13, true, false);
    CommandTarget* chain[] = {&m_view, &m_doc, &m_child, &m_frame, &m_app};

    struct Case {
        int id;
        bool enabled;
        bool checked;
    };
    // Id 11 has only an update handler, and that is enough to enable and check it. Id 12 has only
    // a command handler, so it comes out enabled with the old check mark cleared. Id 14 is known
    // to no target and ends disabled and unchecked.
    for (const Case c : {Case{10, false, false}, Case{11, true, true}, Case{12, true, false},
                         Case{13, true, false}, Case{14, false, false}}) {
        SCOPED_TRACE(c.id);
        CCmdUI ui(c.id);
        // Both flags start true so that a false result must have been written by the routing and
        // cannot be a leftover default.
        ui.m_enabled = true;
        ui.m_checked = true;  // left from an earlier state
        RouteUpdate(chain, ui);
        EXPECT_EQ(ui.m_enabled, c.enabled);
        EXPECT_EQ(ui.m_checked, c.checked);
    }
}

// Replacing the entry for 5 from inside its own handler must not destroy the closure that is still
// executing. The increment comes after the replacement and goes through a captured reference, so
// it needs those captures alive.
TEST_F(Routing, HandlerThatReplacesItsOwnEntryStillFinishes) {
    int runs = 0;
    CommandMap map;
    map.On(5, [&] {
        map.On(5, [] {});
        ++runs;
    });
    EXPECT_TRUE(map.Run(5));
    EXPECT_EQ(runs, 1);
}

TEST(MainMenu, HoldsTheFullConfigurationInOrder) {
    const auto& menu = MainFrameMenu();
    std::vector<std::string> top;
    for (const MenuItem& item : menu) top.push_back(item.text);
    EXPECT_EQ(top,
              (std::vector<std::string>{"Job", "DigitalSignature", "&Varlo", "&Help", "&Exit"}));
    EXPECT_EQ(menu.back().type, MenuItem::Type::Command);
    EXPECT_EQ(menu.back().id, kCmdAppExit);

    const std::vector<int> ids = MenuCommandIds(menu);
    // One flat list in menu order, with popups opened up and separators left out. 57665 appears
    // twice, the second time for the top-level exit command checked above.
    const std::vector<int> expected{394,  395,  7299, 334,  335,  57665, 7371, 7389,
                                    7390, 7363, 7365, 7367, 7359, 7387,  7364, 7388,
                                    7314, 7318, 7319, 7320, 7331, 7177,  7346, 57665};
    EXPECT_EQ(ids, expected);

    // The separators of the DigitalSignature popup and its Token popup.
    const MenuItem& signature = menu[1];
    // One character per entry: '-' for a separator, 'P' for a popup, 'c' for a command. The 'P' at
    // index 2 of the expected string is the popup the next loop opens.
    std::string shape;
    for (const MenuItem& item : signature.items)
        shape += item.type == MenuItem::Type::Separator ? '-'
                 : item.type == MenuItem::Type::Popup   ? 'P'
                                                        : 'c';
    EXPECT_EQ(shape, "c-P-cc-cc");
    std::string token;
    for (const MenuItem& item : signature.items[2].items)
        token += item.type == MenuItem::Type::Separator ? '-' : 'c';
    EXPECT_EQ(token, "ccc-cc");
}

TEST(MainMenu, TokenItemsHaveIdsNoOtherCommandUses) {
    // A multiset keeps repeated ids, so an id shared by two items gives a count of 2, where a
    // plain set would hide the clash.
    std::multiset<int> used;
    for (int id : MenuCommandIds(MainFrameMenu())) used.insert(id);
    for (const ToolBarDef& bar : MainToolBars())
        for (int id : bar.buttons) used.insert(id);
    for (int id : SketchBar().buttons) used.insert(id);
    for (int id : {kCmdInitToken, kCmdInstallCertToToken}) {
        // Exactly one use: 0 would mean the item is missing, 2 or more that another item or button
        // shares its id.
        EXPECT_EQ(used.count(id), 1u) << id;
        // By All and Shooting Line.
        EXPECT_NE(id, 7362);
        EXPECT_NE(id, 7358);
    }
}

TEST(MainMenu, OnlyTheShellsOwnItemsAreEnabled) {
    // The frame and the application as this build has them; every later
    // item stays disabled until its command is built.
    class WithHandlers : public CommandTarget {
    public:
        explicit WithHandlers(std::initializer_list<int> ids) {
            for (int id : ids) m_commandMap.On(id, [] {});
        }
    };
    // Handlers are given for four ids, but the loop below asks only about ids found in the menu.
    // The tool bar and new-file commands are absent from the expected set because the menu does
    // not hold them.
    WithHandlers frameHandlers{kCmdAppExit, kCmdToolBar};
    WithHandlers appHandlers{kCmdFileNew, kCmdSupport};
    CommandTarget* chain[] = {nullptr, nullptr, nullptr, &frameHandlers, &appHandlers};
    std::set<int> enabled;
    for (int id : MenuCommandIds(MainFrameMenu())) {
        CCmdUI ui(id);
        RouteUpdate(chain, ui);
        if (ui.m_enabled) enabled.insert(id);
    }
    EXPECT_EQ(enabled, (std::set<int>{kCmdAppExit, kCmdSupport}));
}

TEST(ToolBars, TableHoldsSidesCodesAndButtons) {
    const auto bars = MainToolBars();
    // A fatal check, because the lines below index up to bars[4].
    ASSERT_EQ(bars.size(), 5u);
    EXPECT_STREQ(bars[0].caption, "Display");
    EXPECT_EQ(bars[0].side, DockSide::Top);
    EXPECT_EQ(bars[1].side, DockSide::Bottom);
    EXPECT_EQ(bars[2].side, DockSide::Left);
    EXPECT_EQ(bars[3].side, DockSide::Right);
    EXPECT_EQ(bars[4].side, DockSide::Bottom);
    EXPECT_EQ(bars[0].buttons.size(), 19u);
    EXPECT_EQ(bars[1].buttons.size(), 34u);
    EXPECT_EQ(bars[4].buttons.size(), 25u);
    EXPECT_EQ(ReducedDisplayBar().buttons,
              (std::vector<int>{600, 601, 602, 603, 604, 617, 0, 691}));
    EXPECT_EQ(ReducedDisplayBar().bitmap, 256);
    for (int code : {50, 60, 80, 90, 100, 101}) EXPECT_NE(FindToolBar(code), nullptr) << code;
    // A code with no tool bar yields null, so a caller has to test the result before using it.
    EXPECT_EQ(FindToolBar(70), nullptr);
    EXPECT_STREQ(FindToolBar(80)->caption, "Geometry Line & Circle");
    // The comparison is character by character, so the double space and the closing newline are
    // part of the expected text.
    EXPECT_STREQ(FindToolBar(80)->failureTrace, "Failed to create  geo line bar\n");
}

}  // namespace
