// The main frame's WorkSpace command, marker totals, station clean-up and
// coordinate-unit conversion.

#include <QApplication>

#include "entry/ui/EntryMenus.h"
#include "model/Workspace.h"
#include "model/ui/CoordUnitDlg.h"
#include "shell/MainFrame.h"
#include "shell/MarkerCommands.h"
#include "shell/WorkSpaceDlg.h"
#include "shell/WorkSpaceForm.h"

// Ties the WorkSpace and marker-total commands to the frame, both greyed unless the workspace's
// job-open flag is above zero. The handlers pass the work to free functions, lending them the
// frame's dialog or job commands.
void CMainFrame::MapWorkSpaceCommands() {
    m_commandMap.On(kCmdWorkSpace, [this] { OnWorkSpace(); });
    m_commandMap.On(kCmdMarkerTotals, [this] { OnMarkerTotals(); });
    auto jobOpen = [](CCmdUI& ui) { ui.Enable(theWorkspace().GetJobOpenFlag() > 0); };
    m_commandMap.OnUpdate(kCmdWorkSpace, jobOpen);
    m_commandMap.OnUpdate(kCmdMarkerTotals, jobOpen);
}

void CMainFrame::OnWorkSpace() {
    RunWorkSpaceCommand(
        [this] {
            CWorkSpaceDlg dialog(this);
            // Must be set before exec, which blocks until the dialog closes.
            dialog.SetRemoveStations([this] { RemoveUnreferencedStations(); });
            return dialog.exec() == QDialog::Accepted;
        },
        TheDrawingRegeneration());
}

// The leading :: picks the free function; without it the method would call itself without end.
void CMainFrame::OnMarkerTotals() { ::OnMarkerTotals(); }

void CMainFrame::RemoveUnreferencedStations() { ::RemoveUnreferencedStations(m_jobCommands); }

int16_t CMainFrame::ConvertCoordinateUnits(double& easting, double& northing) {
    // An open modal dialog becomes the parent, so the conversion dialog opens above it; otherwise
    // the frame does.
    return RunCoordUnitDialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                 : static_cast<QWidget*>(this),
                              easting, northing);
}
