/*
 * Composes the fixed-column records of a job's VARLO submission files and runs them into numbered
 * report files. The open job's particulars come from VarloJobInfo and the lots, lines and stations
 * from theMapObj; the Format functions turn one object into one record, and the Write...Records
 * functions walk the store's lists and send the records to an OutputDevice. The boundary pass must
 * run before the lot pass: it computes the lots' label points and notes the lots in a LabelledLots
 * set, and the lot pass writes only what it finds there. The same record writers serve the
 * single-file functions and WriteVarloFileSet, which adds a column check over the whole set.
 */
#include "varlo/SubmissionFiles.h"

#include <functional>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "compute/SurveyDefinition.h"
#include "model/Area.h"
#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/AllLineList.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "varlo/ExchangeFile.h"
#include "varlo/FileSetWriter.h"
#include "varlo/LineRecords.h"
#include "varlo/RouteBlocks.h"
#include "varlo/VarloColumns.h"

namespace {

// Shown for two cases that only the caption and icon tell apart: as an error when a used volume
// lacks its end page, which stops the generation, and as a warning when no volume is used, which
// does not.
constexpr const char* kCalVolWarning = "Please Check Cal Vol Entry !";
// A UPI prefix of this length is the lot's own.
constexpr size_t kUpiPrefixLength = 9;
// From this area on (square metres) the lot file gives hectares.
constexpr double kHectareFrom = 20000.0;
constexpr double kSquareMetresPerHectare = 10000.0;

// The numbered file of `code`, written by `write`; when the file cannot be
// opened (the user was told) `write` still runs into a device that keeps
// nothing, so its checks and the values it computes for later files are
// the same either way. 1 when the file was written out.
int16_t WriteNumberedFileAlways(int16_t code, const std::function<void(OutputDevice&)>& write) {
    // Set inside the callback, so it tells whether the file was opened far enough for the records
    // to run. The return value alone cannot tell this, since 0 may also stand for a file that was
    // opened but not written out.
    bool ran = false;
    const int16_t written = WriteNumberedFile(code, [&](OutputDevice& device) {
        ran = true;
        write(device);
    });
    // The second run happens only when the first did not, so questions and messages inside the
    // writer come once. The result stays that of the failed attempt.
    if (!ran) {
        OutputDevice nowhere;
        write(nowhere);
    }
    return written;
}

// The route list of a kind, the store's lists emptied again.
std::vector<SurveyDefinition*> RouteListOf(MapObj& store, int16_t kind) {
    // The list is taken before the store's lists are emptied, so the caller walks its own vector
    // and may build the list of another kind later without disturbing it.
    store.BuildRouteList(kind);
    std::vector<SurveyDefinition*> list = store.GetRouteList();
    store.ClearRouteLists();
    return list;
}

void Warn(const std::string& text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

// Day first, padded with zeros to ten characters: day 5 and month 3 give "05/03/" and then the
// four-digit year. A date whose parts are all 0 comes out as "00/00/0000", not as blanks.
std::string DateText(const SurveyDate& date) {
    return Format("%02d/%02d/%04d", date.m_day, date.m_month, date.m_year);
}

// A missing station, or one without a location, gives 0 and 0, so its record still has both
// coordinate columns filled, with "0.000".
void StationCoordinates(const Station* station, double& easting, double& northing) {
    easting = northing = 0.0;
    if (const Location* location = station ? station->GetLocation() : nullptr)
        location->GetXY(easting, northing);
}

// A direct line gives "1" everywhere. An adopted line gives "1" on a lot's own boundary or an
// island connection but "0" on the boundary of an island lot, and the remaining kinds give "0".
const char* ValueCode(const ReducedLine& line, bool islandLot) {
    const uint8_t kind = line.GetKind();
    if (kind == kLineDirect) return "1";
    return !islandLot && kind == kLineAdopted ? "1" : "0";
}

}  // namespace

// The empty particulars are static, so the returned reference stays valid without a job and
// callers need no null test.
const JobInfo& VarloJobInfo() {
    static const JobInfo empty;
    const JobInfo* job = theWorkspace().GetJobInfo();
    return job ? *job : empty;
}

// ---- .job and .bkl ------------------------------------------------------------

SurveyFileNumbers SplitSurveyFileNumber(const std::string& reference) {
    // Traced on "A12  & B7": the '&' is at 5, the last character before it that is not a blank is
    // at 2, so first is "A12"; the blank at 6 is skipped and second is "B7". Without an '&' the
    // text is taken over unchanged, trailing blanks included.
    SurveyFileNumbers numbers;
    const size_t amp = reference.find('&');
    if (amp == std::string::npos) {
        numbers.first = reference;
        return numbers;
    }
    numbers.two = true;
    // Blanks before the '&' only pad the first number, as its column does.
    const size_t end = reference.find_last_not_of(' ', amp == 0 ? 0 : amp - 1);
    // With the '&' at position 0 the search above finds the '&' itself, so amp has to be tested as
    // well as end. Nothing but blanks before the '&' gives npos. Both cases leave the first number
    // empty.
    numbers.first = amp == 0 || end == std::string::npos ? std::string() : reference.substr(0, end + 1);
    // The '&' and one blank after it go; a letter after it is the number's.
    size_t start = amp + 1;
    if (start < reference.size() && reference[start] == ' ') ++start;
    // Only the first '&' splits: "A&B&C" gives "A" and "B&C". When nothing follows the '&', start
    // equals the length, which substr accepts, and second is empty while two stays true.
    numbers.second = reference.substr(start);
    return numbers;
}

std::string FormatVarloJobRecord(const std::string& number, const JobInfo& job,
                                 const CalVol& volume) {
    // The volume number goes in twice, once before the start page and once before the end page.
    // The dates are the job's, so they are the same in all records of one file.
    return ComposeVarloRecord(kVarloJobTable,
                              {number, DateText(job.GetCompletionDate()),
                               DateText(job.GetApprovedDate()), Format("%d", volume.GetVolume()),
                               Format("%d", volume.GetStartPage()),
                               Format("%d", volume.GetVolume()),
                               Format("%d", volume.GetEndPage())}) +
           "\r\n";
}

// The record is composed whether or not the name has a fault. The fault is only handed to a column
// check when one is in force, as it is while WriteVarloFileSet runs.
std::string FormatVarloBklRecord(const std::string& book, const std::string& number,
                                 const std::string& assistant) {
    // The line file names the same book with its page after a "/".
    if (VarloColumnCheck* check = VarloColumnCheck::InForce())
        if (const std::string fault = FieldBookNameFault(book); !fault.empty())
            check->TakeText(book, fault);
    return ComposeVarloRecord(kVarloBklTable, {book, number, assistant}) + "\r\n";
}

namespace {

// The .job records into `device`; false when a used volume lacks its end
// page (told), which stops the generation.
bool WriteVarloJobRecords(OutputDevice& device) {
    // The survey file number is the outer loop and the volume the inner one, so two numbers and
    // three used volumes give six records, the three of the first number before the three of the
    // second.
    bool goOn = true;
    bool any = false;
    const JobInfo& job = VarloJobInfo();
    const SurveyFileNumbers numbers = SplitSurveyFileNumber(job.GetSurveyFileRef());
    const int passes = numbers.two ? 2 : 1;
    for (int pass = 0; pass < passes && goOn; ++pass) {
        const std::string& number = pass == 0 ? numbers.first : numbers.second;
        for (int slot = 0; slot < JobInfo::kCalVolCount; ++slot) {
            const CalVol& volume = job.GetCalVol(slot);
            // Volume number 0 marks an unused slot. It is passed over before the end page is
            // looked at, so an empty slot never counts as incomplete.
            if (volume.GetVolume() == 0) continue;
            // The break leaves the slots and goOn, tested in the outer loop's condition, keeps the
            // second number from being started. Records already sent to the device stay there.
            if (volume.GetEndPage() == 0) {
                goOn = false;
                break;
            }
            device.WriteText(FormatVarloJobRecord(number, job, volume));
            any = true;
        }
    }
    // The user is told once, after the loops, and the missing end page goes before the warning
    // about no volumes: when the very first used volume is incomplete, any is still false too.
    if (!goOn) {
        Messages().Beep(kBeepDefault);
        Messages().MessageBox(kCalVolWarning, "Error", MsgButtons::Ok, MsgIcon::Error);
    } else if (!any) {
        Messages().Beep(kBeepDefault);
        Warn(kCalVolWarning);
    }
    return goOn;
}

// The survey file number and the assistant fall back to the job's values separately, so a book may
// bring its own number and still show the job's surveyor.
void WriteVarloBklRecords(OutputDevice& device) {
    const MapObj* store = theMapObj();
    if (!store) return;
    const JobInfo& job = VarloJobInfo();
    for (const auto& [name, book] : store->GetFieldBooks()) {
        if (!book || book->GetKind() != kFieldBook || book->GetName().empty()) continue;
        const std::string& reference = book->GetSurveyFileNumber().empty()
                                           ? job.GetSurveyFileRef()
                                           : book->GetSurveyFileNumber();
        const std::string& assistant = book->GetFieldAssistant().empty()
                                           ? job.GetSurveyedBy()
                                           : book->GetFieldAssistant();
        const SurveyFileNumbers numbers = SplitSurveyFileNumber(reference);
        // A reference that holds two numbers gives two records for the same book, alike but for
        // the number.
        device.WriteText(FormatVarloBklRecord(book->GetName(), numbers.first, assistant));
        if (numbers.two)
            device.WriteText(FormatVarloBklRecord(book->GetName(), numbers.second, assistant));
    }
}

}  // namespace

// goOn is set through the captured result even when the file cannot be opened, since the records
// then run into a device that keeps nothing. A caller can therefore get written 0 together with a
// goOn that reflects the volumes.
VarloJobResult WriteVarloJobFile() {
    VarloJobResult result;
    result.written = WriteNumberedFileAlways(kReportCodeVarloJob, [&](OutputDevice& device) {
        result.goOn = WriteVarloJobRecords(device);
    });
    return result;
}

// No later file uses anything computed here, so the records are not run when the file cannot be
// opened.
int16_t WriteVarloBklFile() { return WriteNumberedFile(kReportCodeVarloFieldBooks, WriteVarloBklRecords); }

// ---- .bdy and .lot --------------------------------------------------------------

std::string VarloUpi(const Lot& lot, const JobInfo& job) {
    // A prefix of other than nine characters is ignored, not padded or cut. State 1, district 2,
    // mukim 3, section "004" and lot 57 give "010203" + "004" + "57"; a stored prefix "010203004"
    // gives the same text. The lot number is not padded, so the length of a UPI varies.
    const long number = static_cast<long>(lot.GetLotNumber());
    if (lot.GetExtraText().size() == kUpiPrefixLength)
        return Format("%9s%ld", lot.GetExtraText().c_str(), number);
    return Format("%02d%02d%02d%3s%ld", job.GetStateCode(), job.GetDistrictCode(),
                  job.GetMukimCode(), job.GetSection().c_str(), number);
}

// The area is divided before it is set, as the value must already be in the unit passed with it:
// 25000 square metres go in as 2.5.
std::string HectareText(double squareMetres) {
    Area area;
    area.SetValueAutoUnit(squareMetres / kSquareMetresPerHectare, kHectare);
    std::string text;
    area.FormatValue(text);
    return text;
}

// The number of decimals is narrowed to a uint8_t, so it has to lie between 0 and 255.
std::string SquareMetreText(double squareMetres, int16_t decimals) {
    Area area;
    area.Set(squareMetres, kSquareMetre, static_cast<uint8_t>(decimals));
    std::string text;
    area.FormatValue(text);
    return text;
}

// The boundary and lot passes share this test so that both files leave out the same lots. The
// route file does not use it: it tests the first two conditions itself and keeps lot number 0.
bool IsLeftOutOfVarloFiles(const Lot& lot) {
    return lot.GetMeanLineOnly() || lot.GetReportByte() || lot.GetLotNumber() == 0;
}

std::string FormatBoundaryRecord(const ReducedLine& line, bool reversed, const std::string& upi,
                                 int16_t surveyClass, const char* valueCode,
                                 const std::string& cpNumber) {
    // The ends are swapped once here, and the marks, stones and coordinates all follow from and
    // to. Below, only the bearing still has to ask for the direction; the distance is the same
    // both ways.
    const Station* from = reversed ? line.GetToStation() : line.GetFromStation();
    const Station* to = reversed ? line.GetFromStation() : line.GetToStation();
    const LineEndTexts fromTexts = LineEndTextsOf(from);
    const LineEndTexts toTexts = LineEndTextsOf(to);
    double fromE = 0, fromN = 0, toE = 0, toN = 0;
    StationCoordinates(from, fromE, fromN);
    StationCoordinates(to, toE, toN);
    const Angle& bearing = line.GetEffectiveBearing();
    return ComposeVarloRecord(
               kVarloBdyTable,
               {upi, fromTexts.mark, fromTexts.stone, Format("%.3lf", fromE), Format("%.3lf", fromN),
                "P", Angle::PackedFileText(reversed ? bearing.GetReverseValue() : bearing.GetValue()),
                Format("%.3lf", line.GetEffectiveDistance().GetMetres()), "M", toTexts.mark,
                toTexts.stone, Format("%.3lf", toE), Format("%.3lf", toN), "P",
                Format("%d", static_cast<int>(surveyClass)), "1", valueCode, cpNumber, "0"}) +
           "\r\n";
}

std::string FormatVarloLotRecord(const Lot& lot, const std::string& upi, const JobInfo& job) {
    double area = 0.0;
    lot.GetArea(area);
    const double x = lot.GetLabelEasting();
    const double y = lot.GetLabelNorthing();
    std::string areaText;
    const char* unit = "M";
    // Second-class surveys give hectares whatever the size. For the other classes the limit itself
    // already counts: 20000 square metres are written as 2 hectares with unit "H", 19999 stay in
    // metres with "M".
    if (job.GetSurveyClass() == kSurveyClassSecond || area >= kHectareFrom) {
        areaText = HectareText(area);
        unit = "H";
    } else if (const int16_t decimals = job.GetAreaDecimals(); decimals != 0) {
        areaText = SquareMetreText(area, decimals);
    } else {
        // Without job decimals the size decides: above 10 the area is rounded to whole metres,
        // else it keeps one decimal. So 153.6 gives "154", 8.46 gives "8.5" and exactly 10 gives
        // "10.0".
        areaText = Format(area > 10.0 ? "%.0lf" : "%.1lf", area);
    }
    return ComposeVarloRecord(kVarloLotTable, {upi, Format("%.3lf", x), Format("%.3lf", y),
                                               areaText, unit}) +
           "\r\n";
}

namespace {

// The route of `lot` set on `route`, the engine asking about a missing line
// as it always does, and the lot's label point computed from it. False when
// the route cannot be built: the lot then gets no records.
bool SetLotRoute(Lot& lot, RouteComputation& route) {
    // The route has to be set first, since the label point is worked out from it. The point is
    // stored in the lot, which is why the lot is not const and why a later pass can read it.
    if (!route.SetRoute(lot.GetRouteText())) return false;
    return lot.SetLabelPointFromRoute(route) == kDone;
}

// askForCp belongs to the whole run, not to this lot: an answer other than Yes ends the question
// for the lots that follow. This lot's records are written whichever answer is given.
void WriteLotBoundary(OutputDevice& device, Lot& lot, LabelledLots& labelled, bool& askForCp) {
    const JobInfo& job = VarloJobInfo();
    const bool ignoreCommon = theWorkspace().GetIgnoreCommonLotBoundary() != 0;
    if (askForCp && lot.GetPaText().empty()) {
        const int answer = Messages().MessageBox(
            Format("Lot %ld no CP number attached !\nContinue ?",
                   static_cast<long>(lot.GetLotNumber())),
            "Warning", MsgButtons::YesNo, MsgIcon::Question);
        if (answer != kAnswerYes) askForCp = false;
    }
    RouteComputation route(kRouteLot);
    // Leaving here, before the insert, also keeps the lot out of the lot file, whose pass looks
    // only for lots in labelled.
    if (!SetLotRoute(lot, route)) return;
    labelled.insert(&lot);
    const std::string upi = VarloUpi(lot, job);
    for (const ReducedLine* line : route.GetLines()) {
        if (!line) continue;
        // With common boundaries ignored, the lot's own CP number stands on all its lines.
        // Otherwise each line brings its remark, so a boundary between two lots shows the same
        // text in both.
        const std::string& cp = ignoreCommon ? lot.GetPaText() : line->GetRemark();
        device.WriteText(FormatBoundaryRecord(*line, line->GetReversed() != 0, upi,
                                              job.GetSurveyClass(), ValueCode(*line, false), cp));
    }
    if (const SpecialLot* special = lot.GetSpecialLot())
        WriteVarloBdyIslandLines(device, *special, upi);
}

void WriteIslandConnection(OutputDevice& device, const ConnectionLine& connection) {
    MapObj* store = theMapObj();
    // Two different gaps are told apart: here the connection has no stations at its ends, further
    // down it has both but the job holds no line between them. Either way only this connection is
    // left out and the pass goes on.
    if (!connection.GetFromStation() || !connection.GetToStation()) {
        Warn("Island Lot Connection Line Not Found !");
        return;
    }
    const std::string& from = connection.GetFromName();
    const std::string& to = connection.GetToName();
    // A line stored the other way round is the same line.
    ReducedLine* line = store->FindLine(from, to);
    if (!line) line = store->FindLine(to, from);
    if (!line) {
        Warn(Format("Island Lot Connection Line %s - %s Not Found !", from.c_str(), to.c_str()));
        return;
    }
    // A connection belongs to no lot, so its UPI column is empty. The record keeps the direction
    // in which the line is stored, even when it was found under the swapped names.
    device.WriteText(FormatBoundaryRecord(*line, false, "", VarloJobInfo().GetSurveyClass(),
                                          ValueCode(*line, false), line->GetRemark()));
}

}  // namespace

void WriteVarloBdyIslandLines(OutputDevice& device, const SpecialLot& special,
                              const std::string& upi) {
    // The CP number comes from the island while the UPI stays the main lot's. The islands are not
    // entered in a LabelledLots set here, although their label points are computed: an island gets
    // a lot record only when the boundary pass also takes it as a lot in its own right.
    const JobInfo& job = VarloJobInfo();
    const bool ignoreCommon = theWorkspace().GetIgnoreCommonLotBoundary() != 0;
    for (const std::vector<Lot*>* list : {&special.GetIncludedLots(), &special.GetExcludedLots()}) {
        for (Lot* island : *list) {
            if (!island) continue;
            RouteComputation route(kRouteLot);
            // An island whose route cannot be built is left out alone.
            if (!SetLotRoute(*island, route)) continue;
            for (const ReducedLine* line : route.GetLines()) {
                if (!line) continue;
                const std::string& cp = ignoreCommon ? island->GetPaText() : line->GetRemark();
                device.WriteText(FormatBoundaryRecord(*line, line->GetReversed() != 0, upi,
                                                      job.GetSurveyClass(), ValueCode(*line, true),
                                                      cp));
            }
        }
    }
}

namespace {

void WriteVarloBdyRecords(OutputDevice& device, LabelledLots& labelled) {
    MapObj* store = theMapObj();
    if (!store) return;
    // Starts true for every run, so an earlier refusal does not carry over to the next generation.
    bool askForCp = true;
    for (SurveyDefinition* definition : RouteListOf(*store, kKindLot)) {
        auto* lot = dynamic_cast<Lot*>(definition);
        if (lot && !IsLeftOutOfVarloFiles(*lot)) WriteLotBoundary(device, *lot, labelled, askForCp);
    }
    // A second list, built after the lots are done, so the connections stand behind all lot
    // boundaries. Connection lines of other types are passed over here and appear in the route
    // file.
    for (SurveyDefinition* definition : RouteListOf(*store, kKindConnectionLine)) {
        const auto* connection = dynamic_cast<const ConnectionLine*>(definition);
        if (connection && connection->GetLineType() == kIslandLotConnectionLine)
            WriteIslandConnection(device, *connection);
    }
}

void WriteVarloLotRecords(OutputDevice& device, const LabelledLots& labelled) {
    MapObj* store = theMapObj();
    if (!store) return;
    const JobInfo& job = VarloJobInfo();
    for (SurveyDefinition* definition : RouteListOf(*store, kKindLot)) {
        const auto* lot = dynamic_cast<const Lot*>(definition);
        // A lot without a label point of this run would carry a stale one.
        if (!lot || IsLeftOutOfVarloFiles(*lot) || !labelled.contains(lot)) continue;
        device.WriteText(FormatVarloLotRecord(*lot, VarloUpi(*lot, job), job));
    }
}

}  // namespace

// Lots are added to the caller's set and nothing is removed, so the caller has to start with an
// empty one. The set holds plain pointers and is good only while the store keeps these lots.
int16_t WriteVarloBdyFile(LabelledLots& labelled) {
    return WriteNumberedFileAlways(kReportCodeVarloBoundary, [&labelled](OutputDevice& device) {
        WriteVarloBdyRecords(device, labelled);
    });
}

int16_t WriteVarloLotFile(const LabelledLots& labelled) {
    return WriteNumberedFile(kReportCodeVarloLots, [&labelled](OutputDevice& device) {
        WriteVarloLotRecords(device, labelled);
    });
}

// ---- .ncp and .tps --------------------------------------------------------------

int16_t WriteVarloNcpFileWhole() {
    // WriteVarloNcpFile takes no device, so the one offered to the callback is not used.
    return WriteNumberedFile(kReportCodeVarloLines, [](OutputDevice&) { WriteVarloNcpFile(); });
}

// With job decimals 0 the text still shows three digits after the point, but only the first can be
// other than 0: 153.64 gives "153.600". At 1 square metre or less the area is rounded to a whole
// number, so 0.6 gives "1.000" and 0.4 gives "0.000".
std::string RouteLotAreaText(double squareMetres) {
    const int16_t decimals = VarloJobInfo().GetAreaDecimals();
    if (decimals != 0) return SquareMetreText(squareMetres, decimals);
    if (squareMetres > 1.0) return Format("%.1lf00", squareMetres);
    return Format("%.0lf.000", squareMetres);
}

namespace {

// Registers the first name of a formatted station list when the job has
// a station of that name.
void RegisterFirstStation(const std::string& stations, KnownStations& known) {
    // The name runs from the first character that is not a blank to the next comma or line end: "
    // A1,A2" gives "A1". An empty list or an unknown name registers nothing, and emplace keeps the
    // entry of a name that is already there.
    const size_t start = stations.find_first_not_of(' ');
    if (start == std::string::npos) return;
    const std::string first = stations.substr(start, stations.find_first_of(",\r", start) - start);
    if (const MapObj* store = theMapObj())
        if (const Station* station = store->FindStation(first)) known.emplace(first, station);
}

// The header and the station lines of one definition; nothing at all when
// the route cannot be split (false).
bool WriteRouteBlock(OutputDevice& device, const std::string& header, const std::string& route,
                     KnownStations* known) {
    // The stations are formatted before anything is written, so a route that fails cannot leave a
    // header without its lines. A null known means that no stations are to be registered.
    std::string stations;
    if (!FormatRouteStations(route, stations)) return false;
    if (known) RegisterFirstStation(stations, *known);
    device.WriteText(header);
    device.WriteText(stations);
    return true;
}

// A special lot's station list: its own route, then the routes of its
// included and its excluded lots.
std::string TpsLotRoute(const Lot& lot) {
    // The routes are joined by commas into one text, "A,B,C" and "D,E" becoming "A,B,C,D,E", so a
    // special lot is written as one block under one header. It follows that a single island whose
    // route cannot be split may cost the whole block.
    std::string route = lot.GetRouteText();
    if (const SpecialLot* special = lot.GetSpecialLot())
        for (const std::vector<Lot*>* list : {&special->GetIncludedLots(), &special->GetExcludedLots()})
            for (const Lot* island : *list)
                if (island) route += "," + island->GetRouteText();
    return route;
}

}  // namespace

// Unlike WriteRouteBlock this writes no header, registers in every case and sends the lines to the
// current output device instead of one passed in.
int16_t WriteRouteStationsAndRegister(const std::string& route, KnownStations& known) {
    std::string stations;
    if (!FormatRouteStations(route, stations)) return kFailed;
    RegisterFirstStation(stations, known);
    theOutputDevice().WriteText(stations);
    return kDone;
}

namespace {

void WriteVarloTpsRecords(OutputDevice& device) {
    FrameService& frame = Frame();
    frame.SetCurrentRouteKind(0);
    MapObj* store = theMapObj();
    if (!store) return;
    KnownStations known;
    // With automatic search off, no route registers its first station and the list at the end
    // holds the fixed stations alone.
    KnownStations* registering = theWorkspace().GetAutoSearch() != 0 ? &known : nullptr;
    int running = 0;
    // One count runs through both kinds: two traverses and one coordinate connection become "T,1",
    // "T,2" and "T,3".
    for (int16_t kind : {int16_t(kKindTraverse), int16_t(kKindCoordConnection)})
        for (const SurveyDefinition* definition : RouteListOf(*store, kind))
            if (const auto* loop = dynamic_cast<const Loop*>(definition))
                // A route left out takes no number: the numbers stay a run.
                if (WriteRouteBlock(device, Format("T,%d\r\n", running + 1),
                                    loop->GetRouteText(), registering))
                    ++running;
    for (const SurveyDefinition* definition : RouteListOf(*store, kKindConnectionLine))
        if (const auto* connection = dynamic_cast<const ConnectionLine*>(definition))
            WriteRouteBlock(device,
                            Format(connection->GetLineType() == kBoundaryLineType ? "B,%s\r\n"
                                                                                : "C,%s\r\n",
                                   connection->GetId().c_str()),
                            connection->GetRouteText(), registering);
    // Set before the lots are listed and formatted, and left so at the end. Without a store the
    // function returns earlier and the kind stays 0.
    frame.SetCurrentRouteKind(kKindLot);
    const JobInfo& job = VarloJobInfo();
    for (const SurveyDefinition* definition : RouteListOf(*store, kKindLot)) {
        const auto* lot = dynamic_cast<const Lot*>(definition);
        if (!lot || lot->GetMeanLineOnly() || lot->GetReportByte()) continue;
        double area = 0.0;
        lot->GetArea(area);
        WriteRouteBlock(device,
                        Format("L,%ld,%02d,%02d,%02d,%3s,%s\r\n",
                               static_cast<long>(lot->GetLotNumber()), job.GetStateCode(),
                               job.GetDistrictCode(), job.GetMukimCode(),
                               job.GetSection().c_str(), RouteLotAreaText(area).c_str()),
                        TpsLotRoute(*lot), registering);
    }
    // Fixed stations are added whether or not registering is on. The map drops a station that a
    // route has already registered and orders the blocks by name, so each name is written once.
    for (const auto& [name, station] : store->GetStations())
        if (station && station->GetStatus() == kStationFixed) known.emplace(name, station.get());
    for (const auto& [name, station] : known) device.WriteText(FormatKnownStationBlock(*station));
}

}  // namespace

int16_t WriteVarloTpsFile() {
    // The route kind is set before the file is opened, as it always was.
    Frame().SetCurrentRouteKind(0);
    return WriteNumberedFile(kReportCodeVarloRoutes, WriteVarloTpsRecords);
}

// ---- The set --------------------------------------------------------------------

bool WriteVarloFileSet() {
    // The question about clashing ids comes before any file is opened, so a refusal leaves the
    // files of an earlier run as they are. Without a store there is nothing to ask.
    if (const MapObj* store = theMapObj(); store && !store->AskWritingIdClashes("VARLO files"))
        return false;
    LabelledLots labelled;
    // Adapts the writers that return nothing to the table's form, where a writer answers whether
    // to go on. Of the six only the job writer can answer false.
    const auto always = [](void (*write)(OutputDevice&)) {
        return [write](OutputDevice& device) {
            write(device);
            return true;
        };
    };
    // The order matters: the boundary part fills labelled and the lot part after it reads it. Both
    // hold it by reference, so the set has to live until WriteNumberedFileSet returns.
    const NumberedFilePart parts[] = {
        {kReportCodeVarloJob, WriteVarloJobRecords},
        {kReportCodeVarloFieldBooks, always(WriteVarloBklRecords)},
        {kReportCodeVarloBoundary,
         [&labelled](OutputDevice& device) {
             WriteVarloBdyRecords(device, labelled);
             return true;
         }},
        {kReportCodeVarloLots,
         [&labelled](OutputDevice& device) {
             WriteVarloLotRecords(device, labelled);
             return true;
         }},
        {kReportCodeVarloLines, always([](OutputDevice&) { WriteVarloNcpFile(); })},
        {kReportCodeVarloRoutes, always(WriteVarloTpsRecords)},
    };
    // A value longer than its column would shift the rest of its record:
    // the set is not written at all.
    const VarloColumnCheck check;
    // The check has to exist before the writers run, because the record functions report to the
    // one in force. Only the first fault is told, and false refuses the set.
    return WriteNumberedFileSet(parts, [&check] {
        if (!check.First()) return true;
        Messages().Beep(kBeepDefault);
        Messages().MessageBox(DescribeColumnFault(*check.First()) + "\nNo VARLO file was written.",
                              "Error", MsgButtons::Ok, MsgIcon::Error);
        return false;
    });
}
