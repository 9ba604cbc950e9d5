/*
 * Connects the shell's SUN command and sun-file import to this program part through one static
 * object, which also keeps the parent for the dialogs.
 */
#include "solar/ui/SolarCommands.h"

#include "model/MapObj.h"
#include "shell/MergeCommands.h"
#include "shell/SunCommand.h"
#include "solar/SunImport.h"
#include "solar/ui/SolarDlg.h"

namespace {

class QtSolar : public SolarSeam {
public:
    bool Available() const override { return true; }
    void LoadSunFile() override {
        if (MapObj* store = theMapObj()) store->LoadSunFile();
    }
    void RunSolarDialog() override { ::RunSolarDialog(m_parent); }

    QWidget* m_parent = nullptr;
};

QtSolar g_solar;

}  // namespace

void InstallSolarCommands(QWidget* parent) {
    g_solar.m_parent = parent;
    SetSolar(&g_solar);
    SetSunFileImport([] { return ImportDtmSunFile(); });
}

// A parent other than the installed one changes nothing, so a late call cannot remove a newer
// installation.
void UninstallSolarCommands(QWidget* parent) {
    if (g_solar.m_parent != parent) return;
    g_solar.m_parent = nullptr;
    SetSolar(nullptr);
    SetSunFileImport(nullptr);
}
