#pragma once
// The five calculators of the computation window's Compute > Tools menu
// without their widgets: "Compute Brg / Dist" (268), "Comp Brg/Dist By Loop"
// (269), "Compute Coordinates" (271), "Missing Distance" (272) and "Secant"
// (270). Each form holds what its dialog shows, by control id: the edit
// texts, which edits are read-only, the focus and the list rows. The Enter
// key and the buttons drive it; the Qt dialogs (compute/ui/ToolDlgs.h) only
// mirror it. None of them changes the job.

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

// Control ids the tool dialogs share.
enum ToolControlId : int {
    kToolExit = 2,
    kToolList = 423,
};

enum class ToolControlKind { Edit, ReadOnlyEdit, List, Button, Label };

// One control of a dialog's layout: where it goes on the dialog's grid of
// rows and columns, and its label (an edit's label goes to its left).
struct ToolControl {
    int id;
    ToolControlKind kind;
    const char* text;
    int row;
    int column;
};

class ToolForm {
public:
    virtual ~ToolForm() = default;

    virtual const char* Caption() const = 0;
    virtual const std::vector<ToolControl>& Controls() const = 0;

    // The focus on the first input box.
    virtual void Open() = 0;
    // Enter with the control `focused` holding the focus.
    virtual void OnEnter(int focused) = 0;
    // A push button other than Exit.
    virtual void OnButton(int id) = 0;
    virtual void OnListDoubleClick(int) {}

    // ---- What the dialog shows
    std::map<int, std::string> m_texts;
    // Input boxes made read-only by a computation; result boxes are
    // read-only by their kind.
    std::set<int> m_readOnly;
    int m_focus = 0;
    // The focused box shows its text selected.
    bool m_selectFocus = false;
    std::vector<std::string> m_rows;
    // The list box's own selection: -1 none.
    int m_listSelection = -1;

    std::string& Text(int id) { return m_texts[id]; }
    bool IsReadOnly(int id) const;

protected:
    void Focus(int id, bool select = false) {
        m_focus = id;
        m_selectFocus = select;
    }
    // The refusals of a box: a message with the application's title, and the
    // focus back on the box (its text selected when asked). Always false.
    bool Refuse(int id, const char* message, bool select = false);
    // Each box read whole, as a grid cell is. A bearing: empty, 9
    // characters and more once trimmed, or no bearing (minutes and seconds
    // below 60); false after the refusal.
    bool CheckBearing(int id);
    // The bearings that may hold 10 characters.
    bool CheckLongBearing(int id);
    // Empty, more than 10 characters once trimmed, or no number above 0.
    bool CheckDistance(int id);
    // A number, or "Invalid Coordinate !".
    bool CheckCoordinate(int id);
    // "Clear All Data": on Yes every edit is emptied and editable and the
    // list emptied; the focus goes to `first`. False on No.
    bool ClearAllData(int first);
};

// 268: bearing and distance between two points, typed or looked up.
class ToolBrgDistForm : public ToolForm {
public:
    enum : int {
        kStation1 = 1000, kNorthing1 = 1001, kEasting1 = 1002,
        kStation2 = 1010, kNorthing2 = 1037, kEasting2 = 1006,
        kBearing = 1008, kDistance = 1007, kCompute = 3217,
    };
    const char* Caption() const override { return "Compute Brg / Dist"; }
    const std::vector<ToolControl>& Controls() const override;
    void Open() override { Focus(kStation1); }
    void OnEnter(int focused) override;
    void OnButton(int id) override;
    void Compute();

private:
    // The station of a point into its boxes: false when not found.
    bool LookUp(int station, int northing, int easting);
};

// 269: the closing line of an open loop of legs.
class BrgLoopForm : public ToolForm {
public:
    enum : int { kBearing = 1000, kDistance = 1001, kCompute = 3047, kDelete = 3007, kNext = 3220 };
    const char* Caption() const override { return "Comp Brg/Dist By Loop"; }
    const std::vector<ToolControl>& Controls() const override;
    void Open() override { Focus(kBearing); }
    void OnEnter(int focused) override;
    void OnButton(int id) override;
    void OnListDoubleClick(int row) override;
    void StoreLeg();
    void Delete();
    void Compute();
    void Next();

    // The row being edited: -1 none.
    int m_selectedRow = -1;
};

// 271: a chain of legs from a starting point, with every leg's end point.
class CompCoordForm : public ToolForm {
public:
    enum : int {
        kNorthing = 1013, kEasting = 1012, kBearing = 3232, kDistance = 3233,
        kCompute = 3221, kNext = 3231,
    };
    const char* Caption() const override { return "Compute Coordinates"; }
    const std::vector<ToolControl>& Controls() const override;
    void Open() override { Focus(kNorthing); }
    void OnEnter(int focused) override;
    void OnButton(int id) override;
    // Asks "Delete !" for the row.
    void OnListDoubleClick(int row) override;
    void AddLeg();
    void Compute();

    // A row's bearing, distance, northing and easting: its blank-separated
    // fields, whatever their width.
    static bool ReadRow(const std::string& row, double& bearing, double& distance,
                        double& northing, double& easting);
};

// The two dialogs whose Compute and Next buttons are 3221 and 3231.
class ToolSolveForm : public ToolForm {
public:
    enum : int { kCompute = 3221, kNext = 3231 };
    void Open() override { Focus(EnterOrder().front()); }
    void OnEnter(int focused) override;
    void OnButton(int id) override;
    virtual void Compute() = 0;

protected:
    // The input boxes in Enter order.
    virtual const std::vector<int>& EnterOrder() const = 0;
    // The check of an input box on the way.
    virtual bool CheckBox(int id) = 0;
    // The boxes Compute needs, in order: an empty one is refused.
    bool Required(std::initializer_list<int> bearings, std::initializer_list<int> distances);
    // Every box of the Enter order checked as Enter checks it.
    bool CheckAll();
};

// 272: the two missing sides of a triangle of known bearings.
class MissingDistForm : public ToolSolveForm {
public:
    enum : int {
        kBearing1 = 3222, kDistance1 = 3228, kBearing2 = 3223, kDistance2 = 3229,
        kBearing3 = 3224, kDistance3 = 3230,
    };
    const char* Caption() const override { return "Missing Distance"; }
    const std::vector<ToolControl>& Controls() const override;
    void Compute() override;

protected:
    const std::vector<int>& EnterOrder() const override;
    bool CheckBox(int id) override;
};

// 270: the secant line of a road reserve.
class SecantForm : public ToolSolveForm {
public:
    enum : int {
        kBearing1 = 3222, kWidth1 = 3225, kBearing2 = 3223, kWidth2 = 3226,
        kResultBearing = 3224, kResultDistance = 3227,
    };
    const char* Caption() const override { return "Secant"; }
    const std::vector<ToolControl>& Controls() const override;
    void Compute() override;

protected:
    const std::vector<int>& EnterOrder() const override;
    bool CheckBox(int id) override;
};
