#pragma once
// The main-frame commands that open a drawing window on something: Sketch,
// Field Diagram and Import QDLB. What the new drawing view then draws goes through
// DrawingWindowSeam, which the drawing window implements; until it does,
// the default is unavailable and the commands stay greyed. No Qt here.

#include <cstdint>
#include <string>

#include "output/MifReader.h"

class FrameLogic;

enum DrawingCommandId : int {
    kCmdSketch = 7086,
    kCmdFieldDiagram = 7349,
    kCmdImportQdlb = 7347,
};

// What the frame's commands ask of the drawing view a command has just
// opened (the active one).
class DrawingWindowSeam {
public:
    virtual ~DrawingWindowSeam() = default;
    // Whether drawing windows can be opened at all.
    virtual bool Available() const { return false; }
    // Whether the view does what the command (Sketch, Field Diagram,
    // Import QDLB) needs of it.
    virtual bool Offers(int command) const {
        (void)command;
        return Available();
    }
    // The field-book sketch.
    virtual void DrawSketch() {}
    // Builds the field diagram: 1 built; 0 when it cannot be (the view has
    // warned that coordinates are not computed).
    virtual int16_t FitFieldDiagram() { return 0; }
    // Fits and draws the whole drawing.
    virtual void PlotAll() {}
    // Closes the view's window.
    virtual void CloseView() {}
    // The loaded Varlo file set.
    virtual void DrawVarloFileSet() {}

    // The "Label" dialog on the import's columns: true on OK, with the
    // chosen columns; both answers carry the dialog's distance and size.
    virtual bool RunLabelDialog(MifLabelChoice& choice) {
        (void)choice;
        return false;
    }
    // Fits the view to its drawing's extent and draws it.
    virtual void GenerateExtent() {}
};

DrawingWindowSeam& TheDrawingWindow();
// Null restores the unavailable default. The caller keeps ownership.
void SetDrawingWindow(DrawingWindowSeam* seam);

// The drawing-window title of the field diagram, and its layer name.
inline constexpr const char* kFieldDiagramTitle = "Field Diagram.";
inline constexpr const char* kSketchTitle = "Sketch";
// The container kind of the field diagram.
inline constexpr int16_t kFieldDiagramContainerKind = 41;
// The container kind of an imported MapInfo layer.
inline constexpr int16_t kMapInfoContainerKind = 31;

// The layer name of a chosen MapInfo file: its file name up to the name's
// first dot (a dot in a folder does not count). Empty when that is no safe
// file name: the name becomes a window title and part of file names.
std::string MapInfoLayerName(const std::string& chosenPath);

class DrawingCommands {
public:
    explicit DrawingCommands(FrameLogic& logic) : m_logic(logic) {}

    // An open "Sketch" window is activated; else a new one draws the
    // sketch. The field-book mode is left as it is.
    void OnSketch();
    // Needs a job store. An open "Field Diagram." window is activated;
    // else a new one loads the job's drawing of that name, or builds it,
    // and a build that fails closes the new window again.
    void OnFieldDiagram();
    // Asks for a .mif file, opens a drawing window named after it and
    // imports the pair into its drawing, with the labels the user picks.
    void OnImportQdlb();

private:
    FrameLogic& m_logic;
};
