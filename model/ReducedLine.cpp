/*
 * Keeps a line between two stations, files it in the job store, and builds lines from imported
 * records. Both importers check their input, build a line, set its ends, values and number, and
 * file it through StoreInJob; marks and field book follow only after the filing succeeds.
 * FileInJob looks for a line between the same ends in either direction and lets the line numbers
 * and the filed line's kind decide between replacing and refusing. Lines point to stations and
 * field books that the store holds, so most steps need the current store and fail without one.
 */
#include "model/ReducedLine.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "entry/InputProcessor.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/POLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/FileNumbers.h"
#include "platform/Format.h"
#include "platform/Services.h"

IMPLEMENT_SERIAL(ReducedLine, CObject, 1)

namespace {

constexpr int kMessagePane = 0;

const char* const kIdenticalLineBox = "Identical Line Found ! Second Instance Will be Ignored";
const char* const kIdenticalLineStatus = "Identical Line Found ! Ignored !";
const char* const kWrongFileFormat = "Wrong File Format ";

// A record distance below this is no distance.
constexpr double kMinRecordDistance = 0.00001;

// Answers a reference, so the empty name must be static to outlive the call.
const std::string& NameOf(const Station* station) {
    static const std::string kNone;
    return station ? station->GetName() : kNone;
}

void ShowStatus(const std::string& text) { Frame().SetStatusText(kMessagePane, text); }

// A plain box captioned with the application's title.
void ShowBox(const char* text) { Messages().MessageBox(text, "", MsgButtons::Ok, MsgIcon::None); }

// Lines that are never replaced by a line of another number.
bool IsProtectedKind(uint8_t kind) {
    return kind == kLineObserved || kind == kLineAk || kind == kLinePO;
}

// The job's line between two names: as from-to, else as to-from, which
// marks it reversed.
struct FiledLine {
    ReducedLine* line = nullptr;
    bool reversed = false;
};

// The given direction is tried first, so it wins if the job holds lines both ways.
FiledLine FindFiled(MapObj& store, std::string_view from, std::string_view to) {
    if (ReducedLine* line = store.FindLineByIds(from, to)) return {line, false};
    if (ReducedLine* line = store.FindLineByIds(to, from)) {
        line->SetReversed(1);
        return {line, true};
    }
    return {};
}

// Moves the found line out of the lines map into the deleted-lines list,
// under the key it is filed by.
void DeleteFiled(MapObj& store, const FiledLine& found, std::string_view from,
                 std::string_view to) {
    // The key has the ends in the order they were filed, so a line found reversed must be deleted
    // with the names swapped.
    if (found.reversed)
        store.DeleteLineByIds(to, from);
    else
        store.DeleteLineByIds(from, to);
}

// The refusal of StoreInJob; UpdateInJob always uses the box.
void ReportRefusal(bool quietWhileImporting) {
    // During a line import the refusal goes to the status bar, since a box would halt the run at
    // each identical line.
    if (quietWhileImporting && Frame().GetFieldBookMode() == kFieldBookModeLineImport)
        ShowStatus(kIdenticalLineStatus);
    else
        ShowBox(kIdenticalLineBox);
}

std::string CutToBookName(std::string_view name) {
    return std::string(name.substr(0, LineFieldBook::kMaxNameLength));
}

int32_t Advanced(int32_t counter) {
    // A 32-bit counter wraps; it never overflows as a signed number.
    return static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}

// --- the fixed-column line record -----------------------------------------

bool IsWordBlank(char c) { return c == ' ' || c == '\t'; }

// Columns `first` to `last`, counted from 1; what lies past the record's
// end reads as blank.
std::string_view Columns(std::string_view record, size_t first, size_t last) {
    // substr throws when it starts past the end, hence the test; a count that is too long is
    // simply cut. In a record of 65 characters, columns 61 to 70 give the last five.
    if (first > record.size()) return {};
    return record.substr(first - 1, last - first + 1);
}

std::string_view ColumnsToEnd(std::string_view record, size_t first) {
    if (first > record.size()) return {};
    return record.substr(first - 1);
}

// Anything after the first blank inside the field is dropped: " A1 x" gives "A1". A blank field
// gives an empty text.
std::string FirstWord(std::string_view field) {
    size_t begin = 0;
    while (begin < field.size() && IsWordBlank(field[begin])) ++begin;
    size_t end = begin;
    while (end < field.size() && !IsWordBlank(field[end])) ++end;
    return std::string(field.substr(begin, end - begin));
}

std::string Trimmed(std::string_view text) {
    std::string out(text);
    TrimBlanks(out);
    return out;
}

struct StoneNumbers {
    std::string upper;
    std::string lower;
};

// "12/3" gives 12 and 3; without "/" only an upper number.
StoneNumbers SplitStones(std::string_view field) {
    // The word is taken before the slash is sought, so "12 /3" gives only the upper number 12,
    // while "/3" gives only a lower one.
    const std::string word = FirstWord(field);
    const size_t slash = word.find('/');
    if (slash == std::string::npos) return {Trimmed(word), {}};
    return {Trimmed(std::string_view(word).substr(0, slash)),
            Trimmed(std::string_view(word).substr(slash + 1))};
}

struct LineRecord {
    std::string fromName, fromMark;
    StoneNumbers fromStones;
    std::string toName, toMark;
    StoneNumbers toStones;
    double bearing = 0.0;
    double distance = 0.0;
    std::string book;
    bool hasPage = false;
    int page = 0;
    int code = kRecordObserved;
};

// The columns a line record holds; a longer record has a value that
// shifted every column after it.
constexpr size_t kLineRecordWidth = 92;

// Must run before the width check and before the open-ended code column is read, or the line end
// would count as part of the record.
std::string_view WithoutLineEnd(std::string_view record) {
    while (!record.empty() && (record.back() == '\n' || record.back() == '\r'))
        record.remove_suffix(1);
    return record;
}

// The reference's page, after its "/"; empty without one.
std::string_view PageOf(std::string_view reference, bool& hasPage) {
    // "FB12/" sets hasPage although the page text is empty, so callers must handle both together.
    const size_t slash = reference.find('/');
    hasPage = slash != std::string_view::npos;
    return hasPage ? reference.substr(slash + 1) : std::string_view();
}

// Does not judge the record. The answers of the two ReadFileNumber calls are dropped because
// ReadFromRecord has already refused, through LineRecordFault, any record whose bearing or
// distance is not a number.
LineRecord ParseLineRecord(std::string_view record) {
    record = WithoutLineEnd(record);
    LineRecord out;
    out.fromName = FirstWord(Columns(record, 1, 10));
    out.fromMark = FirstWord(Columns(record, 11, 20));
    out.fromStones = SplitStones(Columns(record, 21, 30));
    out.toName = FirstWord(Columns(record, 31, 40));
    out.toMark = FirstWord(Columns(record, 41, 50));
    out.toStones = SplitStones(Columns(record, 51, 60));
    ReadFileNumber(Columns(record, 61, 70), out.bearing);
    ReadFileNumber(Columns(record, 71, 80), out.distance);
    // The whole column the writers fill: "FB1234/128" is ten characters.
    const std::string reference = Trimmed(Columns(record, 81, 90));
    const size_t slash = reference.find('/');
    if (slash == std::string::npos) {
        out.book = reference;
    } else {
        // "FB1234/128" gives book FB1234 and page 128. Unlike the station names, a book name may
        // hold blanks, since the column is trimmed and not cut to its first word.
        out.book = reference.substr(0, slash);
        out.hasPage = true;
        int64_t page = 0;
        if (ReadFileWholeNumber(std::string_view(reference).substr(slash + 1), page))
            out.page = static_cast<int>(page);
    }
    int64_t code = 0;
    if (ReadFileWholeNumber(ColumnsToEnd(record, 91), code)) out.code = static_cast<int>(code);
    return out;
}

// The line object and kind a record's line code asks for.
std::unique_ptr<ReducedLine> LineForCode(int code) {
    std::unique_ptr<ReducedLine> line;
    uint8_t kind = kLineObserved;
    switch (code) {
        case kRecordDirect: line = std::make_unique<ReducedLine>(); kind = kLineDirect; break;
        case kRecordAk: line = std::make_unique<ReducedLine>(); kind = kLineAk; break;
        case kRecordAdopted: line = std::make_unique<ReducedLine>(); kind = kLineAdopted; break;
        case kRecordDirectComputed:
            line = std::make_unique<ReducedLine>();
            kind = kLineDirectComputed;
            break;
        case kRecordPO: line = std::make_unique<POLine>(); kind = kLinePO; break;
        case kRecordConnection:
            line = std::make_unique<ReducedLine>();
            kind = kLineConnection;
            break;
        default: line = std::make_unique<ObservedLine>(); break;
    }
    line->SetKind(kind);
    return line;
}

// Stone 0 means no number and gives an empty text rather than "0".
std::string StoneText(int stone) { return stone == 0 ? std::string() : Format("%d", stone); }

}  // namespace

// --- life cycle and record ----------------------------------------------------

ReducedLine::ReducedLine() = default;

// Deletes neither the stations nor the field book, as the line only points to them.
ReducedLine::~ReducedLine() { JobGeneration::Bump(); }

// Reading must follow the exact order of writing. Writing always puts out every field; only
// reading looks at the version, because older files lack some of them.
void ReducedLine::Serialize(Archive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        m_bearing.Serialize(ar);
        m_distance.Serialize(ar);
        ar.WriteObject(m_from);
        ar.WriteObject(m_to);
        ar.WriteLong(m_number);
        ar.WriteByte(m_kind);
        ar.WriteString(m_remark);
        ar.WriteObject(m_fieldBook);
        ar.WriteByte(m_page);
        return;
    }
    const uint8_t version = theWorkspace().GetVersionRead();
    JobGeneration::Bump();
    m_bearing.Serialize(ar);
    m_distance.Serialize(ar);
    // The stations belong to the store's station collection, which adopts
    // them from the archive.
    m_from = ar.ReadRef<Station>();
    m_to = ar.ReadRef<Station>();
    m_number = ar.ReadLong();
    m_kind = ar.ReadByte();
    // Cleared first, so a record from before version 4 leaves no remark behind in an object that
    // already had one.
    m_remark.clear();
    if (version >= 4) m_remark = ar.ReadString();
    LineFieldBook* book = ar.ReadRef<LineFieldBook>();
    MapObj* store = theMapObj();
    // The link is kept as the store answers it, which need not be the object just read; without a
    // store the line has no book.
    m_fieldBook = book && store ? store->KeepReferenceRecord(ar, book) : nullptr;
    m_page = 0;
    if (version >= 20) m_page = ar.ReadByte();
}

// --- virtual interface ----------------------------------------------------------

void ReducedLine::SetAdjustedBearing(double, uint8_t) {}

// A plain line has no adjusted values: the setters do nothing and the getters answer the line's
// own values. Callers can thus treat every line alike, and POLine overrides the whole group.
void ReducedLine::SetAdjustedDistance(double, uint8_t) {}

const Angle& ReducedLine::GetAdjustedBearing() const { return m_bearing; }

const Length& ReducedLine::GetAdjustedDistance() const { return m_distance; }

uint8_t ReducedLine::IsAdjusted() const { return 0; }

void ReducedLine::SetAdjusted(uint8_t) {}

const Angle& ReducedLine::GetEffectiveBearing() const { return m_bearing; }

const Length& ReducedLine::GetEffectiveDistance() const { return m_distance; }

// Goes through the virtual getters, so a PO line marked as adjusted answers its adjusted values.
// The results are a packed bearing and metres, whatever units the members hold.
int16_t ReducedLine::GetValues(double& bearing, double& distance) const {
    GetEffectiveBearing().GetValueIn(kAnglePacked, bearing);
    GetEffectiveDistance().GetValueIn(kMetre, distance);
    return 1;
}

int32_t ReducedLine::GetNumber() const { return m_number; }

// Zero asks for the job's next line number and uses one up; without job info the number stays 0.
// ObservedLine and POLine override this and store 0 as it is.
int16_t ReducedLine::SetNumber(int32_t number) {
    if (number == 0) {
        JobInfo* job = theWorkspace().GetJobInfo();
        m_number = job ? job->NextLineNumber() : 0;
    } else {
        m_number = number;
    }
    return 0;
}

// The name is changed in place: the caller gets back the trimmed and cut form. A blank name
// answers 0 and leaves the present link alone. An unknown name adds a new reference record to the
// store, while a book found there keeps its kind.
int16_t ReducedLine::SetFieldBookByName(std::string& name) {
    TrimBlanks(name);
    if (name.empty()) return 0;
    MapObj* store = theMapObj();
    if (!store) return 0;
    // Cut before the lookup: a longer name is filed under its cut form, and
    // must find that record again.
    if (name.size() > LineFieldBook::kMaxNameLength) name = CutToBookName(name);
    LineFieldBook* book = store->FindFieldBook(name);
    if (!book) {
        book = new LineFieldBook(name);
        book->SetKind(kReferenceRecord);
        store->AddFieldBook(book);
    }
    m_fieldBook = book;
    return 1;
}

// A plain line refuses a direct link and answers 0; ObservedLine overrides this to make it.
int16_t ReducedLine::SetFieldBook(LineFieldBook*) { return 0; }

int16_t ReducedLine::GetFieldBookName(std::string& out) const {
    if (m_fieldBook)
        out = m_fieldBook->GetName();
    else
        out.clear();
    return 1;
}

int16_t ReducedLine::GetFieldBookNameChars(std::string& out) const {
    return GetFieldBookName(out);
}

// --- stations --------------------------------------------------------------------

Station* ReducedLine::StationNamed(std::string_view name) {
    // Naming an end can change the job: a station that is not found is created and added. Null
    // comes back when there is no store or the job refuses the new station, and the line then has
    // no station at that end.
    std::string trimmed(name);
    TrimBlanks(trimmed);
    MapObj* store = theMapObj();
    if (!store) return nullptr;
    if (Station* found = store->FindStation(trimmed)) return found;
    auto station = std::make_unique<Station>(trimmed);
    Station* raw = station.get();
    if (!station->AddToJob()) return nullptr;
    // Released only after the job has accepted the station; on refusal the pointer still owns it
    // and deletes it.
    station.release();
    return raw;
}

void ReducedLine::SetFromStation(std::string_view name) {
    m_from = StationNamed(name);
    JobGeneration::Bump();
}

void ReducedLine::SetToStation(std::string_view name) {
    m_to = StationNamed(name);
    JobGeneration::Bump();
}

// Only looks, unlike StationNamed: it creates nothing and does not trim the name.
Station* ReducedLine::LookupStation(std::string_view name) {
    MapObj* store = theMapObj();
    return store ? store->FindStation(name) : nullptr;
}

const std::string& ReducedLine::GetFromName() const { return NameOf(m_from); }

const std::string& ReducedLine::GetToName() const { return NameOf(m_to); }

// --- page and references -----------------------------------------------------------

void ReducedLine::SetPage(int page) {
    // A page out of range is ignored and the old one stays. Without the test the cast to a byte
    // would wrap, turning 300 into 44.
    if (page >= 0 && page <= kMaxLinePage) m_page = static_cast<uint8_t>(page);
}

int16_t ReducedLine::GetFieldBookRef(std::string& out) const {
    GetFieldBookName(out);
    // Page 0 means no page, so book FB1 gives "FB1" with page 0 and "FB1/12" with page 12.
    if (m_page != 0) out += Format("/%d", static_cast<int>(m_page));
    return 1;
}

// Reads the line's own bearing and distance, not the effective ones, so the adjusted values of a
// PO line do not appear here. A reversed line swaps its ends and turns its bearing together;
// changing one without the other would describe a different line.
int16_t ReducedLine::GetEndsAndValues(std::string& from, std::string& to, double& bearing,
                                      double& distance) const {
    distance = m_distance.GetMetres();
    if (m_reversed == 1) {
        from = GetToName();
        to = GetFromName();
        bearing = m_bearing.GetReverseValue();
    } else {
        from = GetFromName();
        to = GetToName();
        bearing = m_bearing.GetValue();
    }
    return 1;
}

// --- filing --------------------------------------------------------------------------

int16_t ReducedLine::AddToJob() {
    MapObj* store = theMapObj();
    return store ? store->AddLine(this) : 0;
}

int16_t ReducedLine::StoreInJob() { return FileInJob(false); }

int16_t ReducedLine::UpdateInJob() { return FileInJob(true); }

int16_t ReducedLine::FileInJob(bool update) {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    const std::string from = GetFromName();
    const std::string to = GetToName();
    const FiledLine found = FindFiled(*store, from, to);

    if (!found.line) {
        if (update) {
            AddToJob();
            ShowStatus(Format("%s - %s Line Updated !", from.c_str(), to.c_str()));
            return kLineFiledNew;
        }
        ShowStatus(Format("%s - %s Line Stored !", from.c_str(), to.c_str()));
        AddToJob();
        return kDone;
    }

    if (found.line->GetNumber() == GetNumber()) {
        // The replaced line may still be shown by a drawing: it goes to the
        // deleted-lines list rather than away. This very line, filed again
        // after an edit, only leaves a key that no longer fits it.
        if (found.line != this) {
            DeleteFiled(*store, found, from, to);
        } else if (found.reversed) {
            store->RemoveLineKey(to, from);
            SetReversed(0);  // filed its own way from now on
        }
        AddToJob();
        ShowStatus(Format("%s - %s Line Updated !", from.c_str(), to.c_str()));
        return kDone;
    }

    // The line found cannot be this one here, as its number would have matched above.
    if (IsProtectedKind(found.line->GetKind())) {
        ReportRefusal(!update);
        return kFailed;
    }
    DeleteFiled(*store, found, from, to);
    AddToJob();
    return kDone;
}

// --- imports ---------------------------------------------------------------------------

bool IsPackedBearing(double value) {
    // Rules out NaN and infinity first, since the rounding below has no usable result for them.
    if (!std::isfinite(value) || value < 0.0 || value >= 360.0) return false;
    // Minutes and seconds as the digits give them, before any rounding:
    // 45.30595 is 45 30' 59.5", and 45.99999 has 99 minutes. Eight
    // decimals hold every digit a ten-column field can carry.
    constexpr long long kPerDegree = 100000000;
    constexpr long long kPerMinute = kPerDegree / 100;
    // 45.3059 leaves a fraction of 30590000: 30 minutes, and a rest of 590000, below the limit of
    // 600000 that stands for 60 seconds. 45.3060 leaves a rest of 600000 and fails. Rounding
    // matters because such decimals are rarely exact in binary.
    const long long fraction = std::llround(value * static_cast<double>(kPerDegree)) % kPerDegree;
    return fraction / kPerMinute < 60 && fraction % kPerMinute < 60 * (kPerMinute / 100);
}

// Answers the first fault found, or an empty text for a usable record. The width comes first,
// because in a record with shifted columns every later message would name the wrong field.
std::string LineRecordFault(std::string_view record) {
    record = WithoutLineEnd(record);
    if (record.size() > kLineRecordWidth)
        return Format("the record has %d characters where its columns hold %d",
                      static_cast<int>(record.size()), static_cast<int>(kLineRecordWidth));
    const std::string from = FirstWord(Columns(record, 1, 10));
    const std::string to = FirstWord(Columns(record, 31, 40));
    if (from.empty() || to.empty())
        return "it is no line record (no from and to station in columns 1-10 and 31-40)";
    if (from == to) return Format("the line runs from station %s to itself", from.c_str());
    struct NumberField {
        const char* name;
        size_t first, last;
    };
    // The order is fixed: the checks below take values[0] as the bearing and values[1] as the
    // distance.
    static constexpr NumberField kNumbers[] = {{"bearing", 61, 70}, {"distance", 71, 80}};
    double values[2] = {};
    for (size_t i = 0; i < std::size(kNumbers); ++i) {
        const NumberField& field = kNumbers[i];
        const std::string_view text = Columns(record, field.first, field.last);
        if (!ReadFileNumber(text, values[i]))
            return Format("the %s \"%s\" is not a number", field.name, Trimmed(text).c_str());
    }
    if (!IsPackedBearing(values[0]))
        return Format("the bearing %s is no bearing of ddd.mmss (degrees under 360, minutes and "
                      "seconds under 60)",
                      Trimmed(Columns(record, 61, 70)).c_str());
    // Written as a negated comparison so that NaN is refused too; "less than" would let it pass.
    if (!(values[1] >= kMinRecordDistance))
        return Format("the distance %s is not above zero", Trimmed(Columns(record, 71, 80)).c_str());
    bool hasPage = false;
    const std::string reference = Trimmed(Columns(record, 81, 90));
    const std::string_view page = PageOf(reference, hasPage);
    int64_t whole = 0;
    // A slash with nothing after it is accepted.
    if (hasPage && !Trimmed(page).empty()) {
        if (!ReadFileWholeNumber(page, whole))
            return Format("the page \"%s\" of the field book reference is not a number",
                          std::string(page).c_str());
        // Checked here because SetPage drops a page out of range without telling anyone.
        if (whole < 0 || whole > kMaxLinePage)
            return Format("the page %s of the field book reference \"%s\" is outside 0 to %d",
                          Trimmed(page).c_str(), reference.c_str(), static_cast<int>(kMaxLinePage));
    }
    const std::string code = Trimmed(ColumnsToEnd(record, 91));
    // The code may be blank. The width limit leaves it two columns, 91 and 92.
    if (!code.empty() && !ReadFileWholeNumber(code, whole))
        return Format("the line code \"%s\" is not a number", code.c_str());
    return {};
}

// A record with a fault, or one read without a store, returns before the counter moves. From there
// on the number is used up, even if the line is then refused.
int16_t ReducedLine::ReadFromRecord(std::string_view record, int32_t& counter) {
    if (!LineRecordFault(record).empty()) return kFailed;
    const LineRecord parsed = ParseLineRecord(record);
    // Dropped records neither change the job nor use a number.
    if (parsed.fromName.empty() || parsed.toName.empty()) return kFailed;
    if (parsed.distance < kMinRecordDistance) return kFailed;
    MapObj* store = theMapObj();
    if (!store) return kFailed;

    // Advanced before use, so a counter of 0 gives the first line number 1.
    counter = Advanced(counter);
    // A refused record keeps its number but leaves no trace: a line can
    // only be refused between stations the job holds already, and marks and
    // field book wait until the line is filed.
    std::unique_ptr<ReducedLine> line = LineForCode(parsed.code);
    line->SetFromStationText(parsed.fromName);
    line->SetToStationText(parsed.toName);
    line->SetBearing(parsed.bearing, kAnglePacked);
    line->SetDistance(parsed.distance, kMetre);
    line->SetNumber(counter);
    if (parsed.hasPage) line->SetPage(parsed.page);
    // On any of these failures the unique_ptr still owns the line and deletes it.
    if (!line->GetFromStation() || !line->GetToStation() || line->StoreInJob() != kDone)
        return kFailed;

    // The job now holds the line, so it must not be deleted when this function ends.
    ReducedLine* filed = line.release();
    filed->GetFromStation()->SetMarkerText(parsed.fromMark, parsed.fromStones.upper,
                                           parsed.fromStones.lower);
    filed->GetToStation()->SetMarkerText(parsed.toMark, parsed.toStones.upper,
                                         parsed.toStones.lower);
    // A copy, because SetFieldBookByName trims and cuts its argument in place and the parsed
    // record is const.
    std::string book = parsed.book;
    filed->SetFieldBookByName(book);
    return kDone;
}

// The line takes the counter as it stands. Unlike ReadFromRecord, nothing here advances it, so
// that is left to the caller.
int16_t ReducedLine::ReadLineFile(int32_t& counter) {
    ObservationRecord record;
    const int16_t answer = theInputProcessor().ReadObservationRecord(record);
    // Only kFailed brings up the box; any other answer but kDone ends the read silently, though
    // the caller gets kFailed both times.
    if (answer == kFailed) {
        ShowBox(kWrongFileFormat);
        return kFailed;
    }
    if (answer != kDone) return kFailed;
    MapObj* store = theMapObj();
    if (!store) return kFailed;

    const std::string from = Trimmed(record.m_fromName);
    const std::string to = Trimmed(record.m_toName);
    if (from.empty() || to.empty()) return kFailed;
    // Cut before the lookup, as a new book's name is cut.
    const std::string bookName = CutToBookName(Trimmed(record.m_fieldBook));
    // The line files would carry the part after a "/" as the page: the
    // import stops at the record, told, and nothing of it is filed.
    if (const std::string fault = FieldBookNameFault(bookName); !fault.empty()) {
        ShowBox(fault.c_str());
        return kFailed;
    }

    // As for a line record: marks and field book wait until the line is
    // filed, so a refused record leaves no trace.
    auto line = std::make_unique<ObservedLine>();
    line->SetFromStationText(from);
    line->SetToStationText(to);
    line->SetBearing(record.m_bearing, kAnglePacked);
    const JobInfo* job = theWorkspace().GetJobInfo();
    // The distance here is in the job's own unit, whereas a line record is always taken as metres.
    // Without job info it counts as metres.
    line->SetDistance(record.m_distance, job ? job->GetDistanceUnit() : uint8_t{kMetre});
    line->SetNumber(counter);
    line->SetKind(kLineObserved);
    if (!line->GetFromStation() || !line->GetToStation() || line->StoreInJob() != kDone)
        return kFailed;

    ObservedLine* filed = line.release();
    // These records carry one stone number for each end, stored as the upper one.
    filed->GetFromStation()->SetMarkerText(Trimmed(record.m_fromMark),
                                           StoneText(record.m_fromStone), "");
    filed->GetToStation()->SetMarkerText(Trimmed(record.m_toMark), StoneText(record.m_toStone),
                                         "");
    if (!bookName.empty()) {
        LineFieldBook* book = store->FindFieldBook(bookName);
        if (!book) {
            book = new LineFieldBook(bookName);
            store->AddFieldBook(book);
        }
        // Set on a book that was found as well as on a new one, so a reference record named by an
        // observation becomes a field book.
        book->SetKind(kFieldBook);
        filed->SetFieldBook(book);
    }
    return kDone;
}
