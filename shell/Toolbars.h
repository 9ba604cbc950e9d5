#pragma once
// The six toolbars of the drawing windows as data: caption, control id,
// bitmap, show code, dock side and buttons (command ids, 0 a separator).
// No Qt here.

#include <span>
#include <string>
#include <vector>

enum class DockSide { Top, Bottom, Left, Right };

// Codes of ShowToolBarByCode.
enum ToolBarCode : int {
    kBarPoint = 50,
    kBarLine = 60,
    kBarGeometry = 80,
    kBarText = 90,
    kBarDisplay = 100,
    kBarSketch = 101,
};

struct ToolBarDef {
    const char* caption;
    int id;
    int bitmap;
    int code;
    DockSide side;
    std::vector<int> buttons;
    // Debug trace written when the bar cannot be made.
    const char* failureTrace;
};

// Display, Geometry, Line, Point and Text, in the order they are created.
std::span<const ToolBarDef> MainToolBars();
// The Display bar while a job is open for signing.
const ToolBarDef& ReducedDisplayBar();
const ToolBarDef& SketchBar();
// The bar of a show code among all seven definitions; null for other codes.
const ToolBarDef* FindToolBar(int code);
// The tool tip of a button ("Point Bar"), empty when it has none.
std::string ButtonToolTip(int id);
// Its status-bar prompt ("Show Point ToolBar"), empty when it has none.
std::string ButtonPrompt(int id);
// The picture of a button or menu command: a name of the icon theme, or of
// one of the program's own pictures ("vlx-lot": icons/vlx-lot.svg in the
// install folder); empty when it has none.
std::string CommandIconName(int id);
// The status-bar prompt of a menu item: its command's prompt, else the
// item's text without its key, mnemonic marks and trailing dots.
std::string MenuItemPrompt(const std::string& text, int id);
