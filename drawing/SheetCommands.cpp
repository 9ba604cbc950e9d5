/*
 * Runs the sheet commands of a drawing: one group does its work in a single call, the other waits
 * for input as CadCommand steps. Both work on the drawing's current sheet library and give up when
 * there is none, though adding a sheet first offers to select one. Commands on a picked sheet
 * share a base that sends input to the picker until a sheet is chosen, and to the derived command
 * after that. Sheets are erased before they change and drawn again after, so the order of draw and
 * set calls matters throughout. Transfers of one sheet or of all go through TransferSheet.
 */
#include "drawing/SheetCommands.h"

#include <cstdint>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "model/MapObj.h"
#include "output/OutputDevice.h"
#include "plan/Plan.h"
#include "plan/PlanFromSheet.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// The %s takes a list of names parted by commas, such as "A, A_1", so several stale plans share
// one message.
constexpr char kStalePlansMessage[] =
    "Plan %s Made Before From This Sheet No Longer Matches The Job !\n"
    "Label It Again To Bring Its Lines To The Job's Stations !";

constexpr int16_t kSheetErase = 0;
constexpr int16_t kSheetDraw = 1;

CadRequest SheetPlaceRequest(const ActiveDrawingView::NewSheetFields& fields) {
    CadRequest request;
    request.kind = CadInputKind::PlaceSheet;
    request.sheetFormat = fields.format;
    request.sheetScale = static_cast<int16_t>(fields.scale);
    return request;
}

// Name, lot list and rectangle are left out: the callers set those themselves, at different
// moments.
void SheetSetParticulars(PlanRect& sheet, const ActiveDrawingView::NewSheetFields& fields) {
    sheet.SetFormat(fields.format);
    sheet.SetScale(fields.scale);
    sheet.SetStampKind(fields.stampKind);
    sheet.SetAutoCentre(static_cast<uint8_t>(fields.autoCentre));
}

// Kept out of TransferSheet so that a transfer of all sheets reports once at its end, not once per
// sheet.
void SheetTransferDone() {
    theOutputDevice().SetStatusText("Transfer Plan Completed !");
    Messages().Beep();
}

}  // namespace

SheetLibrary* SheetLibraryOrWarn(GraphicContainer& drawing) {
    SheetLibrary* library = drawing.GetSheetLibrary();
    if (!library) theOutputDevice().ShowMessageCaption("No Sheet Library Selected !\n", "Warning");
    return library;
}

int16_t SetSheetLibrary(GraphicContainer& drawing) {
    SheetLibrary* previous = drawing.GetSheetLibrary();
    std::string name = previous ? previous->GetName() : std::string();
    if (TheDrawingView().InputSheetLibraryName(name) != 1) return 0;
    MapObj* store = theMapObj();
    if (!store) return 0;
    SheetLibrary* chosen = store->FindSheetLibrary(name);
    if (!chosen) {
        if (theOutputDevice().AskYesNo("Create A New Sheet Library?", "Confirmation") != kYes)
            return 0;
        chosen = new SheetLibrary(name);
        store->AddSheetLibrary(chosen);
    }
    // The erase comes before the draw because the chosen library may be the previous one; in the
    // other order its sheets would end up erased.
    if (previous) previous->DrawAll(kSheetErase);
    drawing.SetSheetLibrary(chosen);
    chosen->DrawAll(kSheetDraw);
    drawing.SetShowSheets(1);
    return 1;
}

int16_t KillAllSheets(GraphicContainer& drawing) {
    SheetLibrary* library = SheetLibraryOrWarn(drawing);
    if (!library) return 0;
    OutputDevice& device = theOutputDevice();
    if (device.AskYesNo("Are You Sure ??", "Warning") != kYes) return 0;
    library->KillAll();
    // Any answer but Yes keeps the emptied library selected, and the command still answers 1 since
    // the sheets are gone.
    if (device.AskYesNo("Do you want to delete the empty library ??", "Ask") != kYes) return 1;
    // The name is copied while the library still exists, as the store deletes by name. The drawing
    // drops its pointer first, so it does not keep one to a deleted library.
    const std::string name = library->GetName();
    drawing.SetSheetLibrary(nullptr);
    if (MapObj* store = theMapObj()) store->DeleteSheetLibrary(name);
    drawing.SetShowSheets(0);
    return 1;
}

GraphicContainer* TransferSheet(PlanRect& sheet, GraphicContainer& drawing, ActiveDrawingView& view) {
    // A name another drawing of the job holds would push that drawing out of
    // the job store, and it would not be saved again: the counter moves on
    // to the first free name. The plans made from the sheet before whose
    // lines no longer stand on the job's stations are named to the user:
    // the new plan does not take their place.
    std::string stale;
    if (const MapObj* store = theMapObj(); store && !sheet.GetName().empty()) {
        // Walks the names "A", "A_1", "A_2" and so on. With the sheet's counter at 2 and all three
        // names held, 0 and 1 are only looked at for stale plans, 2 is found taken and moves the
        // counter to 3, and a free "A_3" ends the loop. The bound keeps counter + 1 within
        // uint16_t.
        for (uint16_t counter = 0; counter < UINT16_MAX; ++counter) {
            const std::string next =
                counter == 0 ? sheet.GetName() : Format("%s_%d", sheet.GetName().c_str(), int{counter});
            // The cast gives null both for a free name and for a container that is not a Plan, so
            // neither is reported as stale.
            const auto* earlier = dynamic_cast<const Plan*>(store->FindGraphicContainerText(next));
            if (earlier && earlier->GetLabelled() == 1 && earlier->HasLinesOffStations())
                stale += (stale.empty() ? "" : ", ") + next;
            // Numbers below the sheet's counter are not taken again, even when their name is free.
            if (counter < sheet.GetNameCounter()) continue;
            if (!store->FindGraphicContainerText(next)) break;
            sheet.SetNameCounter(static_cast<uint16_t>(counter + 1));
        }
    }
    // The plan is filled once its own window is the active one: what the
    // filling draws (the paper, the frame, the north arrow, the lines) goes
    // to that window, never onto the window of the sheet's drawing. The
    // plan's window is drawn whole again after.
    GraphicContainer* plan = MakeEmptyPlanOfSheet(sheet);
    if (!plan) return nullptr;
    // A window that does not open does not stop the transfer: the plan is filled and returned all
    // the same.
    const bool opened = view.OpenPlanWindow(*plan) == 1;
    FillPlanFromSheet(*plan, sheet, &drawing);
    ActiveDrawingView& shown = TheDrawingView();
    // Redraws only when opening made another view the active one; otherwise the active view is
    // still the one the command ran in.
    if (opened && &shown != &view) shown.PlotAllLayers();
    if (!stale.empty())
        theOutputDevice().ShowMessageCaption(Format(kStalePlansMessage, stale.c_str()), "Warning");
    return plan;
}

int16_t TransferAllSheets(GraphicContainer& drawing) {
    SheetLibrary* library = SheetLibraryOrWarn(drawing);
    if (!library) return 0;
    // Each plan's window becomes the active view: the plans are opened from
    // the window the command ran in.
    ActiveDrawingView& view = TheDrawingView();
    // The pointers are copied first, so the loop does not walk the library's own list while plans
    // are made and windows opened.
    std::vector<PlanRect*> sheets;
    for (const auto& sheet : library->GetSheets()) sheets.push_back(sheet.get());
    for (PlanRect* sheet : sheets) TransferSheet(*sheet, drawing, view);
    SheetTransferDone();
    return 1;
}

int16_t ViewSheets(GraphicContainer& drawing) {
    SheetLibrary* library = SheetLibraryOrWarn(drawing);
    if (!library) return 0;
    library->DrawAll(kSheetDraw);
    drawing.SetShowSheets(1);
    return 1;
}

// ---- Add Sheet

AddSheetCommand::AddSheetCommand(GraphicContainer& drawing) : m_drawing(drawing) {}

AddSheetCommand::~AddSheetCommand() = default;

CadStep AddSheetCommand::Start() {
    m_library = m_drawing.GetSheetLibrary();
    if (!m_library) {
        if (theOutputDevice().AskYesNo("No Sheet Library Selected !\nWould you like to select one ?",
                                       "Confirmation") != kYes)
            return CadStep::Finish(0);
        // The result is not needed: the library is read again from the drawing, and null there
        // means none was selected.
        SetSheetLibrary(m_drawing);
        m_library = m_drawing.GetSheetLibrary();
        if (!m_library) return CadStep::Finish(0);
    }
    return AskSheet();
}

// One round of the dialog. m_fields outlives the round, so the format, scale and stamp kind last
// entered are offered again. Cancelling ends the command with 1 if an earlier round added a sheet,
// else 0.
CadStep AddSheetCommand::AskSheet() {
    ActiveDrawingView& view = TheDrawingView();
    // With "Ask For Next" each sheet is named afresh.
    if (m_fields.askForNext == 1) m_fields.name.clear();
    m_fields.newSheet = true;
    m_fields.autoCentre = 0;
    m_fields.lotList.clear();
    if (view.InputNewPlanSheet(m_fields) != 1) return CadStep::Finish(m_added > 0 ? 1 : 0);
    m_sheet = std::make_unique<PlanRect>();
    m_afterCentring = false;
    if (m_fields.autoCentre == 1) {
        // The sheet gets its paper size at the origin and its lots before the check, which works
        // on both. On kDone it is added at once, without placing by hand.
        double width = 0.0, height = 0.0;
        view.GetSheetArea(m_fields.format, static_cast<int16_t>(m_fields.scale), width, height);
        m_sheet->SetRect(0.0, 0.0, width, height);
        m_sheet->SetLotList(m_fields.lotList);
        if (m_sheet->CheckLotsWithinSheet() == kDone) return Placed(*m_sheet);
        // The rectangle now holds the lots' box: the placing gives it its place.
        m_fields.autoCentre = 0;
        m_afterCentring = true;
    }
    return CadStep::Wait(SheetPlaceRequest(m_fields));
}

// An aborted placing drops the unfinished sheet. It leads back to the dialog, unless the placing
// followed a failed auto-centring, in which case the command ends.
CadStep AddSheetCommand::OnInput(const CadEvent& event) {
    if (event.answer != 1) {
        m_sheet.reset();
        if (m_afterCentring) return CadStep::Finish(m_added > 0 ? 1 : 0);
        return AskSheet();
    }
    m_sheet->SetRect(event.x, event.y, event.x2, event.y2);
    return Placed(*m_sheet);
}

CadStep AddSheetCommand::Placed(PlanRect& sheet) {
    sheet.SetName(m_fields.name);
    SheetSetParticulars(sheet, m_fields);
    sheet.Draw(kSheetDraw);
    // release() hands the sheet over without destroying it, so the reference stays usable below,
    // and m_sheet is empty for the next round.
    m_library->AddSheet(m_sheet.release());
    m_drawing.SetShowSheets(1);
    // A sheet centred on lots away from the window would not be seen.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    sheet.GetRect(x1, y1, x2, y2);
    TheDrawingView().BringIntoView(x1, y1, x2, y2);
    ++m_added;
    if (m_fields.askForNext == 1) return AskSheet();
    return CadStep::Finish(1);
}

// ---- Picked sheets

CadStep PickedSheetCommand::Start() {
    m_library = SheetLibraryOrWarn(m_drawing);
    if (!m_library) return CadStep::Finish(0);
    return PickAgain();
}

// Setting m_picking sends the next input to the picker again instead of to OnLaterInput.
CadStep PickedSheetCommand::PickAgain() {
    m_picking = true;
    return m_pick.Start();
}

CadStep PickedSheetCommand::OnInput(const CadEvent& event) {
    if (!m_picking) return OnLaterInput(event);
    PlanRect* picked = nullptr;
    CadStep again = CadStep::Finish(0);
    switch (m_pick.Take(*m_library, event, picked, again)) {
    case SheetPickStep::Outcome::Picked:
        // Cleared before OnSheet, not after, because OnSheet may call PickAgain, which sets it
        // again; MoveSheetCommand does so for an auto-centred sheet.
        m_picking = false;
        return OnSheet(*picked);
    case SheetPickStep::Outcome::Again: return again;
    case SheetPickStep::Outcome::Aborted: break;
    }
    // m_result stays 0 unless a derived command raised it, as MoveSheetCommand does after a
    // completed move.
    return CadStep::Finish(m_result);
}

// ---- Edit

CadStep EditSheetCommand::OnSheet(PlanRect& sheet) {
    // Non-null from here until Finish or Abort, which marks an edit in progress. The rectangle and
    // lots are saved next, since the centring below may overwrite both before the user has
    // accepted a place.
    m_sheet = &sheet;
    sheet.GetRect(m_old[0], m_old[1], m_old[2], m_old[3]);
    m_oldLots = sheet.GetLotList();
    // Erased while it still has its old rectangle and particulars; Finish draws it again on each
    // way out through it.
    sheet.Draw(kSheetErase);
    m_fields.newSheet = false;
    m_fields.format = sheet.GetFormat();
    m_fields.name = sheet.GetName();
    m_fields.scale = sheet.GetScale();
    m_fields.stampKind = sheet.GetStampKind();
    m_fields.askForNext = 0;
    m_fields.autoCentre = sheet.GetAutoCentre();
    m_fields.lotList = sheet.GetLotList();
    ActiveDrawingView& view = TheDrawingView();
    if (view.InputNewPlanSheet(m_fields) != 1) return Finish(0);
    // The CP number or layer stays the sheet's whatever came back.
    m_fields.name = sheet.GetName();
    // The dialog's choice, while sheet.GetAutoCentre() still tells the state before the edit. When
    // the option was just switched off, the sheet keeps its first corner, takes the new size and
    // needs no placing.
    const bool chosen = m_fields.autoCentre == 1;
    if (chosen || sheet.GetAutoCentre() == 1) {
        double width = 0.0, height = 0.0;
        view.GetSheetArea(m_fields.format, static_cast<int16_t>(m_fields.scale), width, height);
        // With the old corner at (100, 200) and an area of 400 by 300, the rectangle becomes (100,
        // 200) to (500, 500).
        sheet.SetRect(m_old[0], m_old[1], m_old[0] + width, m_old[1] + height);
        if (!chosen) {
            SheetSetParticulars(sheet, m_fields);
            return Finish(1);
        }
        sheet.SetLotList(m_fields.lotList);
        if (sheet.CheckLotsWithinSheet() == kDone) {
            SheetSetParticulars(sheet, m_fields);
            return Finish(1);
        }
        // The sheet will now be placed by hand, so the particulars stored after the placing must
        // not mark it as auto-centred.
        m_fields.autoCentre = 0;
        m_afterCentring = true;
    }
    return CadStep::Wait(SheetPlaceRequest(m_fields));
}

CadStep EditSheetCommand::OnLaterInput(const CadEvent& event) {
    if (event.answer != 1) {
        // An aborted placing leaves the sheet where and as it was.
        m_sheet->SetRect(m_old[0], m_old[1], m_old[2], m_old[3]);
        m_sheet->SetLotList(m_oldLots);
        return Finish(0);
    }
    // Only an accepted placing writes the particulars, so an abort has just the rectangle and the
    // lots to put back.
    m_sheet->SetRect(event.x, event.y, event.x2, event.y2);
    SheetSetParticulars(*m_sheet, m_fields);
    return Finish(1);
}

// Pairs with the erase in OnSheet: whether the edit was accepted or not, the sheet is drawn in the
// state it now has.
CadStep EditSheetCommand::Finish(int16_t result) {
    m_sheet->Draw(kSheetDraw);
    m_sheet = nullptr;
    return CadStep::Finish(result);
}

// Does nothing before a pick or after Finish, when m_sheet is null. Format, scale and the rest
// need no restoring, as they are written just before Finish.
void EditSheetCommand::Abort() {
    if (!m_sheet) return;
    m_sheet->SetRect(m_old[0], m_old[1], m_old[2], m_old[3]);
    m_sheet->SetLotList(m_oldLots);
    m_sheet = nullptr;
}

// ---- Move

CadStep MoveSheetCommand::OnSheet(PlanRect& sheet) {
    if (sheet.GetAutoCentre() == 1) {
        theOutputDevice().ShowMessageCaption(
            "The Plan Rect cannot be moved with Auto Centering Option Set !", "Warning");
        return PickAgain();
    }
    m_sheet = &sheet;
    sheet.Draw(kSheetErase);
    CadRequest request;
    request.kind = CadInputKind::DragSheet;
    // The present rectangle goes into the request as the start of the drag; the sheet itself keeps
    // it until the drag is accepted.
    sheet.GetRect(request.fromX, request.fromY, request.from2X, request.from2Y);
    return CadStep::Wait(request);
}

// An aborted drag redraws the sheet at its unchanged place and ends the command. After two moves
// and an aborted third the answer is still 1, since m_result was set by the first.
CadStep MoveSheetCommand::OnLaterInput(const CadEvent& event) {
    PlanRect* sheet = m_sheet;
    m_sheet = nullptr;
    if (event.answer != 1) {
        sheet->Draw(kSheetDraw);
        return CadStep::Finish(m_result);
    }
    sheet->SetRect(event.x, event.y, event.x2, event.y2);
    sheet->Draw(kSheetDraw);
    m_result = 1;
    return PickAgain();
}

// Forgetting the pointer is enough, because the rectangle is not changed during the drag.
void MoveSheetCommand::Abort() { m_sheet = nullptr; }

// ---- Kill and Transfer

CadStep KillSheetCommand::OnSheet(PlanRect& sheet) {
    // The erase must come first, while the sheet still exists to be drawn.
    sheet.Draw(kSheetErase);
    // The library lets go of the sheet, which is then ours to delete.
    if (m_library->RemoveSheet(&sheet) == kDone) delete &sheet;
    return CadStep::Finish(1);
}

CadStep TransferSheetCommand::OnSheet(PlanRect& sheet) {
    TransferSheet(sheet, m_drawing, TheDrawingView());
    SheetTransferDone();
    return CadStep::Finish(1);
}
