#pragma once
// The field-book sketch's dialogs without their widgets: "Line Attributes"
// (194), "View Line Option" (266) and "Station ID" (265), and the service
// through which the drawing view opens them and its route picking
// dialogs. The Qt dialogs are in cad/ui/SketchDlgs.h.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "drawing/SketchCommands.h"
#include "model/TypedBoxes.h"  // kInvalidBearing, kInvalidDistance

class RouteBuilder;
class RouteDefineForm;

inline constexpr char kInvalidStationId[] = "Invalid Station ID !";
inline constexpr char kLineNotFoundWarning[] = "Line Not Found !";
inline constexpr char kReversedLineFound[] = "Reversed Line Found !";
inline constexpr char kAreYouSureDelete[] = "Are you sure !";

// "Line Attributes": a line of the open job looked up by its stations, its
// bearing and distance corrected, or the line deleted. Every change goes
// straight to the job store.
class LineAttrForm {
public:
    enum Control { kFrom, kTo, kBearing, kDistance, kOk, kDelete };

    // The name of a line kind as the Type box shows it.
    static std::string KindName(uint8_t kind);

    // The From Station box focused with its text selected.
    void OnInitDialog();
    // Enter in the focused box.
    void OnEnter(Control focused);
    // The OK button: the line's bearing and distance stored, after the
    // checks Enter makes.
    void OnOK();
    // Delete: the line joining the stations, after "Are you sure !".
    void OnDelete();

    std::string m_from;      // 1000
    std::string m_to;        // 1001
    std::string m_bearing;   // 1002
    std::string m_distance;  // 1010
    std::string m_fieldBook; // 1037
    std::string m_type;      // 1006
    Control m_focus = kFrom;
    bool m_selectAll = false;
    bool m_reversed = false;  // the last line looked up was found to-from

private:
    void LookUp();
    // The refusal shown, the box selected again; false.
    bool Refuse(const char* text, Control box);
    bool ReadBearing(double& bearing);
    bool ReadDistance(double& distance);
    void ShowLine();
};

// "View Line Option": the eight sketch switches as check boxes and the
// Assume/Actual choice.
class SketchLineForm {
public:
    enum Box { kMeasured, kDirect, kMean, kPo, kTraverse, kFixed, kLot };

    // The boxes from the switches.
    void Load(const SketchLineSwitches& switches);
    // OK: every switch cleared, then set by the boxes ticked and the choice.
    void Store(SketchLineSwitches& switches) const;

    std::array<bool, 7> m_ticked{};
    bool m_actual = false;
};

// "Station ID": the name of a station of the open job.
class StationIdForm {
public:
    enum Answer { kNothing, kRefused, kAccepted };
    // OK with the box's text: empty does nothing, an unknown station is
    // refused with "Invalid Station ID !", a station of the job closes.
    Answer OnOK(const std::string& text);
    std::string m_name;
};

// A route picking dialog the view owns: the dialog goes when it goes.
class SketchRouteDialog {
public:
    virtual ~SketchRouteDialog() = default;
    virtual RouteDefineForm& Form() = 0;
};

// How the drawing view opens these dialogs; without an installed service
// every dialog answers Cancel and no route dialog is made.
class SketchDialogs {
public:
    virtual ~SketchDialogs() = default;
    // "Define New Lot": 1 with the number.
    virtual int16_t AskNewLotNumber(std::string& number) {
        (void)number;
        return 0;
    }
    // A new modeless route picking dialog on the builder, shown.
    virtual std::unique_ptr<SketchRouteDialog> OpenRouteDialog(RouteBuilder& builder) {
        (void)builder;
        return nullptr;
    }
    virtual int16_t StationId(StationIdForm& form) {
        (void)form;
        return 0;
    }
    virtual int16_t SketchLineOption(SketchLineForm& form) {
        (void)form;
        return 0;
    }
    // "Coordinate" on the station.
    virtual void Coordinates(const std::string& station) { (void)station; }
};

SketchDialogs& TheSketchDialogs();
// Null restores the default. The caller keeps ownership.
void SetSketchDialogs(SketchDialogs* dialogs);
