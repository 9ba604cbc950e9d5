#pragma once
// The store of one job. Every survey object of the job lives in one of its
// collections: field books, stations, lines and the survey definitions by
// their keys, the drawings and sheet libraries by name, the solar records,
// and the work lists that computations and drawings fill and empty.
//
// Ownership. The store owns what is filed in it. An Add operation takes the
// object over; when its key already holds another object, that one is
// displaced but kept alive, owned by the store, until the store is
// destroyed, so nothing that still points to it dangles (it is not saved).
// Adding an object under the key that holds it changes nothing. A
// Remove-key operation hands the object back to the caller, who then owns
// it. Delete operations destroy the object.
//
// Keyed collections iterate sorted by key: texts bytewise, lots and line
// numbers as integers, so files and reports repeat exactly.
//
// One store exists while a job is open, reached through theMapObj().

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/JobGeneration.h"
#include "model/PointerIndex.h"
#include "platform/Object.h"

class Archive;
class Base;
class Block;
class ConnectionLine;
class CoordConnection;
class DirectLine;
class GraphicContainer;
class LineFieldBook;
class Lot;
class MeanLine;
class ReducedLine;
class SheetLibrary;
class SolarInfo;
class Spatial;
class Station;
class SurveyDefinition;
class Traverse;

// Objects owned in the order they were handed over, each once. Handing an
// object over again, finding it and taking it back are constant time, which
// matters when a large drawing hands over the features of its cells.
template <class T>
class OwnedObjectList {
public:
    OwnedObjectList() = default;
    ~OwnedObjectList();
    OwnedObjectList(const OwnedObjectList&) = delete;
    OwnedObjectList& operator=(const OwnedObjectList&) = delete;

    // Takes the object over and appends it; false when it is there already.
    bool Add(T* obj);
    // Hands the object back to the caller; null when it is not in the list.
    std::unique_ptr<T> Take(const T* obj);
    bool Contains(const T* obj) const { return m_index.contains(obj); }
    // Room for `more` objects beyond those held, so a drawing's worth of
    // features is taken without regrowing.
    void Reserve(size_t more);
    size_t Count() const { return m_index.size(); }
    // Deletes every object, in the order they came, and empties the list.
    void DeleteAll();
    // The objects in order.
    std::vector<T*> Items() const;

private:
    std::vector<std::unique_ptr<T>> m_items;  // null where one was taken back
    PointerIndex m_index;
};

// One element of the array that sorts a route list.
struct SortEntry {
    int m_key = 0;
    std::string m_text;  // not used for ordering
    SurveyDefinition* m_definition = nullptr;
};

struct JobFileError;

class MapObj : public CObject {
    DECLARE_SERIAL(MapObj)
private:
    // Objects of a loaded file that no collection takes (a station that
    // only lines name), owned here so nothing that points to them dangles.
    // Declared first, so it goes last.
    OwnedObjectList<CObject> m_unfiled;
    // The drawings among them, which go before the work lists; kept apart
    // so that freeing the store looks at no other unfiled object.
    std::vector<const CObject*> m_unfiledDrawings;

public:
    template <class T>
    using NameMap = std::map<std::string, std::unique_ptr<T>, std::less<>>;

    MapObj();
    // Deletes the owned objects: field books, lines, stations, lots; then
    // direct lines, base-route lines, blocks, traverses, mean lines,
    // connection lines, coordinate connections, drawings (the unfiled ones
    // too) and sheet libraries; then bases and solar records; then the work
    // lists and last the displaced objects. A store that is the current one
    // stops being it.
    ~MapObj() override;
    MapObj(const MapObj&) = delete;
    MapObj& operator=(const MapObj&) = delete;

    // --- field books -----------------------------------------------------
    // Key: the book's name.
    int16_t AddFieldBook(LineFieldBook* book);
    LineFieldBook* FindFieldBook(std::string_view name) const;
    // Takes the book out of the field-book map; the store keeps the object
    // (unsaved) until it goes, since lines and stations may still name it.
    int16_t DeleteFieldBook(std::string_view name);
    void DeleteAllFieldBooks();
    const NameMap<LineFieldBook>& GetFieldBooks() const { return m_fieldBooks; }

    // Reference records that stations make for themselves are not filed
    // under their names; the store keeps each once beside the filed books.
    // Takes the record over and answers it.
    LineFieldBook* AddReferenceRecord(LineFieldBook* record);
    // A station read from a file names `record`: unless it is the book filed
    // under its name or is kept already, the store adopts it from the
    // archive. Answers the record.
    LineFieldBook* KeepReferenceRecord(Archive& ar, LineFieldBook* record);
    std::vector<LineFieldBook*> GetReferenceRecords() const { return m_referenceRecords.Items(); }

    // --- stations --------------------------------------------------------
    // Key: the station's name. Answers 1 (0 for a null station).
    int16_t AddStation(Station* station);
    Station* FindStation(std::string_view name) const;
    Station* FindStationByName(std::string_view name) const { return FindStation(name); }
    int16_t RemoveStationKey(Station* station);
    void DeleteAllStations();
    const NameMap<Station>& GetStations() const { return m_stations; }

    // --- lines -----------------------------------------------------------
    // Key: from-station name, "-", to-station name, case-sensitive. Lines are
    // found in the direction asked only; a line of kind 0 is never found.
    // Files the line, and its number in the line-number index (building the
    // index when it is not built). Answers 1.
    int16_t AddLine(ReducedLine* line);
    // The line under the key, with its reversed flag cleared.
    ReducedLine* FindLine(std::string_view from, std::string_view to);
    ReducedLine* FindLineByIds(std::string_view from, std::string_view to) {
        return FindLine(from, to);
    }
    ReducedLine* FindLineByNumber(int32_t number);
    // Takes the key out (and the line's number out of the index where it
    // names this line); the line goes back to the caller. 1 if the key was
    // there.
    int16_t RemoveLineKey(std::string_view from, std::string_view to);
    // Moves the line filed under its key to the deleted-lines list, where it
    // lives until PurgeWorkLists. 0, changing nothing, when its key does not
    // hold it.
    int16_t DeleteLine(ReducedLine* line);
    // As DeleteLine for the line under a-b, else under b-a.
    int16_t DeleteLineBetween(std::string_view a, std::string_view b);
    int16_t DeleteLineByIds(std::string_view a, std::string_view b) {
        return DeleteLineBetween(a, b);
    }
    // Clears the job's line flag, deletes every line and empties the
    // line-number index.
    void DeleteAllLines();
    void BuildLineNumberIndex();
    void ClearLineNumberIndex();
    uint8_t IsLineNumberIndexBuilt() const { return m_lineIndexBuilt; }
    const NameMap<ReducedLine>& GetLines() const { return m_lines; }
    const std::map<int32_t, ReducedLine*>& GetLineNumberIndex() const { return m_lineIndex; }
    size_t GetDeletedLineCount() const { return m_deletedLines.Count(); }
    std::vector<ReducedLine*> GetDeletedLines() const { return m_deletedLines.Items(); }

    // --- mean lines ------------------------------------------------------
    // Key: "%s_%d" of the id and the index.
    int16_t AddMeanLine(MeanLine* meanLine);
    MeanLine* FindMeanLine(std::string_view id, uint16_t index) const;
    int16_t RemoveMeanLineKey(MeanLine* meanLine);
    // RemoveFromJob, then delete.
    int16_t DeleteMeanLine(std::string_view id, uint16_t index);
    // Clears each mean line's job line, then deletes it.
    void DeleteAllMeanLines();
    const NameMap<MeanLine>& GetMeanLines() const { return m_meanLines; }

    // --- ids typed for the routes of a kind ------------------------------
    // The key of the record of `kind` (traverse, direct line, connection
    // line, coordinate connection, block) that a typed id names: for a
    // number, its own key ("7" for " 7", "07", "7"), else a key an older job
    // filed the same number under ("01"); for any other text, the key that
    // is exactly that text. Empty when the job holds none.
    std::string HeldIdKey(int16_t kind, std::string_view typed) const;
    // Ids an earlier version filed as records of their own and that now
    // read as one number ("01" beside "1", " 7" beside "7"): one entry per
    // number of each kind (traverses, direct lines, connection lines,
    // coordinate connections, blocks), its keys in file order.
    struct IdClash {
        int16_t kind = 0;
        std::vector<std::string> keys;
    };
    std::vector<IdClash> IdClashes() const;
    // What the open of the job tells of them; empty when there are none.
    std::string IdClashWords() const;
    // Before `files` are written: records whose ids every reader of them
    // takes as one number are named, and the user asked whether to write
    // them so (No, the default, writes nothing). True when there are none
    // or the user says Yes.
    bool AskWritingIdClashes(const std::string& files) const;
    // The largest id of the kind's records read as a number (lots: their
    // numbers); 0 for none.
    int32_t LargestId(int16_t kind) const;
    // The id a form proposes for the kind's next record: the largest held,
    // or the kind's counter when higher, plus one.
    std::string NextIdText(int16_t kind) const;

    // --- traverses -------------------------------------------------------
    int16_t AddTraverse(Traverse* traverse);
    Traverse* FindTraverse(std::string_view id) const;
    int16_t RemoveTraverseKey(Traverse* traverse);
    int16_t DeleteTraverse(std::string_view id);
    void DeleteAllTraverses();
    const NameMap<Traverse>& GetTraverses() const { return m_traverses; }

    // --- lots ------------------------------------------------------------
    // Key: the lot number. FindLot is a pure lookup.
    int16_t AddLot(Lot* lot);
    Lot* FindLot(int32_t lotNumber) const;
    int16_t RemoveLotKey(Lot* lot);
    // RemoveFromJob, then delete.
    int16_t DeleteLot(int32_t lotNumber);
    void DeleteAllLots();
    const std::map<int32_t, std::unique_ptr<Lot>>& GetLots() const { return m_lots; }

    // --- direct lines ----------------------------------------------------
    // Key: the id; also filed under the FROM-TO key of its end stations in
    // the ends index. A direct line that leaves the store leaves the ends
    // index too where the entry names it.
    int16_t AddDirectLine(DirectLine* line);
    DirectLine* FindDirectLine(std::string_view id) const;
    DirectLine* FindDirectLineByEnds(std::string_view from, std::string_view to) const;
    DirectLine* FindDirectLineBetween(std::string_view from, std::string_view to) const {
        return FindDirectLineByEnds(from, to);
    }
    // Takes the id key out and, only then, the line's ends entry; 1 if the
    // id key held it.
    int16_t RemoveDirectLineKeys(DirectLine* line);
    // RemoveFromJob, then delete.
    int16_t DeleteDirectLine(std::string_view id);
    void DeleteAllDirectLines();
    // Ids without "A" (defined by the user), or with "A" (generated):
    // RemoveFromJob on each, then delete.
    void DeleteUserDirectLines();
    void DeleteGeneratedDirectLines();
    void IndexDirectLinesByEnds();
    void ClearDirectLineEndIndex();
    const NameMap<DirectLine>& GetDirectLines() const { return m_directLines; }
    const std::map<std::string, DirectLine*, std::less<>>& GetDirectLinesByEnds() const {
        return m_directLinesByEnds;
    }

    // --- base-comparison routes (direct lines of route kind 300) ---------
    int16_t AddBaseRouteLine(DirectLine* line);
    DirectLine* FindBaseRouteLine(std::string_view id) const;
    // Takes the key out (0 when absent), lets the line delete the lots it
    // holds that the job does not, then deletes it.
    int16_t DeleteBaseRouteLine(std::string_view id);
    void DeleteAllBaseRouteLines();
    // As DeleteAllBaseRouteLines, with the lot release of each first.
    void ReleaseAllBaseRouteLines();
    const NameMap<DirectLine>& GetBaseRouteLines() const { return m_baseRouteLines; }

    // --- blocks ----------------------------------------------------------
    int16_t AddBlock(Block* block);
    Block* FindBlock(std::string_view id) const;
    Block* FindBlockByName(std::string_view id) const { return FindBlock(id); }
    int16_t RemoveBlockKey(Block* block);
    // RemoveFromJob; when that answers 0 the block stays and the answer is
    // 0, else the block is deleted.
    int16_t DeleteBlock(std::string_view id);
    void DeleteAllBlocks();
    const NameMap<Block>& GetBlocks() const { return m_blocks; }

    // --- connection lines ------------------------------------------------
    int16_t AddConnectionLine(ConnectionLine* line);
    ConnectionLine* FindConnectionLine(std::string_view id) const;
    int16_t RemoveConnectionLineKey(ConnectionLine* line);
    // RemoveFromJob, then delete.
    int16_t DeleteConnectionLine(std::string_view id);
    void DeleteAllConnectionLines();
    const NameMap<ConnectionLine>& GetConnectionLines() const { return m_connectionLines; }

    // --- coordinate connections ------------------------------------------
    int16_t AddCoordConnection(CoordConnection* connection);
    CoordConnection* FindCoordConnection(std::string_view id) const;
    int16_t RemoveCoordConnectionKey(CoordConnection* connection);
    // Takes out the key the object itself names (0 when that fails), then
    // RemoveFromJob and delete.
    int16_t DeleteCoordConnection(std::string_view id);
    void DeleteAllCoordConnections();
    const NameMap<CoordConnection>& GetCoordConnections() const { return m_coordConnections; }

    // --- bases -----------------------------------------------------------
    // Appended in order.
    int16_t AddBase(Base* base);
    // Position from 0; 1 when there was a base there.
    int16_t DeleteBaseAt(size_t position);
    void DeleteAllBases();
    const std::vector<std::unique_ptr<Base>>& GetBases() const { return m_bases; }

    // --- drawings --------------------------------------------------------
    int16_t AddGraphicContainer(GraphicContainer* container);
    // Shows "Deleted Level" for a drawing marked deleted, and still answers
    // it.
    GraphicContainer* FindGraphicContainer(std::string_view name) const;
    // No message.
    GraphicContainer* FindGraphicContainerText(std::string_view name) const;
    int16_t DeleteGraphicContainer(std::string_view name);
    // The drawing takes the new name and is filed under it: 0 when there is
    // no drawing of the old name or another drawing holds the new one (it
    // would be displaced and no longer saved), else 1.
    int16_t RenameGraphicContainer(std::string_view oldName, std::string_view newName);
    // Clears each drawing's sheet library, then deletes it.
    void DeleteAllGraphicContainers();
    // Removes entries without a drawing, and deletes the drawings marked
    // deleted.
    void PurgeDeletedContainers();
    // The drawing "DXF_" + name (the caller's name becomes that), made as a
    // pre-computation drawing of kind 24 with the job's next graphic number
    // when the store has none of that name.
    GraphicContainer* GetDxfLayer(std::string& name);
    // DXF files imported into the job since it was opened, by path, with
    // the drawings each one filled; not saved with the job.
    void NoteDxfImport(const std::string& file, std::vector<std::string> drawings);
    // The drawings of the job that an earlier import of the file filled
    // and that are still there; empty when it was not imported.
    std::vector<std::string> DxfImportDrawings(const std::string& file) const;
    const NameMap<GraphicContainer>& GetGraphicContainers() const { return m_graphicContainers; }

    // --- sheet libraries -------------------------------------------------
    // Deleting a library clears the drawings that show it.
    int16_t AddSheetLibrary(SheetLibrary* library);
    SheetLibrary* FindSheetLibrary(std::string_view name) const;
    int16_t DeleteSheetLibrary(std::string_view name);
    void DeleteAllSheetLibraries();
    const NameMap<SheetLibrary>& GetSheetLibraries() const { return m_sheetLibraries; }

    // --- solar records ---------------------------------------------------
    // Key: station, "_", reference mark. A record is filed once: adding it
    // under its own key takes it out from under any other key (its station
    // or mark may have changed since it was filed).
    int16_t AddSolarInfo(SolarInfo* info);
    SolarInfo* FindSolarInfo(std::string_view station, std::string_view reference) const;
    void DeleteAllSolarInfo();
    const NameMap<SolarInfo>& GetSolarInfo() const { return m_solarInfo; }
    // The job's solar archive, "<job>.sun" in the job folder
    // (solar/SolarArchive.cpp). Loading answers 0 when there is no file to
    // read; a damaged file is reported to the user and leaves the records
    // as they were (answer 0). Saving rewrites the whole archive from the
    // map, or keeps the previous one and answers 0; it tells the user
    // nothing (callers do, with WarnSunFileNotWritten).
    int16_t LoadSunFile();
    int16_t SaveSunFile();

    // --- features handed over by destroyed drawing cells -----------------
    // A text or line can lie in several cells: each is kept once and
    // deleted by PurgeWorkLists. The Remove forms hand an object back to the
    // caller; 1 when it was there.
    int16_t AddToObjectList(CObject* text);
    int16_t RemoveFromObjectList(CObject* text);
    int16_t AddSpatial(Spatial* line);
    int16_t RemoveSpatial(Spatial* line);
    size_t GetObjectListCount() const { return m_objectList.Count() + m_bulkObjects.size(); }
    size_t GetSpatialCount() const { return m_spatialList.Count() + m_bulkSpatial.size(); }
    // Room for that many more handed-over lines and texts.
    void ReserveHandedOver(size_t lines, size_t texts) {
        m_spatialList.Reserve(lines);
        m_objectList.Reserve(texts);
    }
    // Hands over the lines and texts of every drawing at once (a job's
    // close), as if each were added above, without an index entry per
    // object: they are kept sorted by address, and looked up by halving.
    void HandOverInBulk(std::vector<Spatial*> lines, std::vector<CObject*> texts);
    // Empties the route list and the mean-line work list (their objects
    // live on), then deletes the deleted lines, the handed-over lines and
    // the handed-over texts.
    void PurgeWorkLists();

    // --- route lists -----------------------------------------------------
    // Borrowed pointers; callers walk them, then call ClearRouteLists.
    void AppendMeanLineWork(MeanLine* meanLine);
    // Empties the mean-line work list only, so a command walking the route
    // list is not cut short.
    void ClearMeanLineWork() { m_meanLineWork.clear(); }
    void AppendToRouteList(SurveyDefinition* definition);
    void ClearRouteLists();
    // Takes one definition out of the route list and the mean-line work
    // list, before it is deleted.
    void RemoveFromRouteLists(const SurveyDefinition* definition);
    const std::vector<SurveyDefinition*>& GetRouteList() const { return m_routeList; }
    const std::vector<MeanLine*>& GetMeanLineWork() const { return m_meanLineWork; }
    // Fills the route list with every definition of the kind, sorted by the
    // integer value of its id (lots by lot number); equal keys keep key
    // order. Kind 9 appends every mean line to the mean-line work list
    // instead. 0, leaving the route list empty, for a kind without a list.
    int16_t BuildRouteList(int16_t kind);
    // Sorts the sort array and refills the route list from it.
    void SortRouteList();
    // Entry `index` of the sort array: the id's integer value (as atoi
    // reads it), or the lot number.
    void SetSortSlotById(size_t index, SurveyDefinition* definition);
    void SetSortSlotByLot(size_t index, Lot* lot);

    // --- definitions by route kind ---------------------------------------
    // Kinds 200, 210 (the id's integer value), 220, 230, 250 and 260; any
    // other shows "No Type Define" and answers null.
    SurveyDefinition* FindDefinition(std::string_view id, int16_t kind);
    // What the kind's delete answered: 0 when nothing was deleted, the kind
    // is not handled or the block was kept.
    int16_t DeleteDefinition(std::string_view id, int16_t kind);
    int16_t DeleteDefinitionByName(const std::string& id, int16_t kind) {
        return DeleteDefinition(id, kind);
    }
    // Kinds 9, 200, 210, 220, 230 (user-defined), 231 (generated), 250 and
    // 260; answers 1.
    int16_t DeleteAllOfKind(int16_t kind);

    // --- fields of the job file ------------------------------------------
    int32_t GetStationCount() const { return m_stationCount; }
    void SetStationCount(int32_t count) { m_stationCount = count; }
    int32_t GetLineCount() const { return m_lineCount; }
    void SetLineCount(int32_t count) { m_lineCount = count; }
    int32_t GetLotCount() const { return m_lotCount; }
    void SetLotCount(int32_t count) { m_lotCount = count; }
    const std::string& GetConnectionPlanNumbers() const { return m_connectionPlanNumbers; }
    void SetConnectionPlanNumbers(const std::string& numbers) { m_connectionPlanNumbers = numbers; }
    // 0 when the job file's header refused the file, else 1.
    int16_t GetLoadStatus() const { return m_loadStatus; }
    void SetLoadStatus(int16_t status) { m_loadStatus = status; }
    // Tells this store from every other made in this run, also from one
    // made where a deleted store was.
    uint64_t GetIdentity() const { return m_identity; }
    // The job's change count (JobChanges) when the store had been opened
    // from its file (NoteReadWhole); 0 for a store never opened.
    uint64_t GetReadAtChange() const { return m_readAtChange; }
    void NoteReadWhole() { m_readAtChange = JobChanges::Current(); }

    // Objects displaced by an Add under a taken key, alive until the store
    // is destroyed.
    size_t GetDisplacedCount() const { return m_displaced.Count(); }
    std::vector<CObject*> GetDisplaced() const { return m_displaced.Items(); }

    // --- the job file (model/JobFile.cpp) ----------------------------------
    // The whole job in one direction: header, collections, the version
    // conditions and the graphics-only modes.
    void Serialize(Archive& ar) override;
    void SerializeStations(Archive& ar);
    void SerializeLines(Archive& ar);
    // Reading re-links every special lot to the lots just read.
    void SerializeLots(Archive& ar);
    // Repairs after reading: plan numbers of old connection lines, and
    // coordinate connections turned into traverses in region mode 23.
    void UpgradeAfterLoad();
    // Reads the open job's file. 1 read (or refused by its header: see the
    // load status); 0 when the file is missing (a new job), cannot be read
    // or is damaged, which `error` then tells. With `from` the job is read
    // from that copy of its file, which the job file stays in place of.
    int16_t LoadJobFile(JobFileError* error = nullptr, const std::filesystem::path& from = {});
    // Reads any job file; 0 as above, with a warning first for a file this
    // user may not write.
    int16_t LoadFile(const std::filesystem::path& path, JobFileError* error = nullptr);
    // Writes the open job's file by an atomic replace; 0 with a warning when
    // it cannot, the previous file unchanged. With `bytes`, those are
    // written instead of the store as it stands (the hourly save writes the
    // job as it was at a whole step).
    int16_t SaveJobFile(const std::string* bytes = nullptr);
    // Writes the job's working copy (only when the workspace names a job),
    // then `path`, as SaveJobFile does.
    int16_t SaveAs(const std::filesystem::path& path);
    // Takes over what a load left unfiled. An object filed later leaves
    // the unfiled ones: it never has two owners.
    void KeepUnfiled(std::vector<std::unique_ptr<CObject>> objects);
    size_t GetUnfiledCount() const { return m_unfiled.Count(); }
    // After reading: each line vertex of a drawing (unfiled ones too) that
    // no point shows and no station holds, which only a damaged file has,
    // gets a point of type 0 in the line's drawing, attached to the lines
    // holding it, which takes the location over from the unfiled objects.
    // A location some other object owns (a text) cannot be taken: an
    // ArchiveError (bad index) refuses the file.
    void PointBareVertices();

private:
    template <class Map, class T>
    T* File(Map& map, typename Map::key_type key, T* obj);
    template <class Map, class K, class T>
    bool HandBack(Map& map, const K& key, T* obj);
    void Displace(CObject* obj);
    // Files a record read from the solar archive under the key read with it.
    void FileSolarInfoUnder(const std::string& key, SolarInfo* info);

    void IndexLineNumber(ReducedLine* line);
    void UnindexLineNumber(const ReducedLine* line);
    void MoveToDeletedLines(NameMap<ReducedLine>::iterator it);
    void IndexEnds(DirectLine* line);
    void UnindexEnds(const DirectLine* line);
    void DeleteDirectLineObject(DirectLine* line, const std::string& key);
    void DeleteDirectLinesWhere(bool generated);
    void ClearLibraryLinks(const SheetLibrary* library);

    NameMap<LineFieldBook> m_fieldBooks;                       // 1
    NameMap<Station> m_stations;                               // 2
    NameMap<ReducedLine> m_lines;                              // 3
    NameMap<MeanLine> m_meanLines;                             // 4
    NameMap<Traverse> m_traverses;                             // 5
    std::map<int32_t, std::unique_ptr<Lot>> m_lots;            // 6
    NameMap<DirectLine> m_directLines;                         // 7
    NameMap<DirectLine> m_baseRouteLines;                      // 8
    NameMap<Block> m_blocks;                                   // 9
    NameMap<ConnectionLine> m_connectionLines;                 // 10
    NameMap<CoordConnection> m_coordConnections;               // 11
    std::vector<std::unique_ptr<Base>> m_bases;                // 12
    OwnedObjectList<CObject> m_objectList;                     // 13
    OwnedObjectList<Spatial> m_spatialList;                    // 14
    // Handed over in bulk: owned, sorted by address, none in the lists.
    std::vector<Spatial*> m_bulkSpatial;
    std::vector<CObject*> m_bulkObjects;
    OwnedObjectList<ReducedLine> m_deletedLines;               // 15
    std::map<std::string, DirectLine*, std::less<>> m_directLinesByEnds;  // 16
    std::map<int32_t, ReducedLine*> m_lineIndex;               // 17
    std::vector<MeanLine*> m_meanLineWork;                     // 18
    NameMap<GraphicContainer> m_graphicContainers;             // 19
    NameMap<SheetLibrary> m_sheetLibraries;                    // 20
    std::vector<SurveyDefinition*> m_routeList;                // 21
    NameMap<SolarInfo> m_solarInfo;                            // 22

    // Where each indexed line and direct line is filed in the two indexes,
    // so an object is taken out exactly where it is, even after its number
    // or ends changed. The line's number is kept as its 32 bits in a flat
    // table: one entry per line of a large job, without an allocation each.
    PointerIndex m_lineIndexedAs;
    std::unordered_map<const DirectLine*, std::string> m_endsIndexedAs;

    OwnedObjectList<LineFieldBook> m_referenceRecords;
    OwnedObjectList<CObject> m_displaced;

    int32_t m_stationCount = 0;
    int32_t m_lineCount = 0;
    int32_t m_lotCount = 0;
    uint8_t m_lineIndexBuilt = 0;
    std::vector<SortEntry> m_sortArray;  // filled only while a route list is built
    Saved<std::string> m_connectionPlanNumbers;
    std::map<std::string, std::vector<std::string>, std::less<>> m_dxfImports;
    int16_t m_loadStatus = 1;
    static uint64_t NewIdentity();
    uint64_t m_identity = NewIdentity();
    uint64_t m_readAtChange = 0;
};

// The job store of the open job; null while no job is open. SetMapObj puts
// another store in place (opening a job, the job export, tests); the caller
// keeps ownership.
MapObj* theMapObj();
void SetMapObj(MapObj* store);
// Changes whenever the current store is replaced or the current store is
// destroyed, so what was derived from one job's collections (the line
// network) is never used with another job's.
uint64_t GetMapObjSerial();
