// The Compute commands of the computation window: which definitions each
// walks, the lines it adds to the report grid, what it asks of the report
// device, and how it ends.

#include <string>
#include <utility>
#include <vector>

#include "compute/Base.h"
#include "compute/Block.h"
#include "compute/CalVolReport.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "compute/Traverse.h"
#include "model/AutoSave.h"
#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/Format.h"

namespace {

constexpr const char* kBadMisclose = "Bad Misclose !\nDo you want to continue ?";
constexpr const char* kDirectLineTitle = "         Hitungan Bering Dan Jarak Terus\r\n";
constexpr const char* kDirectLineRule = "          ___________________________________________\r\n";
constexpr const char* kConnectionTitle = "          GARISAN SAMBUNGAN\r\n";
// An undefined coordinate.
constexpr double kUndefined = 1e-30;

// Traverse and direct line commands choose report kind and footer by this mode together with the
// region, so the two tests are combined in several ways below.
bool ReportStyle2() { return theWorkspace().GetSurveyMode() == kSurveyMode2; }
bool Region23() { return theWorkspace().GetRegionMode() == kRegion23; }

// The job store's working list of one kind, copied: computations may
// rebuild the store's list while the command walks its own.
std::vector<SurveyDefinition*> WorkingList(MapObj& job, int16_t kind) {
    // BuildRouteList has to come first: it fills the list for this kind that GetRouteList then
    // hands over. The commands below clear the store's lists when they finish.
    job.BuildRouteList(kind);
    return job.GetRouteList();
}

// A ratio of 8000 for route "A" with verdict "Passed !!" gives "Route A = Linear Misc 1 : 8000 -->
// Passed !!". The cast to long matches %ld, whatever type int32_t is on the platform.
std::string RouteText(const char* verdict, const std::string& id, int32_t ratio) {
    return Format("Route %s = Linear Misc 1 : %ld --> %s", id.c_str(), static_cast<long>(ratio),
                  verdict);
}

// The ratio is left-aligned in 13 columns so the areas of successive lots line up. \xB2 is the
// single-byte superscript two of Latin-1; the space after it ends the hex escape.
std::string LotText(const char* verdict, int32_t number, int32_t ratio, double area) {
    return Format("Lot %ld = Linear Misc 1 : %-13ld  Area  %.3lf m\xB2 --> %s",
                  static_cast<long>(number), static_cast<long>(ratio), area, verdict);
}

}  // namespace

// Logs one of three texts and answers whether the command may go on. False comes back in one case:
// the ratio is below the limit, the misclose warning is switched on, and the user answers No. The
// callers build all three texts beforehand, though just one is shown.
bool ComputationReportView::PrecisionTest(int32_t ratio, int32_t limit, const std::string& passed,
                                          const std::string& failed, const std::string& none,
                                          FailBeep beep) {
    // Zero stands for no misclose at all, not for a very bad one, so it has to be caught before
    // the comparison, where 0 would fall below any positive limit.
    if (ratio == 0) {
        m_grid.AddLine(none);
        return true;
    }
    // The ratio is the n of 1 : n, so larger is better. With a limit of 4000, 8000 and exactly
    // 4000 pass, and 3999 fails.
    if (ratio >= limit) {
        m_grid.AddLine(passed);
        return true;
    }
    // An advance of 0 writes over the newest row: the red verdict replaces the line logged last,
    // usually "Processing ...", where a pass adds a row of its own.
    m_grid.SetColouredLineAt(failed, 0, kReportLineRed);
    if (beep != FailBeep::None) Messages().Beep();
    // With the warning setting at anything but 1, a failed ratio is logged in red and the
    // computation carries on without a question.
    if (theWorkspace().GetMiscWarning() != 1) return true;
    if (theOutputDevice().AskYesNo(kBadMisclose, "Warning") != kNo) return true;
    // The callers return as soon as they get false, so the store's lists are cleared here for
    // them. Their own copied list stays usable, and ComputeLots still walks it to name the lots
    // left out.
    if (MapObj* job = theMapObj()) job->ClearRouteLists();
    return false;
}

// Makes volume slot 0 current and settles the volume and page of the main sheet. A volume already
// entered there is taken without asking; a volume of 0 counts as not entered, and then the answer
// of the frame's dialog decides.
bool ComputationReportView::TakeMainSheetVolume() {
    JobInfo* info = theWorkspace().GetJobInfo();
    if (!info) return false;
    info->SetCurrentVolumeSlot(0);
    const CalVol& first = info->GetCalVol(0);
    if (first.GetVolume() != 0) {
        info->SetCurrentVolume(first.GetVolume());
        info->SetCurrentPage(first.GetStartPage());
        return true;
    }
    return Frame().AskCalVolForMainSheet() == 1;
}

// Walks the traverses in list order and stops at the first data error or at a misclose the user
// refuses. Each early end returns kFailed with the store's lists cleared, which ComputeAll takes
// as the sign to stop.
int16_t ComputationReportView::ComputeTraverses() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    // Read once before the loop, so every traverse of the run is held to the same limit.
    const int32_t limit = RouteComputation::PrecisionLimit();
    const std::vector<SurveyDefinition*> list = WorkingList(*job, kKindTraverse);
    m_grid.AddLine("Computing Traverses............................");
    OutputDevice& device = theOutputDevice();
    device.SetReportKind(ReportStyle2() ? 8 : 2);
    device.WriteSheetHeading();
    for (SurveyDefinition* definition : list) {
        auto* traverse = static_cast<Traverse*>(definition);
        const std::string& id = traverse->GetId();
        m_grid.AddLine(Format("Processing Route %s ", id.c_str()));
        // The device's error text is logged before the two red lines, so the reason stands above
        // the abort notice. Traverses later in the list are not tried.
        if (traverse->Compute() == kFailed) {
            m_grid.AddDeviceMessage();
            m_grid.AddColouredLine("Data Error ! Please check line data ! ", kReportLineRed);
            m_grid.AddColouredLine("Process Abort !!", kReportLineRed);
            job->ClearRouteLists();
            return kFailed;
        }
        const int32_t ratio = traverse->GetPrecisionRatio();
        if (!PrecisionTest(ratio, limit, RouteText("Passed !!", id, ratio),
                           RouteText("Failed !!", id, ratio),
                           Format("Route %s = Linear Misc 1 : TIADA TIKAIAN --> Passed !!", id.c_str()),
                           FailBeep::Frame))
            return kFailed;
    }
    job->ClearRouteLists();
    // Reached when the whole list has been walked; an aborted run returns earlier and writes no
    // footer here.
    if (Region23() && !ReportStyle2()) device.WriteSubSheetFooter();
    Messages().Beep();
    return kDone;
}

int16_t ComputationReportView::ComputeCoordConnections() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    const int32_t limit = RouteComputation::PrecisionLimit();
    const std::vector<SurveyDefinition*> list = WorkingList(*job, kKindCoordConnection);
    // Having nothing to compute is not a failure: kDone lets ComputeAll go on to the direct lines.
    if (list.empty()) {
        m_grid.AddLine(Region23() ? "No Coordinates Connectivity Found ."
                                  : "No Shooting Line Found .");
        Messages().Beep();
        return kDone;
    }
    m_grid.AddLine(Region23() ? "Computing Coordinates Connectivities..............."
                              : "Computing Shooting Line...............");
    for (SurveyDefinition* definition : list) {
        auto* connection = static_cast<CoordConnection*>(definition);
        const std::string& id = connection->GetId();
        m_grid.AddLine(Format("Processing Route %s ", id.c_str()));
        const int16_t answer = connection->Compute();
        if (answer == kFailed) {
            m_grid.AddDeviceMessage();
            m_grid.AddLine("Process Abort !!");
            job->ClearRouteLists();
            return kFailed;
        }
        // An answer of 8 is a warning beside a finished computation, so the ratio is still tested
        // below.
        if (answer == 8)
            m_grid.AddLine(Format("Route %s : Starting point is not a fixed coordinates --> Warning !!",
                                  id.c_str()));
        const int32_t ratio = connection->GetRatio();
        // A failed ratio gives no beep of its own here, unlike in the traverse and lot commands;
        // the beep at the end of the list still sounds.
        if (!PrecisionTest(ratio, limit, RouteText("Passed !!", id, ratio),
                           RouteText("Failed !!", id, ratio),
                           Format("Route %s = Linear Misc 1 : TIADA TIKAIAN --> Passed !!", id.c_str()),
                           FailBeep::None))
            return kFailed;
    }
    job->ClearRouteLists();
    if (Region23()) theOutputDevice().WriteSubSheetFooter();
    Messages().Beep();
    return kDone;
}

// Unlike the traverse command, a failure leaves the loop by break, so the lists are cleared and
// the report's closing part is written before kFailed is returned.
int16_t ComputationReportView::ComputeDirectLines() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    const std::vector<SurveyDefinition*> list = WorkingList(*job, kKindDirectLine);
    // Tested before the device is touched, so a job without direct lines puts no heading or title
    // in the report.
    if (list.empty()) {
        m_grid.AddLine("No Direct Line Found .");
        Messages().Beep();
        job->ClearRouteLists();
        return kDone;
    }
    OutputDevice& device = theOutputDevice();
    if (ReportStyle2()) {
        m_grid.AddLine("Computing Indirectly Surveyed Line ......");
        device.SetReportKind(9);
    } else {
        m_grid.AddLine("Computing Direct Line ......");
    }
    // Region 22 uses kind 9 in either report style. Outside it, and without style 2, the kind is
    // left as it stands. It has to be settled before the sheet heading is written.
    if (theWorkspace().GetRegionMode() == kRegion22) device.SetReportKind(9);
    device.WriteSheetHeading();
    device.WriteLine(kDirectLineTitle);
    int16_t result = kDone;
    for (SurveyDefinition* definition : list) {
        if (static_cast<DirectLine*>(definition)->Compute() == kFailed) {
            result = kFailed;
            break;
        }
    }
    job->ClearRouteLists();
    if (Region23()) {
        if (ReportStyle2())
            device.WriteLine(kDirectLineRule);
        else
            device.WriteSubSheetFooter();
    }
    return result;
}

// Logs progress, computes each block until one fails, and closes the sub sheet either way.
// ComputeAll answers a kFailed from here by deleting the job's mean lines.
int16_t ComputationReportView::ComputeBlocks() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    m_grid.AddLine("Configuring ! Please Wait ........");
    const std::vector<SurveyDefinition*> list = WorkingList(*job, kKindBlock);
    if (list.empty()) {
        m_grid.AddColouredLine("Not Block Found !", kReportLineBlack);
        Messages().Beep();
        job->ClearRouteLists();
        return kDone;
    }
    m_grid.AddLine("Computing Blocks................................");
    OutputDevice& device = theOutputDevice();
    device.SetReportKind(2);
    int16_t result = kDone;
    for (SurveyDefinition* definition : list) {
        // The first failure ends the loop and its device message is logged, but the footer below
        // is still written, so the sheet is closed.
        if (static_cast<Block*>(definition)->Compute() == kFailed) {
            m_grid.AddDeviceMessage();
            result = kFailed;
            break;
        }
    }
    device.WriteSubSheetFooter();
    job->ClearRouteLists();
    Messages().Beep();
    return result;
}

// Works in two passes: the first computes and tests each lot and gathers those that need a sheet,
// the second writes the sheets. No sheet is written while lots are still being computed.
int16_t ComputationReportView::ComputeLots() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    m_grid.AddLine("Computing Lots..................................");
    const int32_t limit = RouteComputation::PrecisionLimit();
    std::vector<Lot*> sheets;
    const std::vector<SurveyDefinition*> list = WorkingList(*job, kKindLot);
    int counted = 0;
    int16_t result = kDone;
    for (size_t at = 0; at < list.size(); ++at) {
        auto* lot = static_cast<Lot*>(list[at]);
        // A lot marked this way is neither computed nor counted, and NameLotsSkipped passes over
        // it by the same test; the two have to agree, or it would be reported as not computed.
        if (lot->GetMeanLineOnly() == 1) continue;
        const long number = lot->GetLotNumber();
        m_grid.AddLine(Format("Processing Lot %ld", number));
        if (lot->Compute() == kFailed) {
            m_grid.AddColouredLine(theOutputDevice().GetErrorText(), kReportLineRed);
            // Starts at the failing lot itself, since it has no result. With five ordinary lots
            // and a failure at index 2, the lots at 2, 3 and 4 are named.
            NameLotsSkipped(list, at);
            // Leaves by break and not by return, so lots computed earlier in the list still get
            // their sheets before kFailed is returned.
            result = kFailed;
            break;
        }
        ++counted;
        double area = 0.0;
        lot->GetArea(area);
        const int32_t ratio = lot->GetPrecisionRatio();
        const bool goOn = PrecisionTest(
            ratio, limit, LotText("Passed !!", lot->GetLotNumber(), ratio, area),
            LotText("Failed !!", lot->GetLotNumber(), ratio, area),
            Format("Lot %ld = Linear Misc 1 : TIADA TIKAIAN  Area  %.3lf m\xB2 --> Passed !!", number,
                   area),
            FailBeep::Message);
        if (!goOn) {
            // This lot was computed and only its misclose was refused, so naming starts one
            // further on: a refusal at index 2 of five names 3 and 4. The return comes before the
            // printing pass, so no sheets are written.
            NameLotsSkipped(list, at + 1);
            return kFailed;
        }
        if (ratio >= limit && lot->GetSpecialLot()) m_grid.AddDeviceMessage();
        lot->AddToLotSheets(sheets);
    }
    // The Lot pointers gathered in the sheets list are used after this call, so clearing the route
    // lists must leave the definitions themselves alive.
    job->ClearRouteLists();
    if (counted == 0) {
        m_grid.AddColouredLine("No Lot Found !", kReportLineBlack);
        Messages().Beep();
        return kDone;
    }
    OutputDevice& device = theOutputDevice();
    device.SetReportKind(1);
    m_grid.AddLine("Printing Lot Sheet.... Please Wait !");
    for (Lot* lot : sheets) {
        lot->WriteLotSheet();
        if (lot->GetSpecialLot()) lot->WriteTrueAreaReport();
        // Comes last for each lot, after the sheet and any true area report have been written.
        lot->ClearBoundaryLines();
    }
    // Under ComputeAll the report code is the main sheet's, and the footer is left to
    // ComputeConnectionLines, which writes it after its own lines on the same report. Writing it
    // here too would close the sheet twice.
    if (GetReportCode() == kReportCodeLot) device.WriteMainSheetFooter();
    Messages().Beep();
    return result;
}

// Names each lot from the given index on in red. The flag is set even when no lot follows, as when
// the last lot's misclose is refused.
void ComputationReportView::NameLotsSkipped(const std::vector<SurveyDefinition*>& list, size_t from) {
    m_workSkipped = true;
    for (size_t at = from; at < list.size(); ++at) {
        const auto* lot = static_cast<const Lot*>(list[at]);
        if (lot->GetMeanLineOnly() == 1) continue;
        m_grid.AddColouredLine(
            Format("Lot %ld Not Computed !", static_cast<long>(lot->GetLotNumber())),
            kReportLineRed);
    }
}

// Writes heading, chains and footer even for an empty list. ComputeAll needs this, because the
// lots before it leave the main sheet without a footer.
int16_t ComputationReportView::ComputeConnectionLines() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    const std::vector<SurveyDefinition*> list = WorkingList(*job, kKindConnectionLine);
    m_grid.AddLine("Computing Connection Lines......................");
    OutputDevice& device = theOutputDevice();
    device.SetReportKind(1);
    device.WriteSheetHeading();
    if (theWorkspace().GetJK() == 0) device.WriteText(kConnectionTitle);
    std::vector<ConnectionLine*> lines;
    for (SurveyDefinition* definition : list) lines.push_back(static_cast<ConnectionLine*>(definition));
    // The lines are handed over together and not one by one, since a chain can only be formed with
    // the others in view.
    RouteComputation::WriteConnectionLineChains(lines);
    device.WriteMainSheetFooter();
    if (list.empty()) m_grid.AddColouredLine("No Connection Line Found !", kReportLineRed);
    Messages().Beep();
    job->ClearRouteLists();
    return kDone;
}

// Shows the same text in the grid and on the status line. None of the callers here looks at the
// result, so a failed search does not stop the command that asked for it.
int16_t ComputationReportView::ComputeRadiationLines() {
    const char* heading = "Computing Radiation Lines.......................";
    m_grid.AddLine(heading);
    theOutputDevice().ShowStatus(heading);
    return RouteComputation::ComputeRadiationLines();
}

// One failing base does not stop the others; the failure is remembered and returned at the end.
// Without a job there is nothing to walk and the result stays kDone.
int16_t ComputationReportView::ComputeBases() {
    const FrameWaitCursor wait;
    m_grid.AddLine("Computing Base.......................");
    int16_t result = kDone;
    if (MapObj* job = theMapObj()) {
        for (const auto& base : job->GetBases())
            if (base->Compute() == kFailed) result = kFailed;
    }
    m_grid.AddLine("Base Computation Completed !");
    Messages().Beep();
    return result;
}

int16_t ComputationReportView::ComputeRefix() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    const std::vector<SurveyDefinition*> list = WorkingList(*job, kKindBaseRoute);
    OutputDevice& device = theOutputDevice();
    for (SurveyDefinition* definition : list) {
        auto* line = static_cast<DirectLine*>(definition);
        double bearing = 0.0;
        double distance = 0.0;
        // Any answer other than kDone passes over the line without a message, and the next one is
        // tried.
        if (line->ComputeBearingDistance(bearing, distance) != kDone) continue;
        device.WriteLine("Offset Line\r\n");
        device.WriteLine("-----------\r\n");
        const std::string text =
            Format("%s  %.4lf %.3lf", line->ClosingLineEnds(" - ").c_str(), bearing, distance);
        // The grid takes the bare text as one row, while the report device needs the line ending
        // added.
        m_grid.AddLine(text);
        device.WriteLine(text + "\r\n");
        device.WriteLine("\r\n");
    }
    job->ClearRouteLists();
    return kDone;
}

// Returns every station that is not fixed to the undefined state, so a full computation starts
// from the fixed stations alone. It also empties the grid, even when there is no job.
int16_t ComputationReportView::ResetCoordinates() {
    m_grid.Clear();
    m_grid.AddLine("Initialize All Station Coordinates. Please Wait ....");
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    for (const auto& [name, station] : job->GetStations()) {
        // Fixed stations keep status and coordinates: they are the known points the computation
        // starts from.
        if (!station || station->GetStatus() == kStationFixed) continue;
        station->SetStatus(kStationFresh);
        station->SetCoordinates(kUndefined, kUndefined);
    }
    for (const auto& [id, traverse] : job->GetTraverses())
        if (traverse) traverse->SetOnLineSearchDone(0);
    return kDone;
}

// Computes the closing line of each direct line definition and saves it to the job. Each
// definition gets a fresh RouteComputation, so nothing carries over from the route before.
int16_t ComputationReportView::SearchMissingLines() {
    MapObj* job = theMapObj();
    if (!job) return kFailed;
    const std::vector<SurveyDefinition*> list = WorkingList(*job, kKindDirectLine);
    for (SurveyDefinition* definition : list) {
        auto* line = static_cast<DirectLine*>(definition);
        RouteComputation route(kRouteDirectLine);
        route.SetLineFieldBook(line->GetReferenceName());
        if (route.SetRoute(line->GetRouteText()) == kFailed) {
            job->ClearRouteLists();
            return kFailed;
        }
        if (route.ComputeClosingLine() != kDone) break;
        route.SaveClosingLine();
    }
    m_grid.AddLine(Format("Total %d Missing Line Searched Successfully !", static_cast<int>(list.size())));
    job->ClearRouteLists();
    return kDone;
}

// Runs the steps in order of dependence, in two reports: traverses to blocks go to the report the
// command opened, lots and connection lines to a main sheet report opened halfway. The line
// network lasts through traverses and coordinate connections and is reset on each way out of those
// two.
int16_t ComputationReportView::ComputeAll() {
    if (ResetCoordinates() == kFailed) return kFailed;
    if (ComputeTraverses() == kFailed) {
        RouteComputation::ResetLineNetwork();
        return kFailed;
    }
    if (ComputeCoordConnections() == kFailed) {
        RouteComputation::ResetLineNetwork();
        return kFailed;
    }
    RouteComputation::ResetLineNetwork();
    if (ComputeDirectLines() == kFailed) return kFailed;
    Workspace& ws = theWorkspace();
    // With auto search on, the radiation lines run once: here, ahead of the blocks, when the mean
    // computation setting is 1, otherwise just before the lots.
    if (ws.GetAutoSearch() == 1 && ws.GetMeanComp() == 1) ComputeRadiationLines();
    if (ComputeBlocks() == kFailed) {
        // The blocks stop at their first failure, so the mean lines made up to then are a partial
        // set and are not kept.
        if (MapObj* job = theMapObj()) job->DeleteAllMeanLines();
        return kFailed;
    }
    // The order matters: the first report is ended before the code changes, and the code and
    // volume are settled before the next report begins.
    EndReport();
    SetReportCode(kReportCodeMainSheet);
    if (!TakeMainSheetVolume()) return kFailed;
    if (!BeginReport()) return kFailed;
    if (ws.GetAutoSearch() == 1 && ws.GetMeanComp() != 1) ComputeRadiationLines();
    // The result is not looked at: connection lines follow even after a failed lot, and they write
    // the main sheet's footer.
    ComputeLots();
    return ComputeConnectionLines();
}

// ---- The commands -------------------------------------------------------------

void ComputationReportView::RunComputeCommand(int id) {
    // The hourly save never writes a job half computed: a tick that falls
    // inside a computation (its message boxes and progress pump events)
    // saves right after the command, and the timer keeps its hour. A
    // question before the computation starts (the volume, the report file)
    // is a wait like any other.
    const AutoSaveHold holdSave;
    switch (id) {
        case kCmdCalVolTraverse:
            // The traverse step leaves the line network standing for the coordinate connections
            // that follow in ComputeAll. Run alone, nothing follows, so the network is reset here,
            // after success and failure alike.
            RunReportCommand(kReportCodeTraverse, [this] {
                const int16_t result = ComputeTraverses();
                RouteComputation::ResetLineNetwork();
                return result;
            });
            break;
        case kCmdCalVolShootingLine:
        case kCmdCalVolCoordConnection:
            RunReportCommand(kReportCodeCoordConnection, [this] { return ComputeCoordConnections(); });
            break;
        case kCmdCalVolDirectLine:
            RunReportCommand(kReportCodeDirectLine, [this] { return ComputeDirectLines(); });
            break;
        case kCmdCalVolMeanLine:
            RunReportCommand(kReportCodeMeanLine, [this] { return ComputeBlocks(); });
            break;
        case kCmdCalVolLot: OnComputeLot(); break;
        case kCmdCalVolConnectionLine: OnComputeConnectionLine(); break;
        case kCmdCalVolCoordinates: OnComputeCoordinates(); break;
        case kCmdCalVolBase:
            RunReportCommand(kReportCodeBase, [this] { return ComputeBases(); });
            break;
        case kCmdCalVolRefix:
            RunReportCommand(kReportCodeRefixation, [this] { return ComputeRefix(); });
            break;
        // Runs directly and not through RunReportCommand, since it changes stations and has
        // nothing to report.
        case kCmdCalVolResetCoordinates:
            ResetCoordinates();
            m_grid.AddLine("Done !");
            break;
        case kCmdCalVolAutoSearch: OnAutoSearchMissingLines(); break;
        case kCmdCalVolAll: OnComputeAll(); break;
        case kCmdCalVolDefineRefix: DefineRefix(); break;
        case kCmdCalVolDefineBase: DefineBase(); break;
        default: break;
    }
}

void ComputationReportView::OnComputeLot() {
    m_grid.Clear();
    // The volume is settled before any computing starts, so a cancelled dialog ends the command
    // with the job's lines untouched.
    if (!TakeMainSheetVolume()) return;
    SetReportCode(kReportCodeLot);
    if (theWorkspace().GetAutoSearch() == 1) {
        // The inner braces end this object's life before the report command below starts.
        const EditInHand computing;
        ComputeRadiationLines();
    }
    RunReportCommand(kReportCodeLot, [this] { return ComputeLots(); });
}

void ComputationReportView::OnComputeConnectionLine() {
    m_grid.Clear();
    // Unlike TakeMainSheetVolume, this asks even when slot 0 already holds a volume; any answer
    // but 1 ends the command before a report is opened.
    if (JobInfo* info = theWorkspace().GetJobInfo()) info->SetCurrentVolumeSlot(0);
    if (Frame().AskCalVolForMainSheet() != 1) return;
    RunReportCommand(kReportCodeConnectionLine, [this] { return ComputeConnectionLines(); });
}

void ComputationReportView::OnComputeCoordinates() {
    const FrameWaitCursor wait;
    const EditInHand computing;
    ComputeRadiationLines();
    m_grid.AddLine("Done !");
}

// Searches direct lines along coordinate connections first, then blocks, then lots, and finally
// computes the closing lines of the direct line definitions. The line network is reset once, after
// the three searches.
void ComputationReportView::OnAutoSearchMissingLines() {
    const FrameWaitCursor wait;
    const EditInHand computing;
    m_grid.AddLine("Please Wait ....");
    if (MapObj* job = theMapObj()) {
        for (SurveyDefinition* definition : WorkingList(*job, kKindCoordConnection))
            static_cast<Loop*>(definition)->SearchDirectLines();
        job->ClearRouteLists();
        // The casts give both entries one type, which the braced list needs for its element type
        // to be deduced.
        for (int16_t kind : {int16_t(kKindBlock), int16_t(kKindLot)}) {
            for (SurveyDefinition* definition : WorkingList(*job, kind))
                if (static_cast<Loop*>(definition)->SearchDirectLines() == kFailed) break;
            job->ClearRouteLists();
        }
        RouteComputation::ResetLineNetwork();
    }
    SearchMissingLines();
    m_grid.AddLine("Done !");
    Messages().Beep();
}

// Starts under the sub sheet code; ComputeAll itself switches to the main sheet code once the
// blocks are done.
void ComputationReportView::OnComputeAll() {
    // No save of the job between the steps: the command holds the hourly
    // save back until the last one has run.
    RunReportCommand(kReportCodeSubSheet, [this] { return ComputeAll(); });
}
