// The SUN command on the sample job, as a new user reaches it: Compute >
// "&SUN" in the computation window opens "Dialog"; an observation at
// station 1 against mark 4 in JOHOR is typed in, three sets computed and
// stored with Done, and the job's archive then holds it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "gui/entry_windows.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "shell/MainFrame.h"
#include "shell/SunCommand.h"
#include "shell/WindowKinds.h"
#include "solar/SolarArchive.h"
#include "solar/SolarInfo.h"
#include "solar/ui/SolarDlg.h"
#include "support/SolarObservation.h"

namespace {

using F = SolarDlgForm;

void Type(CSolarDlg& dialog, int id, const std::string& text) {
    QLineEdit* edit = dialog.Edit(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text.c_str()));
}

}  // namespace

TEST(SolarWindow, SampleJobObservationTypedComputedAndStored) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        auto& opener = static_cast<KindOpener&>(*workspace.GetApplication());
        opener.SetWindowKind(kKindComputationReport);
        opener.OnFileNew();
        QApplication::processEvents();
        frame.UpdateCommandStates();
        QAction* action = frame.MenuAction(kCmdSun);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        EXPECT_EQ(action->text(), QStringLiteral("&SUN"));

        const Station* station = theMapObj()->FindStation("1");
        ASSERT_NE(station, nullptr);
        double easting = 0.0, northing = 0.0;
        station->GetLocation()->GetXY(easting, northing);
        // The readings as 90's constructed observations make them, for the
        // station's own position in Johore.
        SolarInfo reference("1", "4");
        reference.SetStateCode(kSolarJohore);
        reference.GetStateOrigin().m_stationNorthing = std::atof(Format("%.3f", northing).c_str());
        reference.GetStateOrigin().m_stationEasting = std::atof(Format("%.3f", easting).c_str());
        const int hours[3] = {9, 10, 15};
        std::vector<std::unique_ptr<SolarObserve>> sets;
        for (int16_t n = 1; n <= 3; ++n) {
            Pointing p;
            p.hour = hours[n - 1];
            sets.push_back(ConstructSet(reference, n, p));
        }

        ModalScript run([&](QDialog& shown) {
            auto& dialog = static_cast<CSolarDlg&>(shown);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
            EXPECT_EQ(dialog.Combo(F::kState)->currentText(), QStringLiteral("JOHORE"));
            EXPECT_TRUE(dialog.Uk()->isChecked());
            Type(dialog, F::kObserver, "AHMAD");
            QTest::keyClick(dialog.Edit(F::kObserver), Qt::Key_Return);
            Type(dialog, F::kDay, "15");
            QTest::keyClick(dialog.Edit(F::kDay), Qt::Key_Return);
            dialog.Combo(F::kMonth)->setCurrentIndex(2);
            Type(dialog, F::kYear, "2026");
            QTest::keyClick(dialog.Edit(F::kYear), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), dialog.Combo(F::kState));
            Type(dialog, F::kStation, "1");
            Type(dialog, F::kReference, "4");
            QTest::keyClick(dialog.Edit(F::kReference), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(F::kFieldBook));
            Type(dialog, F::kStationNorthing, Format("%.3f", northing));
            Type(dialog, F::kStationEasting, Format("%.3f", easting));
            for (int n = 0; n < 3; ++n) {
                const SolarObserve& set = *sets[n];
                for (int i = 0; i < 10; ++i)
                    Type(dialog, F::kReadingFields[i], Format("%.4f", set.GetReading(i)));
                for (int t = 0; t < 4; ++t)
                    Type(dialog, F::kTimeFields[t],
                         Format("%d.%02d", set.GetTime(t + 1).m_hours, set.GetTime(t + 1).m_minutes));
                for (int b = 0; b < 8; ++b) Type(dialog, F::kBubbleFields[b], "0");
                dialog.Button(F::kCompute)->click();
                EXPECT_FALSE(dialog.Edit(F::kGridBearing)->text().isEmpty()) << n;
                EXPECT_EQ(dialog.Edit(F::kMeanTime)->text().count(QLatin1Char('.')), 1);
                if (n == 2) SaveShotAs(dialog.grab(), "solar_dialog_computed.png");
                if (n < 2) dialog.Button(F::kNext)->click();
            }
            EXPECT_FALSE(dialog.Edit(F::kMeanGridBearing)->text().isEmpty());
            dialog.Button(F::kDone)->click();
            EXPECT_FALSE(dialog.isVisible());
        });
        action->trigger();
        EXPECT_TRUE(run.m_ran);
        EXPECT_FALSE(run.m_rescued);
        EXPECT_TRUE(theMapObj()->GetSolarInfo().empty());

        // The archive loads into a fresh job store with the record.
        MapObj fresh;
        MapObj* open = theMapObj();
        SetMapObj(&fresh);
        EXPECT_EQ(fresh.LoadSunFile(), 1);
        const SolarInfo* info = fresh.FindSolarInfo("1", "4");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetObserver(), "AHMAD");
        EXPECT_EQ(info->GetSets().size(), 3u);
        for (int16_t n = 1; n <= 3; ++n) EXPECT_EQ(info->FindSet(n)->GetValid(), 1) << n;
        SetMapObj(open);
    });
}
