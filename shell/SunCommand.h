#pragma once
// The SUN command: the job's solar archive is loaded into the job store for
// the solar observation dialog and dropped again afterwards. The archive
// and the dialog go through SolarSeam, which the solar subsystem
// implements; until it does, the default is unavailable and the item stays
// greyed. No Qt here.

enum SunCommandId : int {
    kCmdSun = 8160,
};

class SolarSeam {
public:
    virtual ~SolarSeam() = default;
    virtual bool Available() const { return false; }
    // Loads the open job's solar archive into its store.
    virtual void LoadSunFile() {}
    // The solar observation dialog, modal.
    virtual void RunSolarDialog() {}
};

SolarSeam& TheSolar();
// Null restores the unavailable default. The caller keeps ownership.
void SetSolar(SolarSeam* seam);

// "Open a job first!" without a job; else archive, dialog, and the solar
// data dropped from the store.
void OnSun();
