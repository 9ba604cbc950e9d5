#pragma once
// The drawing window's Sheet commands: the drawing's sheet library (set or
// made), sheets added, edited, moved, killed, shown, and transferred into
// new plans, each opened in a plan window. The view's part (dialogs, the
// placing and dragging of sheets, the plan's window) goes through the
// active drawing view.

#include <cstdint>
#include <memory>
#include <string>

#include "drawing/CadCommand.h"
#include "drawing/SheetLibrary.h"

class GraphicContainer;

// "No Sheet Library Selected !\n" (caption "Warning") when the drawing has
// no library: the library, or null after the warning.
SheetLibrary* SheetLibraryOrWarn(GraphicContainer& drawing);

// Set Library: "Sheet Library" preset with the drawing's library name; a
// name the job lacks asks "Create A New Sheet Library?" and makes it on Yes.
// The old library's sheets are erased, the chosen one's drawn and shown.
// 1 when the drawing has the chosen library, else 0.
int16_t SetSheetLibrary(GraphicContainer& drawing);
// Kill All: "Are You Sure ??"; on Yes every sheet goes, and on a second Yes
// to "Do you want to delete the empty library ??" the library too.
int16_t KillAllSheets(GraphicContainer& drawing);
// Every sheet transferred in list order, each into its own plan window.
int16_t TransferAllSheets(GraphicContainer& drawing);
// View: every sheet drawn; the drawing shows its sheets.
int16_t ViewSheets(GraphicContainer& drawing);
// A plan made from the sheet (plan/PlanFromSheet.h) over the drawing,
// opened in a plan window of the view: the plan, or null.
GraphicContainer* TransferSheet(PlanRect& sheet, GraphicContainer& drawing, ActiveDrawingView& view);

// Add Sheet: "New Plan Sheet" again and again while "Ask For Next" is on;
// each sheet auto-centred on its lots or placed with the mouse.
class AddSheetCommand : public CadCommand {
public:
    explicit AddSheetCommand(GraphicContainer& drawing);
    ~AddSheetCommand() override;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep AskSheet();
    CadStep Placed(PlanRect& sheet);

    GraphicContainer& m_drawing;
    SheetLibrary* m_library = nullptr;
    ActiveDrawingView::NewSheetFields m_fields;
    std::unique_ptr<PlanRect> m_sheet;
    // The placing by hand follows a failed auto-centring: its abort ends.
    bool m_afterCentring = false;
    int16_t m_added = 0;
};

// The sheet commands that start with a picked sheet of the library.
class PickedSheetCommand : public CadCommand {
public:
    explicit PickedSheetCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

protected:
    // What the command does with the sheet picked, and with its later input.
    virtual CadStep OnSheet(PlanRect& sheet) = 0;
    virtual CadStep OnLaterInput(const CadEvent& event) {
        (void)event;
        return CadStep::Finish(0);
    }
    // Another sheet to pick: the prompt again.
    CadStep PickAgain();

    GraphicContainer& m_drawing;
    SheetLibrary* m_library = nullptr;
    // What the command answers when a pick ends it.
    int16_t m_result = 0;

private:
    SheetPickStep m_pick;
    bool m_picking = false;
};

// Edit: the sheet's particulars changed (never its CP number or layer).
class EditSheetCommand : public PickedSheetCommand {
public:
    using PickedSheetCommand::PickedSheetCommand;
    void Abort() override;

protected:
    CadStep OnSheet(PlanRect& sheet) override;
    CadStep OnLaterInput(const CadEvent& event) override;

private:
    CadStep Finish(int16_t result);

    PlanRect* m_sheet = nullptr;
    double m_old[4] = {};
    std::string m_oldLots;
    ActiveDrawingView::NewSheetFields m_fields;
    bool m_afterCentring = false;
};

// Move: sheets picked and dragged, one after the other.
class MoveSheetCommand : public PickedSheetCommand {
public:
    using PickedSheetCommand::PickedSheetCommand;
    void Abort() override;

protected:
    CadStep OnSheet(PlanRect& sheet) override;
    CadStep OnLaterInput(const CadEvent& event) override;

private:
    PlanRect* m_sheet = nullptr;
};

// Kill: the sheet erased and taken out of the library.
class KillSheetCommand : public PickedSheetCommand {
public:
    using PickedSheetCommand::PickedSheetCommand;

protected:
    CadStep OnSheet(PlanRect& sheet) override;
};

// Transfer: a plan made from the sheet and opened in a plan window.
class TransferSheetCommand : public PickedSheetCommand {
public:
    using PickedSheetCommand::PickedSheetCommand;

protected:
    CadStep OnSheet(PlanRect& sheet) override;
};
