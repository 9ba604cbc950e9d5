/*
 * Owns the records of a job in maps sorted by key, with side lists for objects that have left a
 * map or are not filed in one. The Add methods go through File, which takes the object over and
 * answers the one it replaced; that one is displaced, not deleted, so pointers to it stay good
 * while the store lives. The Remove methods give ownership back to the caller, mostly through
 * HandBack. The indexes by line number and by line ends, and the route lists, hold bare pointers
 * and must be kept in step with the maps by hand.
 */
#include "model/MapObj.h"

#include <algorithm>
#include <map>

#include "compute/Base.h"
#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/SurveyDefinition.h"
#include "compute/Traverse.h"
#include "drawing/FeatureSweep.h"
#include "drawing/GraphicContainer.h"
#include "drawing/PreCompGraphic.h"
#include "drawing/SheetLibrary.h"
#include "model/JobGeneration.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/ReducedLine.h"
#include "model/Spatial.h"
#include "model/Station.h"
#include "model/TypedBoxes.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "solar/SolarInfo.h"

IMPLEMENT_SERIAL(MapObj, CObject, 1)

// --- OwnedObjectList ---------------------------------------------------------

template <class T>
OwnedObjectList<T>::~OwnedObjectList() {
    DeleteAll();
}

template <class T>
bool OwnedObjectList<T>::Add(T* obj) {
    // The index maps each object's address to its position in m_items. Null and an object already
    // held are refused before anything is stored, so the list never owns one object twice.
    if (!obj) return false;
    if (!m_index.Insert(obj, m_items.size())) return false;
    m_items.emplace_back(obj);
    return true;
}

template <class T>
void OwnedObjectList<T>::Reserve(size_t more) {
    // Grown by at least half, so a run of small reservations stays linear.
    const size_t needed = m_items.size() + more;
    // With a capacity of 100 and 101 needed, room for 150 is reserved.
    if (needed > m_items.capacity()) m_items.reserve(std::max(needed, m_items.capacity() * 3 / 2));
    m_index.Reserve(m_index.size() + more);
}

template <class T>
std::unique_ptr<T> OwnedObjectList<T>::Take(const T* obj) {
    // The taken object's slot stays behind as a null gap, so the positions the index holds for the
    // other objects remain right. The caller owns what is returned; null means the object was not
    // held.
    const size_t* found = m_index.Find(obj);
    if (!found) return nullptr;
    std::unique_ptr<T> out = std::move(m_items[*found]);
    m_index.Erase(obj);
    // Close the gaps once they are the larger part, so walking stays cheap.
    if (m_items.size() > 64 && m_index.size() < m_items.size() / 2) {
        // Removing the gaps moves the remaining objects down, which makes every position in the
        // index stale, so the index is built anew. A list of 100 slots is closed up when the live
        // objects fall to 49; one of 64 slots or fewer keeps its gaps.
        std::erase(m_items, nullptr);
        m_index.Clear();
        for (size_t i = 0; i < m_items.size(); ++i) m_index.Insert(m_items[i].get(), i);
    }
    return out;
}

template <class T>
void OwnedObjectList<T>::DeleteAll() {
    // Emptied before the objects go, so a destructor that hands something
    // over finds a consistent list.
    std::vector<std::unique_ptr<T>> doomed = std::move(m_items);
    m_items.clear();
    m_index.Clear();
    for (auto& obj : doomed) obj.reset();
}

template <class T>
std::vector<T*> OwnedObjectList<T>::Items() const {
    // Skips the gaps left by Take and keeps the order of adding. The pointers are borrowed, and
    // the vector is a copy, so the list may change while a caller walks it.
    std::vector<T*> out;
    out.reserve(m_index.size());
    for (const auto& obj : m_items)
        if (obj) out.push_back(obj.get());
    return out;
}

// The member templates are defined in this source file, so a list of a further type needs its own
// line here to link elsewhere.
template class OwnedObjectList<CObject>;
template class OwnedObjectList<Spatial>;
template class OwnedObjectList<ReducedLine>;
template class OwnedObjectList<LineFieldBook>;

// --- helpers -------------------------------------------------------------------

namespace {

MapObj* g_current = nullptr;
// Raised whenever the current store changes, also when the current one is destroyed. Comparing
// serials tells two stores apart even when the second is built at the address of the first.
uint64_t g_serial = 1;

std::string JoinKey(std::string_view a, char separator, std::string_view b) {
    std::string key;
    key.reserve(a.size() + 1 + b.size());
    key.append(a);
    key.push_back(separator);
    key.append(b);
    return key;
}

// The key follows the stations' present names and the line's direction: from "A" to "B" gives
// "A-B". A missing station counts as an empty name, so a line from "A" without an end has the key
// "A-".
std::string LineKey(const ReducedLine& line) {
    const Station* from = line.GetFromStation();
    const Station* to = line.GetToStation();
    return JoinKey(from ? std::string_view(from->GetName()) : std::string_view(), '-',
                   to ? std::string_view(to->GetName()) : std::string_view());
}

std::string EndsKey(const DirectLine& line) {
    return JoinKey(line.GetFromName(), '-', line.GetToName());
}

// Id "5" with index 2 gives "5_2", so several mean lines can share an id.
std::string MeanLineKey(std::string_view id, uint16_t index) {
    return JoinKey(id, '_', Format("%d", static_cast<int>(index)));
}

std::string SolarKey(std::string_view station, std::string_view reference) {
    return JoinKey(station, '_', reference);
}

// Answers a borrowed pointer, null when the key is absent; the map remains the owner.
template <class Map, class K>
auto Lookup(const Map& map, const K& key) -> decltype(map.begin()->second.get()) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

// Deletes every object of a keyed collection. The collection is emptied
// first, so a destructor that calls back into the store finds it
// consistent.
template <class Map>
void DeleteAllOf(Map& map) {
    JobGeneration::Bump();
    Map doomed = std::move(map);
    // A moved-from map is only promised to be in a valid state, so it is emptied explicitly before
    // the destructors run.
    map.clear();
    doomed.clear();
}

void ShowPlainMessage(const char* text) {
    Messages().MessageBox(text, "", MsgButtons::Ok, MsgIcon::None);
}

}  // namespace

MapObj* theMapObj() { return g_current; }

// The store that was current is not deleted here; whoever replaces it still has to do that.
void SetMapObj(MapObj* store) {
    g_current = store;
    ++g_serial;
    JobGeneration::Bump();
}

uint64_t GetMapObjSerial() { return g_serial; }

namespace {

template <class T>
bool InBulk(const std::vector<T*>& bulk, const T* object) {
    // The bulk lists must stay sorted by std::less, which orders unrelated pointers where a plain
    // < promises nothing. InBulk, TakeFromBulk and MergeIntoBulk all search or merge on that
    // order.
    return !bulk.empty() && std::binary_search(bulk.begin(), bulk.end(), object, std::less<const T*>());
}

// Takes the object out of the bulk list: true when it was there.
template <class T>
bool TakeFromBulk(std::vector<T*>& bulk, const T* object) {
    if (!InBulk(bulk, object)) return false;
    // The object is known to be present, so lower_bound lands on it, and erasing one element
    // leaves the rest sorted.
    bulk.erase(std::lower_bound(bulk.begin(), bulk.end(), object, std::less<const T*>()));
    return true;
}

// Adds the objects, sorted by address and each once, that neither the
// list nor the bulk list holds yet.
template <class T, class List>
void MergeIntoBulk(std::vector<T*>& bulk, std::vector<T*> more, const List& list) {
    // The sortedness test spares a sort when the caller already delivers address order. The order
    // is needed by unique, which drops only neighbouring duplicates, and by the merge below.
    if (!std::is_sorted(more.begin(), more.end(), std::less<T*>()))
        std::sort(more.begin(), more.end(), std::less<T*>());
    more.erase(std::unique(more.begin(), more.end()), more.end());
    if (list.Count() != 0)
        std::erase_if(more, [&list](const T* object) { return list.Contains(object); });
    if (more.empty()) return;
    // With nothing held yet the new vector is taken over whole, without a merge or a second
    // buffer.
    if (bulk.empty()) {
        bulk = std::move(more);
        return;
    }
    std::vector<T*> merged;
    merged.reserve(bulk.size() + more.size());
    std::merge(bulk.begin(), bulk.end(), more.begin(), more.end(), std::back_inserter(merged),
               std::less<T*>());
    // An object in both inputs stands twice side by side after the merge. One copy must go, or
    // DeleteBulk would delete the object twice.
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    bulk = std::move(merged);
}

// Deletes the objects, in address order.
template <class T>
void DeleteBulk(std::vector<T*>& bulk) {
    // The member list is emptied first, so a destructor that asks the store to remove a feature
    // does not change the vector being walked.
    std::vector<T*> doomed = std::move(bulk);
    bulk.clear();
    for (T* object : doomed) delete object;
}

}  // namespace

// --- life cycle ----------------------------------------------------------------

MapObj::MapObj() = default;

uint64_t MapObj::NewIdentity() {
    // Counts from 1, so 0 is never handed out, and a number is not reused while the program runs.
    static uint64_t last = 0;
    return ++last;
}

MapObj::~MapObj() {
    DeleteAllFieldBooks();
    m_referenceRecords.DeleteAll();
    DeleteAllOf(m_lines);
    DeleteAllStations();
    DeleteAllLots();
    // The ends index holds bare pointers, so it is emptied before the lines go. That is why both
    // maps can then be cleared directly, without unindexing line by line as the DeleteAll methods
    // for them do.
    ClearDirectLineEndIndex();
    DeleteAllOf(m_directLines);
    DeleteAllOf(m_baseRouteLines);
    DeleteAllBlocks();
    DeleteAllTraverses();
    DeleteAllMeanLines();
    DeleteAllConnectionLines();
    DeleteAllCoordConnections();
    DeleteAllGraphicContainers();
    // A drawing a damaged file left half read hands its features to the
    // work lists as the filed ones do, so it goes while they stand.
    for (const CObject* drawing : m_unfiledDrawings) m_unfiled.Take(drawing).reset();
    m_unfiledDrawings.clear();
    DeleteAllSheetLibraries();
    ClearLineNumberIndex();
    DeleteAllBases();
    DeleteAllSolarInfo();
    // Comes after the drawings, because they hand features over to these lists as they are
    // destroyed.
    PurgeWorkLists();
    m_displaced.DeleteAll();
    // A displaced drawing hands its lines and texts over as it goes; the
    // lists free theirs when they go, the bulk ones are freed here.
    DeleteBulk(m_bulkSpatial);
    DeleteBulk(m_bulkObjects);
    // Drawing cells hand their features to the current store while it is
    // destroyed, so it stays current to the end.
    if (g_current == this) {
        // Done only when this store is still the current one; if another has been set, that one
        // stays current and the serial does not move.
        g_current = nullptr;
        ++g_serial;
    }
}

// Files `obj` under `key`, taking it over. Answers the object the key held
// before, released for the caller to displace; null when there was none or
// it was `obj` itself.
template <class Map, class T>
T* MapObj::File(Map& map, typename Map::key_type key, T* obj) {
    JobGeneration::Bump();
    // A new key gets an empty slot that is filled at the end; an existing key keeps its object for
    // the moment, so it can be compared and released.
    auto [it, inserted] = map.try_emplace(std::move(key));
    // Filing an object again under its own key must answer null, since the caller would otherwise
    // put a live record on the displaced list and give it a second owner.
    if (!inserted && it->second.get() == obj) return nullptr;
    T* previous = inserted ? nullptr : it->second.release();
    // An object displaced earlier, or left unfiled by a load, and filed now
    // has one owner: the map.
    if (auto back = m_displaced.Take(obj)) back.release();
    if (auto back = m_unfiled.Take(obj)) {
        back.release();
        std::erase(m_unfiledDrawings, static_cast<const CObject*>(obj));
    }
    // The slot is empty here, either new or just released, so reset deletes nothing. The object
    // must not be held under another key of the same map, or two slots would own it.
    it->second.reset(obj);
    return previous;
}

// Gives `obj` back to the caller: out of the map when `key` holds it, and
// off the displaced list. True when the key held it.
template <class Map, class K, class T>
bool MapObj::HandBack(Map& map, const K& key, T* obj) {
    if (!obj) return false;
    JobGeneration::Bump();
    // Done before the key is looked at, so an object that was displaced is left without an owner
    // in the store even when the answer is false. The Delete methods count on this when they
    // delete the object themselves afterwards.
    if (auto back = m_displaced.Take(obj)) back.release();
    const auto it = map.find(key);
    if (it == map.end() || it->second.get() != obj) return false;
    // Released before the erase, which would otherwise delete the object the caller is about to
    // receive.
    it->second.release();
    map.erase(it);
    return true;
}

void MapObj::Displace(CObject* obj) {
    JobChanges::Bump();
    // File answers null when nothing was replaced, so null is an ordinary argument here and is
    // ignored.
    if (obj) m_displaced.Add(obj);
}

// --- field books -----------------------------------------------------------------

int16_t MapObj::AddFieldBook(LineFieldBook* book) {
    if (!book) return 0;
    // A reference record that is filed now moves from the reference list to the map; left in both,
    // it would be deleted twice.
    if (auto back = m_referenceRecords.Take(book)) back.release();
    Displace(File(m_fieldBooks, book->GetName(), book));
    return 1;
}

LineFieldBook* MapObj::FindFieldBook(std::string_view name) const {
    return Lookup(m_fieldBooks, name);
}

int16_t MapObj::DeleteFieldBook(std::string_view name) {
    JobChanges::Bump();
    const auto it = m_fieldBooks.find(name);
    if (it == m_fieldBooks.end()) return 0;
    // Lines on the deleted-lines list, open windows and stations' reference
    // records may still name the record: it lives, unfiled, as long as the
    // store.
    Displace(it->second.release());
    m_fieldBooks.erase(it);
    return 1;
}

void MapObj::DeleteAllFieldBooks() { DeleteAllOf(m_fieldBooks); }

// The record joins the reference list only when neither the map nor the displaced list owns it.
// Add refuses one already on the list, so repeated calls do no harm, and the record is answered in
// each case, null included.
LineFieldBook* MapObj::AddReferenceRecord(LineFieldBook* record) {
    if (record && FindFieldBook(record->GetName()) != record && !m_displaced.Contains(record))
        m_referenceRecords.Add(record);
    return record;
}

LineFieldBook* MapObj::KeepReferenceRecord(Archive& ar, LineFieldBook* record) {
    if (!record || FindFieldBook(record->GetName()) == record ||
        m_referenceRecords.Contains(record) || m_displaced.Contains(record))
        return record;
    // The owner that Adopt answers is released into the list. It is asked only for a record held
    // by neither the map nor the two lists, because a record owned there must not gain another
    // owner.
    m_referenceRecords.Add(ar.Adopt(record).release());
    return record;
}

// --- stations --------------------------------------------------------------------

int16_t MapObj::AddStation(Station* station) {
    if (!station) return 0;
    Displace(File(m_stations, station->GetName(), station));
    return 1;
}

Station* MapObj::FindStation(std::string_view name) const { return Lookup(m_stations, name); }

// The key comes from the station's present name, so the station has to be removed before it is
// renamed: HandBack compares the object under that key and answers false on a mismatch. On 1 the
// caller owns the station. The same holds for the other Remove methods that take an object.
int16_t MapObj::RemoveStationKey(Station* station) {
    return station && HandBack(m_stations, station->GetName(), station) ? 1 : 0;
}

void MapObj::DeleteAllStations() { DeleteAllOf(m_stations); }

// --- lines -------------------------------------------------------------------------

void MapObj::IndexLineNumber(ReducedLine* line) {
    // The line may be indexed under a former number. Going from 5 to 7, it first gives up slot 5
    // and then takes slot 7, so a search for 5 no longer finds it.
    UnindexLineNumber(line);
    const int32_t number = line->GetNumber();
    ReducedLine*& slot = m_lineIndex[number];
    if (slot) m_lineIndexedAs.Erase(slot);  // the later-filed line wins
    slot = line;
    // The reverse index keeps which number the line was entered under, since the line's own number
    // may change later. The cast carries negative numbers through: -1 is kept as 4294967295 and
    // read back as -1.
    m_lineIndexedAs.Insert(line, static_cast<uint32_t>(number));
}

void MapObj::UnindexLineNumber(const ReducedLine* line) {
    const size_t* indexedAs = m_lineIndexedAs.Find(line);
    if (!indexedAs) return;
    const auto number = static_cast<int32_t>(static_cast<uint32_t>(*indexedAs));
    const auto slot = m_lineIndex.find(number);
    // The slot is erased only while it still names this line, so that a line which has taken the
    // number over keeps its entry.
    if (slot != m_lineIndex.end() && slot->second == line) m_lineIndex.erase(slot);
    m_lineIndexedAs.Erase(line);
}

int16_t MapObj::AddLine(ReducedLine* line) {
    if (!line) return 0;
    // A deleted line that is filed again leaves the deleted list, so that the map becomes its one
    // owner.
    if (auto back = m_deletedLines.Take(line)) back.release();
    if (ReducedLine* previous = File(m_lines, LineKey(*line), line)) {
        // The replaced line is kept alive but must leave the number index, or a search by number
        // would still find a line that is no longer filed.
        UnindexLineNumber(previous);
        Displace(previous);
    }
    // An index already built takes just this line. Otherwise the whole index is built from the
    // map, which holds the new line by now.
    if (m_lineIndexBuilt)
        IndexLineNumber(line);
    else
        BuildLineNumberIndex();
    return 1;
}

// Looks in the given direction only: a line filed as "A-B" is not found from "B" to "A". A line of
// the not valid kind stays filed but is answered as null. The reversed mark is reset, so one left
// by an earlier use does not reach this caller.
ReducedLine* MapObj::FindLine(std::string_view from, std::string_view to) {
    ReducedLine* line = Lookup(m_lines, JoinKey(from, '-', to));
    if (!line || line->GetKind() == kLineNotValid) return nullptr;
    line->SetReversed(0);
    return line;
}

ReducedLine* MapObj::FindLineByNumber(int32_t number) {
    // The index is made on the first search after it was cleared; later calls return from the
    // build at once.
    BuildLineNumberIndex();
    const auto it = m_lineIndex.find(number);
    if (it == m_lineIndex.end() || it->second->GetKind() == kLineNotValid) return nullptr;
    it->second->SetReversed(0);
    return it->second;
}

int16_t MapObj::RemoveLineKey(std::string_view from, std::string_view to) {
    const auto it = m_lines.find(JoinKey(from, '-', to));
    if (it == m_lines.end()) return 0;
    // The line is released, not deleted, and the answer is only 1 or 0, so the caller must already
    // hold the pointer and owns the line afterwards.
    ReducedLine* line = it->second.release();
    m_lines.erase(it);
    JobGeneration::Bump();
    if (line) UnindexLineNumber(line);
    return 1;
}

void MapObj::MoveToDeletedLines(NameMap<ReducedLine>::iterator it) {
    // The line moves to the deleted list and lives until PurgeWorkLists, so pointers to it held
    // elsewhere stay good. It leaves the number index as well, and the iterator passed in is used
    // up by the erase.
    ReducedLine* line = it->second.release();
    m_lines.erase(it);
    JobGeneration::Bump();
    if (!line) return;
    UnindexLineNumber(line);
    m_deletedLines.Add(line);
}

int16_t MapObj::DeleteLine(ReducedLine* line) {
    JobChanges::Bump();
    if (!line) return 0;
    const auto it = m_lines.find(LineKey(*line));
    // Another line may be filed between the same two stations; only the very object given is taken
    // out.
    if (it == m_lines.end() || it->second.get() != line) return 0;
    MoveToDeletedLines(it);
    return 1;
}

int16_t MapObj::DeleteLineBetween(std::string_view a, std::string_view b) {
    JobChanges::Bump();
    auto it = m_lines.find(JoinKey(a, '-', b));
    // The opposite direction is tried only when the first finds nothing. With both "A-B" and "B-A"
    // filed, one call for A and B removes "A-B" and leaves the other.
    if (it == m_lines.end()) it = m_lines.find(JoinKey(b, '-', a));
    if (it == m_lines.end()) return 0;
    MoveToDeletedLines(it);
    return 1;
}

void MapObj::DeleteAllLines() {
    JobChanges::Bump();
    if (JobInfo* job = theWorkspace().GetJobInfo()) job->SetLineFlag(0);
    // The index goes before the lines, since it holds bare pointers to them. The filed lines are
    // deleted outright here and do not pass through the deleted list.
    ClearLineNumberIndex();
    DeleteAllOf(m_lines);
}

void MapObj::BuildLineNumberIndex() {
    if (m_lineIndexBuilt) return;
    // The lines are entered in the order of the map, so of two lines with one number the later key
    // keeps the slot.
    for (const auto& [key, line] : m_lines)
        if (line) IndexLineNumber(line.get());
    m_lineIndexBuilt = 1;
}

void MapObj::ClearLineNumberIndex() {
    m_lineIndex.clear();
    m_lineIndexedAs.Clear();
    m_lineIndexBuilt = 0;
}

// --- mean lines --------------------------------------------------------------------

int16_t MapObj::AddMeanLine(MeanLine* meanLine) {
    if (!meanLine) return 0;
    Displace(File(m_meanLines, MeanLineKey(meanLine->GetId(), meanLine->GetIndex()), meanLine));
    return 1;
}

MeanLine* MapObj::FindMeanLine(std::string_view id, uint16_t index) const {
    return Lookup(m_meanLines, MeanLineKey(id, index));
}

int16_t MapObj::RemoveMeanLineKey(MeanLine* meanLine) {
    return meanLine && HandBack(m_meanLines, MeanLineKey(meanLine->GetId(), meanLine->GetIndex()),
                                meanLine)
               ? 1
               : 0;
}

int16_t MapObj::DeleteMeanLine(std::string_view id, uint16_t index) {
    JobChanges::Bump();
    const std::string key = MeanLineKey(id, index);
    MeanLine* meanLine = Lookup(m_meanLines, key);
    if (!meanLine) return 0;
    // Whether or not this call already gives the key back, HandBack afterwards leaves the store
    // without ownership, so the delete that follows is the only one. The key was put together
    // beforehand, from the id asked for and not from the line. Lots and direct lines are deleted
    // in the same steps.
    meanLine->RemoveFromJob();
    HandBack(m_meanLines, key, meanLine);
    delete meanLine;
    return 1;
}

void MapObj::DeleteAllMeanLines() {
    JobChanges::Bump();
    // Runs over the whole map before the first mean line is deleted, so each of these calls still
    // finds all the others alive.
    for (auto& [key, meanLine] : m_meanLines)
        if (meanLine) meanLine->ClearJobLine();
    DeleteAllOf(m_meanLines);
}

// --- traverses ---------------------------------------------------------------------

int16_t MapObj::AddTraverse(Traverse* traverse) {
    if (!traverse) return 0;
    Displace(File(m_traverses, traverse->GetId(), traverse));
    return 1;
}

namespace {

// Runs `use` on a route kind's map, whatever records it holds; false for
// a kind without one.
template <typename Use>
bool WithIdMap(const MapObj& job, int16_t kind, Use use) {
    // The maps hold different record types, so `use` is a generic callable that is compiled for
    // each. Lots and mean lines have no case: lots are keyed by a number, mean lines by id and
    // index together. Both kinds of direct line share one map.
    switch (kind) {
        case kKindTraverse: use(job.GetTraverses()); return true;
        case kKindDirectLine:
        case kKindGeneratedDirectLine: use(job.GetDirectLines()); return true;
        case kKindConnectionLine: use(job.GetConnectionLines()); return true;
        case kKindCoordConnection: use(job.GetCoordConnections()); return true;
        case kKindBlock: use(job.GetBlocks()); return true;
        case kKindBaseRoute: use(job.GetBaseRouteLines()); return true;
        default: return false;
    }
}

// The keys of a route kind's map.
template <typename Visit>
void ForEachIdKey(const MapObj& job, int16_t kind, Visit visit) {
    WithIdMap(job, kind, [&](const auto& map) {
        for (const auto& [key, record] : map) visit(key);
    });
}

bool HoldsIdKey(const MapObj& job, int16_t kind, std::string_view key) {
    bool held = false;
    WithIdMap(job, kind, [&](const auto& map) { held = map.find(key) != map.end(); });
    return held;
}

bool ReadKeyNumber(std::string_view key, int& number) {
    // Zero and negative numbers are not ids, so the callers pass over such keys as they do over
    // text that is no number.
    return ReadTypedWholeNumber(key, kMostTypedId, number) && number >= 1;
}

// Whether `key` reads as the number whose own key is `own` ("7" for " 7",
// "07", "7 "): the digits less their leading zeros, blanks around them
// aside. Nothing is copied: an import asks this of every key of the kind.
bool IsKeyOfNumber(std::string_view key, std::string_view own) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t begin = key.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return false;
    // For " 07 " the first character that is not blank is at 1 and the last at 2, which gives the
    // length 2 and the key "07"; the loop then leaves "7". It stops at one character, so a key of
    // zeros ends as "0" and not empty.
    key = key.substr(begin, key.find_last_not_of(kBlanks) + 1 - begin);
    while (key.size() > 1 && key.front() == '0') key.remove_prefix(1);
    return key == own;
}

}  // namespace

std::string MapObj::HeldIdKey(int16_t kind, std::string_view typed) const {
    // The key exactly as typed first (an older job may hold "01" beside
    // "1": its list entry opens its own record), then the number's own,
    // then any other key of the same number.
    if (HoldsIdKey(*this, kind, typed)) return std::string(typed);
    int number = 0;
    // A typed text that is no number can match only exactly, and that was tried above, so the
    // answer is empty.
    if (!ReadKeyNumber(typed, number)) return {};
    const std::string own = IdKeyOf(number);
    if (HoldsIdKey(*this, kind, own)) return own;
    // Another key of the number begins with a blank or a zero, which sort
    // before "1", or is the number's own key with blanks after it: only
    // those two runs of the map are read, whatever the job holds.
    std::string same;
    WithIdMap(*this, kind, [&](const auto& map) {
        const auto look = [&](auto from, auto to) {
            for (; same.empty() && from != to; ++from)
                if (IsKeyOfNumber(from->first, own)) same = from->first;
        };
        look(map.begin(), map.lower_bound(std::string_view("1")));
        // "!" is the character right after the blank. For 7 the run goes from "7" up to "7!",
        // which takes in "7 " and a "7" followed by a tab, but stops before "70". The first match
        // ends both runs.
        look(map.lower_bound(own), map.lower_bound(own + "!"));
    });
    return same;
}

std::vector<MapObj::IdClash> MapObj::IdClashes() const {
    std::vector<IdClash> clashes;
    for (const int16_t kind : {kKindTraverse, kKindDirectLine, kKindConnectionLine,
                               kKindCoordConnection, kKindBlock}) {
        // Groups the keys by the number they read as: "07" and "7" both land under 7 and make one
        // clash. The map yields the clashes of a kind in the order of their numbers.
        std::map<int, std::vector<std::string>> byNumber;
        ForEachIdKey(*this, kind, [&](const std::string& key) {
            int number = 0;
            if (ReadKeyNumber(key, number)) byNumber[number].push_back(key);
        });
        for (auto& [number, keys] : byNumber)
            if (keys.size() > 1) clashes.push_back(IdClash{kind, std::move(keys)});
    }
    return clashes;
}

std::string MapObj::IdClashWords() const {
    const std::vector<IdClash> clashes = IdClashes();
    if (clashes.empty()) return {};
    const auto record = [](int16_t kind) {
        switch (kind) {
            case kKindTraverse: return "Traverse";
            case kKindDirectLine: return "Direct Line";
            case kKindConnectionLine: return "Connection Line";
            case kKindCoordConnection: return "Coordinate Connection";
            // Blocks are the one kind IdClashes reports that has no case of its own, so a kind
            // added to the list there needs a case here.
            default: return "Block";
        }
    };
    std::string text =
        "Records of this job that an earlier version filed under ids of their own now read as "
        "one number:";
    for (const IdClash& clash : clashes) {
        text += Format("\n%s ", record(clash.kind));
        // Builds one line for each clash, such as Traverse "07", "7".
        for (size_t i = 0; i < clash.keys.size(); ++i)
            text += (i ? ", \"" : "\"") + clash.keys[i] + "\"";
    }
    // AskWritingIdClashes cuts the text at the start of this closing sentence. If the wording
    // changes here it must change there too, or the cut finds nothing and the whole text goes into
    // its question.
    return text +
           "\nThey are kept apart under the ids shown; none has been renumbered or merged. Give "
           "one of each a new id to tell them apart.";
}

bool MapObj::AskWritingIdClashes(const std::string& files) const {
    const std::string clashes = IdClashWords();
    // Without clashes nothing is asked and writing may go on. Otherwise only a Yes gives true.
    if (clashes.empty()) return true;
    // The words of the open name the records; the end says what a reader
    // of these files would make of them.
    const std::string named = clashes.substr(0, clashes.find("\nThey are kept apart"));
    return Messages().AskYesNoDefaultNo(
               named + Format("\nEvery program that reads the %s takes each of these as one "
                              "record: one of them would be lost or renumbered there.\nDo you "
                              "want to write them as they are ?",
                              files.c_str()),
               "Confirmation") == kYes;
}

int32_t MapObj::LargestId(int16_t kind) const {
    int32_t largest = 0;
    // Lots are sorted by number, so the last key is the largest; the lower limit of 0 covers a job
    // that holds only negative numbers.
    if (kind == kKindLot) return m_lots.empty() ? 0 : std::max<int32_t>(0, m_lots.rbegin()->first);
    // The keys sort as text, where "9" comes after "10", so the last one need not be the largest
    // and all of them are read.
    ForEachIdKey(*this, kind, [&](const std::string& key) {
        int number = 0;
        if (ReadKeyNumber(key, number)) largest = std::max<int32_t>(largest, number);
    });
    return largest;
}

std::string MapObj::NextIdText(int16_t kind) const {
    const JobInfo* info = theWorkspace().GetJobInfo();
    const int64_t counter = info ? info->GetDefinitionCounter(kind) : 0;
    // The larger of the two decides: with a largest id of 9 and a counter of 12 the next is "13",
    // with 20 and 12 it is "21". The sum is made in 64 bits, so it cannot overflow at the top of
    // the 32-bit ids.
    return Format("%lld", static_cast<long long>(std::max<int64_t>(LargestId(kind), counter) + 1));
}

Traverse* MapObj::FindTraverse(std::string_view id) const { return Lookup(m_traverses, id); }

int16_t MapObj::RemoveTraverseKey(Traverse* traverse) {
    return traverse && HandBack(m_traverses, traverse->GetId(), traverse) ? 1 : 0;
}

int16_t MapObj::DeleteTraverse(std::string_view id) {
    JobChanges::Bump();
    const auto it = m_traverses.find(id);
    if (it == m_traverses.end()) return 0;
    // Moved out of the map first, so the traverse is destroyed on return, when its key is already
    // gone and a call back into the store cannot find it.
    std::unique_ptr<Traverse> doomed = std::move(it->second);
    m_traverses.erase(it);
    return 1;
}

void MapObj::DeleteAllTraverses() { DeleteAllOf(m_traverses); }

// --- lots --------------------------------------------------------------------------

int16_t MapObj::AddLot(Lot* lot) {
    if (!lot) return 0;
    Displace(File(m_lots, lot->GetLotNumber(), lot));
    return 1;
}

Lot* MapObj::FindLot(int32_t lotNumber) const { return Lookup(m_lots, lotNumber); }

int16_t MapObj::RemoveLotKey(Lot* lot) {
    return lot && HandBack(m_lots, lot->GetLotNumber(), lot) ? 1 : 0;
}

int16_t MapObj::DeleteLot(int32_t lotNumber) {
    JobChanges::Bump();
    Lot* lot = FindLot(lotNumber);
    if (!lot) return 0;
    lot->RemoveFromJob();
    HandBack(m_lots, lotNumber, lot);
    delete lot;
    return 1;
}

void MapObj::DeleteAllLots() { DeleteAllOf(m_lots); }

// --- direct lines ------------------------------------------------------------------

void MapObj::IndexEnds(DirectLine* line) {
    // The ends of a line may have changed since it was indexed; its old entry is found through the
    // reverse index and dropped before the new key is made.
    UnindexEnds(line);
    std::string key = EndsKey(*line);
    DirectLine*& slot = m_directLinesByEnds[key];
    // An earlier line with the same ends loses its entry to this one and stays out of the index
    // until it is indexed again.
    if (slot) m_endsIndexedAs.erase(slot);
    slot = line;
    m_endsIndexedAs[line] = std::move(key);
}

void MapObj::UnindexEnds(const DirectLine* line) {
    const auto it = m_endsIndexedAs.find(line);
    if (it == m_endsIndexedAs.end()) return;
    const auto slot = m_directLinesByEnds.find(it->second);
    // The slot is cleared only if it still names this line; another with the same ends may have
    // taken it.
    if (slot != m_directLinesByEnds.end() && slot->second == line) m_directLinesByEnds.erase(slot);
    m_endsIndexedAs.erase(it);
}

int16_t MapObj::AddDirectLine(DirectLine* line) {
    if (!line) return 0;
    if (DirectLine* previous = File(m_directLines, line->GetId(), line)) {
        UnindexEnds(previous);
        Displace(previous);
    }
    // Runs also when the line was filed already, which brings its entry up to date after a change
    // of its ends.
    IndexEnds(line);
    return 1;
}

DirectLine* MapObj::FindDirectLine(std::string_view id) const { return Lookup(m_directLines, id); }

DirectLine* MapObj::FindDirectLineByEnds(std::string_view from, std::string_view to) const {
    const auto it = m_directLinesByEnds.find(JoinKey(from, '-', to));
    return it == m_directLinesByEnds.end() ? nullptr : it->second;
}

int16_t MapObj::RemoveDirectLineKeys(DirectLine* line) {
    if (!line || !HandBack(m_directLines, line->GetId(), line)) return 0;
    UnindexEnds(line);
    return 1;
}

// RemoveFromJob, then whatever keys still name the line go, then the line.
// `key` is where the line was found.
void MapObj::DeleteDirectLineObject(DirectLine* line, const std::string& key) {
    JobChanges::Bump();
    line->RemoveFromJob();
    HandBack(m_directLines, key, line);
    UnindexEnds(line);
    delete line;
}

int16_t MapObj::DeleteDirectLine(std::string_view id) {
    JobChanges::Bump();
    DirectLine* line = FindDirectLine(id);
    if (!line) return 0;
    // The key is copied because the caller's view may point into text of the line or of the map,
    // and RemoveFromJob may do away with either before the key is used.
    DeleteDirectLineObject(line, std::string(id));
    return 1;
}

void MapObj::DeleteAllDirectLines() {
    JobChanges::Bump();
    // Entries are removed line by line, since UnindexEnds uses only the address and the remembered
    // key; it must happen while the lines are still alive.
    for (const auto& [id, line] : m_directLines) UnindexEnds(line.get());
    DeleteAllOf(m_directLines);
}

void MapObj::DeleteDirectLinesWhere(bool generated) {
    JobChanges::Bump();
    // Each deletion erases from the map, so the lines are collected first and the map is not
    // walked while it shrinks. An "A" anywhere in the id marks a generated line: with `generated`
    // true "A12" goes and "12" stays.
    std::vector<std::pair<DirectLine*, std::string>> doomed;
    for (const auto& [id, line] : m_directLines)
        if (line && (id.find('A') != std::string::npos) == generated)
            doomed.emplace_back(line.get(), id);
    for (const auto& [line, id] : doomed) DeleteDirectLineObject(line, id);
}

void MapObj::DeleteUserDirectLines() { DeleteDirectLinesWhere(false); }

void MapObj::DeleteGeneratedDirectLines() { DeleteDirectLinesWhere(true); }

void MapObj::IndexDirectLinesByEnds() {
    for (const auto& [id, line] : m_directLines)
        if (line) IndexEnds(line.get());
}

void MapObj::ClearDirectLineEndIndex() {
    m_directLinesByEnds.clear();
    m_endsIndexedAs.clear();
}

// --- base-comparison routes --------------------------------------------------------

int16_t MapObj::AddBaseRouteLine(DirectLine* line) {
    if (!line) return 0;
    Displace(File(m_baseRouteLines, line->GetId(), line));
    return 1;
}

DirectLine* MapObj::FindBaseRouteLine(std::string_view id) const {
    return Lookup(m_baseRouteLines, id);
}

int16_t MapObj::DeleteBaseRouteLine(std::string_view id) {
    JobChanges::Bump();
    const auto it = m_baseRouteLines.find(id);
    if (it == m_baseRouteLines.end()) return 0;
    std::unique_ptr<DirectLine> doomed = std::move(it->second);
    m_baseRouteLines.erase(it);
    if (!doomed) return 1;
    // Lots that belong to the route but were not stored go while the route still exists; the line
    // itself is destroyed on return, after leaving the ends index.
    doomed->DeleteUnstoredLots();
    UnindexEnds(doomed.get());
    return 1;
}

void MapObj::DeleteAllBaseRouteLines() {
    JobChanges::Bump();
    for (const auto& [id, line] : m_baseRouteLines) UnindexEnds(line.get());
    DeleteAllOf(m_baseRouteLines);
}

void MapObj::ReleaseAllBaseRouteLines() {
    // Differs from DeleteAllBaseRouteLines in also deleting the routes' unstored lots, which the
    // plain call leaves alone.
    for (const auto& [id, line] : m_baseRouteLines)
        if (line) line->DeleteUnstoredLots();
    DeleteAllBaseRouteLines();
}

// --- blocks ------------------------------------------------------------------------

int16_t MapObj::AddBlock(Block* block) {
    if (!block) return 0;
    Displace(File(m_blocks, block->GetId(), block));
    return 1;
}

Block* MapObj::FindBlock(std::string_view id) const { return Lookup(m_blocks, id); }

int16_t MapObj::RemoveBlockKey(Block* block) {
    return block && HandBack(m_blocks, block->GetId(), block) ? 1 : 0;
}

int16_t MapObj::DeleteBlock(std::string_view id) {
    JobChanges::Bump();
    Block* block = FindBlock(id);
    if (!block) return 0;
    // Copied before RemoveFromJob, because the id may be a view of the block's own text.
    const std::string key(id);
    // A block may refuse to go by answering 0. It is then neither deleted nor left without an
    // owner, and the caller gets 0 as for an unknown id.
    const int16_t removed = block->RemoveFromJob();
    if (!removed) {
        // The block stays; one that gave its key back anyway stays alive.
        if (FindBlock(key) != block) Displace(block);
        return 0;
    }
    HandBack(m_blocks, key, block);
    delete block;
    return 1;
}

void MapObj::DeleteAllBlocks() { DeleteAllOf(m_blocks); }

// --- connection lines --------------------------------------------------------------

int16_t MapObj::AddConnectionLine(ConnectionLine* line) {
    if (!line) return 0;
    Displace(File(m_connectionLines, line->GetId(), line));
    return 1;
}

ConnectionLine* MapObj::FindConnectionLine(std::string_view id) const {
    return Lookup(m_connectionLines, id);
}

int16_t MapObj::RemoveConnectionLineKey(ConnectionLine* line) {
    return line && HandBack(m_connectionLines, line->GetId(), line) ? 1 : 0;
}

int16_t MapObj::DeleteConnectionLine(std::string_view id) {
    JobChanges::Bump();
    ConnectionLine* line = FindConnectionLine(id);
    if (!line) return 0;
    line->RemoveFromJob();
    HandBack(m_connectionLines, std::string(id), line);
    delete line;
    return 1;
}

void MapObj::DeleteAllConnectionLines() { DeleteAllOf(m_connectionLines); }

// --- coordinate connections --------------------------------------------------------

int16_t MapObj::AddCoordConnection(CoordConnection* connection) {
    if (!connection) return 0;
    Displace(File(m_coordConnections, connection->GetId(), connection));
    return 1;
}

CoordConnection* MapObj::FindCoordConnection(std::string_view id) const {
    return Lookup(m_coordConnections, id);
}

int16_t MapObj::RemoveCoordConnectionKey(CoordConnection* connection) {
    return connection && HandBack(m_coordConnections, connection->GetId(), connection) ? 1 : 0;
}

int16_t MapObj::DeleteCoordConnection(std::string_view id) {
    JobChanges::Bump();
    CoordConnection* connection = FindCoordConnection(id);
    if (!connection) return 0;
    // The key the object itself names; a renamed object is not filed there.
    if (!HandBack(m_coordConnections, connection->GetId(), connection)) return 0;
    connection->RemoveFromJob();
    delete connection;
    return 1;
}

void MapObj::DeleteAllCoordConnections() { DeleteAllOf(m_coordConnections); }

// --- bases -------------------------------------------------------------------------

int16_t MapObj::AddBase(Base* base) {
    JobChanges::Bump();
    if (!base) return 0;
    // The bases have no key, so the list is searched for the object itself. One already held
    // counts as added, and a second owner is avoided.
    for (const auto& held : m_bases)
        if (held.get() == base) return 1;
    m_bases.emplace_back(base);
    return 1;
}

int16_t MapObj::DeleteBaseAt(size_t position) {
    JobChanges::Bump();
    if (position >= m_bases.size()) return 0;
    std::unique_ptr<Base> doomed = std::move(m_bases[position]);
    // The bases behind it move down by one, so positions kept by a caller no longer fit after a
    // deletion.
    m_bases.erase(m_bases.begin() + static_cast<std::ptrdiff_t>(position));
    return 1;
}

void MapObj::DeleteAllBases() {
    JobChanges::Bump();
    std::vector<std::unique_ptr<Base>> doomed = std::move(m_bases);
    m_bases.clear();
}

// --- drawings ----------------------------------------------------------------------

int16_t MapObj::AddGraphicContainer(GraphicContainer* container) {
    if (!container) return 0;
    // The drawing must know its store, because DeleteAllGraphicContainers sweeps only the drawings
    // that name this one.
    container->SetStore(this);
    Displace(File(m_graphicContainers, container->GetName(), container));
    return 1;
}

GraphicContainer* MapObj::FindGraphicContainer(std::string_view name) const {
    GraphicContainer* container = FindGraphicContainerText(name);
    // The message does not change the answer: a drawing marked deleted is still returned.
    // FindGraphicContainerText makes the same search without a message.
    if (container && container->IsMarkedDeleted()) ShowPlainMessage("Deleted Level");
    return container;
}

GraphicContainer* MapObj::FindGraphicContainerText(std::string_view name) const {
    return Lookup(m_graphicContainers, name);
}

int16_t MapObj::DeleteGraphicContainer(std::string_view name) {
    JobChanges::Bump();
    const auto it = m_graphicContainers.find(name);
    if (it == m_graphicContainers.end()) return 0;
    std::unique_ptr<GraphicContainer> doomed = std::move(it->second);
    m_graphicContainers.erase(it);
    // The link to the sheet library is cut before the drawing is destroyed on return.
    if (doomed) doomed->SetSheetLibrary(nullptr);
    return 1;
}

int16_t MapObj::RenameGraphicContainer(std::string_view oldName, std::string_view newName) {
    JobChanges::Bump();
    const auto it = m_graphicContainers.find(oldName);
    if (it == m_graphicContainers.end() || !it->second) return 0;
    // Must come before the test for a taken name, which would find the drawing itself and refuse.
    if (oldName == newName) return 1;
    if (m_graphicContainers.find(newName) != m_graphicContainers.end()) return 0;
    std::unique_ptr<GraphicContainer> moved = std::move(it->second);
    m_graphicContainers.erase(it);
    // The drawing is taken out, renamed and entered again because a map key cannot be changed in
    // place, and the key has to agree with the name it is filed by.
    moved->SetName(newName);
    m_graphicContainers.emplace(std::string(newName), std::move(moved));
    return 1;
}

void MapObj::DeleteAllGraphicContainers() {
    JobChanges::Bump();
    std::vector<GraphicContainer*> drawings;
    drawings.reserve(m_graphicContainers.size());
    for (auto& [name, container] : m_graphicContainers) {
        if (!container) continue;
        container->SetSheetLibrary(nullptr);
        // Drawings that name another store are left out of the sweep, whose features are released
        // to this one; they are still deleted with the map.
        if (container->GetStore() == this) drawings.push_back(container.get());
    }
    // Every drawing's features in one sweep, so that closing a large job
    // walks each cell once; the drawings then go with empty cells.
    FeatureSweep sweep;
    sweep.Reserve(drawings);
    for (GraphicContainer* drawing : drawings) sweep.Take(*drawing);
    sweep.Settle();
    sweep.Release(this);
    DeleteAllOf(m_graphicContainers);
}

void MapObj::PurgeDeletedContainers() {
    JobChanges::Bump();
    // The drawings are gathered here and destroyed when the method ends, so their destructors do
    // not call into the store while the map is being walked. Empty slots are erased along with
    // them.
    std::vector<std::unique_ptr<GraphicContainer>> doomed;
    for (auto it = m_graphicContainers.begin(); it != m_graphicContainers.end();) {
        if (!it->second || it->second->IsMarkedDeleted()) {
            if (it->second) {
                it->second->SetSheetLibrary(nullptr);
                doomed.push_back(std::move(it->second));
            }
            it = m_graphicContainers.erase(it);
        } else {
            ++it;
        }
    }
}

GraphicContainer* MapObj::GetDxfLayer(std::string& name) {
    // The caller's string is changed too: "ROADS" comes back as "DXF_ROADS". The plain name must
    // be passed each time, as a string already changed would get a second prefix.
    name = "DXF_" + name;
    if (GraphicContainer* found = FindGraphicContainerText(name)) return found;
    auto layer = std::make_unique<PreCompGraphic>(name);
    layer->SetKindCode(kKindDxfLayer);
    if (JobInfo* job = theWorkspace().GetJobInfo()) layer->SetId(job->NextGraphicNumber());
    // Entered in this store, whichever store is current.
    GraphicContainer* raw = layer.release();
    AddGraphicContainer(raw);
    return raw;
}

void MapObj::NoteDxfImport(const std::string& file, std::vector<std::string> drawings) {
    JobChanges::Bump();
    // The entry is made on the first import of a file. A later import of the same file adds to it,
    // each drawing name once and in the order first seen.
    std::vector<std::string>& noted = m_dxfImports[file];
    for (std::string& name : drawings)
        if (std::find(noted.begin(), noted.end(), name) == noted.end())
            noted.push_back(std::move(name));
}

std::vector<std::string> MapObj::DxfImportDrawings(const std::string& file) const {
    std::vector<std::string> present;
    const auto found = m_dxfImports.find(file);
    if (found == m_dxfImports.end()) return present;
    // Names whose drawing is gone are passed over but stay noted, so a drawing filed again under
    // that name is listed again.
    for (const std::string& name : found->second)
        if (FindGraphicContainerText(name)) present.push_back(name);
    return present;
}

// --- sheet libraries ---------------------------------------------------------------

void MapObj::ClearLibraryLinks(const SheetLibrary* library) {
    // A null library stands for all of them and clears each drawing's link.
    for (auto& [name, container] : m_graphicContainers)
        if (container && (!library || container->GetSheetLibrary() == library))
            container->SetSheetLibrary(nullptr);
}

int16_t MapObj::AddSheetLibrary(SheetLibrary* library) {
    if (!library) return 0;
    Displace(File(m_sheetLibraries, library->GetName(), library));
    return 1;
}

SheetLibrary* MapObj::FindSheetLibrary(std::string_view name) const {
    return Lookup(m_sheetLibraries, name);
}

int16_t MapObj::DeleteSheetLibrary(std::string_view name) {
    JobChanges::Bump();
    const auto it = m_sheetLibraries.find(name);
    if (it == m_sheetLibraries.end()) return 0;
    std::unique_ptr<SheetLibrary> doomed = std::move(it->second);
    m_sheetLibraries.erase(it);
    // The links are cleared while the library still exists; it is destroyed on return, and no
    // filed drawing then points at it.
    ClearLibraryLinks(doomed.get());
    return 1;
}

void MapObj::DeleteAllSheetLibraries() {
    JobChanges::Bump();
    ClearLibraryLinks(nullptr);
    DeleteAllOf(m_sheetLibraries);
}

// --- solar records -----------------------------------------------------------------

int16_t MapObj::AddSolarInfo(SolarInfo* info) {
    JobChanges::Bump();
    if (!info) return 0;
    const std::string key = SolarKey(info->GetStation(), info->GetReference());
    // After a change of station or reference the record may still be held under its old key. That
    // slot is released first, since two slots owning one record would delete it twice.
    for (auto it = m_solarInfo.begin(); it != m_solarInfo.end();) {
        if (it->second.get() == info && it->first != key) {
            it->second.release();
            it = m_solarInfo.erase(it);
        } else {
            ++it;
        }
    }
    Displace(File(m_solarInfo, key, info));
    return 1;
}

void MapObj::FileSolarInfoUnder(const std::string& key, SolarInfo* info) {
    // The key is used as given and no other slot is searched, so the record must not be filed
    // under a different key already.
    Displace(File(m_solarInfo, key, info));
}

SolarInfo* MapObj::FindSolarInfo(std::string_view station, std::string_view reference) const {
    return Lookup(m_solarInfo, SolarKey(station, reference));
}

void MapObj::DeleteAllSolarInfo() { DeleteAllOf(m_solarInfo); }

// --- handed-over features ----------------------------------------------------------


int16_t MapObj::AddToObjectList(CObject* text) {
    JobChanges::Bump();
    // A feature is held by the bulk list or by the ordinary list, not by both, as each would
    // delete it. The answer 0 means it was held already or is null.
    if (InBulk(m_bulkObjects, text)) return 0;
    return m_objectList.Add(text) ? 1 : 0;
}

int16_t MapObj::RemoveFromObjectList(CObject* text) {
    JobChanges::Bump();
    if (TakeFromBulk(m_bulkObjects, text)) return 1;
    // Releasing leaves the object alive and in the caller's hands; 1 says that one of the two
    // lists held it.
    return m_objectList.Take(text).release() ? 1 : 0;
}

int16_t MapObj::AddSpatial(Spatial* line) {
    JobChanges::Bump();
    if (InBulk(m_bulkSpatial, line)) return 0;
    return m_spatialList.Add(line) ? 1 : 0;
}

int16_t MapObj::RemoveSpatial(Spatial* line) {
    JobChanges::Bump();
    if (TakeFromBulk(m_bulkSpatial, line)) return 1;
    return m_spatialList.Take(line).release() ? 1 : 0;
}

// Both vectors come by value and are moved on, so large ones need not be copied. The store owns
// the objects afterwards, and those it already held are dropped from the input.
void MapObj::HandOverInBulk(std::vector<Spatial*> lines, std::vector<CObject*> texts) {
    JobChanges::Bump();
    MergeIntoBulk(m_bulkSpatial, std::move(lines), m_spatialList);
    MergeIntoBulk(m_bulkObjects, std::move(texts), m_objectList);
}

void MapObj::PurgeWorkLists() {
    // The route lists own nothing and are emptied before the objects of the work lists are
    // deleted.
    ClearRouteLists();
    m_deletedLines.DeleteAll();
    DeleteBulk(m_bulkSpatial);
    m_spatialList.DeleteAll();
    DeleteBulk(m_bulkObjects);
    m_objectList.DeleteAll();
}

// --- route lists -------------------------------------------------------------------

void MapObj::AppendMeanLineWork(MeanLine* meanLine) { m_meanLineWork.push_back(meanLine); }

void MapObj::AppendToRouteList(SurveyDefinition* definition) { m_routeList.push_back(definition); }

void MapObj::ClearRouteLists() {
    m_routeList.clear();
    m_meanLineWork.clear();
}

// The route lists hold borrowed pointers, so a definition has to be taken off them before it is
// deleted. The mean line is cast to its base so that both addresses are compared as the same type.
void MapObj::RemoveFromRouteLists(const SurveyDefinition* definition) {
    if (!definition) return;
    std::erase(m_routeList, definition);
    std::erase_if(m_meanLineWork, [definition](const MeanLine* meanLine) {
        return static_cast<const SurveyDefinition*>(meanLine) == definition;
    });
}

void MapObj::SetSortSlotById(size_t index, SurveyDefinition* definition) {
    // A slot passed over keeps its empty entry, whose definition is null, and SortRouteList leaves
    // it out.
    if (index >= m_sortArray.size() || !definition) return;
    // Sorting goes by the id read as a number, so "9" comes before "10", unlike in the map.
    m_sortArray[index] = SortEntry{ParseInt(definition->GetId()), {}, definition};
}

void MapObj::SetSortSlotByLot(size_t index, Lot* lot) {
    if (index >= m_sortArray.size() || !lot) return;
    m_sortArray[index] = SortEntry{lot->GetLotNumber(), {}, lot};
}

void MapObj::SortRouteList() {
    // Stable over the key-sorted collections: equal keys keep id order, so
    // reports repeat exactly.
    std::stable_sort(m_sortArray.begin(), m_sortArray.end(),
                     [](const SortEntry& a, const SortEntry& b) { return a.m_key < b.m_key; });
    m_routeList.clear();
    for (const SortEntry& entry : m_sortArray)
        if (entry.m_definition) m_routeList.push_back(entry.m_definition);
}

int16_t MapObj::BuildRouteList(int16_t kind) {
    m_routeList.clear();
    const auto fillById = [this](const auto& map) {
        m_sortArray.assign(map.size(), SortEntry{});
        size_t i = 0;
        for (const auto& entry : map) SetSortSlotById(i++, entry.second.get());
    };
    switch (kind) {
        case kKindMeanLine:
            // Mean lines go to a work list of their own, unsorted and in the order of the map; the
            // route list stays empty.
            for (const auto& [key, meanLine] : m_meanLines)
                if (meanLine) AppendMeanLineWork(meanLine.get());
            return 1;
        case kKindBlock: fillById(m_blocks); break;
        case kKindLot: {
            m_sortArray.assign(m_lots.size(), SortEntry{});
            size_t i = 0;
            for (const auto& [number, lot] : m_lots) SetSortSlotByLot(i++, lot.get());
            break;
        }
        case kKindTraverse: fillById(m_traverses); break;
        case kKindDirectLine:
        case kKindGeneratedDirectLine: fillById(m_directLines); break;
        case kKindConnectionLine: fillById(m_connectionLines); break;
        case kKindCoordConnection: fillById(m_coordConnections); break;
        case kKindBaseRoute: fillById(m_baseRouteLines); break;
        // For an unknown kind the route list has already been emptied, so the caller finds no
        // records of an earlier kind in it.
        default: return 0;
    }
    if (!m_sortArray.empty()) SortRouteList();
    // The sort entries hold borrowed pointers and serve only this call, so they are dropped and
    // their memory offered back.
    m_sortArray.clear();
    m_sortArray.shrink_to_fit();
    return 1;
}

// --- definitions by route kind -----------------------------------------------------

SurveyDefinition* MapObj::FindDefinition(std::string_view id, int16_t kind) {
    switch (kind) {
        case kKindBlock: return FindBlock(id);
        case kKindLot: return FindLot(ParseInt(id));
        case kKindTraverse: return FindTraverse(id);
        case kKindDirectLine: return FindDirectLine(id);
        case kKindConnectionLine: return FindConnectionLine(id);
        case kKindCoordConnection: return FindCoordConnection(id);
        // Mean lines, base routes and generated direct lines also end here, with the message and
        // null.
        default: ShowPlainMessage("No Type Define"); return nullptr;
    }
}

int16_t MapObj::DeleteDefinition(std::string_view id, int16_t kind) {
    JobChanges::Bump();
    switch (kind) {
        case kKindBlock: return DeleteBlock(id);
        case kKindLot: return DeleteLot(ParseInt(id));
        case kKindTraverse: return DeleteTraverse(id);
        case kKindDirectLine:
        case kKindGeneratedDirectLine: return DeleteDirectLine(id);
        case kKindConnectionLine: return DeleteConnectionLine(id);
        case kKindCoordConnection: return DeleteCoordConnection(id);
        case kKindBaseRoute: return DeleteBaseRouteLine(id);
        // Mean lines cannot be deleted this way, since their key needs an index besides the id.
        default: return 0;
    }
}

int16_t MapObj::DeleteAllOfKind(int16_t kind) {
    JobChanges::Bump();
    switch (kind) {
        case kKindMeanLine: DeleteAllMeanLines(); break;
        case kKindBlock: DeleteAllBlocks(); break;
        case kKindLot: DeleteAllLots(); break;
        case kKindTraverse: DeleteAllTraverses(); break;
        // Both kinds of direct line lie in one map, so each deletes only its own part, told apart
        // by the id.
        case kKindDirectLine: DeleteUserDirectLines(); break;
        case kKindGeneratedDirectLine: DeleteGeneratedDirectLines(); break;
        case kKindConnectionLine: DeleteAllConnectionLines(); break;
        case kKindCoordConnection: DeleteAllCoordConnections(); break;
        default: break;
    }
    // Answers 1 in every case, also for a kind without a case above, such as the base routes,
    // where nothing is deleted.
    return 1;
}
