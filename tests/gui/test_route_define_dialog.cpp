// The route picking dialog and "Define New Lot" on the sample job: the
// dialog as "Define Lot" listing lot 1's route under its number, Enter in
// the ID edit listing a traverse, a save from its button, Cancel, and the
// lot number dialog's OK and blanks.

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "compute/Lot.h"
#include "compute/RouteBuilder.h"
#include "compute/Traverse.h"
#include "compute/ui/RouteDefineDlg.h"
#include "gui/entry_windows.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "support/RecordingDrawingView.h"

namespace {

QStringList ListedRows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

}  // namespace

TEST(RouteDefineDialog, DefineLotListsTheSampleLotAndSavesTheNextTraverse) {
    WithSampleJobFrame([](CMainFrame&, Workspace& workspace) {
        MapObj* job = theMapObj();
        ASSERT_NE(job, nullptr);
        const Lot* lot = job->FindLot(1);
        ASSERT_NE(lot, nullptr);

        RouteBuilder builder;
        builder.SetKind(kKindLot);
        builder.SetRouteId("1");
        CRouteDefineDlg dialog(builder);
        dialog.Form().OnInitDialog();
        dialog.Form().ShowRoute(lot->GetRouteText());
        QApplication::processEvents();
        EXPECT_FALSE(dialog.isModal());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Define Lot"));
        EXPECT_EQ(dialog.IdEdit()->text(), QStringLiteral("1"));
        EXPECT_EQ(ListedRows(dialog.StationList()),
                  (QStringList{"1", "2", "3", "4", "5", "1"}));
        SaveShotAs(dialog.grab(), "route_define_lot_sample.png");

        // Enter in the ID edit lists the traverse of that id; the builder
        // keeps its route.
        builder.Reset();
        builder.SetKind(kKindTraverse);
        builder.SetStationList("1,2");
        dialog.IdEdit()->setText(QStringLiteral("1"));
        dialog.IdEdit()->setFocus();
        QTest::keyClick(dialog.IdEdit(), Qt::Key_Return);
        std::string traverseRoute;
        job->FindTraverse("1")->GetRoute(traverseRoute);
        EXPECT_EQ(ListedRows(dialog.StationList()).join(',').toStdString(), traverseRoute);
        EXPECT_EQ(builder.GetStationList(), "1,2");
        EXPECT_TRUE(dialog.isVisible());

        // A double click on the closing row builds the route again from the
        // rows left.
        QListWidget* list = dialog.StationList();
        const int last = list->count() - 1;
        emit list->itemDoubleClicked(list->item(last));
        QApplication::processEvents();
        EXPECT_EQ(list->count(), last);
        EXPECT_EQ(builder.GetStationList(), "1,2,3,4,5,6,7");

        // Save under a typed id; the next traverse number is proposed: the
        // largest held (9 here) or the counter, + 1.
        const uint16_t counter = workspace.GetJobInfo()->GetDefinitionCounter(kKindTraverse);
        dialog.IdEdit()->clear();
        QTest::keyClicks(dialog.IdEdit(), QStringLiteral("9"));
        dialog.SaveButton()->click();
        ASSERT_NE(job->FindTraverse("9"), nullptr);
        EXPECT_EQ(job->FindTraverse("9")->GetRouteText(), "1,2,3,4,5,6,7");
        EXPECT_EQ(dialog.IdEdit()->text(), QString::number(std::max(9, counter + 1) + 1));
        EXPECT_EQ(dialog.StationList()->count(), 0);

        // With a drawing window open, Cancel erases and resets.
        RecordingDrawingView view;
        dialog.CancelButton()->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(builder.GetKind(), kNoRouteKind);
    });
}

TEST(RouteDefineDialog, DefineNewLotTakesATrimmedNumberAndBlanksCancel) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace&) {
        struct Case {
            const char* typed;
            int16_t answer;
            std::string number;
        };
        const Case cases[] = {{" 12 ", 1, "12"}, {"   ", 0, "kept"}};
        for (const Case& c : cases) {
            std::string number = "kept";
            ModalScript run([&](QDialog& shown) {
                auto& dialog = static_cast<CNewLotDlg&>(shown);
                EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Define New Lot"));
                EXPECT_EQ(QApplication::focusWidget(), dialog.Edit());
                QTest::keyClicks(dialog.Edit(), QString::fromLatin1(c.typed));
                if (c.answer == 1) SaveShotAs(dialog.grab(), "new_lot_dialog.png");
                QTest::keyClick(dialog.Edit(), Qt::Key_Return);
            });
            EXPECT_EQ(AskNewLotNumber(&frame, number), c.answer) << c.typed;
            EXPECT_EQ(number, c.number);
            EXPECT_TRUE(run.m_ran);
            EXPECT_FALSE(run.m_rescued);
        }
    });
}
