#include "solar/SunImport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/InputProcessor.h"
#include "model/MapObj.h"
#include "platform/Codes.h"
#include "platform/Paths.h"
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
};

// What the file holds, read whole before anything is filed.
struct SunFile {
    std::string station, reference, observer, fieldBook, state;
    int16_t day = 0, month = 0, year = 0, page = 0;
    double northing = 0.0, easting = 0.0;
    std::vector<SetRows> sets;
};

// The comma-separated fields of the next line (its line feed dropped);
// none at the end of the file.
std::optional<std::vector<std::string>> ReadFields() {
    std::string line;
    if (theInputProcessor().ReadLine(line) != kDone) return std::nullopt;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

// The line's fields when it has at least `count`.
std::optional<std::vector<std::string>> ReadFields(size_t count) {
    auto fields = ReadFields();
    if (!fields || fields->size() < count) return std::nullopt;
    return fields;
}

// A number field gives its leading number.
double Number(const std::string& field) { return std::atof(field.c_str()); }
int16_t Integer(const std::string& field) { return static_cast<int16_t>(std::atoi(field.c_str())); }

bool ReadHeader(SunFile& file) {
    std::string first;
    if (theInputProcessor().ReadLine(first) != kDone) return false;
    if (first.compare(0, 5, "BEGIN") != 0) return false;
    const auto key = ReadFields(2);
    if (!key) return false;
    file.station = (*key)[0];
    file.reference = (*key)[1];
    const auto job = ReadFields(5);
    if (!job) return false;
    file.observer = (*job)[0];
    // Day/month/year: the date field, split at its slashes.
    const std::string& date = (*job)[2];
    const size_t slash1 = date.find('/');
    const size_t slash2 = slash1 == std::string::npos ? slash1 : date.find('/', slash1 + 1);
    if (slash2 == std::string::npos) return false;
    file.day = Integer(date.substr(0, slash1));
    file.month = static_cast<int16_t>(Integer(date.substr(slash1 + 1)) - 1);
    file.year = Integer(date.substr(slash2 + 1));
    file.fieldBook = (*job)[3];
    file.page = Integer((*job)[4]);
    const auto place = ReadFields(3);
    if (!place) return false;
    file.state = (*place)[0];
    file.northing = Number((*place)[1]);
    file.easting = Number((*place)[2]);
    const auto count = ReadFields(1);
    if (!count) return false;
    const int sets = std::atoi((*count)[0].c_str());
    for (int i = 0; i < sets; ++i) {
        SetRows rows;
        const auto references = ReadFields(2);
        if (!references) return false;
        rows.firstReference = Number((*references)[0]);
        rows.secondReference = Number((*references)[1]);
        for (PointingRow& p : rows.pointings) {
            const auto fields = ReadFields(5);
            if (!fields) return false;
            p.time = (*fields)[0];
            p.horizontal = Number((*fields)[1]);
            p.vertical = Number((*fields)[2]);
            p.left = Integer((*fields)[3]);
            p.right = Integer((*fields)[4]);
        }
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

}  // namespace

int16_t ImportDtmSunFile() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    if (theInputProcessor().OpenWithFilter(kSunExtension, kSunFilter) != kDone) return kFailed;
    SunFile file;
    if (!ReadHeader(file)) return kFailed;

    // Outside the dialog the store holds no solar records: the archive's
    // are loaded so that rewriting it keeps them, and dropped again after.
    const bool loadArchive = store->GetSolarInfo().empty();
    if (loadArchive) {
        std::error_code ec;
        const bool archived = std::filesystem::exists(ResolveExisting(SunFilePath()), ec);
        // An archive that is there but cannot be read is not overwritten.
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
    return saved ? kDone : kFailed;
}
