#include "shell/DrawingCommands.h"

#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Services.h"
#include "platform/WindowService.h"
#include "shell/FrameLogic.h"
#include "shell/WindowKinds.h"

namespace {

DrawingWindowSeam g_unavailable;
DrawingWindowSeam* g_seam = &g_unavailable;

// Opens a window of `kind` titled `title`; false without the windows.
bool OpenTitled(int16_t kind, const char* title) {
    ApplicationWindows* app = theWorkspace().GetApplication();
    if (!app) return false;
    app->SetWindowKind(kind);
    app->OnFileNew();
    FrameLogic::SetActiveDocumentTitle(title);
    return true;
}

}  // namespace

DrawingWindowSeam& TheDrawingWindow() { return *g_seam; }

void SetDrawingWindow(DrawingWindowSeam* seam) { g_seam = seam ? seam : &g_unavailable; }

void DrawingCommands::OnSketch() {
    if (Frame().ActivateChildByTitle(kSketchTitle)) return;
    if (OpenTitled(kKindSketch, kSketchTitle)) TheDrawingWindow().DrawSketch();
}

void DrawingCommands::OnFieldDiagram() {
    const MapObj* job = theMapObj();
    if (!job) return;
    Frame().CreateToolBars();
    Frame().ShowToolBarByCode(100, 1);
    m_logic.m_currentLayerName = kFieldDiagramTitle;
    if (Frame().ActivateChildByTitle(kFieldDiagramTitle)) return;

    const bool stored = job->FindGraphicContainer(kFieldDiagramTitle) != nullptr;
    m_logic.m_fieldBookMode = stored ? 'G' : 'K';
    m_logic.m_currentContainerKind = kFieldDiagramContainerKind;
    if (!OpenTitled(kKindPlan, kFieldDiagramTitle)) return;
    DrawingWindowSeam& view = TheDrawingWindow();
    if (stored || view.FitFieldDiagram()) {
        view.PlotAll();
        return;
    }
    view.CloseView();
    theWorkspace().SetActiveCadView(nullptr);
}
