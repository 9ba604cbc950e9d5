/*
 * Turns a data-entry command id into an open entry window, driven by one table that ties the id to
 * a window kind, a grid mode and a title. Running and enabling both look the id up there, so an id
 * without a row is disabled and running it does nothing. The kind and mode are set before
 * OnFileNew and the title after it, because the title goes to whichever window is active.
 */
#include "shell/DataEntryCommands.h"

#include <string>

#include "entry/DataEntryView.h"
#include "entry/FieldBookDialogs.h"
#include "model/LineFieldBook.h"
#include "model/Workspace.h"
#include "platform/Services.h"
#include "platform/WindowService.h"
#include "shell/FrameLogic.h"
#include "shell/WindowKinds.h"

namespace {

constexpr DataEntryCommandEntry kTable[] = {
    {kCmdSurveyedLine, kKindDataEntry, kEntryModeFieldBook, "Surveyed Line Entry "},
    {kCmdViewAllFieldBooks, kKindDataEntry, kEntryModeViewAll,
     "View All Field Book [ Not Editable ]"},
    {kCmdAllStations, kKindDataEntry, kEntryModeAllStations, "All Station Marker Type "},
    {kCmdLotStations, kKindDataEntry, kEntryModeLotStations, "Lot Station Marker Type "},
    {kCmdPoLines, kKindPoLineEntry, kEntryModePoLines, "PO Line Entry"},
    {kCmdAkLines, kKindDataEntry, kEntryModeAkLines, "Akui Line Entry "},
    {kCmdCompLineReference, kKindDataEntry, kEntryModeCompLines, "Enter Computed Line Reference"},
};

}  // namespace

std::span<const DataEntryCommandEntry> DataEntryCommandTable() { return kTable; }

const DataEntryCommandEntry* FindDataEntryCommand(int id) {
    for (const DataEntryCommandEntry& entry : kTable)
        if (entry.id == id) return &entry;
    return nullptr;
}

void OpenDataEntryWindow(const DataEntryCommandEntry& entry, const char* title) {
    ApplicationWindows* app = theWorkspace().GetApplication();
    if (!app) return;
    app->SetWindowKind(entry.kind);
    Frame().SetFieldBookMode(entry.mode);
    app->OnFileNew();
    FrameLogic::SetActiveDocumentTitle(title);
}

void RunDataEntryCommand(int id) {
    // Branches off before the lookup: this id has a table row too, and opening from it directly
    // would skip the choice of field book.
    if (id == kCmdSurveyedLine) {
        OnSurveyedLine();
        return;
    }
    if (const DataEntryCommandEntry* entry = FindDataEntryCommand(id))
        OpenDataEntryWindow(*entry, entry->title);
}

bool IsDataEntryCommandEnabled(int id) {
    const DataEntryCommandEntry* entry = FindDataEntryCommand(id);
    return entry && theWorkspace().GetJobOpenFlag() > 0 && EntryGridModeBuilt(entry->mode);
}

void OnSurveyedLine() {
    LineFieldBook* book = nullptr;
    if (!TheEntryDialogs().RunFieldBookNo(book) || !book) return;
    // Dereferenced without a null check, so the kCmdSurveyedLine row must stay in kTable.
    const DataEntryCommandEntry& entry = *FindDataEntryCommand(kCmdSurveyedLine);
    // The title also serves as the key for finding an open window, by exact match: a book named 12
    // gives "Surveyed Line Entry 12", the space coming from the table.
    const std::string title = entry.title + book->GetName();
    if (Frame().ActivateChildByTitle(title)) return;
    // Reached only when a new window is needed; activating an open one leaves the current field
    // book unchanged.
    theWorkspace().SetCurrentFieldBook(book);
    OpenDataEntryWindow(entry, title.c_str());
}
