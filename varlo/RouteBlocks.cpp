/*
 * Builds the comma-separated route and station records of the exchange files and writes them to a
 * numbered report file. Definitions are fetched from the job store kind by kind, and their routes
 * are split into station lines by one shared formatter, whose result depends on the frame's
 * current route kind and field-book mode; callers set these first. Fixed stations follow in one of
 * two layouts, a keyword record or a known-station block. Values that would break the comma layout
 * are reported to the column check in force while the text is being built.
 */
#include "varlo/RouteBlocks.h"

#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/Lot.h"
#include "compute/SurveyDefinition.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "varlo/ExchangeFile.h"
#include "varlo/VarloColumns.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// The route kinds of the merge route file, in file order, with their
// record keys.
struct MergeRouteKind {
    int16_t kind;
    const char* key;
};
constexpr MergeRouteKind kMergeRouteKinds[] = {
    {kKindTraverse, "TRAV"},       {kKindBlock, "BLOCK"}, {kKindConnectionLine, "CONN"},
    {kKindCoordConnection, "COOR"}, {kKindLot, "LOT"},     {kKindDirectLine, "DIRECTLINE"},
};

// Writes one definition in the layout of its kind. The kind must be the one the store's list was
// built for, since the casts to Block and Lot below rest on it alone.
void WriteMergeDefinition(OutputDevice& device, const MergeRouteKind& kind,
                          const SurveyDefinition& definition) {
    const auto* loop = dynamic_cast<const Loop*>(&definition);
    // A definition that is no Loop has no route text to write and is passed over.
    if (!loop) return;
    if (kind.kind == kKindBlock) {
        const auto& block = static_cast<const Block&>(definition);
        device.WriteText(Format("BLOCK,%s\r\n", definition.GetId().c_str()));
        // A block has its own layout: the lot text on one line, then the route text as it stands
        // on the next, not split into station lines.
        device.WriteText(block.GetLotText() + "\r\n");
        device.WriteText(loop->GetRouteText() + "\r\n");
        device.WriteText("END\r\n");
        return;
    }
    std::string header;
    if (kind.kind == kKindLot) {
        const auto& lot = static_cast<const Lot&>(definition);
        // A lot is known in the file by its number alone, so one still numbered 0 has nothing to
        // be listed under and is left out.
        if (lot.GetLotNumber() == 0) return;
        header = Format("LOT,%ld\r\n", static_cast<long>(lot.GetLotNumber()));
    } else {
        header = Format("%s,%s\r\n", kind.key, definition.GetId().c_str());
    }
    std::string stations;
    // A header without its stations would make the reader take the next
    // header for a station line.
    if (!FormatRouteStations(loop->GetRouteText(), stations)) return;
    device.WriteText(header);
    device.WriteText(stations);
}

}  // namespace

// The text is built aside and moved to the caller at the end, which is what leaves the caller's
// string alone on failure. An empty name list counts as a failure too, so a success has at least
// one station line.
bool FormatRouteStations(const std::string& route, std::string& out) {
    StringList names;
    if (!RouteString(route).SplitToList(names) || names.GetCount() == 0) return false;
    int count = names.GetCount();
    // A lot route of 5 names gives 4 here, and the last name is dropped. Callers that want the
    // closing station kept must set another route kind first.
    if (Frame().GetCurrentRouteKind() == kKindLot) --count;
    const std::string indent =
        Frame().GetFieldBookMode() == kFieldBookModeRouteReport ? std::string(10, ' ') : "";
    std::string text;
    std::string line;
    int onLine = 0;
    int written = 0;
    for (const std::string& name : names) {
        // The first name is always written, even of a one-name lot route.
        if (written > 0 && written >= count) break;
        // A full line is put out when a further name arrives, not when its twentieth is added.
        // Exactly 20 names therefore give one line and no empty one after it; 41 names give lines
        // of 20, 20 and 1.
        if (onLine == kStationsPerLine) {
            text += indent + line + "\r\n";
            line.clear();
            onLine = 0;
        }
        if (onLine > 0) line += ',';
        line += name;
        ++onLine;
        ++written;
    }
    // Puts out the last line, which holds 1 to 20 names because the loop has taken at least one.
    text += indent + line + "\r\n";
    text += indent + "END\r\n";
    out = std::move(text);
    return true;
}

int16_t WriteRouteStations(const std::string& route) {
    std::string text;
    if (!FormatRouteStations(route, text)) return kFailed;
    theOutputDevice().WriteText(text);
    return kDone;
}

namespace {

// The route files' records are comma separated: a value holding a comma
// would be read back as two fields (a fixed station's coordinates filed
// on the station named by its first part). Told to the check in force, so
// that the set is not written.
void CheckNoComma(const char* what, const std::string& value, const Station& station) {
    // With no check in force nothing is reported, and the value is written as it stands.
    VarloColumnCheck* check = VarloColumnCheck::InForce();
    if (!check || value.find(',') == std::string::npos) return;
    // The station's own name is named alone; any other value with it.
    const std::string of = value == station.GetName() ? std::string()
                                                      : " of the fixed station " + station.GetName();
    VarloColumnFault fault;
    fault.value = value;
    fault.text = Format("The %s \"%s\"%s holds a comma, which ends a field of the route file !", what,
                        value.c_str(), of.c_str());
    check->Take(fault);
}

}  // namespace

// Gives six fields whatever the station lacks, so the reference name stays fifth and "M" sixth.
// Northing comes before easting, the reverse of the order GetCoordinates fills them in.
std::string FormatKnownStationCoordinates(const Station& station) {
    double easting = 0.0;
    double northing = 0.0;
    // A station without coordinates is written as 0.000,0.000 and not left out.
    if (!station.GetCoordinates(easting, northing)) easting = northing = 0.0;
    std::string reference;
    station.GetReferenceName(reference);
    CheckNoComma("reference", reference, station);
    Marker* marker = station.GetMarker();
    // Without a marker both mark fields stay empty: northing 100, easting 50 and reference R give
    // "100.000,50.000,,,R,M".
    if (!marker) return Format("%.3lf,%.3lf,,,%s,M", northing, easting, reference.c_str());
    std::string abbreviation;
    marker->GetAbbreviation(abbreviation);
    const std::string upper = marker->GetUpperNumber();
    CheckNoComma("mark", abbreviation, station);
    CheckNoComma("stone numbers", upper + "/" + marker->GetLowerNumber(), station);
    // The upper number decides: when it is empty the stone field stays empty and the lower number
    // is not written.
    if (upper.empty())
        return Format("%.3lf,%.3lf,%s,,%s,M", northing, easting, abbreviation.c_str(),
                      reference.c_str());
    return Format("%.3lf,%.3lf,%s,%s/%s,%s,M", northing, easting, abbreviation.c_str(),
                  upper.c_str(), marker->GetLowerNumber().c_str(), reference.c_str());
}

std::string FormatKnownStationBlock(const Station& station) {
    // Checked here because the coordinate line does not hold the name and so does not check it.
    CheckNoComma("fixed station", station.GetName(), station);
    return Format("K,%s,P\r\n", station.GetName().c_str()) +
           FormatKnownStationCoordinates(station) + "\r\nEND\r\n";
}

void WriteMergeRouteRecords(OutputDevice& device) {
    // With the kind at 0 the formatter keeps the last station, so lots go into this file with
    // their closing station.
    Frame().SetCurrentRouteKind(0);
    MapObj* store = theMapObj();
    if (!store) return;
    for (const MergeRouteKind& kind : kMergeRouteKinds) {
        store->BuildRouteList(kind.kind);
        // A copy of the pointers, taken before the store's lists are cleared for the next kind.
        // The definitions themselves are not copied and must outlive the clearing.
        const std::vector<SurveyDefinition*> list = store->GetRouteList();
        store->ClearRouteLists();
        for (const SurveyDefinition* definition : list)
            if (definition) WriteMergeDefinition(device, kind, *definition);
    }
    for (const auto& [name, station] : store->GetStations()) {
        if (!station || station->GetStatus() != kStationFixed) continue;
        double easting = 0.0;
        double northing = 0.0;
        if (!station->GetCoordinates(easting, northing)) easting = northing = 0.0;
        std::string reference;
        station->GetReferenceName(reference);
        CheckNoComma("fixed station", station->GetName(), *station);
        CheckNoComma("reference", reference, *station);
        // An empty reference becomes two blanks, so the third field is not empty. The reference
        // stands third in this record but fifth in the known-station block.
        if (reference.empty()) reference = "  ";
        device.WriteText(Format("FIXED,%s\r\n", station->GetName().c_str()));
        device.WriteText(Format("%.3lf,%.3lf,%s,,,M\r\n", northing, easting, reference.c_str()));
        device.WriteText("END\r\n");
    }
}

int16_t WriteMergeRouteFile() {
    return WriteNumberedFile(kReportCodeMergeRoutes, WriteMergeRouteRecords);
}

// Nothing is set on the frame here: a known-station block holds no station list, so route kind and
// field-book mode do not affect it.
void WriteFieldSystemStationRecords(OutputDevice& device) {
    const MapObj* store = theMapObj();
    if (!store) return;
    for (const auto& [name, station] : store->GetStations())
        if (station && station->GetStatus() == kStationFixed)
            device.WriteText(FormatKnownStationBlock(*station));
}

int16_t WriteFieldSystemStations() {
    return WriteNumberedFile(kReportCodeFieldRoutes, WriteFieldSystemStationRecords);
}
