// "Search Route " on the sample job, opened from the computation window's
// Compute popup: Enter in the station box searches, the list shows the
// definitions through the station, a station no route uses warns, and
// Exit closes the dialog.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "compute/ui/RouteExtractDlg.h"
#include "gui/entry_windows.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "shell/MainFrame.h"
#include "shell/ToolCommands.h"
#include "shell/WindowKinds.h"

namespace {

QStringList SearchRows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

void SearchByEnter(CRouteExtractDlg& dialog, const char* station) {
    dialog.StationEdit()->setText(QString::fromLatin1(station));
    dialog.StationEdit()->setFocus();
    QTest::keyClick(dialog.StationEdit(), Qt::Key_Return);
}

}  // namespace

// Notes how many rows the list showed when a box came up.
class ListWatchingMessages : public FakeMessageService {
public:
    int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override {
        if (m_list) m_rowsAtBox = m_list->count();
        return FakeMessageService::MessageBox(text, caption, buttons, icon);
    }
    QListWidget* m_list = nullptr;
    int m_rowsAtBox = -1;
};

TEST(RouteSearchDialog, SampleJobStationsFromTheComputeMenu) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        ListWatchingMessages messages;
        auto& opener = static_cast<KindOpener&>(*workspace.GetApplication());
        opener.SetWindowKind(kKindComputationReport);
        opener.OnFileNew();
        QApplication::processEvents();

        frame.UpdateCommandStates();
        QAction* action = frame.MenuAction(kCmdRouteSearch);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        EXPECT_EQ(action->text(), QStringLiteral("&Search"));
        ModalScript run([&](QDialog& shown) {
            auto& dialog = static_cast<CRouteExtractDlg&>(shown);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Search Route "));
            EXPECT_EQ(QApplication::focusWidget(), dialog.StationEdit());

            SearchByEnter(dialog, "5");
            const QStringList rows = SearchRows(dialog.List());
            EXPECT_EQ(rows, (QStringList{QStringLiteral("T         1 : 1,2,3,4,5,6,7,1"),
                                         QStringLiteral("L         1 : 1,2,3,4,5,1"),
                                         QStringLiteral("L         2 : 1,5,6,7,1")}));
            EXPECT_TRUE(messages.m_calls.empty());
            EXPECT_TRUE(dialog.isVisible());
            SaveShotAs(dialog.grab(), "search_route_sample.png");

            // Enter on the empty box keeps the list and the focus.
            SearchByEnter(dialog, "");
            EXPECT_EQ(dialog.List()->count(), rows.size());
            EXPECT_EQ(QApplication::focusWidget(), dialog.StationEdit());

            // The old rows are gone before the warning comes up.
            messages.m_list = dialog.List();
            SearchByEnter(dialog, "99");
            EXPECT_EQ(messages.m_rowsAtBox, 0);
            EXPECT_EQ(dialog.List()->count(), 0);
            ASSERT_EQ(messages.m_calls.size(), 1u);
            EXPECT_EQ(messages.m_calls[0].text, "No Route Found !");
            EXPECT_EQ(messages.m_calls[0].caption, "Warning");
            EXPECT_TRUE(dialog.isVisible());

            // Search by its button, then Exit.
            dialog.StationEdit()->setText(QStringLiteral("5"));
            dialog.SearchButton()->click();
            EXPECT_EQ(dialog.List()->count(), rows.size());
            dialog.ExitButton()->click();
            EXPECT_FALSE(dialog.isVisible());
        });
        action->trigger();
        EXPECT_TRUE(run.m_ran);
        EXPECT_FALSE(run.m_rescued);
    });
}
