/*
 * Connects the display, toolbar, save, import and exchange-file ids to the view, the main frame
 * and the file readers and writers. MapDisplayCommands installs the shared dialogs and then fills
 * the map in three groups. The lambdas keep a reference to the view and the bare widget pointer,
 * so both must outlive the map's use. The drawing and the frame are looked up afresh on each run,
 * and either may be absent.
 */
#include "cad/CadRoutesDisplay.h"

#include "cad/CadMenus.h"
#include "cad/CadView.h"
#include "cad/CadViewWidget.h"
#include "cad/ui/DisplayDlgs.h"
#include "drawing/GeometryFile.h"
#include "drawing/GraphicContainer.h"
#include "model/MapObj.h"
#include "model/StringList.h"
#include "output/DxfReader.h"
#include "output/DxfWriter.h"
#include "output/MifExport.h"
#include "output/TransferFile.h"
#include "output/ui/DxfOutputDlg.h"
#include "output/ui/ExportDlg.h"
#include "output/ui/MiLabelDlg.h"
#include "platform/Services.h"
#include "shell/MainFrame.h"
#include "shell/Toolbars.h"

namespace {

// The dialogs open over the frame that holds the window asking.
QWidget* Owner(CadViewWidget* widget) { return widget ? widget->window() : nullptr; }

// One static dialog set serves all drawing windows. Its parent is whichever window asked last, so
// it has to be set again before each command that may open a dialog; otherwise the dialog could
// open over another frame.
QtDisplayDialogs& DisplayDialogsOver(CadViewWidget* widget) {
    static QtDisplayDialogs dialogs;
    dialogs.SetParent(Owner(widget));
    SetDisplayDialogs(&dialogs);
    return dialogs;
}

// The range dialog is likewise one static object, so its parent must be renewed before each use.
void InstallLotRange(CadViewWidget* widget) {
    static QtLotRangeDialog range;
    range.SetParent(Owner(widget));
    SetLotRangeDialog(&range);
}

// Null when there is no widget or its top-level window is not a CMainFrame; callers test for it
// before using the frame.
CMainFrame* FrameOf(CadViewWidget* widget) {
    return widget ? dynamic_cast<CMainFrame*>(widget->window()) : nullptr;
}

// The transfer file's header holds the drawing's extent: the view shows
// that window first.
void ShowDrawingExtent(CCadView& view) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    ViewWindow w;
    drawing->GetExtent(w.xMin, w.yMin, w.xMax, w.yMax);
    // The window's fields are set before SetWorldWindow is called with the same four limits.
    view.SetWorldWindowFields(w);
    view.SetWorldWindow(w.xMin, w.yMin, w.xMax, w.yMax);
}

void GenerateDxf(CCadView& view, CadViewWidget* widget) {
    GraphicContainer* shown = view.GetGraphicContainer();
    DxfOutputForm form;
    // The shown drawing's name is passed to the form; with no drawing an empty name goes in, so
    // the command still opens.
    form.Open(theMapObj(), shown ? shown->GetName() : std::string());
    CDxfOutputDlg dialog(form, Owner(widget));
    if (dialog.exec() != QDialog::Accepted) return;
    // The chosen names are copied into the StringList type that GenerateDxfFile takes. Nothing is
    // written unless the dialog was accepted.
    StringList names;
    for (const std::string& name : form.m_chosen) names.Add(name);
    GenerateDxfFile(form.m_target.string(), names);
}

void MapDisplay(CommandMap& map, CCadView& view, CadViewWidget* widget) {
    // Wraps a view method so that the shared dialogs get this window as parent just before it
    // runs. The method pointer is captured by value, since the returned lambda outlives this call.
    auto withDialogs = [&view, widget](void (CCadView::*command)()) {
        return [&view, widget, command] {
            DisplayDialogsOver(widget);
            (view.*command)();
        };
    };
    // The Zoom Out button shares the 0.2 factor of kCadZoom2X: both end in ZoomByFactor(0.2),
    // while kCadZoom8X passes 0.8.
    const std::pair<int, double> zooms[] = {{kCadZoom2X, 0.2},       {kCadButtonZoomOut, 0.2},
                                            {kCadZoom4X, 0.4},       {kCadZoom6X, 0.6},
                                            {kCadZoom8X, 0.8}};
    // The factor is copied into the lambda because the table is local and gone when the command
    // runs.
    for (const auto& [id, factor] : zooms) map.On(id, [&view, f = factor] { view.ZoomByFactor(f); });
    for (int id : {int(kCadPrevView), int(kCadButtonPrevView)}) map.On(id, [&view] { view.OnPrevView(); });
    map.On(kCadExtent, withDialogs(&CCadView::OnExtent));
    map.On(kCadGenerateExtent, [&view] { view.OnGenerateExtent(); });
    map.On(kCadViewOption, withDialogs(&CCadView::OnViewOption));
    map.On(kCadScale, withDialogs(&CCadView::OnScale));
    map.On(kCadApplyScaling, [&view] { view.OnApplyScaling(); });
    // The item stays enabled even without a drawing; the check mark shows only when there is one
    // and its distance scaling equals 1.
    map.OnUpdate(kCadApplyScaling, [&view](CCmdUI& ui) {
        ui.Enable();
        const GraphicContainer* drawing = view.GetGraphicContainer();
        ui.SetCheck(drawing && drawing->GetDistanceScaling() == 1);
    });
    for (int id : {int(kCadGridIntervals), int(kCadGridAlt)})
        map.On(id, withDialogs(&CCadView::EditGridInterval));
    map.On(kCadSnapGrid, withDialogs(&CCadView::OnSnapGrid));
    map.On(kCadTolerance, [&view] { view.OnTolerance(); });
    // The second value is the length unit code kept by the drawing: 0 metre, 1 feet, 2 link. The
    // same code sets the unit and decides the check mark, so at most one of the three items is
    // checked.
    const std::pair<int, int16_t> units[] = {{kCadUnitMeter, 0}, {kCadUnitLink, 2}, {kCadUnitFeet, 1}};
    for (const auto& [id, unit] : units) {
        map.On(id, [&view, u = unit] { view.OnUnit(u); });
        map.OnUpdate(id, [&view, u = unit](CCmdUI& ui) {
            ui.Enable();
            const GraphicContainer* drawing = view.GetGraphicContainer();
            ui.SetCheck(drawing && drawing->GetLengthUnit() == u);
        });
    }
    map.On(kCadPenOption, withDialogs(&CCadView::OnPenOption));
}

void MapWindowCommands(CommandMap& map, CadViewWidget* widget) {
    const std::pair<int, int16_t> bars[] = {{kRouteButtonPointBar, kBarPoint},
                                            {kRouteButtonLineBar, kBarLine},
                                            {kRouteButtonTextBar, kBarText},
                                            {kRouteButtonGeometryBar, kBarGeometry}};
    for (const auto& [id, code] : bars) map.On(id, [c = code] { Frame().ShowToolBarByCode(c, 1); });
    // Save and COMP belong to the frame's jobs, so in a window outside a CMainFrame they do
    // nothing.
    map.On(kCadSave, [widget] {
        if (CMainFrame* frame = FrameOf(widget)) frame->Jobs().OnJobSave();
    });
    map.On(kCadComp, [widget] {
        if (CMainFrame* frame = FrameOf(widget)) frame->Jobs().OnWindowComp();
    });
}

void MapImports(CommandMap& map, CCadView& view, CadViewWidget* widget) {
    for (int id : {int(kRouteImportLot), int(kRouteButtonImportLot)}) map.On(id, [&view] { view.ImportLot(); });
    map.On(kRouteImportTraverse, [&view] { view.ImportTraverse(); });

    map.On(kRouteGenerateDxf, [&view, widget] { GenerateDxf(view, widget); });
    map.On(kRouteImportDxf, [widget] {
        // The user then opens one of the drawings read.
        if (ImportDxf() == 1)
            if (CMainFrame* frame = FrameOf(widget)) frame->Jobs().OnLayerOpen();
    });
    map.On(kRouteGenerateMif, [] { RunMifCommand(); });
    map.On(kRouteXFileAllLots, [&view] {
        ShowDrawingExtent(view);
        TransferAllLots();
    });
    // The range dialog gets this window as parent first, and the view is set to the full extent
    // before the transfer starts.
    map.On(kRouteXFileSelected, [&view, widget] {
        InstallLotRange(widget);
        ShowDrawingExtent(view);
        TransferSelectedLots();
    });
    for (int id : {int(kRouteReadGeometry), int(kRouteReadGeometryButton)})
        map.On(id, [&view] {
            if (GraphicContainer* drawing = view.GetGraphicContainer()) ReadGeometryFile(*drawing);
        });
    for (int id : {int(kRouteSaveGeometry), int(kRouteSaveGeometryButton)})
        map.On(id, [&view] {
            if (GraphicContainer* drawing = view.GetGraphicContainer()) SaveGeometryFile(*drawing);
        });
    map.On(kRouteExportFile, [widget] {
        CExportDlg dialog(Owner(widget));
        dialog.exec();
    });
}

}  // namespace

// Dialogs are installed here as well as before each command, so they are in place even for a
// command that does not go through withDialogs.
void MapDisplayCommands(CommandMap& map, CCadView& view, CadViewWidget* widget) {
    DisplayDialogsOver(widget);
    InstallLotRange(widget);
    MapDisplay(map, view, widget);
    MapWindowCommands(map, widget);
    MapImports(map, view, widget);
}

// The form works on the caller's choice; a cancelled dialog returns false, and the caller should
// not then rely on the choice.
bool RunMifLabelDialog(MifLabelChoice& choice, CadViewWidget* widget) {
    MiLabelForm form(choice);
    form.Open();
    CMiLabelDlg dialog(form, Owner(widget));
    return dialog.exec() == QDialog::Accepted;
}
