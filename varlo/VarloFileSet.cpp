#include "varlo/VarloFileSet.h"

#include <memory>
#include <string>

#include "compute/RouteComputation.h"
#include "compute/SurveyDefinition.h"
#include "entry/TextFileReader.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "varlo/LineRecords.h"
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

// What a survey's lengths and coordinates stay within, in metres; the
// files' own columns hold no more.
constexpr double kLongestLength = 1.0e6;
constexpr double kLargestCoordinate = 1.0e8;

// The set file of `extension` whose records `reader` reads, named as the
// user chose the set: the chosen name up to its first dot.
std::string SetFileName(const TextFileReader& reader, const char* extension) {
    const std::string& path = reader.GetStoredPath();
    const size_t slash = path.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find('.', start);
    return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start) + extension;
}

// The numeric fields of one set file, line by line. A field that is not
// wholly a number, or a length or coordinate beyond what a survey holds,
// is told with the file, line and field, and the file is refused: nothing
// is read half.
class NumberFields {
public:
    NumberFields(const TextFileReader& reader, const char* extension)
        : m_file(SetFileName(reader, extension)) {}
    void NextLine() { ++m_line; }
    bool Ok() const { return m_ok; }

    double Number(const std::string& line, size_t first, size_t last, const char* field) {
        const std::string text = Trimmed(Columns(line, first, last));
        m_text = text;
        size_t used = 0;
        const double value = ParseDoublePrefix(text, &used);
        if (used == 0 || used != text.size()) {
            Refuse(Format("%s line %d : the %s \"%s\" is not a number !", m_file.c_str(), m_line, field,
                          text.c_str()));
            return 0.0;
        }
        return value;
    }
    double Coordinate(const std::string& line, size_t first, size_t last, const char* field) {
        return Within(Number(line, first, last, field), -kLargestCoordinate, kLargestCoordinate, field);
    }
    double Length(const std::string& line, size_t first, size_t last, const char* field) {
        return Within(Number(line, first, last, field), 0.0, kLongestLength, field);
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
        if (m_ok && (value < lowest || value > highest))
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

}  // namespace

int16_t ReadVarloJob(TextFileReader& reader, Workspace& workspace) {
    std::string read;
    while (reader.ReadLine(read) == kDone) {
        const std::string line = WithoutLineEnd(read);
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
    std::string read;
    while (reader.ReadLine(read) == kDone) {
        const std::string line = WithoutLineEnd(read);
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
    while (reader.ReadLine(read) == kDone) {
        fields.NextLine();
        if (LengthWithLineEnd(read) != kLotLength) return kFailed;
        auto lot = std::make_unique<VarloLot>();
        lot->m_upi = Trimmed(Columns(read, 0, 15));
        // Kept as read; the drawing places the lot's label by them.
        lot->m_labelEasting = Columns(read, 16, 27);
        lot->m_labelNorthing = Columns(read, 28, 39);
        fields.Coordinate(read, 16, 27, "label point easting");
        fields.Coordinate(read, 28, 39, "label point northing");
        lot->m_givenArea = fields.Number(read, 40, 55, "area");
        if (!fields.Ok()) return kFailed;
        if (Columns(read, 56, 58).find('H') != std::string::npos) {
            lot->m_areaUnit = kVarloAreaHectares;
            lot->m_givenArea *= 10000.0;
        }
        workspace.AddVarloLot(std::move(lot));
    }
    return kDone;
}

int16_t ReadVarloBdy(TextFileReader& reader, Workspace& workspace) {
    NumberFields fields(reader, ".Bdy");
    std::string read;
    while (reader.ReadLine(read) == kDone) {
        fields.NextLine();
        const size_t length = LengthWithLineEnd(read);
        // A blank last line.
        if (length < kBoundaryEndOfFile) return kDone;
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
        line->m_bearing = fields.Number(read, 64, 72, "bearing");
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
        if (line->m_cpNumber.empty() &&
            Messages().MessageBox(upi + " No CP No. Attached !\nContinue ?", "Warning",
                                  MsgButtons::YesNo, MsgIcon::None) != kAnswerYes)
            return kFailed;
        lot->m_surveyClass = static_cast<int16_t>(surveyClass);
        lot->m_cpNumber = line->m_cpNumber;
        lot->m_lines.push_back(std::move(line));
    }
    return kDone;
}

int16_t ReadVarloNcp(TextFileReader& reader, Workspace& workspace) {
    const FieldBookModeScope mode(kFieldBookModeLineImport);
    JobInfo* job = workspace.GetJobInfo();
    int32_t counter = job ? job->GetLastLineNumber() : 0;
    ReducedLine filer;
    NumberFields fields(reader, ".Ncp");
    int16_t answer = kDone;
    std::string read;
    while (reader.ReadLine(read) == kDone) {
        fields.NextLine();
        if (LengthWithLineEnd(read) != kLineLength) {
            answer = kFailed;
            break;
        }
        fields.Number(read, 60, 69, "bearing");
        fields.Length(read, 70, 79, "distance");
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
    std::unique_ptr<VarloRouteRecord> block;
    std::string read;
    while (reader.ReadLine(read) == kDone) {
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
            block = std::make_unique<VarloRouteRecord>();
            block->m_header = line;
            continue;
        }
        if (!block->m_stations.empty()) block->m_stations += ',';
        block->m_stations += line;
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

    using Reader = int16_t (*)(TextFileReader&, Workspace&);
    struct SetFile {
        const char* extension;
        const char* missing;
        const char* wrong;
        Reader read;
    };
    const auto readFile = [&](const SetFile& file) {
        if (reader.OpenWithExtension(file.extension) != kDone) {
            Warn(file.missing);
            return false;
        }
        const int16_t answer = file.read(reader, *this);
        reader.Close();
        if (answer == kDone) return true;
        Warn(file.wrong);
        return false;
    };
    static const SetFile kRecordFiles[] = {
        {".job", "*.Job File Not Found !", "", ReadVarloJob},
        {".Bkl", "*.Bkl File Not Found !", "", ReadVarloBkl},
        {".lot", "*.Lot File Not Found !", "Wrong Format For Lot File !", ReadVarloLot},
        {".Bdy", "*.Bdy File Not Found !", "Wrong Format For Bdy File !", ReadVarloBdy},
    };
    for (const SetFile& file : kRecordFiles)
        if (!readFile(file)) return kFailed;

    if (!GetJobInfo()) SetJobInfo(std::make_unique<JobInfo>());
    delete theMapObj();
    SetMapObj(new MapObj());

    static const SetFile kJobFiles[] = {
        {".Ncp", "*.Ncp File Not Found !", "Wrong Format For Ncp File !", ReadVarloNcp},
        {".Tps", "*.Tps File Not Found !", "Wrong Format For Tps File !", ReadVarloTps},
    };
    for (const SetFile& file : kJobFiles)
        if (!readFile(file)) return kFailed;
    if (reader.OpenWithExtension(".Tps") != kDone) {
        Warn("*.Tps File Not Found !");
        return kFailed;
    }
    reader.ImportVarloRoutes();
    reader.Close();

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
