#pragma once
// The drawing window's small display and option dialogs without their
// widgets: what each shows when it opens and what its OK takes back or
// refuses. "Extent", "Workspace" (View Option), "Scale" (214), "Grid Size"
// (200), "Pen Option" (225) and "Export Lots Within This range" (195). The
// Qt dialogs (cad/ui/DisplayDlgs) show them; the view's commands fill them
// and read them back, through DisplayDialogs.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// "Extent": left, bottom, right, top. An empty box keeps its value.
class ExtentForm {
public:
    double m_left = 0.0;
    double m_bottom = 0.0;
    double m_right = 1000.0;
    double m_top = 1000.0;

    // The four boxes with "%.2lf": left, bottom, right, top.
    std::array<std::string, 4> m_edits;
    // Widest text a box takes.
    static constexpr int kEditLength = 23;

    void Open();
    // Each box that is not empty gives its value; false, with nothing
    // taken, when a box holds no number ("Invalid Coordinate !").
    bool Ok();
    int m_refused = 0;  // the box of a refusal
};

// Flags of View Option in the order the command hands them.
enum ShowObjFlag : int {
    kShowPoints = 0,
    kShowLines = 1,
    kShowTexts = 2,
    kShowFourth = 3,
    kShowGeometry = 4,
    kShowSound = 5,  // the first of the five further flags
    kShowFlagCount = 10,
};

// "Workspace": four "Show" boxes over ten flags.
class ShowObjForm {
public:
    std::array<uint8_t, kShowFlagCount> m_flags{};
    // "Point", "Line", "Text", "Geometry Line".
    std::array<bool, 4> m_boxes{};

    void Open();
    // Every flag but the fourth becomes 0, then each ticked box sets its
    // flag to 1.
    void Ok();
};

// "Scale" (214): the drawing's scale denominator and its apply-scaling
// switch.
class TextScaleForm {
public:
    uint16_t m_scale = 0;
    uint8_t m_applyScaling = 0;

    std::string m_edit;
    bool m_applyBox = false;

    void Open();
    // False, the dialog staying open, for an empty box (silently), for a
    // box that is not digits ("Invalid Number !") and for a scale that is 0
    // or does not fit the 16-bit denominator (the default beep); else the
    // box and the switch are taken.
    bool Ok();
};

// "Grid Size" (200): the display grid interval; -1 is off.
class GridSizeForm {
public:
    double m_interval = 0.0;

    std::string m_edit;
    bool m_on = true;

    // "%.1lf" of an interval above 0, else "1000.0"; "On" ticked.
    void Open();
    // False for an empty box and, with "Invalid Distance !", for an
    // interval that is no number above 0; else the interval, or -1 when
    // "On" is cleared.
    bool Ok();
};

// "Pen Option" (225): the plotter pen of every drawing colour and width
// class.
class PenOptionForm {
public:
    static constexpr int kColours = 24;
    static constexpr int kSizes = 9;
    static constexpr int kRows = kColours * kSizes;
    using Table = std::array<std::array<int16_t, kSizes>, kColours>;

    Table m_table{};
    int m_colour = -1;
    int m_size = -1;
    // The "Color" and "Size" boxes and the "Pen Color" list's position
    // (-1 none).
    std::string m_colourBox;
    std::string m_sizeBox;
    int m_penChoice = -1;

    // The pen list, one row per colour and width class.
    std::vector<std::string> Rows() const;
    // The "Pen Color" choices, by pen number.
    static const std::vector<std::string>& PenChoices();
    // A row double-clicked: its colour and width class selected, their
    // names shown and its pen chosen (none for a pen the list lacks).
    void SelectRow(int row);
    // "Set": the chosen pen into the selected entry; false (the default
    // beep) without a selected row or a chosen pen.
    bool Set();
    void AllBlack();
    void AllNotSet();
};

// "Export Lots Within This range" (195).
class LotRangeForm {
public:
    enum class Field { None, Lots, SaveAs };

    std::string m_lots;
    std::string m_saveAs;

    // Warns and names the empty box ("No Lot Defined !", "No File Name
    // Defined !"); else takes both, the Save As name also as the
    // workspace's last output file, cut to the 99 characters it holds.
    bool Ok(Field& focus);
};

// The dialogs the view's commands open. The drawing window installs the Qt
// ones; the default cancels every one.
class DisplayDialogs {
public:
    virtual ~DisplayDialogs() = default;
    virtual bool RunExtent(ExtentForm&) { return false; }
    virtual bool RunShowObj(ShowObjForm&) { return false; }
    virtual bool RunTextScale(TextScaleForm&) { return false; }
    virtual bool RunGridSize(GridSizeForm&) { return false; }
    virtual bool RunPenOption(PenOptionForm&) { return false; }
};

DisplayDialogs& TheDisplayDialogs();
// Null restores the cancelling default. The caller keeps ownership.
void SetDisplayDialogs(DisplayDialogs* dialogs);
