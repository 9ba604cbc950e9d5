#include "varlo/VarloFileSet.h"

#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "compute/RouteComputation.h"
#include "compute/SurveyDefinition.h"
#include "entry/TextFileReader.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/SurveyDate.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/FileNumbers.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/UserText.h"
#include "varlo/LineRecords.h"
#include "varlo/VarloColumns.h"
#include "varlo/VarloRecords.h"

const char* const kVarloSetFilter = "VARLO Files (*.bdy)| *.bdy |All Files (*.*)|*.*||";

namespace {

// Record lengths with one line end.
constexpr size_t kLotLength = 60;
constexpr size_t kBoundaryShortest = 163;
constexpr size_t kBoundaryLongest = 164;
constexpr size_t kBoundaryEndOfFile = 5;
constexpr size_t kLineLength = 93;

// A last line without its line end counts as if it had one, so a file
// whose writer left it off is read whole.
size_t LengthWithLineEnd(const std::string& line) {
    return line.size() + (!line.empty() && line.back() == '\n' ? 0 : 1);
}

std::string WithoutLineEnd(const std::string& line) {
    return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

// Columns first..last of the line; what the line does not reach is left
// out.
std::string Columns(const std::string& line, size_t first, size_t last) {
    if (first >= line.size()) return {};
    return line.substr(first, last - first + 1);
}

std::string Trimmed(std::string text) {
    TrimBlanks(text);
    return text;
}

void Warn(const std::string& text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::None);
}

std::string EmptyFileText(const std::string& file) {
    return Format("The file %s holds no records !", file.c_str());
}

// What a survey's lengths, coordinates and areas stay within, in metres
// and square metres (or hectares as written); the files' own columns hold
// no more.
constexpr double kLongestLength = 1.0e6;
constexpr double kLargestCoordinate = 1.0e8;
constexpr double kLargestArea = 1.0e10;

// The set file of `extension` whose records `reader` reads: the chosen
// name up to its first dot, then the name the file has on disk (a set
// written on Windows comes in any letter case).
std::string SetFileName(const TextFileReader& reader, const char* extension) {
    const std::string& path = reader.GetStoredPath();
    const size_t slash = path.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find('.', start);
    const std::string wanted = path.substr(0, dot) + extension;
    const std::filesystem::path found = ResolveExisting(std::filesystem::path(wanted));
    return PathText(found.filename());
}

// The numeric fields of one set file, line by line. A field that is not
// wholly a number, a bearing that is no packed ddd.mmss of a direction, or
// a length, area or coordinate beyond what a survey holds, is told with the
// file, line and field, and the file is refused: nothing is read half.
class NumberFields {
public:
    NumberFields(const TextFileReader& reader, const char* extension)
        : m_file(SetFileName(reader, extension)) {}
    void NextLine() { ++m_line; }
    bool Ok() const { return m_ok; }

    double Number(const std::string& line, size_t first, size_t last, const char* field) {
        return NumberIn(Trimmed(Columns(line, first, last)), field);
    }
    // A number given as its own text (a field between commas).
    double NumberIn(const std::string& text, const char* field) {
        m_text = text;
        double value = 0.0;
        if (!ReadFileNumber(text, value)) {
            // A whole number too large for a double is told as such.
            size_t used = 0;
            bool overflowed = false;
            ParseDoublePrefix(text, &used, &overflowed);
            if (overflowed) {
                Refuse(Format("%s line %d : the %s %s is beyond what a survey holds !", m_file.c_str(),
                              m_line, field, text.c_str()));
                return 0.0;
            }
            Refuse(Format("%s line %d : the %s \"%s\" is not a number !", m_file.c_str(), m_line, field,
                          text.c_str()));
            return 0.0;
        }
        return value;
    }
    double Coordinate(const std::string& line, size_t first, size_t last, const char* field) {
        return Within(Number(line, first, last, field), -kLargestCoordinate, kLargestCoordinate, field);
    }
    double CoordinateIn(const std::string& text, const char* field) {
        return Within(NumberIn(text, field), -kLargestCoordinate, kLargestCoordinate, field);
    }
    double Length(const std::string& line, size_t first, size_t last, const char* field) {
        return Within(Number(line, first, last, field), 0.0, kLongestLength, field);
    }
    // A length that a line has: above zero ("-0.000" is none).
    double LineLength(const std::string& line, size_t first, size_t last, const char* field) {
        const double value = Length(line, first, last, field);
        if (m_ok && !(value > 0.0))
            Refuse(Format("%s line %d : the %s %s is not above zero !", m_file.c_str(), m_line, field,
                          m_text.c_str()));
        return value;
    }
    double AreaIn(const std::string& text, const char* field) {
        return Within(NumberIn(text, field), 0.0, kLargestArea, field);
    }
    // A bearing packed ddd.mmss: a direction under 360 degrees whose
    // minutes and seconds are under 60.
    double Bearing(const std::string& line, size_t first, size_t last, const char* field) {
        const double value = Number(line, first, last, field);
        if (!m_ok) return value;
        if (!IsPackedBearing(value))
            Refuse(Format("%s line %d : the %s %s is not a bearing of ddd.mmss (degrees under 360, minutes "
                          "and seconds under 60) !",
                          m_file.c_str(), m_line, field, m_text.c_str()));
        return value;
    }
    // A whole number of digits only (a volume, page, code or number);
    // blank only where `blankAllowed` (a short record).
    void Whole(const std::string& text, const char* field, bool blankAllowed = false) {
        const std::string trimmed = Trimmed(text);
        if (trimmed.empty() && blankAllowed) return;
        if (!trimmed.empty() && trimmed.size() <= 9 &&
            trimmed.find_first_not_of("0123456789") == std::string::npos)
            return;
        Refuse(Format("%s line %d : the %s \"%s\" is not a whole number !", m_file.c_str(), m_line, field,
                      trimmed.c_str()));
    }
    // A date dd/mm/yyyy of the calendar (00/00/0000 when none was given);
    // blank in a short record.
    void Date(const std::string& text, const char* field) {
        const std::string trimmed = Trimmed(text);
        if (trimmed.empty()) return;
        const auto digits = [&](size_t at, size_t count) {
            return trimmed.substr(at, count).find_first_not_of("0123456789") == std::string::npos;
        };
        const bool shaped = trimmed.size() == 10 && trimmed[2] == '/' && trimmed[5] == '/' && digits(0, 2) &&
                            digits(3, 2) && digits(6, 4);
        if (shaped) {
            const int day = ParseInt(trimmed.substr(0, 2));
            const int month = ParseInt(trimmed.substr(3, 2));
            const int year = ParseInt(trimmed.substr(6, 4));
            if (IsDateOrNone(day, month, year)) return;
        }
        Refuse(Format("%s line %d : the %s \"%s\" is not a date (dd/mm/yyyy) !", m_file.c_str(), m_line, field,
                      trimmed.c_str()));
    }
    // A line of `count` fields between commas where its record has
    // `expected`: a number written with a thousands separator would shift
    // every field after it.
    void FieldCount(size_t count, size_t expected, const char* record) {
        if (count == expected) return;
        Refuse(Format("%s line %d : the %s holds %d fields between its commas where it has %d !",
                      m_file.c_str(), m_line, record, static_cast<int>(count), static_cast<int>(expected)));
    }
    // A line that is none of the records the file has.
    void NoRecord(const std::string& line, const char* what) {
        Refuse(Format("%s line %d : \"%s\" is %s !", m_file.c_str(), m_line, ShownLine(line).c_str(),
                      what));
    }
    // A record the job cannot take, `why` as the line records tell it.
    void Fault(const std::string& why) {
        Refuse(Format("%s line %d : %s !", m_file.c_str(), m_line, why.c_str()));
    }
    const std::string& File() const { return m_file; }
    int Line() const { return m_line; }

    // A record longer than the columns of its table: one of its values
    // shifted every column after it.
    void Width(const std::string& line, const VarloRecordTable& table) {
        if (line.size() <= table.Width()) return;
        Refuse(Format("%s line %d : the %s has %d characters where its columns hold %d !",
                      m_file.c_str(), m_line, table.record, static_cast<int>(line.size()),
                      static_cast<int>(table.Width())));
    }
    // The file ends inside a block: the block is cut.
    void CutBlock(const std::string& header) {
        Refuse(Format("%s line %d : the file ends inside the block \"%s\" (no END line) !",
                      m_file.c_str(), m_line, header.c_str()));
    }

    // A one-digit code such as the class of survey.
    int Digit(const std::string& line, size_t column, const char* field) {
        const std::string text = Columns(line, column, column);
        if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
        Refuse(Format("%s line %d : the %s \"%s\" is not a number !", m_file.c_str(), m_line, field,
                      Trimmed(text).c_str()));
        return 0;
    }

private:
    double Within(double value, double lowest, double highest, const char* field) {
        if (m_ok && !(value >= lowest && value <= highest))
            Refuse(Format("%s line %d : the %s %s is beyond what a survey holds !", m_file.c_str(), m_line,
                          field, m_text.c_str()));
        return value;
    }
    void Refuse(const std::string& text) {
        // The first fault of a line is the one told.
        if (!m_ok) return;
        m_ok = false;
        Warn(text);
    }

    std::string m_file;
    std::string m_text;  // the last field read
    int m_line = 0;
    bool m_ok = true;
};

// The fields of a line of the route file between its commas.
std::vector<std::string> CommaFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

// Fields of the route file's records between their commas.
constexpr size_t kTraverseHeaderFields = 2;     // T,number
constexpr size_t kConnectionHeaderFields = 2;   // B,id or C,id
constexpr size_t kLotHeaderFields = 7;          // L,lot,state,district,mukim,section,area
constexpr size_t kKnownHeaderFields = 3;        // K,station,P
constexpr size_t kKnownCoordinateFields = 6;    // N,E,mark,stones,reference,M

// A route file block's header: its record letter and its fields, and the
// numbers among them: a traverse's running number; a lot's number, state,
// district and mukim codes and area.
void CheckRouteHeader(NumberFields& fields, const std::string& header) {
    const std::vector<std::string> parts = CommaFields(header);
    const std::string& kind = parts[0];
    if (kind == "T") {
        fields.FieldCount(parts.size(), kTraverseHeaderFields, "traverse header");
        if (fields.Ok()) fields.Whole(parts[1], "traverse number");
    } else if (kind == "B" || kind == "C") {
        fields.FieldCount(parts.size(), kConnectionHeaderFields, "connection line header");
    } else if (kind == "K") {
        fields.FieldCount(parts.size(), kKnownHeaderFields, "known station header");
    } else if (kind == "L") {
        fields.FieldCount(parts.size(), kLotHeaderFields, "lot header");
        if (!fields.Ok()) return;
        static const char* const kLotFields[] = {nullptr, "lot number", "state code", "district code",
                                                 "mukim code"};
        for (size_t i = 1; i < std::size(kLotFields); ++i) fields.Whole(parts[i], kLotFields[i]);
        fields.AreaIn(Trimmed(parts[6]), "area");
    } else {
        fields.NoRecord(header, "no block header of the route file (T, B, C, L or K)");
    }
}

}  // namespace

int16_t ReadVarloJob(TextFileReader& reader, Workspace& workspace) {
    NumberFields fields(reader, ".job");
    std::string read;
    while (reader.ReadWholeLine(read) == kDone) {
        fields.NextLine();
        const std::string line = WithoutLineEnd(read);
        fields.Width(line, kVarloJobTable);
        // A short record gives short or empty fields; what is there must be
        // what the field holds.
        fields.Date(Columns(line, 18, 27), "completion date");
        fields.Date(Columns(line, 28, 37), "approval date");
        fields.Whole(Columns(line, 38, 41), "start volume", true);
        fields.Whole(Columns(line, 42, 44), "start page", true);
        fields.Whole(Columns(line, 45, 48), "end volume", true);
        fields.Whole(Columns(line, 49, 51), "end page", true);
        if (!fields.Ok()) return kFailed;
        auto record = std::make_unique<VarloJobRecord>();
        record->m_surveyFileNumber = Columns(line, 0, 17);
        record->m_completionDate = Columns(line, 18, 27);
        record->m_approvalDate = Columns(line, 28, 37);
        record->m_startVolume = Columns(line, 38, 41);
        record->m_startPage = Columns(line, 42, 44);
        record->m_endVolume = Columns(line, 45, 48);
        record->m_endPage = Columns(line, 49, 51);
        workspace.AddVarloJob(std::move(record));
    }
    return kDone;
}

int16_t ReadVarloBkl(TextFileReader& reader, Workspace& workspace) {
    NumberFields fields(reader, ".Bkl");
    std::string read;
    while (reader.ReadWholeLine(read) == kDone) {
        fields.NextLine();
        const std::string line = WithoutLineEnd(read);
        fields.Width(line, kVarloBklTable);
        if (fields.Ok() && Trimmed(Columns(line, 0, 7)).empty())
            fields.NoRecord(line, "no field book record (no field book number in columns 1-8)");
        if (!fields.Ok()) return kFailed;
        auto record = std::make_unique<VarloFieldBookRecord>();
        record->m_fieldBook = Columns(line, 0, 7);
        record->m_surveyFileNumber = Columns(line, 8, 25);
        record->m_fieldAssistant = line.size() > 26 ? line.substr(26) : std::string();
        workspace.AddVarloFieldBook(std::move(record));
    }
    return kDone;
}

int16_t ReadVarloLot(TextFileReader& reader, Workspace& workspace) {
    NumberFields fields(reader, ".lot");
    std::string read;
    while (reader.ReadWholeLine(read) == kDone) {
        fields.NextLine();
        if (LengthWithLineEnd(read) != kLotLength) return kFailed;
        auto lot = std::make_unique<VarloLot>();
        lot->m_upi = Trimmed(Columns(read, 0, 15));
        // Kept as read; the drawing places the lot's label by them.
        lot->m_labelEasting = Columns(read, 16, 27);
        lot->m_labelNorthing = Columns(read, 28, 39);
        fields.Coordinate(read, 16, 27, "label point easting");
        fields.Coordinate(read, 28, 39, "label point northing");
        lot->m_givenArea = fields.AreaIn(Trimmed(Columns(read, 40, 55)), "area");
        if (!fields.Ok()) return kFailed;
        if (Columns(read, 56, 58).find('H') != std::string::npos) {
            lot->m_areaUnit = kVarloAreaHectares;
            lot->m_givenArea *= 10000.0;
        }
        workspace.AddVarloLot(std::move(lot));
    }
    return kDone;
}

namespace {

// Lots named in one question about missing CP numbers; more are counted.
constexpr size_t kNamedLotsWithoutCp = 30;

// One question for every lot whose boundary records lack a CP number: 1
// to go on (or none lacks one), 0 when the user stops.
bool AcceptLotsWithoutCp(const std::vector<std::string>& upis) {
    if (upis.empty()) return true;
    std::string named;
    for (size_t i = 0; i < upis.size() && i < kNamedLotsWithoutCp; ++i)
        named += (i == 0 ? "" : ", ") + upis[i];
    if (upis.size() > kNamedLotsWithoutCp)
        named += Format(" ... (%d)", static_cast<int>(upis.size()));
    return Messages().MessageBox(named + " No CP No. Attached !\nContinue ?", "Warning",
                                 MsgButtons::YesNo, MsgIcon::None) == kAnswerYes;
}

}  // namespace

int16_t ReadVarloBdy(TextFileReader& reader, Workspace& workspace) {
    NumberFields fields(reader, ".Bdy");
    bool any = false;
    // The lots with a record without a CP number, each once, in file order.
    std::vector<std::string> withoutCp;
    std::unordered_set<std::string> askedFor;
    std::string read;
    while (reader.ReadWholeLine(read) == kDone) {
        fields.NextLine();
        const size_t length = LengthWithLineEnd(read);
        // A blank last line; a blank first line is a file without records.
        if (length < kBoundaryEndOfFile) {
            if (!any) {
                Warn(EmptyFileText(fields.File()));
                return kFailed;
            }
            break;
        }
        any = true;
        if (length < kBoundaryShortest || length > kBoundaryLongest) return kFailed;
        const std::string upi = Trimmed(Columns(read, 0, 15));
        // Island-lot connection lines carry no UPI.
        if (upi.empty()) continue;
        VarloLot* lot = workspace.FindVarloLot(upi);
        if (!lot) {
            Warn(upi + " Not tally with the Lot File !");
            return kFailed;
        }
        auto line = std::make_unique<VarloBoundaryLine>();
        line->m_fromMark = Columns(read, 16, 28);
        line->m_fromStone = Columns(read, 29, 38);
        const double fromE = fields.Coordinate(read, 39, 50, "from easting");
        const double fromN = fields.Coordinate(read, 51, 62, "from northing");
        line->SetXY(fromE, fromN);
        line->m_fromType = Columns(read, 63, 63);
        line->m_bearing = fields.Bearing(read, 64, 72, "bearing");
        line->m_distance = fields.Length(read, 73, 82, "distance");
        line->m_unit = Columns(read, 83, 85);
        line->m_toMark = Columns(read, 86, 98);
        line->m_toStone = Columns(read, 99, 108);
        const double toE = fields.Coordinate(read, 109, 120, "to easting");
        const double toN = fields.Coordinate(read, 121, 132, "to northing");
        line->m_givenTo.SetXY(toE, toN);
        const int surveyClass = fields.Digit(read, 134, "survey class");
        if (!fields.Ok()) return kFailed;
        line->m_toType = Columns(read, 133, 133);
        line->m_surveyClass = Columns(read, 134, 134);
        line->m_lineCode = Columns(read, 135, 136);
        line->m_valueCode = Columns(read, 137, 138);
        line->m_cpNumber = Trimmed(Columns(read, 139, 150));
        line->m_remark = WithoutLineEnd(Columns(read, 151, 162));
        if (line->m_cpNumber.empty() && askedFor.insert(upi).second) withoutCp.push_back(upi);
        lot->m_surveyClass = static_cast<int16_t>(surveyClass);
        lot->m_cpNumber = line->m_cpNumber;
        lot->m_lines.push_back(std::move(line));
    }
    return AcceptLotsWithoutCp(withoutCp) ? kDone : kFailed;
}

int16_t ReadVarloNcp(TextFileReader& reader, Workspace& workspace) {
    const FieldBookModeScope mode(kFieldBookModeLineImport);
    JobInfo* job = workspace.GetJobInfo();
    int32_t counter = job ? job->GetLastLineNumber() : 0;
    ReducedLine filer;
    NumberFields fields(reader, ".Ncp");
    int16_t answer = kDone;
    std::string read;
    while (reader.ReadWholeLine(read) == kDone) {
        fields.NextLine();
        if (LengthWithLineEnd(read) != kLineLength) {
            // Named by its own number, however long the line.
            fields.Fault(Format("the record has %d characters where its columns hold %d",
                                static_cast<int>(WithoutLineEnd(read).size()),
                                static_cast<int>(kLineLength - 1)));
            answer = kFailed;
            break;
        }
        fields.Bearing(read, 60, 69, "bearing");
        fields.LineLength(read, 70, 79, "distance");
        // A page the field book cannot hold, a line from a station to
        // itself: the set is refused, not read with a line left out.
        if (fields.Ok())
            if (const std::string fault = LineRecordFault(read); !fault.empty()) fields.Fault(fault);
        if (!fields.Ok()) {
            answer = kFailed;
            break;
        }
        auto record = std::make_unique<VarloLineRecord>();
        record->m_fromStation = Columns(read, 0, 9);
        record->m_fromMark = Columns(read, 10, 19);
        record->m_fromStone = Columns(read, 20, 29);
        record->m_toStation = Columns(read, 30, 39);
        record->m_toMark = Columns(read, 40, 49);
        record->m_toStone = Columns(read, 50, 59);
        record->m_bearing = Columns(read, 60, 69);
        record->m_distance = Columns(read, 70, 79);
        record->m_fieldBookRef = Columns(read, 80, 89);
        record->m_valueCode = WithoutLineEnd(Columns(read, 90, 91));
        workspace.AddVarloLine(std::move(record));
        filer.ReadFromRecord(read, counter);
    }
    // The lines filed before a wrong record keep their numbers.
    if (job) job->SetLastLineNumber(counter);
    return answer;
}

int16_t ReadVarloTps(TextFileReader& reader, Workspace& workspace) {
    NumberFields fields(reader, ".Tps");
    std::unique_ptr<VarloRouteRecord> block;
    std::string read;
    while (reader.ReadWholeLine(read) == kDone) {
        fields.NextLine();
        const std::string line = WithoutLineEnd(read);
        if (line.empty()) {
            Warn("Wrong TPS Format");
            return kFailed;
        }
        // Only a line that begins with "END" closes a block: a station
        // such as BEND4 is a station.
        if (line.rfind("END", 0) == 0) {
            if (block) workspace.AddVarloRoute(std::move(block));
            continue;
        }
        if (!block) {
            CheckRouteHeader(fields, line);
            if (!fields.Ok()) return kFailed;
            block = std::make_unique<VarloRouteRecord>();
            block->m_header = line;
            continue;
        }
        // A known station's one line: its northing and easting first.
        if (block->m_header.rfind("K,", 0) == 0) {
            if (!block->m_stations.empty()) {
                fields.NoRecord(line, "a second coordinate line of a known station");
                return kFailed;
            }
            const std::vector<std::string> parts = CommaFields(line);
            fields.FieldCount(parts.size(), kKnownCoordinateFields, "known station's coordinate line");
            if (!fields.Ok()) return kFailed;
            // A separator that splits the easting off may still leave six fields.
            for (size_t i = 0; i < 2; ++i)
                if (LooksLikeThousandsGroup(parts[i], parts[i + 1]))
                    fields.Fault(Format("the %s \"%s,%s\" is written with a thousands separator",
                                        i == 0 ? "northing" : "easting", parts[i].c_str(),
                                        parts[i + 1].c_str()));
            if (!fields.Ok()) return kFailed;
            fields.CoordinateIn(Trimmed(parts[0]), "northing");
            fields.CoordinateIn(Trimmed(parts[1]), "easting");
            if (!fields.Ok()) return kFailed;
        }
        if (!block->m_stations.empty()) block->m_stations += ',';
        block->m_stations += line;
    }
    // A copy cut short ends inside its last block.
    if (block) {
        fields.CutBlock(block->m_header);
        return kFailed;
    }
    return kDone;
}

// ---- The workspace's set

int16_t Workspace::LoadVarloFileSet() {
    // Nothing of an earlier load, complete or not, stays in the lists.
    ClearVarloRecords();
    TextFileReader reader;
    reader.SetExtension("*.job");
    reader.SetFilter(kVarloSetFilter);
    if (reader.BrowseFile() != kDone) return kFailed;

    // A refused set loads nothing: no records, and the job store and
    // particulars as they were.
    MapObj* const kept = theMapObj();
    const bool hadJobInfo = GetJobInfo() != nullptr;
    const int32_t lastLine = hadJobInfo ? GetJobInfo()->GetLastLineNumber() : 0;
    std::unique_ptr<MapObj> made;
    const auto refuse = [&] {
        ClearVarloRecords();
        if (made) {
            SetMapObj(kept);
            made.reset();
        }
        if (!hadJobInfo)
            SetJobInfo(nullptr);
        else
            GetJobInfo()->SetLastLineNumber(lastLine);
        return kFailed;
    };

    // Opens the set's file of `extension`, past a byte order mark an
    // editor may have put before its text; an empty file is refused.
    const auto open = [&](const char* extension, const char* missing) {
        if (reader.OpenWithExtension(extension) != kDone) {
            if (!reader.GetFailReason().empty())
                TellFileNotOpened(reader.GetFailedPath(), reader.GetFailReason());
            else
                Warn(missing);
            return false;
        }
        reader.SkipByteOrderMark();
        if (reader.AtEndOfFile()) {
            reader.Close();
            Warn(EmptyFileText(SetFileName(reader, extension)));
            return false;
        }
        return true;
    };
    using Reader = int16_t (*)(TextFileReader&, Workspace&);
    struct SetFile {
        const char* extension;
        const char* missing;
        const char* wrong;
        Reader read;
    };
    const auto readFile = [&](const SetFile& file) {
        if (!open(file.extension, file.missing)) return false;
        const int16_t answer = file.read(reader, *this);
        reader.Close();
        if (answer == kDone) return true;
        Warn(file.wrong);
        return false;
    };
    static const SetFile kRecordFiles[] = {
        {".job", "*.Job File Not Found !", "Wrong Format For Job File !", ReadVarloJob},
        {".Bkl", "*.Bkl File Not Found !", "Wrong Format For Bkl File !", ReadVarloBkl},
        {".lot", "*.Lot File Not Found !", "Wrong Format For Lot File !", ReadVarloLot},
        {".Bdy", "*.Bdy File Not Found !", "Wrong Format For Bdy File !", ReadVarloBdy},
    };
    for (const SetFile& file : kRecordFiles)
        if (!readFile(file)) return refuse();

    if (!GetJobInfo()) SetJobInfo(std::make_unique<JobInfo>());
    made = std::make_unique<MapObj>();
    SetMapObj(made.get());

    static const SetFile kJobFiles[] = {
        {".Ncp", "*.Ncp File Not Found !", "Wrong Format For Ncp File !", ReadVarloNcp},
        {".Tps", "*.Tps File Not Found !", "Wrong Format For Tps File !", ReadVarloTps},
    };
    for (const SetFile& file : kJobFiles)
        if (!readFile(file)) return refuse();
    if (!open(".Tps", "*.Tps File Not Found !")) return refuse();
    // A record the import left out (told) leaves the set unloaded.
    const int16_t imported = reader.ImportVarloRoutes();
    reader.Close();
    if (imported != kDone) return refuse();

    // The set is the job store now; the one before it goes.
    delete kept;
    made.release();
    const std::string& path = reader.GetStoredPath();
    const size_t slash = path.find_last_of("/\\");
    SetJobNameFromFileName(slash == std::string::npos ? path : path.substr(slash + 1));
    return kDone;
}

namespace {

// Every definition of one kind of the job store computes itself and keeps
// its results.
void ComputeDefinitions(int16_t kind) {
    MapObj* store = theMapObj();
    if (!store) return;
    store->BuildRouteList(kind);
    // A copy: a definition's computation may build route lists of its own.
    const std::vector<SurveyDefinition*> definitions = store->GetRouteList();
    store->ClearRouteLists();
    for (SurveyDefinition* definition : definitions)
        if (auto* loop = dynamic_cast<Loop*>(definition)) loop->ComputeSilently();
}

}  // namespace

int16_t Workspace::ProcessVarloLots() {
    const VarloRecordLists& records = GetVarloRecords();
    for (const std::unique_ptr<VarloLot>& lot : records.Lots()) {
        // The route engine rounds by the class of survey.
        if (JobInfo* job = GetJobInfo()) job->SetSurveyClass(lot->m_surveyClass);
        lot->Process();
    }
    ComputeDefinitions(kKindTraverse);
    ComputeDefinitions(kKindLot);
    RouteComputation::ComputeRadiationLines();
    ComputeDefinitions(kKindConnectionLine);
    return kDone;
}
