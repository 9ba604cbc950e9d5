/*
 * Runs two main-frame commands as sequences over the services and leaves the counting and deleting
 * to the model. The marker totals end in one box, either an error or the totals. The station
 * clean-up deletes from the job, so it settles the windows' pending rows first, then closes them,
 * runs the report step and only then deletes.
 */
#include "shell/MarkerCommands.h"

#include "model/MapObj.h"
#include "model/MarkerTotals.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "platform/WindowService.h"
#include "shell/JobCommands.h"

void OnMarkerTotals() {
    Frame().SetStatusText(0, "Checking ! Please Wait .....");
    const MapObj* store = theMapObj();
    if (!store) return;
    const MarkerTotalsResult result = CountMarkerTotals(*store);
    if (result.m_status != MarkerTotalsResult::kCounted) {
        // Any status other than counted or bad connection line falls to the lot message, so a new
        // status needs its own case here.
        const std::string text =
            result.m_status == MarkerTotalsResult::kBadConnectionLine
                ? Format("Error In Connection Line %s !", result.m_connectionLine.c_str())
                : Format("Error In Lot %d !", result.m_lot);
        Messages().MessageBox(text, "Info", MsgButtons::Ok, MsgIcon::Information);
        Frame().SetStatusText(0, "Stop With Error !");
        return;
    }
    Messages().MessageBox(MarkerTotalsText(result.m_totals), "Total Marker Info", MsgButtons::Ok,
                          MsgIcon::Information);
    Frame().SetStatusText(0, "Done !");
}

int32_t RemoveUnreferencedStations(JobCommands& jobs) {
    // The windows close: a row typed in a grid and not stored yet is
    // asked about first, and Cancel ends the command.
    if (!Windows().QueryCloseWindows()) return 0;
    // Stays 0 without an open job, and the message below then tells 0.
    int32_t removed = 0;
    {
        FrameWaitCursor wait;
        Frame().SetStatusText(0, "Scanning station database.......");
        Windows().CloseAllDocuments();
        jobs.OnProcessReport();
        if (MapObj* store = theMapObj()) removed = RemoveUnusedStations(*store);
    }
    theOutputDevice().ShowMessage(Format("%d un-referenced stations deleted !", removed));
    return removed;
}
