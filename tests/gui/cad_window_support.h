#pragma once
// The drawing window opened on the sample job as a user opens it (Job >
// Recent File, Job > Window > CAD, the Level dialog, Open), shared by the
// drawing-window tests.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

#include "cad/CadViewWidget.h"
#include "cad/ui/LevelDlg.h"
#include "modal_script.h"
#include "model/Workspace.h"
#include "sample_job_session.h"
#include "shell/ChildFrame.h"
#include "shell/DrawingCommands.h"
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

