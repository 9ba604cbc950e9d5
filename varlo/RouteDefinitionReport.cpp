/*
 * Writes a listing of the job's route definitions, section by section, and ends it with the
 * coordinates of the fixed stations. The entry point sets the frame's field-book mode so that the
 * shared station formatter indents its lines, then has the sections written into a numbered report
 * file. Each route section gathers its loops from the job store and writes them as header lines
 * followed by stations. The frame's route kind is changed between sections, because the formatter
 * shortens routes under the lot kind, so the order of those calls matters.
 */
#include "varlo/RouteDefinitionReport.h"

#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/SurveyDefinition.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "varlo/ExchangeFile.h"
#include "varlo/RouteBlocks.h"
#include "varlo/SubmissionFiles.h"

namespace {

// Ten blanks, the same width FormatRouteStations puts before station lines in the report mode.
// Change both together, or headers and stations no longer line up.
constexpr const char* kIndent = "          ";
// Titles, dash lines and blank lines end with CR LF; definition headers
// with LF alone, as the department's readers of this report expect.
constexpr const char* kBlank = " \r\n";

void Title(OutputDevice& device, const char* title, const char* dashes) {
    device.WriteText(Format("%s%s\r\n", kIndent, title));
    device.WriteText(Format("%s%s\r\n", kIndent, dashes));
    device.WriteText(kBlank);
}

void Blanks(OutputDevice& device, int count) {
    for (int i = 0; i < count; ++i) device.WriteText(kBlank);
}

// The header lines and the indented station list of one definition;
// nothing when its route cannot be split.
void Definition(OutputDevice& device, const std::vector<std::string>& headers,
                const std::string& route) {
    // The stations are formatted before a header goes out, so a route that fails leaves no header
    // behind without its list. They arrive with their indent and line ends already in place.
    std::string stations;
    if (!FormatRouteStations(route, stations)) return;
    for (const std::string& header : headers) device.WriteText(kIndent + header + "\n");
    device.WriteText(stations);
}

// Gathers the definitions of one kind that are Loops. The pointers still belong to the store; the
// vector is the caller's own, so the store's shared lists can be cleared before the first
// definition is written.
std::vector<const Loop*> LoopsOf(MapObj& store, int16_t kind) {
    store.BuildRouteList(kind);
    std::vector<const Loop*> loops;
    for (const SurveyDefinition* definition : store.GetRouteList())
        if (const auto* loop = dynamic_cast<const Loop*>(definition)) loops.push_back(loop);
    store.ClearRouteLists();
    return loops;
}

void WriteSections(OutputDevice& device, MapObj& store) {
    FrameService& frame = Frame();
    device.WriteText(Format("%sRoute Definition\r\n", kIndent));
    device.WriteText(Format("%s----------------\r\n", kIndent));
    Blanks(device, 2);

    Title(device, "Connectivity Adjustment Routes", "------------------------------");
    for (const Loop* loop : LoopsOf(store, kKindCoordConnection))
        Definition(device, {"CC," + loop->GetId()}, loop->GetRouteText());
    Blanks(device, 2);

    Title(device, "Traverse Adjustment Routes", "---------------------------");
    for (const Loop* loop : LoopsOf(store, kKindTraverse))
        Definition(device, {"T," + loop->GetId()}, loop->GetRouteText());
    Blanks(device, 1);

    Title(device, "Direct Line Routes", "------------------");
    for (const Loop* loop : LoopsOf(store, kKindDirectLine)) {
        const auto* line = dynamic_cast<const DirectLine*>(loop);
        // The two end names joined by a dash, as in "DL,D1, A-B". A loop that is no DirectLine
        // gets a bare "-" and is still listed.
        const std::string ends =
            line ? line->GetFromName() + "-" + line->GetToName() : std::string("-");
        Definition(device, {Format("DL,%s, %s", loop->GetId().c_str(), ends.c_str())},
                   loop->GetRouteText());
    }
    Blanks(device, 2);

    Title(device, "Block Routes", "------------");
    frame.SetCurrentRouteKind(kKindBlock);
    for (const Loop* loop : LoopsOf(store, kKindBlock)) {
        const auto* block = dynamic_cast<const Block*>(loop);
        if (!block) continue;
        // Chosen as a format string, not as finished text: the lot text goes in for its %s below,
        // and both forms need exactly that one argument.
        const char* form = block->GetMeanLineOnly() ? "Lot(s) = %s ( For Defining Mean Line Only )"
                                                    : "Lot(s) = %s";
        Definition(device, {"B," + block->GetId(), Format(form, block->GetLotText().c_str())},
                   block->GetRouteText());
    }
    Blanks(device, 2);

    Title(device, "Lot Routes", "----------");
    // From here the formatter leaves out the closing station, so a lot running A,B,C,D,A is listed
    // as A,B,C,D. This differs from the merge route file, which keeps it.
    frame.SetCurrentRouteKind(kKindLot);
    const JobInfo& job = VarloJobInfo();
    for (const Loop* loop : LoopsOf(store, kKindLot)) {
        const auto* lot = dynamic_cast<const Lot*>(loop);
        if (!lot) continue;
        // Starts at 0 because the answer of GetArea is not looked at: a lot whose area is not set
        // prints "0.000".
        double area = 0.0;
        lot->GetArea(area);
        // The area is rounded to a whole number and ".000" is fixed text after it. Lot 45 with
        // codes 1, 2 and 3, section "7" and area 1234.6 gives "L,45,01,02,03,  7,1235.000", the
        // section padded on the left to three characters.
        Definition(device,
                   {Format("L,%ld,%02d,%02d,%02d,%3s,%.0lf.000",
                           static_cast<long>(lot->GetLotNumber()), job.GetStateCode(),
                           job.GetDistrictCode(), job.GetMukimCode(), job.GetSection().c_str(),
                           area)},
                   lot->GetRouteText());
    }
    // Must come before the connection lines, which would otherwise lose their last station as the
    // lots do.
    frame.SetCurrentRouteKind(0);
    Blanks(device, 2);

    Title(device, "Boundary and Connection Routes", "------------------------------");
    for (const Loop* loop : LoopsOf(store, kKindConnectionLine))
        Definition(device, {"C," + loop->GetId()}, loop->GetRouteText());
    Blanks(device, 2);

    Title(device, "Known Station Coordinates", "-------------------------");
    for (const auto& [name, station] : store.GetStations()) {
        if (!station || station->GetStatus() != kStationFixed) continue;
        device.WriteText(Format("%sK,%s,P\n", kIndent, station->GetName().c_str()));
        // The known-station formatter does not look at the field-book mode, so the indent is added
        // by hand. FormatKnownStationBlock is not used here because it ends its lines with CR LF
        // and has no indent.
        device.WriteText(kIndent + FormatKnownStationCoordinates(*station) + "\n");
        device.WriteText(Format("%sEND\n", kIndent));
    }
    device.EndPage();
}

}  // namespace

// The mode and the route kind must be set before the file is written, since the formatter reads
// them from the frame for each route.
int16_t WriteRouteDefinitionReport() {
    FrameService& frame = Frame();
    frame.SetFieldBookMode(kFieldBookModeRouteReport);
    frame.SetCurrentRouteKind(0);
    const int16_t written = WriteNumberedFile(kReportCodeRouteListing, [](OutputDevice& device) {
        // Without a job store the sections are skipped, titles included.
        if (MapObj* store = theMapObj()) WriteSections(device, *store);
    });
    // Both go back to 0, not to what they were before the call, whether or not the file could be
    // written. A caller that needs another mode must set it again.
    frame.SetFieldBookMode(0);
    frame.SetCurrentRouteKind(0);
    return written;
}
