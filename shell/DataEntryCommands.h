#pragma once
// The main frame's data-entry commands: each sets the window kind and the
// field-book mode, opens a new window of that kind and titles it; Surveyed
// Line first asks for the field book and brings up an open window of the
// same title instead of opening a second. No Qt here.

#include <cstdint>
#include <span>

enum DataEntryCommandId : int {
    kCmdSurveyedLine = 7032,
    kCmdPoLines = 7033,
    kCmdAkLines = 7178,
    kCmdCompLineReference = 7181,
    kCmdViewAllFieldBooks = 8154,
    kCmdAllStations = 8162,
    kCmdLotStations = 8163,
};

struct DataEntryCommandEntry {
    int id;
    int16_t kind;
    char mode;
    // Surveyed Line's title is followed by the field book's name.
    const char* title;
};

std::span<const DataEntryCommandEntry> DataEntryCommandTable();
// The row of `id`, or null.
const DataEntryCommandEntry* FindDataEntryCommand(int id);

// Opens the window of the row: kind, mode, a new window, its title.
void OpenDataEntryWindow(const DataEntryCommandEntry& entry, const char* title);
// Runs the command of `id` (Surveyed Line included).
void RunDataEntryCommand(int id);
// Enabled while a job is open and the command's mode builds a grid.
bool IsDataEntryCommandEnabled(int id);

// Surveyed Line: the "Field Book Number" dialog, then the window on the
// field book chosen.
void OnSurveyedLine();
