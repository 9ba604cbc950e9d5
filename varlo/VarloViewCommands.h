#pragma once
// The commands of the window that draws a loaded submission-file set:
// Data (the boundary data of a picked lot, highlighted, in "Lot
// Attributes") and Text On/Off ("Text Option", then the set drawn again),
// with the two dialogs' forms. No Qt here: the view shows the dialogs
// (ActiveDrawingView::ShowLotAttributes, EditVarloShowText) through the
// dialog service below, which the Qt side installs.

#include <cstdint>
#include <string>

#include "drawing/CadCommand.h"

class CGridCtrl;
class Lot;
class MapObj;

// "Text Option": the four switches (1 on) and the scale the set's texts are
// sized with.
class VarloShowTextForm {
public:
    enum Answer { kStay, kAccepted };
    // The switches from the workspace's text switches, the scale from the
    // view's print scale; the box shows "%d" of it.
    void Load(int16_t printScale);
    // The switches back into the workspace.
    void Store() const;
    // OK with the scale box's text (the switches set by the caller): an
    // empty box, or a leading number below 1 or above 32767 (the view keeps
    // the scale as a 16-bit number), says "Please Enter The Scale Before
    // Proceed !" and stays; else the scale becomes the leading number.
    Answer OnOK(const std::string& text);

    int16_t m_lotNumber = 0;
    int16_t m_area = 0;
    int16_t m_bearing = 0;
    int16_t m_distance = 0;
    int32_t m_scale = 800;
    std::string m_scaleText;
};

// "Lot Attributes": the grid of two columns and a title row, then one row
// per leg of the lot's route in route order, bearing (packed) and distance
// as "%8.4lf". A route the engine cannot set leaves the title row only.
void FillVarloLotAttributes(CGridCtrl& grid, const Lot& lot);
// The "Lot" box: "%ld" of the lot's number.
std::string VarloLotNumberText(const Lot& lot);

// Of the job's lots that contain the point, the one of the smallest area;
// null when none does.
const Lot* FindSmallestLotAt(const MapObj& job, double x, double y);

// Data: picks until one is cancelled; each pick inside a lot highlights
// the lot and shows its boundary data, a pick outside every lot says "Lot
// Not Found ! Try Again !". Nothing happens without a loaded set.
class VarloBoundaryDataCommand : public CadCommand {
public:
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
};

// Text On/Off with a set loaded: "Text Option"; OK stores the switches and
// the view's print scale; the set is drawn again either way.
void RunVarloTextOption(ActiveDrawingView& view);

// How the view shows the two dialogs; without an installed service both
// answer Cancel.
class VarloViewDialogs {
public:
    virtual ~VarloViewDialogs() = default;
    virtual int16_t LotAttributes(const Lot& lot) {
        (void)lot;
        return 0;
    }
    virtual int16_t ShowText(VarloShowTextForm& form) {
        (void)form;
        return 0;
    }
};
VarloViewDialogs& TheVarloViewDialogs();
// Null restores the default. The caller keeps ownership.
void SetVarloViewDialogs(VarloViewDialogs* dialogs);
