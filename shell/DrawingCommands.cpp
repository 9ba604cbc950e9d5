/*
 * Opens drawing windows for the sketch, the field diagram and an imported map layer, then leaves
 * the drawing itself to a replaceable seam. The diagram and the import first record layer name,
 * container kind and mode in the shared FrameLogic, then open the window and only then call the
 * seam, which acts on the newly opened view. If no window can be opened, the command stops before
 * the seam is used.
 */
#include "shell/DrawingCommands.h"

#include <optional>

#include "drawing/GraphicContainer.h"
#include "model/MapObj.h"
#include "output/OutputDevice.h"
#include "model/Workspace.h"
#include "platform/FileDialog.h"
#include "platform/Paths.h"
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

// Null maps to the built-in default, so g_seam is never null and TheDrawingWindow can dereference
// it unchecked. An installed seam must outlive its use here.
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
    // 'G' goes with a drawing the job already holds, 'K' with one that has to be built.
    m_logic.m_fieldBookMode = stored ? 'G' : 'K';
    m_logic.m_currentContainerKind = kFieldDiagramContainerKind;
    if (!OpenTitled(kKindPlan, kFieldDiagramTitle)) return;
    DrawingWindowSeam& view = TheDrawingWindow();
    // The short circuit matters: a stored diagram is plotted without calling FitFieldDiagram, so
    // it is not built again.
    if (stored || view.FitFieldDiagram()) {
        view.PlotAll();
        return;
    }
    view.CloseView();
    // Cleared along with the window, so the workspace does not keep naming a closed view.
    theWorkspace().SetActiveCadView(nullptr);
}

std::string MapInfoLayerName(const std::string& chosenPath) {
    // Cutting the folder off first keeps its dots out of the search: C:\maps.v2\roads.old.mif
    // becomes roads.old.mif, then roads. Without a slash or a dot the whole text is kept.
    const size_t slash = chosenPath.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? chosenPath : chosenPath.substr(slash + 1);
    std::string name = fileName.substr(0, fileName.find('.'));
    return SafeFileName(name) ? name : std::string();
}

void DrawingCommands::OnImportQdlb() {
    MifReader reader;
    if (reader.Open() != 1) return;
    // A name that cannot be a file name ends the command as Cancel does.
    const std::string layer = MapInfoLayerName(reader.GetBaseName());
    if (layer.empty()) return;
    MifLabelChoice choice;
    reader.ReadColumns(choice.columns);

    Frame().CreateToolBars();
    Frame().ShowToolBarByCode(100, 1);
    m_logic.m_currentLayerName = layer;
    m_logic.m_currentContainerKind = kMapInfoContainerKind;
    m_logic.m_fieldBookMode = 'G';
    if (!OpenTitled(kKindDrawing, layer.c_str())) return;
    DrawingWindowSeam& view = TheDrawingWindow();
    if (!view.RunLabelDialog(choice)) {
        // Declining the dialog drops only the labels; the objects are still imported below, with
        // an empty choice handed to the reader.
        choice.chosen.clear();
        Messages().MessageBox("NO Labelling !", "", MsgButtons::Ok, MsgIcon::None);
    }
    reader.TakeLabelChoice(choice);
    // Without a container nothing is read, and the new window stays open.
    if (GraphicContainer* drawing = TheDrawingView().GetGraphicContainer()) {
        reader.ReadObjects(*drawing);
        view.GenerateExtent();
    }
}
