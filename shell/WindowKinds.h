#pragma once
// The window kinds: which resource (menu and document string) a kind's
// window is built from. A kind not in the table opens the default window.
// No Qt here: the start-up sequence and its tests use it without a display.

#include <cstdint>
#include <span>
#include <string>

enum WindowKind : int16_t {
    kKindDefault = 0,
    kKindDataEntry = 1,
    kKindDrawing = 2,
    kKindComputationReport = 4,
    kKindPlan = 5,
    kKindPoLineEntry = 6,
    kKindSketch = 7,
    kKindVarloGraphic = 14,
};

// Resource numbers of the window kinds and of the main frame.
enum ShellResource : int {
    kResDefault = 128,
    kResDrawing = 135,
    kResDataEntry23 = 136,
    kResComputation23 = 147,
    kResPlanName = 148,  // has a document name, though no kind uses it
    kResSketch = 168,
    kResVarloGraphic = 178,
    kResDataEntry = 180,
    kResComputation = 181,
    kResPlanSigning = 182,
    kResMainFrame = 219,
    kResPlan = 218,
};

struct WindowKindEntry {
    int16_t kind;
    const char* viewClass;
    int resource;          // the resource in every mode but the one below
    int resourceRegion23;  // in region mode 23; 0: as `resource`
    int resourceSigning;   // while a job is open for signing; 0: as `resource`
    int container;
    int server;
    int serverInPlace;
};

// The table, one row per listed kind.
std::span<const WindowKindEntry> WindowKindTable();
// The row of `kind`; the default window's row for a kind not listed.
const WindowKindEntry& FindWindowKind(int16_t kind);
// The resource a window of `kind` is built from in the region mode and
// serialisation mode given.
int WindowKindResource(int16_t kind, int16_t regionMode, int32_t serializationMode);
// The document name of a resource's document string: "Velaxis " for 128,
// "Sketch", "DataEntry", "Computation Report", "Plan"; empty for resources
// without one.
std::string DocumentName(int resource);
// The title a fresh window gets: the document name and "1", else
// "Untitled".
std::string NewWindowTitle(int resource);
