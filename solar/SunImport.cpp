#include "solar/SunImport.h"

#include <cstdlib>
#include <limits>
#include <type_traits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/InputProcessor.h"
#include "entry/TextFileReader.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/FileDialog.h"
#include "platform/FileNumbers.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "solar/SolarArchive.h"
#include "solar/SolarInfo.h"

namespace {

const char* const kSunExtension = "*.SUN";
const char* const kSunFilter = "DTM SUN Files (*.sun)| *.dat |All Files (*.*)|*.*||";

// One pointing of a set: time text, horizontal and vertical reading,
// bubbles.
struct PointingRow {
    std::string time;
    double horizontal = 0.0;
    double vertical = 0.0;
    int16_t left = 0;
    int16_t right = 0;
};

struct SetRows {
    double firstReference = 0.0;
    double secondReference = 0.0;
    PointingRow pointings[4];
    bool taken = false;  // false: a line of the set was refused
};

// What the file holds, read whole before anything is filed.
struct SunFile {
    std::string station, reference, observer, fieldBook, state;
    int16_t day = 0, month = 0, year = 0, page = 0;
    double northing = 0.0, easting = 0.0;
    std::vector<SetRows> sets;
    std::vector<std::string> leftOut;  // why each refused set was left out
};

// The file read line by line, counting its lines. A fault that refuses the
// whole file is kept in Why(); one that refuses a single set is handed to
// the caller.
class SunFileLines {
public:
    // The comma-separated fields of the next line (its line feed dropped)
    // when it has exactly `count`; none at the end of the file (kept in
    // Why()) or on a line of another count (`fault` says which). `what`
    // says what the line holds.
    std::optional<std::vector<std::string>> Fields(size_t count, const std::string& what,
                                                   std::string& fault) {
        std::string line;
        if (!Next(line)) {
            Fail("the file ends before line " + std::to_string(m_line) + ", which should hold " +
                 what);
            return std::nullopt;
        }
        std::vector<std::string> fields;
        size_t start = 0;
        for (;;) {
            const size_t comma = line.find(',', start);
            fields.push_back(line.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (fields.size() != count) {
            fault = "line " + std::to_string(m_line) + " has " + std::to_string(fields.size()) +
                    (fields.size() == 1 ? " field" : " fields") + " where " +
                    std::to_string(count) + " are needed: " + what;
            return std::nullopt;
        }
        return fields;
    }
    // The next line, counted; false at the end of the file.
    bool Next(std::string& line) {
        ++m_line;
        if (theInputProcessor().ReadWholeLine(line) != kDone) return false;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return true;
    }
    // Field `index` (0-based) of the line just read as a number; false with
    // `fault` naming the line, the field and its text when it is none.
    template <typename T>
    bool Number(const std::vector<std::string>& fields, size_t index, const char* what, T& value,
                std::string& fault) const {
        const std::string& field = fields[index];
        if constexpr (std::is_floating_point_v<T>) {
            if (ReadFileNumber(field, value)) return true;
        } else {
            int64_t whole = 0;
            if (ReadFileWholeNumber(field, whole) && whole >= std::numeric_limits<T>::min() &&
                whole <= std::numeric_limits<T>::max()) {
                value = static_cast<T>(whole);
                return true;
            }
        }
        fault = "line " + std::to_string(m_line) + " field " + std::to_string(index + 1) + " (" +
                what + ") \"" + field + "\" is not a number";
        return false;
    }
    void Fail(std::string why) {
        if (m_why.empty()) m_why = std::move(why);
    }
    bool Failed() const { return !m_why.empty(); }
    int Line() const { return m_line; }
    const std::string& Why() const { return m_why; }

private:
    int m_line = 0;
    std::string m_why;
};

// Day and month (1-12) of a real date: 31/2 is refused, not read as 3 March.
bool IsDate(int day, int month, int year) {
    return month >= 1 && month <= 12 && day >= 1 && day <= SolarMonthDays(month - 1, year);
}

// The fields of a header line; a line of another count refuses the file.
std::optional<std::vector<std::string>> HeaderFields(SunFileLines& in, size_t count,
                                                     const std::string& what) {
    std::string fault;
    auto fields = in.Fields(count, what, fault);
    if (!fault.empty()) in.Fail(fault);
    return fields;
}

// A number of a header line; one that is none refuses the file.
template <typename T>
bool HeaderNumber(SunFileLines& in, const std::vector<std::string>& fields, size_t index,
                  const char* what, T& value) {
    std::string fault;
    if (in.Number(fields, index, what, value, fault)) return true;
    in.Fail(fault);
    return false;
}

// The five lines of one set. A line that is no line of a set, or a number
// field that is no number, leaves the set out (`fault` says where) and the
// next set is read at its own lines; false only at the end of the file.
bool ReadSet(SunFileLines& in, const std::string& set, SetRows& rows, std::string& fault) {
    std::string lineFault;
    const auto references =
        in.Fields(2, set + ": the two readings to the reference mark", lineFault);
    if (in.Failed()) return false;
    if (references &&
        in.Number(*references, 0, "the first reference reading", rows.firstReference, lineFault))
        in.Number(*references, 1, "the second reference reading", rows.secondReference,
                  lineFault);
    fault = lineFault;
    int n = 0;
    for (PointingRow& p : rows.pointings) {
        lineFault.clear();
        const auto fields =
            in.Fields(5, set + ": time, horizontal and vertical reading and two bubbles of "
                               "pointing " + std::to_string(++n), lineFault);
        if (in.Failed()) return false;
        if (fields) {
            p.time = (*fields)[0];
            double time = 0.0;
            const bool read =
                in.Number(*fields, 0, "the time", time, lineFault) &&
                in.Number(*fields, 1, "the horizontal reading", p.horizontal, lineFault) &&
                in.Number(*fields, 2, "the vertical reading", p.vertical, lineFault) &&
                in.Number(*fields, 3, "the left bubble", p.left, lineFault) &&
                in.Number(*fields, 4, "the right bubble", p.right, lineFault);
            (void)read;  // a fault is in lineFault
        }
        if (fault.empty()) fault = lineFault;
    }
    rows.taken = fault.empty();
    return true;
}

bool ReadHeader(SunFileLines& in, SunFile& file) {
    std::string first;
    if (!in.Next(first)) {
        in.Fail("the file is empty; line 1 should begin with BEGIN");
        return false;
    }
    if (first.compare(0, 5, "BEGIN") != 0) {
        in.Fail("line 1 does not begin with BEGIN: this is no total-station sun file");
        return false;
    }
    const auto key = HeaderFields(in, 2, "the station and the reference mark");
    if (!key) return false;
    file.station = (*key)[0];
    file.reference = (*key)[1];
    const auto job =
        HeaderFields(in, 5, "the observer, the day, the date, the field book and the page");
    if (!job) return false;
    file.observer = (*job)[0];
    // Day/month/year: the date field, split at its slashes.
    const std::string& date = (*job)[2];
    const size_t slash1 = date.find('/');
    const size_t slash2 = slash1 == std::string::npos ? slash1 : date.find('/', slash1 + 1);
    if (slash2 == std::string::npos) {
        in.Fail("line 3 has the date \"" + date + "\" where day/month/year is needed");
        return false;
    }
    // Day, month and year are whole numbers; anything else is no date.
    int64_t day = 0, month = 0, year = 0;
    if (!ReadFileWholeNumber(std::string_view(date).substr(0, slash1), day) ||
        !ReadFileWholeNumber(std::string_view(date).substr(slash1 + 1, slash2 - slash1 - 1),
                             month) ||
        !ReadFileWholeNumber(std::string_view(date).substr(slash2 + 1), year) || year < 0 ||
        year > 9999) {
        in.Fail("line 3 has the date \"" + date + "\" where day/month/year is needed");
        return false;
    }
    if (day > 31 || month > 12 || !IsDate(static_cast<int>(day), static_cast<int>(month),
                            static_cast<int>(year))) {
        in.Fail("line 3 has the date \"" + date + "\", which is no day of the calendar");
        return false;
    }
    file.day = static_cast<int16_t>(day);
    file.month = static_cast<int16_t>(month - 1);
    file.year = static_cast<int16_t>(year);
    file.fieldBook = (*job)[3];
    if (!HeaderNumber(in, *job, 4, "the page", file.page)) return false;
    const auto place = HeaderFields(in, 3, "the state, the station northing and easting");
    if (!place) return false;
    file.state = (*place)[0];
    if (!HeaderNumber(in, *place, 1, "the station northing", file.northing) ||
        !HeaderNumber(in, *place, 2, "the station easting", file.easting))
        return false;
    const auto count = HeaderFields(in, 1, "the number of sets");
    if (!count) return false;
    int16_t sets = 0;
    if (!HeaderNumber(in, *count, 0, "the number of sets", sets)) return false;
    for (int i = 0; i < sets; ++i) {
        const std::string set = "set " + std::to_string(i + 1) + " of " + std::to_string(sets);
        SetRows rows;
        std::string fault;
        if (!ReadSet(in, set, rows, fault)) return false;
        if (!rows.taken) file.leftOut.push_back("set " + std::to_string(i + 1) + ": " + fault);
        file.sets.push_back(std::move(rows));
    }
    return true;
}

// The file's values into the record; sets keep their valid flag, new ones
// are not valid until the dialog saves them.
void FileInto(const SunFile& file, SolarInfo& info) {
    info.SetObserver(file.observer);
    info.SetDate(file.day, file.month, file.year);
    info.SetFieldBook(file.fieldBook);
    info.SetPage(file.page);
    info.SetStateFromAbbreviation(file.state);
    info.GetStateOrigin().m_stationNorthing = file.northing;
    info.GetStateOrigin().m_stationEasting = file.easting;
    int16_t number = 0;
    for (const SetRows& rows : file.sets) {
        ++number;
        // A set left out keeps what the record held.
        if (!rows.taken) continue;
        std::unique_ptr<SolarObserve> made;
        SolarObserve* set = info.FindSet(number);
        if (!set) {
            made = std::make_unique<SolarObserve>();
            set = made.get();
        }
        set->SetSetNumber(number);
        set->SetReading(0, rows.firstReference);
        set->SetReading(9, rows.secondReference);
        for (int n = 1; n <= 4; ++n) {
            const PointingRow& p = rows.pointings[n - 1];
            set->SetTimeFromText(n, p.time);
            set->SetReading(2 * n - 1, p.horizontal);
            set->SetReading(2 * n, p.vertical);
            set->SetBubble(2 * (n - 1), p.left);
            set->SetBubble(2 * (n - 1) + 1, p.right);
        }
        if (made) info.AddSet(std::move(made));
    }
}

// The file dialog on the job folder's files, the job's own archive left
// out (it is binary, and no total-station file); the chosen path, or none
// on Cancel.
std::optional<std::string> AskSunFile() {
    RunningInputCall running;
    FileOpenRequest request;
    request.defaultExtension = kSunExtension;
    request.fileName = kSunExtension;
    request.filter = kSunFilter;
    request.initialFolder = theWorkspace().FileDialogFolder().string();
    const std::filesystem::path archive = SunFilePath();
    if (!archive.empty()) {
        request.hiddenFiles.push_back(archive.string());
        const std::filesystem::path found = ResolveExisting(archive);
        if (found != archive) request.hiddenFiles.push_back(found.string());
    }
    return FileDialogs().AskOpenFileName(request);
}

void TellImport(const std::string& text, bool refused) {
    Messages().MessageBox(text, refused ? "Warning" : "Info", MsgButtons::Ok,
                          refused ? MsgIcon::Warning : MsgIcon::Information);
}

}  // namespace

int16_t ImportDtmSunFile() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    const std::optional<std::string> chosen = AskSunFile();
    if (!chosen) return kFailed;
    const std::string shownPath = PathText(*chosen);
    if (theInputProcessor().Open(*chosen) != kDone) {
        std::string reason;
        if (const auto* text = dynamic_cast<const TextFileReader*>(&theInputProcessor()))
            reason = text->GetFailReason();
        TellImport("The sun file " + shownPath + " could not be opened" +
                       (reason.empty() ? std::string() : ": " + reason) +
                       " !\nNothing was imported.",
                   true);
        return kFailed;
    }
    SunFile file;
    SunFileLines lines;
    if (!ReadHeader(lines, file)) {
        theInputProcessor().Close();
        TellImport("The sun file " + shownPath + " was not imported: " + lines.Why() +
                       " !\nNothing was stored.",
                   true);
        return kFailed;
    }
    theInputProcessor().Close();
    if (!file.sets.empty() && file.leftOut.size() == file.sets.size()) {
        std::string text = "The sun file " + shownPath + " was not imported: no set could be read";
        for (const std::string& why : file.leftOut) text += "\n" + why;
        TellImport(text + " !\nNothing was stored.", true);
        return kFailed;
    }

    // Outside the dialog the store holds no solar records: the archive's
    // are loaded so that rewriting it keeps them, and dropped again after.
    const bool loadArchive = store->GetSolarInfo().empty();
    if (loadArchive) {
        std::error_code ec;
        const bool archived = std::filesystem::exists(ResolveExisting(SunFilePath()), ec);
        // An archive that is there but cannot be read is not overwritten
        // (its loading said why).
        if (!store->LoadSunFile() && archived) return kFailed;
    }
    std::unique_ptr<SolarInfo> made;
    SolarInfo* info = store->FindSolarInfo(file.station, file.reference);
    if (!info) {
        made = std::make_unique<SolarInfo>(file.station, file.reference);
        info = made.get();
    }
    FileInto(file, *info);
    // The store takes the record over.
    made.release();
    const int16_t saved = info->StoreAndSave();
    if (!saved) WarnSunFileNotWritten();
    if (loadArchive) store->DeleteAllSolarInfo();
    if (saved) {
        const size_t count = file.sets.size() - file.leftOut.size();
        std::string text = std::to_string(count) + (count == 1 ? " set" : " sets") +
                           " of station " + file.station + " to " + file.reference + " from " +
                           shownPath + (count == 1 ? " is" : " are") +
                           " stored with the job.\nImported sets are not computed yet: open "
                           "Compute > SUN, Search for " + file.station + " - " +
                           file.reference + " and press Compute on each set to see its results.";
        if (!file.leftOut.empty()) {
            const size_t left = file.leftOut.size();
            text += "\n" + std::to_string(left) + (left == 1 ? " set was" : " sets were") +
                    " left out:";
            for (const std::string& why : file.leftOut) text += "\n" + why;
        }
        TellImport(text, !file.leftOut.empty());
    }
    return saved && file.leftOut.empty() ? kDone : kFailed;
}
