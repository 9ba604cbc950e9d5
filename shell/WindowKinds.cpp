/*
 * Maps a window kind to its row of resources and derives a new window's title from the chosen
 * resource. WindowKindResource finds the row and picks a resource by serialization and region
 * mode; DocumentName and NewWindowTitle then work from that number alone.
 */
#include "shell/WindowKinds.h"

#include <array>

#include "model/Workspace.h"

namespace {

constexpr std::array<WindowKindEntry, 8> kTable{{
    {kKindDefault, "CVlxwin32View", kResDefault, 0, 0, 142, 141, 140},
    {kKindDataEntry, "CFBView", kResDataEntry, kResDataEntry23, 0, 145, 144, 143},
    {kKindDrawing, "CCadView", kResDrawing, 0, 0, 138, 137, 139},
    {kKindComputationReport, "CCalVolView", kResComputation, kResComputation23, 0, 145, 144, 143},
    {kKindPlan, "CCadView", kResPlan, 0, kResPlanSigning, 138, 137, 139},
    {kKindPoLineEntry, "CFBView", kResDataEntry, kResDataEntry23, 0, 145, 144, 143},
    {kKindSketch, "CCadView", kResSketch, 0, 0, 138, 137, 139},
    {kKindVarloGraphic, "CCadView", kResVarloGraphic, 0, 0, 138, 137, 139},
}};

}  // namespace

std::span<const WindowKindEntry> WindowKindTable() { return kTable; }

const WindowKindEntry& FindWindowKind(int16_t kind) {
    for (const WindowKindEntry& entry : kTable)
        if (entry.kind == kind) return entry;
    // An unknown kind falls back to the first row, so the default kind has to stay first.
    return kTable.front();
}

int WindowKindResource(int16_t kind, int16_t regionMode, int32_t serializationMode) {
    const WindowKindEntry& entry = FindWindowKind(kind);
    // Signing is tested before region: kKindPlan outside whole-job mode gives kResPlanSigning in
    // every region. A 0 in the row means no such variant, so kKindDataEntry goes on to the region
    // test.
    if (serializationMode != kSerializeWholeJob && entry.resourceSigning)
        return entry.resourceSigning;
    if (regionMode == kRegion23 && entry.resourceRegion23) return entry.resourceRegion23;
    return entry.resource;
}

std::string DocumentName(int resource) {
    switch (resource) {
        case kResDefault:
            return "Velaxis ";
        case kResDrawing:
            return "Sketch";
        case kResDataEntry23:
            return "DataEntry";
        case kResComputation23:
            return "Computation Report";
        case kResPlanName:
            return "Plan";
        default:
            return {};
    }
}

// kResDrawing gives "Sketch1"; a resource without a name gives plain "Untitled", with no number.
std::string NewWindowTitle(int resource) {
    const std::string name = DocumentName(resource);
    // A fresh template numbers its first document 1; the name keeps its
    // trailing blank.
    return name.empty() ? std::string("Untitled") : name + "1";
}
