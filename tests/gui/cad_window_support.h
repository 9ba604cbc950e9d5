#pragma once
// The drawing window opened on the sample job as a user opens it (Job >
// Recent File, Job > Window > CAD, the Level dialog, Open), shared by the
// drawing-window tests.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

#include "cad/CadViewWidget.h"
#include "cad/CadRoutesDisplay.h"
#include "cad/ui/LevelDlg.h"
#include "drawing/GraphicContainer.h"
#include "compute/CalVolReport.h"
#include "entry/TextFileReader.h"
#include "modal_script.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/Workspace.h"
#include "sample_job_session.h"
#include "shell/ChildFrame.h"
#include "shell/DrawingCommands.h"
#include "shell/JobInfoDlg.h"
#include "shell/NewJobDlg.h"
#include "shell/QtWindowService.h"
#include "shell/WindowRegistry.h"
#include "shell/WorkSpaceForm.h"

// Answers the Level dialog: `name` chosen in the Map list (the Plan list
// with `inPlans`), then Open.
inline std::unique_ptr<ModalScript> ChooseInLevelDialog(const QString& name, QStringList* seen = nullptr,
                                                        bool inPlans = false) {
    return std::make_unique<ModalScript>([name, seen, inPlans](QDialog& dialog) {
        auto* level = dynamic_cast<CLevelDlg*>(&dialog);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Level"));
        QListWidget* map = inPlans ? level->PlanList() : level->MapList();
        if (seen)
            for (int i = 0; i < map->count(); ++i) seen->push_back(map->item(i)->text());
        const QList<QListWidgetItem*> found = map->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, map->visualItemRect(found[0]).center());
        EXPECT_EQ(level->LayerEdit()->text(), name);
        QTest::mouseClick(level->OpenButton(), Qt::LeftButton);
    });
}

class CadWindowTest : public ::testing::Test {
protected:
    CadWindowTest() {
        RegisterDrawingWindows();
        OpenSampleJobInFrame(m_frame, 1280, 800);
        m_dialogs = std::make_unique<QtJobDialogs>(&m_frame);
        SetJobDialogs(m_dialogs.get());
        QApplication::processEvents();
    }
    ~CadWindowTest() override {
        SetJobDialogs(nullptr);
        JobCommands::CloseOpenJob();
        m_frame.WindowsService().CloseAllDocuments();
        SetDrawingWindow(nullptr);
        SetDrawingRegeneration(nullptr);
        for (int16_t kind : {kKindDrawing, kKindPlan, kKindSketch, kKindVarloGraphic}) UnregisterWindowKind(kind);
        m_session.m_workspace.SetMainFrame(nullptr);
        SetFrameService(nullptr);
    }

    // Job > Window > CAD with "SAMPLE" chosen: the new drawing window.
    CadViewWidget* OpenSampleDrawing(QStringList* seen = nullptr) {
        auto script = ChooseInLevelDialog(QStringLiteral("SAMPLE"), seen);
        m_frame.RunCommand(kCmdWindowCad);
        EXPECT_TRUE(script->m_ran);
        QApplication::processEvents();
        return ActiveCad();
    }
    // The job's first window that shows no drawing (the data-entry window):
    // its Data Entry popup carries Sketch, Field Diagram and Query Line.
    void ActivateEntryWindow() {
        const std::vector<ChildWindowInfo> children = m_frame.WindowsService().Children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].drawingView) continue;
            m_frame.WindowsService().ActivateChild(i);
            break;
        }
        QApplication::processEvents();
        m_frame.UpdateCommandStates();
    }
    // A job of the surveyor's own, made as a new user makes one: Job > New
    // with its name typed (the particulars left for later), the sample's
    // field book and routes read through the entry's readers, Compute > All,
    // Job > Layer with a new layer's name, then Input > Import Lot. The
    // window of that drawing, or null.
    CadViewWidget* OpenNewJobLotDrawing(const QString& job = QStringLiteral("OWNJOB"),
                                        const QString& layer = QStringLiteral("LOTS")) {
        std::unique_ptr<ModalScript> particulars;
        ModalScript named([job, &particulars](QDialog& dialog) {
            auto* form = dynamic_cast<CNewJobDlg*>(&dialog);
            ASSERT_NE(form, nullptr);
            form->JobNameEdit()->clear();
            QTest::keyClicks(form->JobNameEdit(), job);
            particulars = std::make_unique<ModalScript>([](QDialog& next) {
                auto* info = dynamic_cast<CJobInfoDlg*>(&next);
                ASSERT_NE(info, nullptr);
                info->findChild<QPushButton*>(QStringLiteral("button2"))->click();
            });
            auto* box = form->findChild<QDialogButtonBox*>();
            EXPECT_NE(box, nullptr);
            if (box) box->button(QDialogButtonBox::Ok)->click();
        });
        m_frame.UpdateCommandStates();
        m_frame.RunCommand(kCmdJobNew);
        QApplication::processEvents();
        EXPECT_TRUE(named.m_ran);
        if (m_session.m_workspace.GetJobName() != job.toStdString() || !theMapObj()) return nullptr;
        EXPECT_EQ(theMapObj()->FindGraphicContainerText("SAMPLE"), nullptr);

        // The field book of the closed traverse and the lots' routes, read
        // as the entry's line and transfer-file imports read them.
        const std::filesystem::path sources = std::filesystem::path(VLX_SOURCE_DIR) / "data" / "sample";
        JobInfo* info = m_session.m_workspace.GetJobInfo();
        if (!info) return nullptr;
        auto lines = std::make_unique<TextFileReader>();
        if (lines->Open((sources / "lines.txt").string()) != 1) return nullptr;
        SetInputProcessor(std::move(lines));
        int32_t counter = info->GetLastLineNumber() + 1;
        ObservedLine importer;
        while (importer.ReadLineFile(counter) == 1) ++counter;
        info->SetLastLineNumber(counter - 1);
        theInputProcessor().Close();
        auto routes = std::make_unique<TextFileReader>();
        if (routes->Open((sources / "routes.pmx").string()) != 1) return nullptr;
        SetInputProcessor(std::move(routes));
        EXPECT_EQ(theInputProcessor().ImportPmxRoutes(), 1);
        theInputProcessor().Close();
        SetInputProcessor(nullptr);

        // Compute > All in the job's computation window; the new job has no
        // computation volume yet: its question is skipped.
        if (m_frame.WindowsService().Children().empty()) m_frame.RunCommand(kCmdWindowComp);
        ActivateEntryWindow();
        ModalScript volume([](QDialog& dialog) {
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Skip")) {
                    button->click();
                    return;
                }
            dialog.reject();
        });
        m_frame.RunCommand(kCmdCalVolAll);
        QApplication::processEvents();

        // Job > Layer, a new layer's name typed, Open; then Import Lot.
        ModalScript level([layer](QDialog& dialog) {
            auto* form = dynamic_cast<CLevelDlg*>(&dialog);
            ASSERT_NE(form, nullptr);
            form->LayerEdit()->clear();
            QTest::keyClicks(form->LayerEdit(), layer);
            QTest::mouseClick(form->OpenButton(), Qt::LeftButton);
        });
        m_frame.RunCommand(kCmdLayerOpen);
        QApplication::processEvents();
        EXPECT_TRUE(level.m_ran);
        CadViewWidget* widget = ActiveCad();
        if (!widget) return nullptr;
        m_frame.UpdateCommandStates();
        m_frame.RunCommand(kRouteImportLot);
        QApplication::processEvents();
        GraphicContainer* drawing = widget->View().GetGraphicContainer();
        if (!drawing || drawing->GetName() != layer.toStdString()) return nullptr;
        return widget;
    }
    CadViewWidget* ActiveCad() {
        CChildFrame* child = m_frame.WindowsService().ActiveChild();
        return child ? dynamic_cast<CadViewWidget*>(child->View()) : nullptr;
    }
    QRgb Screen() const {
        return m_session.m_workspace.GetScreenColour() == kScreenBlack ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }

    SampleJobSession m_session;
    CMainFrame m_frame;
    std::unique_ptr<QtJobDialogs> m_dialogs;
};

