// Route files read into the job: traverses, lots, connection lines,
// coordinate connections, direct lines, blocks and fixed stations.
//
// A file is a run of records: a header line "KEY,id[,...]" followed, for
// most kinds, by station lines closed by a line that begins with "END".
// The station lines joined with "," are the definition's route.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "entry/TextFileReader.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/TokenReader.h"
#include "model/TypedBoxes.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/FileNumbers.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/UserText.h"
#include "varlo/LineRecords.h"

namespace {

constexpr const char* kBrokenBlock = "Wrong File Format";

// Station lines a block may hold before its "END" line.
constexpr size_t kUnlimited = 0;
constexpr size_t kMaxConnectionLines = 50;
constexpr size_t kMaxDirectLines = 10;

// Whole lines of the file, without their line end, each counted once
// whatever its length: cut, the rest of a long line would come back as a
// station line of its own, splitting a name in two, or a long block route
// would end its block early. One line can be given back, to be read again
// as the next header.
class ImportLines {
public:
    ImportLines(TextFileReader& reader, std::string file)
        : m_reader(reader), m_file(std::move(file)) {}

    bool Next(std::string& line) {
        if (m_pending) {
            line = std::move(*m_pending);
            m_pending.reset();
            m_lineNumber = m_pendingNumber;
            return true;
        }
        if (m_reader.ReadWholeLine(line) != kDone) {
            line.clear();
            return false;
        }
        m_lineNumber = ++m_readLines;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return true;
    }

    void GiveBack(std::string line) {
        m_pending = std::move(line);
        m_pendingNumber = m_lineNumber;
    }

    // A record of `kind` filed under `key` by this import.
    void NoteFiled(int16_t kind, const std::string& key) { m_filed.insert({kind, key}); }
    bool FiledHere(int16_t kind, const std::string& key) const { return m_filed.contains({kind, key}); }
    // A record filed under another id than the number it was read as,
    // which was taken; named once the file has been read.
    void NoteMoved(const char* record, const std::string& read, const std::string& filed,
                   const std::string& holder) {
        m_moved.push_back(Format("%s %s as %s (%s %s holds %s)", record, read.c_str(), filed.c_str(),
                                 record, holder.c_str(), NumberKeyOf(read).c_str()));
    }
    static std::string NumberKeyOf(const std::string& id);

    // The record whose header was read at `headerLine` is left out.
    void LeaveOut(int headerLine, const std::string& why) { m_tally.LeaveOut(m_file, headerLine, why); }
    void Take() { ++m_tally.taken; }
    int LineNumber() const { return m_lineNumber; }
    // The records left out told; false when there were any.
    bool Finish() const {
        m_reader.SetImportTally({m_tally.taken, m_tally.leftOut});
        if (!m_moved.empty()) {
            std::string text = "Records of " + m_file +
                               " were filed under other ids, the number each was read as being "
                               "taken:";
            for (const std::string& moved : m_moved) text += "\n" + moved;
            Messages().MessageBox(text + "\nNothing was replaced.", "Warning", MsgButtons::Ok,
                                  MsgIcon::Warning);
        }
        m_tally.TellWhenLeftOut(m_file, "records");
        return m_tally.leftOut == 0;
    }

    // Passes over the lines of a record up to its "END" line.
    void SkipToEnd() {
        std::string line;
        while (Next(line))
            if (line.substr(0, 3) == "END") return;
    }

private:
    TextFileReader& m_reader;
    std::optional<std::string> m_pending;
    std::string m_file;
    FileTally m_tally;
    int m_readLines = 0;
    int m_lineNumber = 0;
    int m_pendingNumber = 0;
    std::set<std::pair<int16_t, std::string>> m_filed;
    std::vector<std::string> m_moved;
};

// The key a number is filed under ("1" for "01", " 1" and "1"); any other
// id as it is.
std::string ImportLines::NumberKeyOf(const std::string& id) {
    const size_t begin = id.find_first_not_of(" \t");
    if (begin == std::string::npos) return id;
    const std::string digits = id.substr(begin, id.find_last_not_of(" \t") + 1 - begin);
    int value = 0;
    if (!ReadTypedWholeNumber(digits, kMostTypedId, value)) {
        // "0" and "00" are numbers too, which the reader of ids refuses.
        if (digits.find_first_not_of('0') != std::string::npos) return id;
        return "0";
    }
    return Format("%d", value);
}

// The name of the file `reader` reads, for the messages.
std::string ImportFileName(const TextFileReader& reader) {
    const std::string& path = reader.GetOpenPath();
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? std::string("The route file") : name;
}

struct Header {
    std::string key;  // the first field
    std::string id;   // empty when the header has none
};

Header SplitHeader(const std::string& line) {
    Header header;
    const size_t comma = line.find(',');
    header.key = line.substr(0, comma);
    if (comma != std::string::npos) {
        const size_t end = line.find(',', comma + 1);
        header.id = line.substr(comma + 1, end == std::string::npos ? end : end - comma - 1);
    }
    return header;
}

bool IsEndLine(std::string_view line) { return line.substr(0, 3) == "END"; }

void ShowMessage(const char* text) { theOutputDevice().ShowMessageSz(text); }

void ShowStatus(const char* format, const std::string& id) {
    theOutputDevice().ShowStatus(Format(format, id.c_str()));
}

JobInfo* Job() { return theWorkspace().GetJobInfo(); }

// The counter of `kind` becomes the id's value when that is larger; the
// counters are 16 bits wide, so a larger value stops at their top.
void RaiseCounterToId(int16_t kind, const std::string& id) {
    JobInfo* job = Job();
    if (!job) return;
    constexpr int64_t kTop = std::numeric_limits<uint16_t>::max();
    const int64_t value = std::min(ParseInt64(id), kTop);
    if (value > job->GetDefinitionCounter(kind))
        job->SetDefinitionCounter(kind, static_cast<uint16_t>(value));
}

// The id itself when no definition holds it; otherwise its value plus 1000,
// plus 1000 again as long as that is taken too, so nothing is replaced.
template <class Taken>
std::string FreeId(const std::string& id, Taken taken) {
    if (!taken(id)) return id;
    int64_t value = ParseInt(id);
    std::string next;
    do {
        value += 1000;
        next = Format("%lld", static_cast<long long>(value));
    } while (taken(next));
    return next;
}

// Whether the job holds a record of `kind` for the id: the same text, or
// for a number the record of that number however it was keyed ("07" is
// traverse 7).
bool HoldsId(const MapObj& store, int16_t kind, const std::string& id) {
    return !store.HeldIdKey(kind, id).empty();
}

// The key a record of `kind` read under `id` is filed under: the key of
// the record of that number the job holds, which it replaces as the same
// text would; else the number's own key ("1" for "01"), or a text id as the
// file writes it. A second record of the file that reads as the same
// number replaces nothing: it goes under the next free id (plus 1000) and
// is named.
std::string KeyForId(ImportLines& lines, int16_t kind, const char* record, const std::string& id) {
    const MapObj* store = theMapObj();
    const std::string held = store ? store->HeldIdKey(kind, id) : std::string();
    std::string key = held.empty() ? ImportLines::NumberKeyOf(id) : held;
    if (store && lines.FiledHere(kind, key)) {
        const std::string moved = FreeId(ImportLines::NumberKeyOf(id), [&](const std::string& k) {
            return HoldsId(*store, kind, k) || lines.FiledHere(kind, k);
        });
        lines.NoteMoved(record, id, moved, key);
        key = moved;
    }
    lines.NoteFiled(kind, key);
    return key;
}

// A department's id, filed under the number it reads as; one taken goes
// under the next free id (plus 1000), and is named.
std::string FreeIdNamed(ImportLines& lines, int16_t kind, const char* record, const std::string& id) {
    MapObj* store = theMapObj();
    const std::string own = ImportLines::NumberKeyOf(id);
    if (!store) return own;
    const std::string free = FreeId(own, [&](const std::string& key) {
        return HoldsId(*store, kind, key) || lines.FiledHere(kind, key);
    });
    if (free != own) {
        const std::string holder = store->HeldIdKey(kind, own);
        lines.NoteMoved(record, id, free, holder.empty() ? own : holder);
    }
    lines.NoteFiled(kind, free);
    return free;
}

// Files a new definition in the job store, which then owns it.
template <class T>
void AddToJob(std::unique_ptr<T> definition) {
    if (definition->AddToJob() == kDone) definition.release();
}

// The route of a block of station lines. False when the block gives none:
// an empty line, a block longer than `maxLines` (its next line is given
// back to be read as a header), or no station line at all, which tells the
// user. A first line of a department lot must name its first station and
// more, or the block ends at once.
bool ReadRoute(ImportLines& lines, size_t maxLines, std::string& route,
               std::string* lotFirstStation = nullptr) {
    route.clear();
    size_t count = 0;
    std::string line;
    while (lines.Next(line)) {
        if (IsEndLine(line)) break;
        if (maxLines != kUnlimited && count == maxLines) {
            lines.GiveBack(std::move(line));
            return false;
        }
        if (line.empty()) return false;
        if (lotFirstStation && count == 0) {
            const size_t comma = line.find(',');
            if (comma == std::string::npos || comma == 0 || comma + 1 == line.size())
                return false;
            *lotFirstStation = line.substr(0, comma);
        }
        if (count++ > 0) route += ',';
        route += line;
    }
    if (count == 0) {
        ShowMessage(kBrokenBlock);
        return false;
    }
    return true;
}

// ---- Definitions

void ImportTraverse(ImportLines& lines, const Header& header, bool department) {
    std::string route;
    if (!ReadRoute(lines, kUnlimited, route) || header.id.empty()) return;
    const std::string id = department ? FreeIdNamed(lines, kKindTraverse, "Traverse", header.id)
                                      : KeyForId(lines, kKindTraverse, "Traverse", header.id);
    auto traverse = std::make_unique<Traverse>(id);
    traverse->SetRoute(route);
    AddToJob(std::move(traverse));
    if (JobInfo* job = Job()) {
        // The department's traverses are numbered with the coordinate
        // connections.
        if (department)
            job->NextCoordConnectionNumber();
        else
            job->NextTraverseNumber();
    }
}

void ImportConnectionLine(ImportLines& lines, const Header& header) {
    std::string route;
    if (!ReadRoute(lines, kMaxConnectionLines, route) || header.id.empty()) return;
    const std::string id = FreeIdNamed(lines, kKindConnectionLine, "Connection Line", header.id);
    auto line = std::make_unique<ConnectionLine>(id);
    line->SetRoute(route);
    AddToJob(std::move(line));
    if (JobInfo* job = Job()) job->NextConnectionNumber();
}

void ImportCoordConnection(ImportLines& lines, const Header& header) {
    std::string route;
    if (!ReadRoute(lines, kMaxConnectionLines, route) || header.id.empty()) return;
    RaiseCounterToId(kKindCoordConnection, header.id);
    auto connection = std::make_unique<CoordConnection>(
        KeyForId(lines, kKindCoordConnection, "Coordinate Connection", header.id));
    connection->SetRoute(route);
    AddToJob(std::move(connection));
}

void ImportDirectLine(ImportLines& lines, const Header& header) {
    std::string route;
    if (!ReadRoute(lines, kMaxDirectLines, route) || header.id.empty()) return;
    RaiseCounterToId(kKindDirectLine, header.id);
    auto line = std::make_unique<DirectLine>(KeyForId(lines, kKindDirectLine, "Direct Line", header.id));
    line->SetRoute(route);
    AddToJob(std::move(line));
}

// The job's lot of the id's number takes the route; without one a new lot
// is filed.
void StoreLot(const std::string& id, const std::string& route) {
    const int32_t number = ParseInt(id);
    MapObj* store = theMapObj();
    if (Lot* lot = store ? store->FindLot(number) : nullptr) {
        lot->SetRoute(route);
        return;
    }
    auto lot = std::make_unique<Lot>(id, number);
    lot->SetRoute(route);
    AddToJob(std::move(lot));
}

void ImportLot(ImportLines& lines, const Header& header) {
    std::string route;
    if (!ReadRoute(lines, kMaxConnectionLines, route) || header.id.empty()) return;
    StoreLot(header.id, route);
}

// The department's lot files leave out the closing station: it is put back
// when the route does not end on its first station already.
void ImportDepartmentLot(ImportLines& lines, const Header& header) {
    std::string route, first;
    if (!ReadRoute(lines, kUnlimited, route, &first) || header.id.empty()) return;
    const std::string_view last = std::string_view(route).substr(route.rfind(',') + 1);
    if (last != first) route += "," + first;
    StoreLot(header.id, route);
}

// The fields of a coordinate line between its commas, empty ones too.
std::vector<std::string_view> AllCommaFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

// Fields of the coordinate line both route files write: northing,
// easting, mark, stones, reference and the unit "M".
constexpr size_t kCoordinateLineFields = 6;
// Northing and easting alone.
constexpr size_t kBareCoordinateFields = 2;

// The northing or easting of a coordinate line, with the field after it,
// when the two read as one number written with a thousands separator
// ("2,000.000"); empty when neither does.
std::string ThousandsGroupIn(const std::vector<std::string_view>& fields) {
    for (size_t i = 0; i < 2 && i + 1 < fields.size(); ++i)
        if (LooksLikeThousandsGroup(fields[i], fields[i + 1]))
            return std::string(fields[i]) + "," + std::string(fields[i + 1]);
    return {};
}

// A fixed station: a line "northing,easting,..." and the "END" line. False
// when either is missing (the line read in place of "END" is given back).
// A coordinate that is not wholly a number leaves the station out, told.
bool ImportFixedStation(ImportLines& lines, const Header& header) {
    const int headerLine = lines.LineNumber();
    std::string line;
    if (!lines.Next(line)) return false;
    // Empty fields are passed over, as the C run-time's tokenizer does.
    std::vector<std::string_view> fields;
    std::string_view rest(line);
    while (!rest.empty() && fields.size() < 2) {
        const size_t comma = rest.find(',');
        const std::string_view field = rest.substr(0, comma);
        if (!field.empty()) fields.push_back(field);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (fields.size() < 2) return false;
    std::string fault;
    double northing = 0.0;
    double easting = 0.0;
    const std::vector<std::string_view> all = AllCommaFields(line);
    std::string_view unit = all.back();
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r')) unit.remove_suffix(1);
    // A number written with a thousands separator splits into two fields
    // and shifts every field after it, the unit among them: the line is
    // taken only as northing and easting alone, or as the six fields of
    // the writers ending in the unit, whatever the unit's case.
    const bool unitLast = unit == "M" || unit == "m";
    if (all.size() != kCoordinateLineFields && all.size() != kBareCoordinateFields)
        fault = Format("the coordinate line \"%s\" of station %s holds %d fields where it has %d",
                       ShownLine(line).c_str(), header.id.c_str(), static_cast<int>(all.size()),
                       static_cast<int>(kCoordinateLineFields));
    else if (all.size() == kCoordinateLineFields && !unitLast)
        fault = Format("the coordinate line \"%s\" of station %s ends in \"%s\" where its unit M "
                       "stands",
                       ShownLine(line).c_str(), header.id.c_str(), ShownLine(std::string(unit)).c_str());
    else if (const std::string group = ThousandsGroupIn(all); !group.empty())
        fault = Format("the coordinate line \"%s\" of station %s holds the number \"%s\" written "
                       "with a thousands separator",
                       ShownLine(line).c_str(), header.id.c_str(), group.c_str());
    else if (!ReadFileNumber(fields[0], northing))
        fault = Format("the northing \"%s\" of station %s is not a number",
                       std::string(fields[0]).c_str(), header.id.c_str());
    else if (!ReadFileNumber(fields[1], easting))
        fault = Format("the easting \"%s\" of station %s is not a number",
                       std::string(fields[1]).c_str(), header.id.c_str());

    std::string end;
    if (!lines.Next(end)) return false;
    if (!IsEndLine(end)) {
        lines.GiveBack(std::move(end));
        return false;
    }
    if (!fault.empty()) {
        lines.LeaveOut(headerLine, fault);
        return true;
    }
    lines.Take();
    if (header.id.empty()) return true;

    MapObj* store = theMapObj();
    Station* station = store ? store->FindStation(header.id) : nullptr;
    std::unique_ptr<Station> made;
    if (!station) {
        made = std::make_unique<Station>(header.id);
        station = made.get();
    }
    station->SetStatus(kStationFixed);
    station->SetCoordinates(easting, northing);
    if (station->AddToJob()) made.release();
    return true;
}

// One lot of a block's lot list, with its suffix letter: a number alone,
// no range.
bool IsOneListedLot(std::string_view text) {
    std::vector<int32_t> lot;
    std::string bad;
    return text.find('-') == std::string_view::npos &&
           ReadTypedBlockLotList(text, kMostTypedId, 1, lot, bad) && lot.size() == 1;
}

// The item of a block's lot list that is no lot number or range of two
// ("abc", "1e2", "12X", blanks only); empty when every item is one. A
// list refused only because it names more lots than a route holds is no
// fault here: forming the lots refuses it.
std::string BadLotListItem(std::string_view lotList) {
    std::vector<int32_t> lots;
    std::string bad;
    if (ReadTypedBlockLotList(lotList, kMostTypedId, kMostListedIds, lots, bad)) return {};
    const size_t dash = bad.find('-');
    const bool wellFormed =
        dash == std::string::npos
            ? IsOneListedLot(bad)
            : dash > 0 && IsOneListedLot(std::string_view(bad).substr(0, dash)) &&
                  IsOneListedLot(std::string_view(bad).substr(dash + 1));
    return wellFormed ? std::string() : bad;
}

// A block: its lot list line, its route line and the "END" line. The lots
// are formed from the route; a route that does not give the lots is
// reported and the block dropped. A lot list with an item that is no lot
// number leaves the record out, named with its line, before anything of
// the job changes: false then.
bool ImportBlock(ImportLines& lines, const Header& header) {
    const int headerLine = lines.LineNumber();
    std::string lotList, route, end;
    for (std::string* line : {&lotList, &route}) {
        if (!lines.Next(*line)) {
            ShowMessage(kBrokenBlock);
            return true;
        }
        if (line->empty() || IsEndLine(*line)) return true;
    }
    if (lines.Next(end) && !IsEndLine(end)) return true;
    if (header.id.empty()) return true;

    const size_t first = lotList.find_first_not_of(' ');
    const size_t last = lotList.find_last_not_of(' ');
    lotList = first == std::string::npos ? std::string() : lotList.substr(first, last - first + 1);
    // A lot list that marks its lots with "P" starts with a letter that is
    // not a lot number.
    if (lotList.find('P') != std::string::npos) lotList.erase(0, 1);
    // Read item by item whole: "1e2" is no lot 1, "abc" no lot 0.
    if (const std::string bad = BadLotListItem(lotList); !bad.empty()) {
        lines.LeaveOut(headerLine,
                       Format("the lot list of block %s holds \"%s\", which is no lot number",
                              header.id.c_str(), ShownLine(bad).c_str()));
        return false;
    }

    RaiseCounterToId(kKindBlock, header.id);
    auto block = std::make_unique<Block>(KeyForId(lines, kKindBlock, "Block", header.id));
    block->SetRoute(route);
    block->SetLotText(lotList);
    if (block->FormLots() != kDone) {
        theOutputDevice().AskYesNo(
            Format("Station list is not matched to the number of Lot for Block ID %s !",
                   header.id.c_str()),
            "Error");
        return true;
    }
    block->BuildMeanLines(0);
    AddToJob(std::move(block));
    return true;
}

}  // namespace

namespace {

// A record whose id is a number (a lot's, a traverse's running number)
// with an id that is not one is left out whole; true when it was.
bool LeftOutForItsId(ImportLines& lines, const Header& header, const std::string& line) {
    int64_t number = 0;
    if (header.id.empty() || ReadFileWholeNumber(header.id, number)) return false;
    const int headerLine = lines.LineNumber();
    lines.SkipToEnd();
    lines.LeaveOut(headerLine,
                   Format("the number \"%s\" of \"%s\" is not a whole number", header.id.c_str(),
                          ShownLine(line).c_str()));
    return true;
}

// A line that is no header of the file: its record, up to its "END", is
// left out.
void LeaveOutUnknownRecord(ImportLines& lines, const std::string& line) {
    const int headerLine = lines.LineNumber();
    // An empty line is left out alone: the record after it is whole.
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines.SkipToEnd();
    lines.LeaveOut(headerLine,
                   Format("\"%s\" is no record of the route file", ShownLine(line).c_str()));
}

// A fixed station whose lines are broken is left out; the import goes on
// with the line after them.
void ImportFixedStationOrLeaveOut(ImportLines& lines, const Header& header) {
    const int headerLine = lines.LineNumber();
    if (!ImportFixedStation(lines, header))
        lines.LeaveOut(headerLine, Format("the fixed station %s has no coordinate line and END",
                                          header.id.c_str()));
}

}  // namespace

int16_t TextFileReader::ImportVarloRoutes() {
    // Message boxes may let another operation replace this source.
    RunningInputCall running;
    ImportLines lines(*this, ImportFileName(*this));
    std::string line;
    while (lines.Next(line)) {
        const Header header = SplitHeader(line);
        const char key = header.key.empty() ? '\0' : header.key[0];
        if ((key == 'T' || key == 'L') && LeftOutForItsId(lines, header, line)) continue;
        switch (key) {
            case 'T':
                ImportTraverse(lines, header, true);
                break;
            case 'L':
                ImportDepartmentLot(lines, header);
                break;
            case 'B':
            case 'C':
                ImportConnectionLine(lines, header);
                break;
            case 'K':
                ImportFixedStationOrLeaveOut(lines, header);
                continue;
            case 'E':
                // A stray END closes nothing and adds nothing.
                if (IsEndLine(line)) continue;
                [[fallthrough]];
            default:
                LeaveOutUnknownRecord(lines, line);
                continue;
        }
        lines.Take();
    }
    return lines.Finish() ? kDone : kFailed;
}

int16_t TextFileReader::ImportPmxRoutes() {
    RunningInputCall running;
    ImportLines lines(*this, ImportFileName(*this));
    std::string line;
    const auto is = [](const Header& header, std::string_view key) {
        return std::string_view(header.key).substr(0, key.size()) == key;
    };
    while (lines.Next(line)) {
        const Header header = SplitHeader(line);
        if (is(header, "FIXED")) {
            ShowStatus("Importing Fixed Station %s", header.id);
            ImportFixedStationOrLeaveOut(lines, header);
            continue;
        }
        if (is(header, "LOT") && LeftOutForItsId(lines, header, line)) continue;
        if (is(header, "TRAV")) {
            ShowStatus("Importing Traverse ID %s", header.id);
            ImportTraverse(lines, header, false);
        } else if (is(header, "LOT")) {
            ShowStatus("Importing Lot number %s", header.id);
            ImportLot(lines, header);
        } else if (is(header, "CONN")) {
            ShowStatus("Importing Connection Line route %s", header.id);
            ImportConnectionLine(lines, header);
        } else if (is(header, "BLOCK")) {
            ShowStatus("Importing Block ID %s", header.id);
            if (!ImportBlock(lines, header)) continue;
        } else if (is(header, "COOR")) {
            ShowStatus("Importing Coordinates connectivity route %s", header.id);
            ImportCoordConnection(lines, header);
        } else if (is(header, "DIRECTLINE")) {
            ShowStatus("Importing Direct Line %s", header.id);
            ImportDirectLine(lines, header);
        } else {
            LeaveOutUnknownRecord(lines, line);
            continue;
        }
        lines.Take();
    }
    return lines.Finish() ? kDone : kFailed;
}

std::string RouteRecordInJob(const std::string& path, bool keywords) {
    MapObj* store = theMapObj();
    if (!store) return {};
    const auto withoutReturn = [](std::string& line) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    };
    // The routes the job holds, of the kinds a second import files again
    // under new ids.
    const auto routesOf = [&](const auto& records) {
        std::set<std::string> routes;
        for (const auto& [id, record] : records) {
            if (!record) continue;
            std::string route = record->GetRouteText();
            withoutReturn(route);
            routes.insert(std::move(route));
        }
        return routes;
    };
    const std::set<std::string> traverses = routesOf(store->GetTraverses());
    const std::set<std::string> connections = routesOf(store->GetConnectionLines());
    std::istringstream text = UserTextLines(FsPath(path));
    std::string line;
    while (std::getline(text, line)) {
        withoutReturn(line);
        const Header header = SplitHeader(line);
        const std::set<std::string>* held = nullptr;
        const char* name = "";
        const std::string_view key(header.key);
        if (keywords ? key.substr(0, 4) == "TRAV" : key.substr(0, 1) == "T") {
            held = &traverses;
            name = "Traverse";
        } else if (keywords ? key.substr(0, 4) == "CONN"
                            : (key.substr(0, 1) == "B" || key.substr(0, 1) == "C")) {
            held = &connections;
            name = "Connection Line";
        }
        if (!held) continue;
        std::string route;
        int parts = 0;
        while (std::getline(text, line)) {
            withoutReturn(line);
            if (line.empty() || IsEndLine(line)) break;
            if (parts++ > 0) route += ',';
            route += line;
        }
        if (parts > 0 && held->contains(route))
            return Format("%s %s (%s)", name, header.id.c_str(), route.c_str());
    }
    return {};
}
