/*
 * Two constant tables pair command ids with the arguments of one shared action, and each Run
 * function searches its table and returns whether the id was its own. A caller can so offer an id
 * to one function after the other until one answers true. The accessors hand out the same rows the
 * Run functions search, so a new row reaches both at once. The Run functions do not look at the
 * job flag; IsSheetCommandEnabled answers that separately.
 */
#include "shell/SheetCommands.h"

#include "entry/ui/EntryMenus.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/ReportFiles.h"
#include "platform/Services.h"

namespace {

constexpr RouteListCommandEntry kRouteLists[] = {
    {kCmdRouteListTraverse, kKindTraverse},
    {kCmdRouteListDirectLine, kKindDirectLine},
    {kCmdRouteListGeneratedDirectLine, kKindGeneratedDirectLine},
    {kCmdRouteListBlock, kKindBlock},
    {kCmdRouteListLot, kKindLot},
    {kCmdRouteListConnection, kKindConnectionLine},
    {kCmdRouteListMeanLine, kKindMeanLine},
};

constexpr SheetViewerCommandEntry kSheetViewers[] = {
    {kCmdSheetTraverse, kReportCodeTraverse, SheetForm::ByJK},
    {kCmdSheetDirectLine, kReportCodeDirectLine, SheetForm::ByJK},
    {kCmdSheetMeanLine, kReportCodeMeanLine, SheetForm::ByJK},
    {kCmdSheetLot, kReportCodeLot, SheetForm::ByJK},
    {kCmdSheetConnection, kReportCodeConnectionLine, SheetForm::ByJK},
    {kCmdSheetRefix, kReportCodeRefixation, SheetForm::TextOnly},
    {kCmdSheetShootingLine, kReportCodeCoordConnection, SheetForm::TextOnly},
};

}  // namespace

std::span<const RouteListCommandEntry> RouteListCommandTable() { return kRouteLists; }

std::span<const SheetViewerCommandEntry> SheetViewerCommandTable() { return kSheetViewers; }

bool RunRouteListCommand(int id) {
    for (const RouteListCommandEntry& entry : kRouteLists) {
        if (entry.id != id) continue;
        // ShowRouteListDialog takes no argument, so the kind must be in the frame before the call:
        // id 7017 stores kKindBlock, then opens the dialog.
        Frame().SetCurrentRouteKind(entry.kind);
        Frame().ShowRouteListDialog();
        return true;
    }
    return false;
}

bool RunSheetViewerCommand(int id) {
    for (const SheetViewerCommandEntry& entry : kSheetViewers) {
        if (entry.id != id) continue;
        ViewReportSheet(entry.reportCode, entry.form);
        return true;
    }
    return false;
}

bool IsSheetCommandEnabled() { return theWorkspace().GetJobOpenFlag() > 0; }
