#pragma once
// The Varlo utility menu of the main frame: Open Job loads a set of
// submission files into a scratch job, View Data and Process Data show its
// property sheets, View Graphic draws it. The loader, the processing and
// the pages go through VarloUtility, which the Varlo subsystem implements;
// until it does, the default is unavailable and the items stay greyed.
// No Qt here.

#include <cstdint>

#include "shell/Menus.h"

class FrameLogic;

class VarloUtility {
public:
    virtual ~VarloUtility() = default;
    // Whether the Varlo menu's command `id` is built (MenuCommandId).
    virtual bool Available(int id) const {
        (void)id;
        return false;
    }
    // Lets the user pick a .job file and reads its set into the
    // workspace's Varlo records and a fresh job store; false when it did not.
    virtual bool LoadFileSet() { return false; }
    // Processes the loaded lots.
    virtual void ProcessLots(int16_t mode) { (void)mode; }
    // The View Data and Process Data property sheets: true on OK.
    virtual bool RunViewData() { return false; }
    virtual bool RunProcessData() { return false; }
};

// The loader and the processing of the submission-file set, without
// windows: the sheets are QtVarloUtility's (varlo/ui/VarloSheets.h), and
// the drawing of a set is not built yet, so View Graphic stays greyed.
class VarloFileSetUtility : public VarloUtility {
public:
    bool Available(int id) const override { return id == kCmdVarloOpenJob; }
    bool LoadFileSet() override;
    // The mode is not used.
    void ProcessLots(int16_t mode) override;
};

VarloUtility& TheVarloUtility();
// Null restores the unavailable default. The caller keeps ownership.
void SetVarloUtility(VarloUtility* utility);

// View Graphic's drawing background: white.
inline constexpr int32_t kVarloScreenColour = 0xff0062;

class VarloCommands {
public:
    explicit VarloCommands(FrameLogic& logic) : m_logic(logic) {}

    // Saves and closes the open job (a save that fails keeps it open and
    // ends the command), drops a scratch job, loads a set and shows it.
    void OnOpenJob();
    // These three need a loaded set; OK on a sheet runs the next one, the
    // drawing only while View Graphic is available.
    void OnViewData();
    void OnProcessData();
    void OnViewGraphic();

private:
    bool HasSet() const;

    FrameLogic& m_logic;
};
