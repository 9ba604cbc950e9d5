/*
 * Runs the SUN command through the installed SolarSeam; g_solar points at a do-nothing default
 * rather than null, so callers need no check.
 */
#include "shell/SunCommand.h"

#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Services.h"

namespace {

SolarSeam g_noSolar;
SolarSeam* g_solar = &g_noSolar;

}  // namespace

SolarSeam& TheSolar() { return *g_solar; }

void SetSolar(SolarSeam* seam) { g_solar = seam ? seam : &g_noSolar; }

void OnSun() {
    if (theWorkspace().GetJobOpenFlag() <= 0) {
        Messages().MessageBox("Open a job first!", "Warning", MsgButtons::Ok, MsgIcon::None);
        return;
    }
    SolarSeam& solar = TheSolar();
    solar.LoadSunFile();
    solar.RunSolarDialog();
    // Runs after the dialog whatever its outcome, which it does not report.
    if (MapObj* job = theMapObj()) job->DeleteAllSolarInfo();
}
