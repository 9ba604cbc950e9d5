/*
 * Holds the toolbar definitions and the prompt, tip and picture of the commands, and answers
 * lookups on both. The two sets meet only through the command id: a bar lists ids, and the text
 * and icon functions search kCommandFaces for them. Everything is constant once built, so returned
 * references, spans and pointers stay good while the program runs. An unknown id is no error: the
 * text functions give an empty string and FindToolBar gives null.
 */
#include "shell/Toolbars.h"

namespace {

// A function-local static is built on the first call and kept, so MainToolBars and FindToolBar see
// the same objects. The order of the rows is the order in which MainToolBars hands them out. Each
// nonzero id in a bar has a row in kCommandFaces; a new button needs one too, or it has neither
// tip nor picture.
const std::vector<ToolBarDef>& Bars() {
    static const std::vector<ToolBarDef> bars{
        {"Display",
         59400,
         131,
         kBarDisplay,
         DockSide::Top,
         {600, 601, 602, 603, 604, 617, 0, 691, 605, 607, 608, 692, 0, 611, 0, 612, 613, 614, 615},
         "Failed to create method bar\n"},
        {"Geometry Line & Circle",
         59396,
         132,
         kBarGeometry,
         DockSide::Bottom,
         {940,  941,  942,  943,  944,  945,  946,  947,  948,  949,  7093, 7092,
          7094, 7095, 7096, 7097, 7098, 7100, 7101, 7099, 7104, 7105, 7106, 7107,
          7108, 951,  950,  952,  7102, 7103, 953,  954,  7110, 7109},
         "Failed to create  geo line bar\n"},
        {"Line",
         59398,
         160,
         kBarLine,
         DockSide::Left,
         {621, 622, 623, 624, 637, 638, 625, 626, 627, 628, 629, 630, 61447, 61448, 636, 631, 632, 633,
          641, 640, 639, 634, 635},
         "Failed to create Line bar\n"},
        {"Point",
         59397,
         161,
         kBarPoint,
         DockSide::Right,
         {650, 651, 652, 653, 655, 658, 661, 654, 61449, 61450, 656, 657, 660, 662, 659},
         "Failed to create Point bar\n"},
        {"Text",
         59399,
         162,
         kBarText,
         DockSide::Bottom,
         {670, 671, 673, 672, 669, 674, 675, 668, 667, 676, 677, 678, 679,
          681, 680, 682, 683, 684, 685, 686, 694, 693, 688, 689, 690},
         "Failed to create Text bar\n"},
    };
    return bars;
}

}  // namespace

// A view, not a copy: the vector behind it is static, so the caller may keep the span.
std::span<const ToolBarDef> MainToolBars() { return Bars(); }

// The first eight entries of the full Display bar, with the same title, window id 59400 and code
// kBarDisplay but 256 in place of 131. Because the code is shared, FindToolBar(kBarDisplay)
// returns the full bar; this one is reached only through this function.
const ToolBarDef& ReducedDisplayBar() {
    static const ToolBarDef bar{"Display",
                                59400,
                                256,
                                kBarDisplay,
                                DockSide::Top,
                                {600, 601, 602, 603, 604, 617, 0, 691},
                                "Failed to create method bar\n"};
    return bar;
}

// Kept out of Bars(), so code that walks MainToolBars does not meet it. Four of its ids, 601 to
// 604, are also on the Display bar and share their prompts and icons with it.
const ToolBarDef& SketchBar() {
    static const ToolBarDef bar{"Sketch",
                                59401,
                                236,
                                kBarSketch,
                                DockSide::Bottom,
                                {601, 602, 603, 604, 695, 7322},
                                "Failed to create sketch bar\n"};
    return bar;
}

// Finds a definition by its bar code, not by the window id: kBarLine finds the bar whose window id
// is 59398. The pointer refers to static data and must not be freed.
const ToolBarDef* FindToolBar(int code) {
    for (const ToolBarDef& bar : Bars())
        if (bar.code == code) return &bar;
    // The sketch bar is not among the main bars, so the loop cannot find it.
    if (code == kBarSketch) return &SketchBar();
    // The caller has to expect null for a code that names no bar.
    return nullptr;
}

namespace {

// What a button or menu command says: the status-bar prompt, the short tool
// tip (null: the prompt) and its picture, a name of the icon theme or one of
// the program's own pictures ("vlx-" names, data/icons).
struct CommandFace {
    // The only key of the table. Prompts and pictures repeat: 640, 657 and 689 all say "Polygon
    // Delete" and share one icon, so neither can identify a command.
    int id;
    // Null marks a command that has only a picture; its prompt is then made from the menu text by
    // MenuItemPrompt.
    const char* prompt;
    // Set where the prompt is too long for a tip or would be ambiguous: 947 and 7097 both prompt
    // "Equal Parts", and their tips add "(Line)" and "(Circle)".
    const char* tip;
    // A plain name, not a loaded picture; whoever asks for it has to load the icon.
    const char* icon;
};

// Ids need not be sorted, since the search is linear, but each may appear only once: the first
// match wins and a second row would never be reached. A command on several bars, such as 601,
// therefore has a single row. A menu command that does the same as a button under another id needs
// its own row, as 40011 does beside 602 for "zoom-in".
constexpr CommandFace kCommandFaces[] = {
    // Display bar.
    {600, "Plot All", nullptr, "zoom-fit-best"},
    {601, "Regenerate", nullptr, "view-refresh"},
    {602, "Zoom In", nullptr, "zoom-in"},
    {603, "Zoom Out", nullptr, "zoom-out"},
    {604, "Pan", nullptr, "transform-move"},
    {617, "Prev. View", nullptr, "go-previous-view"},
    {691, "Select Layer", nullptr, "document-open"},
    {605, "Merge Overlay", nullptr, "merge"},
    {607, "Add Overlay", nullptr, "list-add"},
    {608, "Remove Overlay", nullptr, "list-remove"},
    {692, "Select Read/Write Overlay", nullptr, "edit-select"},
    {611, "Import Cadastral Data To CAD", nullptr, "vlx-lot"},
    {612, "Show Point ToolBar", "Point Bar", "vlx-bar-point"},
    {613, "Show Line ToolBar", "Line Bar", "vlx-bar-line"},
    {614, "Show Text ToolBar", "Text Bar", "vlx-bar-text"},
    {615, "Show Line Geometry ToolBar", "Line Geometry Bar", "vlx-bar-geometry"},
    // Geometry bar.
    {940, "Bearing At Pt", "Brg At Pt", "vlx-brg-at-point"},
    {941, "Snap Two Point", nullptr, "snap-nodes-path"},
    {942, "Two Intersects", nullptr, "snap-intersection"},
    {943, "Fix On Line", nullptr, "snap-guideline"},
    {944, "Parallel Line", nullptr, "vlx-parallel-line"},
    {945, "Offset Intersect", nullptr, "snap-orthogonal"},
    {946, "Corner Set Back", nullptr, "snap-bounding-box-corners"},
    {947, "Equal Parts", "Equal Parts (Line)", "vlx-equal-parts"},
    {948, "Limit Line", nullptr, "path-clip-edit"},
    {949, "Unlimit Line", nullptr, "snap-extension"},
    {7093, "Centre,Radius", nullptr, "draw-circle"},
    {7092, "Centre,Tangent", nullptr, "draw-donut"},
    {7094, "Tangent,Tangent", nullptr, "draw-halfcircle3"},
    {7095, "3 Points", nullptr, "draw-halfcircle1"},
    {7096, "Centre,2Tangent", nullptr, "draw-halfcircle2"},
    {7097, "Equal Parts", "Equal Parts (Circle)", "draw-halfcircle4"},
    {7098, "Equal Chords", nullptr, "draw-polygon"},
    {7100, "Input Chord", nullptr, "draw-triangle"},
    {7101, "Equal Angles", nullptr, "draw-polygon-star"},
    {7099, "Input Angle", nullptr, "transform-rotate"},
    {7104, "Limit", nullptr, "object-locked"},
    {7105, "Unlimit", nullptr, "object-unlocked"},
    {7106, "View  XY", nullptr, "snap-nodes-intersection"},
    {7107, "View Br Dist", nullptr, "measure"},
    {7108, "Geometry Line Bearing", nullptr, "snap-angle"},
    {951, "Delete Line", nullptr, "edit-delete"},
    {950, "Intersect Delete", nullptr, "edit-clear"},
    {952, "Delete All Line", nullptr, "edit-clear-all"},
    {7102, "Activate", nullptr, "view-visible"},
    {7103, "Deactivate", nullptr, "view-hidden"},
    {953, "Show", nullptr, "layer-visible-on"},
    {954, "Hide", nullptr, "layer-visible-off"},
    {7110, "Save Geometry File", "Save", "document-save"},
    {7109, "Read Geometry File", "Read", "document-open"},
    // Line bar.
    {621, "Input Line By NE", nullptr, "vlx-line-xy"},
    {622, "Input Line By Brg Dist", nullptr, "vlx-line-brg-dist"},
    {623, "Input Two Point Line", nullptr, "draw-line"},
    {624, "Input Polyline", nullptr, "draw-polyline"},
    {637, "Input Horizontal Line", nullptr, "transform-move-horizontal"},
    {638, "Input Vertical Line", nullptr, "transform-move-vertical"},
    {625, "Auto Generate Line By Geometry", nullptr, "draw-path"},
    {626, "Include", nullptr, "format-insert-node"},
    {627, "Append Point To Line", nullptr, "format-add-node"},
    {628, "Exclude Point From Line", nullptr, "format-remove-node"},
    {629, "Joint Two Lines", nullptr, "format-join-node"},
    {630, "Split Line To Two", nullptr, "format-break-node"},
    {61447, "Break Line", nullptr, "format-disconnect-node"},
    {61448, "Trim Line", nullptr, "vlx-trim-line"},
    {636, "Create Abutal Line", nullptr, "draw-arrow"},
    {631, "Delete Line", nullptr, "edit-delete"},
    {632, "Query The Line Info", nullptr, "tool-measure"},
    {633, "Change Line Type", nullptr, "edit-line-width"},
    {641, "Polygon Change Line Type & Color", nullptr, "format-stroke-color"},
    {640, "Polygon Delete", nullptr, "edit-select-lasso"},
    {639, "Show All Lines", nullptr, "vlx-show-lines"},
    {634, "Set Point Type", nullptr, "format-node-corner"},
    {635, "Set Line Type", nullptr, "format-segment-line"},
    // Point bar.
    {650, "Input Pt By X,Y", nullptr, "vlx-point-xy"},
    {651, "Input Pt By Brg Dist", nullptr, "vlx-point-brg-dist"},
    {652, "Input Pt By Geometry", nullptr, "snap-nodes-intersection"},
    {653, "Input Pt By Mouse", nullptr, "tool-pointer"},
    {655, "Move Point", nullptr, "vlx-move-point"},
    {658, "Query Point Info", nullptr, "edit-find"},
    {661, "Show All Points", nullptr, "show-node-handles"},
    {654, "Set Currect Point", nullptr, "snap-node"},
    {61449, "Merge Point", nullptr, "format-connect-node"},
    {61450, "View 2 Pts Brg/Dist", nullptr, "measure"},
    {656, "Delete Point", nullptr, "edit-delete"},
    {657, "Polygon Delete", nullptr, "edit-select-lasso"},
    {660, "Change Poitn Type", nullptr, "format-node-smooth"},
    {662, "Polygon Change Point Type", nullptr, "format-node-symmetric"},
    {659, "Set Point Type", nullptr, "format-node-corner"},
    // Text bar.
    {670, "Create Text", nullptr, "draw-text"},
    {671, "Label Br Dist Based On A Line", nullptr, "vlx-label-brg-dist"},
    {673, "Label Br Dist Based On Two Pts", nullptr, "vlx-label-two-points"},
    {672, "Label Coordinates", nullptr, "vlx-label-coordinates"},
    {669, "Create Stone Number", nullptr, "vlx-stone"},
    {674, "Label Area", nullptr, "vlx-label-area"},
    {675, "Auto Label", nullptr, "vlx-auto-label"},
    {668, "Label index plan", nullptr, "vlx-index-plan"},
    {667, "Label abutal Lot number", nullptr, "vlx-abutal-lot"},
    {676, "Edit The Text", nullptr, "document-edit"},
    {677, "Copy The Text", nullptr, "edit-copy"},
    {678, "Adjust Deg Min Sec spacing", nullptr, "format-indent-more"},
    {679, "Incremental", nullptr, "vlx-incremental"},
    {681, "Ortho Offset", nullptr, "vlx-ortho-offset"},
    {680, "Mouse Move Rotation", nullptr, "transform-rotate"},
    {682, "Set Text To Horizontal", nullptr, "format-text-direction-horizontal"},
    {683, "Set Text Same Rotation As Picked Line", nullptr, "object-rotate-right"},
    {684, "Set Text Same Rotation As Picked Text", nullptr, "object-rotate-left"},
    {685, "Set Text Reversed Rotation", nullptr, "object-flip-vertical"},
    {686, "Move The Text", nullptr, "edit-move"},
    {694, "Polygon Shift Text ( Not Implemented Yet )", nullptr, "select-rectangular"},
    {693, "Polygon Change Text Size & Font", nullptr, "format-font-size-more"},
    {688, "Delete Text", nullptr, "edit-delete"},
    {689, "Polygon Delete", nullptr, "edit-select-lasso"},
    {690, "Set Text Font", nullptr, "list-add-font"},
    // Sketch bar.
    {695, "Show Station ID On/Off", nullptr, "vlx-station-id"},
    {7322, "View Boundary Data", nullptr, "vlx-boundary-data"},
    // Menu commands with a picture; their prompt is their menu text.
    {57603, nullptr, nullptr, "document-save"},
    {57607, nullptr, nullptr, "document-print"},
    {57635, nullptr, nullptr, "edit-cut"},
    {7053, nullptr, nullptr, "edit-copy"},
    {7039, nullptr, nullptr, "edit-paste"},
    {7310, nullptr, nullptr, "edit-undo"},
    {40011, nullptr, nullptr, "zoom-in"},
    {40012, nullptr, nullptr, "transform-move"},
    {40014, nullptr, nullptr, "view-refresh"},
    {40010, nullptr, nullptr, "zoom-fit-best"},
    {32821, nullptr, nullptr, "draw-line"},
    {32822, nullptr, nullptr, "draw-polyline"},
    {32840, nullptr, nullptr, "draw-text"},
    {32835, nullptr, nullptr, "tool-measure"},
    {7200, nullptr, nullptr, "list-add"},
    {7201, nullptr, nullptr, "list-remove"},
    {60020, nullptr, nullptr, "vlx-lot"},
    {7223, nullptr, nullptr, "vlx-traverse"},
    {32837, nullptr, nullptr, "vlx-label-brg-dist"},
    {32839, nullptr, nullptr, "vlx-label-area"},
    {7278, nullptr, nullptr, "vlx-stone"},
    {7197, nullptr, nullptr, "vlx-sheet"},
    {7196, nullptr, nullptr, "vlx-cp"},
    {7073, nullptr, nullptr, "vlx-cp"},
    {7302, nullptr, nullptr, "vlx-subdivision"},
    {7341, nullptr, nullptr, "vlx-subdivision"},
    {7350, nullptr, nullptr, "vlx-station-id"},
};

// Null means the id has no row. The three lookups below each test for that before they read a
// field.
const CommandFace* FindCommandFace(int id) {
    for (const CommandFace& face : kCommandFaces)
        if (face.id == id) return &face;
    return nullptr;
}

}  // namespace

std::string ButtonToolTip(int id) {
    const CommandFace* face = FindCommandFace(id);
    // A row without a prompt gives no tip either. The test also keeps the next line from building
    // a string out of a null pointer.
    if (!face || !face->prompt) return {};
    // The short tip wins where there is one: 612 gives "Point Bar", while 601 has none and gives
    // its prompt, "Regenerate".
    return face->tip ? face->tip : face->prompt;
}

std::string ButtonPrompt(int id) {
    const CommandFace* face = FindCommandFace(id);
    // Empty both for an unknown id and for a picture-only row such as 57603; MenuItemPrompt relies
    // on that to fall back to the menu text.
    return face && face->prompt ? face->prompt : std::string();
}

// Works for picture-only rows too, as it does not look at the prompt: 57603 gives "document-save"
// although its tip and prompt are empty.
std::string CommandIconName(int id) {
    const CommandFace* face = FindCommandFace(id);
    return face && face->icon ? face->icon : std::string();
}

// Turns a menu item into a status-bar prompt. With no table prompt, "Save &As...\tCtrl+S" is cut
// at the tab to "Save &As...", loses its mark to become "Save As...", and ends as "Save As". Text
// without a tab is used whole, because substr then runs to the end.
std::string MenuItemPrompt(const std::string& text, int id) {
    // The table comes first, so a menu item that shares its id with a button shows the same prompt
    // as the button, whatever its own text says.
    if (std::string prompt = ButtonPrompt(id); !prompt.empty()) return prompt;
    // The item's own words: no key name, no mnemonic marks, no dots.
    std::string words = text.substr(0, text.find('\t'));
    std::string prompt;
    // Goes by index rather than by element because a pair of marks uses up two characters in one
    // pass.
    for (size_t i = 0; i < words.size(); ++i) {
        // "&&" stands for one "&".
        if (words[i] == '&' && i + 1 < words.size() && words[i + 1] == '&') {
            prompt += '&';
            // Skips the second mark of the pair; otherwise it would be read again and could pair
            // with a third. "Cut && &Paste" becomes "Cut & Paste".
            ++i;
        } else if (words[i] != '&') {
            // A single mark matches neither branch and is dropped, also when it is the last
            // character.
            prompt += words[i];
        }
    }
    while (!prompt.empty() && (prompt.back() == '.' || prompt.back() == ' ')) prompt.pop_back();
    // Only dots and spaces at the end have been removed, so "Prev. View" would keep its dot. Text
    // made of nothing else gives an empty prompt.
    return prompt;
}
