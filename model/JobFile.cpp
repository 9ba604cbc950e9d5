// The job file: the header, the store's collections in their file order,
// the version conditions, the graphics-only modes, and loading and saving
// around the archive.
#include "model/JobFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "compute/Base.h"
#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/Traverse.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/SheetLibrary.h"
#include "model/AutoSave.h"
#include "model/JobGeneration.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/PointerIndex.h"
#include "model/ReducedLine.h"
#include "model/SafetyFiles.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/LabelMarkRecord.h"
#include "platform/Archive.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/WindowService.h"

namespace fs = std::filesystem;

namespace {

constexpr int kProgressStep = 1000;
// The status-bar pane that shows the open job's name.
constexpr int kPaneJobName = 3;
// Line numbers of region 21 that older files kept negative.
constexpr int32_t kRegion21LineOffset = 100000;
// Coordinate connections become traverses numbered from here.
constexpr int kCoordTraverseOffset = 1000;

// Set while a job file is read or written: a save asked meanwhile (the
// hourly auto-save runs between progress steps) must not touch the file.
int g_jobFileBusy = 0;

class BusyScope {
public:
    BusyScope() { ++g_jobFileBusy; }
    ~BusyScope() { --g_jobFileBusy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// The objects the collections of one load have taken from the archive. A
// damaged file may name one object in two collections, or twice in one:
// the first takes it, the others pass it by.
class LoadScope {
public:
    LoadScope() : m_outer(g_current) {
        if (!m_outer) g_current = this;
    }
    ~LoadScope() {
        if (g_current == this) g_current = nullptr;
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

    // The object, adopted from the archive, when this load has not taken it
    // yet; null for a null reference or one taken before.
    template <class T>
    static T* Take(Archive& ar, T* obj) {
        if (!obj) return nullptr;
        if (!g_current->m_taken.Insert(obj, 0)) return nullptr;
        return ar.Adopt(obj).release();
    }

private:
    static inline LoadScope* g_current = nullptr;
    LoadScope* m_outer;
    PointerIndex m_taken;  // flat: a large job takes hundreds of thousands
};

// Above 0 while the job is written to memory only, unseen: no progress bar
// and no events pumped.
int g_quietProgress = 0;

void StepProgress() {
    if (g_quietProgress == 0) Frame().StepProgress(kProgressStep);
}

void Warn(const std::string& text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

// The system's reason at the end of an error text ("...: Permission
// denied").
std::string ReasonOf(const std::string& error) {
    const size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

template <class T, class Map>
void WriteKeyed(Archive& ar, const Map& map) {
    ar.WriteCount(static_cast<uint32_t>(map.size()));
    for (const auto& [key, obj] : map) {
        ar.WriteString(key);
        ar.WriteObject(obj.get());
    }
}

// Reads a keyed collection and files each new object with `file`. The
// stored keys are read past: the store files each object under the key it
// names itself, so its own lookups and removals always find it.
template <class T, class File>
void ReadKeyed(Archive& ar, File file) {
    for (uint32_t n = ar.ReadCount(); n > 0; --n) {
        ar.ReadString();
        if (T* obj = LoadScope::Take(ar, ar.ReadRef<T>())) file(obj);
    }
}

// Makes `store` the current store while it reads (the records file their
// field books in the current store), and puts the previous one back.
class CurrentStore {
public:
    explicit CurrentStore(MapObj* store) : m_previous(theMapObj()) { SetMapObj(store); }
    ~CurrentStore() { SetMapObj(m_previous); }
    CurrentStore(const CurrentStore&) = delete;
    CurrentStore& operator=(const CurrentStore&) = delete;

private:
    MapObj* m_previous;
};

// Records kept after the last record of the job, each a tag and its
// contents, where a reader of the job file that stops at its last record
// does not look: a job that needs none ends as before, and such a reader
// reads the job unchanged. A reader of these takes the tags it knows in
// turn and stops at the first it does not.
//
// The sheet library each drawing has chosen: per drawing with a library
// its name, the library's name and whether the sheets are shown.
constexpr char kSheetLinkTag[] = "SHEETLIB";
// Then who made each text of the drawings (kLabelMarkTag,
// plan/LabelMarkRecord.h).

void WriteSheetLinks(Archive& ar, const MapObj& store) {
    // Only libraries the job holds: a link read back finds its library.
    std::vector<std::pair<std::string, const GraphicContainer*>> linked;
    for (const auto& [name, drawing] : store.GetGraphicContainers()) {
        const SheetLibrary* library = drawing ? drawing->GetSheetLibrary() : nullptr;
        if (library && store.FindSheetLibrary(library->GetName()) == library)
            linked.emplace_back(name, drawing.get());
    }
    if (linked.empty()) return;
    ar.WriteString(kSheetLinkTag);
    ar.WriteCount(static_cast<uint32_t>(linked.size()));
    for (const auto& [name, drawing] : linked) {
        ar.WriteString(name);
        ar.WriteString(drawing->GetSheetLibrary()->GetName());
        ar.WriteByte(drawing->GetShowSheets());
    }
}

// Links each drawing named to its library again. A link to a drawing or a
// library the job does not hold is passed by.
void ReadSheetLinks(Archive& ar, MapObj& store) {
    for (uint32_t n = ar.ReadCount(); n > 0; --n) {
        const std::string drawingName = ar.ReadString();
        const std::string libraryName = ar.ReadString();
        const uint8_t shown = ar.ReadByte();
        GraphicContainer* drawing = store.FindGraphicContainer(drawingName);
        SheetLibrary* library = store.FindSheetLibrary(libraryName);
        if (!drawing || !library) continue;
        drawing->SetSheetLibrary(library);
        drawing->SetShowSheets(shown ? 1 : 0);
    }
}

void WriteTrailingRecords(Archive& ar, const MapObj& store) {
    // The sheet links first: an earlier build reads them and stops at the
    // tag after them.
    WriteSheetLinks(ar, store);
    WriteLabelMarks(ar, DrawingsOf(store));
}

// A damaged record is dropped from where it goes wrong, with the records
// after it; the job itself is whole. The marks are taken only with their
// seal (plan/LabelMarkRecord.h).
void ReadTrailingRecords(Archive& ar, MapObj& store, ReadMarks& marks) {
    try {
        while (!ar.AtEnd()) {
            const std::string tag = ar.ReadString();
            if (tag == kSheetLinkTag)
                ReadSheetLinks(ar, store);
            else if (tag == kLabelMarkTag)
                ReadLabelMarks(ar, DrawingsOf(store), marks);
            else if (tag == kLabelSealTag)
                ReadLabelSeal(ar, marks);
            else
                return;
        }
    } catch (const ArchiveError&) {
        marks.sealed = false;
    }
}

}  // namespace

const char* ArchiveErrorKindText(ArchiveError::Kind kind) {
    switch (kind) {
        case ArchiveError::Kind::EndOfFile: return "end of file";
        case ArchiveError::Kind::BadClass: return "bad class";
        case ArchiveError::Kind::BadSchema: return "bad schema";
        case ArchiveError::Kind::BadIndex: return "bad index";
    }
    return "error";
}

// --- header ------------------------------------------------------------------

int16_t Workspace::SerializeHeader(Archive& ar) {
    if (ar.IsStoring()) {
        if (!m_jobInfo) m_jobInfo = std::make_unique<JobInfo>();
        ar.WriteByte(m_versionRead);
        ar.WriteObject(m_jobInfo.get());
        return kDone;
    }
    m_versionRead = ar.ReadByte();
    // A newer file is refused before anything of it is parsed; version 31,
    // which an earlier build of this program wrote, is read.
    if (m_versionRead > kJobFileVersionTextMaker) {
        Warn("This data file has been saved under newer version format. Please update the "
             "program before you proceed !");
        return kFailed;
    }
    m_jobInfo = ar.ReadOwned<JobInfo>();
    return kDone;
}

// --- the store ---------------------------------------------------------------

void MapObj::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        BusyScope busy;
        StepProgress();
        Workspace& ws = theWorkspace();
        ws.SerializeHeader(ar);
        m_loadStatus = 1;
        if (ws.GetSerializationMode() != kSerializeWholeJob) {
            WriteKeyed<GraphicContainer>(ar, m_graphicContainers);  // the drawings alone
            return;
        }
        WriteKeyed<LineFieldBook>(ar, m_fieldBooks);
        SerializeStations(ar);
        SerializeLines(ar);
        WriteKeyed<Block>(ar, m_blocks);
        StepProgress();
        WriteKeyed<Traverse>(ar, m_traverses);
        SerializeLots(ar);
        WriteKeyed<DirectLine>(ar, m_directLines);
        WriteKeyed<MeanLine>(ar, m_meanLines);
        WriteKeyed<ConnectionLine>(ar, m_connectionLines);
        WriteKeyed<CoordConnection>(ar, m_coordConnections);
        StepProgress();
        WriteKeyed<GraphicContainer>(ar, m_graphicContainers);
        WriteKeyed<SheetLibrary>(ar, m_sheetLibraries);
        ar.WriteString(m_connectionPlanNumbers);
        ar.WriteWord(static_cast<uint16_t>(ws.GetJobRulesVersion()));
        ar.WriteString(ws.GetSignaturePositionText());
        ar.WriteLong(ws.GetSpareValue(0));
        ar.WriteLong(ws.GetSpareValue(1));
        ar.WriteDouble(ws.GetSignaturePositionY());
        ar.WriteLong(static_cast<int32_t>(m_bases.size()));
        for (const auto& base : m_bases) ar.WriteObject(base.get());
        WriteKeyed<DirectLine>(ar, m_baseRouteLines);
        WriteTrailingRecords(ar, *this);
        StepProgress();
        return;
    }

    BusyScope busy;
    LoadScope scope;
    CurrentStore current(this);
    try {
        StepProgress();
        Workspace& ws = theWorkspace();
        if (!ws.SerializeHeader(ar)) {
            m_loadStatus = 0;
            return;
        }
        m_loadStatus = 1;
        if (ws.GetSerializationMode() == kSerializeGraphicsOnly) {
            ReadKeyed<GraphicContainer>(ar, [this](GraphicContainer* g) { AddGraphicContainer(g); });
            KeepUnfiled(ar.ReleaseUnadopted());
            PointBareVertices();
            return;
        }
        const uint8_t version = ws.GetVersionRead();
        ReadMarks marks;
        ReadKeyed<LineFieldBook>(ar, [this](LineFieldBook* b) { AddFieldBook(b); });
        SerializeStations(ar);
        SerializeLines(ar);
        ReadKeyed<Block>(ar, [this](Block* b) { AddBlock(b); });
        StepProgress();
        ReadKeyed<Traverse>(ar, [this](Traverse* t) { AddTraverse(t); });
        SerializeLots(ar);
        ReadKeyed<DirectLine>(ar, [this](DirectLine* d) { AddDirectLine(d); });
        ReadKeyed<MeanLine>(ar, [this](MeanLine* m) { AddMeanLine(m); });
        ReadKeyed<ConnectionLine>(ar, [this](ConnectionLine* c) { AddConnectionLine(c); });
        ReadKeyed<CoordConnection>(ar, [this](CoordConnection* c) { AddCoordConnection(c); });
        StepProgress();
        ReadKeyed<GraphicContainer>(ar, [this](GraphicContainer* g) { AddGraphicContainer(g); });
        ReadKeyed<SheetLibrary>(ar, [this](SheetLibrary* l) { AddSheetLibrary(l); });
        if (version >= 12) m_connectionPlanNumbers = ar.ReadString();
        if (version >= 24) {
            // A job begun by the build that wrote version 31 took that as
            // its rules version: the rules are those of version 30.
            const auto rules = static_cast<int16_t>(ar.ReadWord());
            ws.SetJobRulesVersion(version == kJobFileVersionTextMaker && rules == kJobFileVersionTextMaker
                                      ? int16_t{kJobFileVersion}
                                      : rules);
            ws.SetSignaturePositionText(ar.ReadString());
            ws.SetSpareValue(0, ar.ReadLong());
            ws.SetSpareValue(1, ar.ReadLong());
            ws.SetSignaturePositionY(ar.ReadDouble());
        } else {
            ws.SetJobRulesVersion(kJobRulesVersionOld);
        }
        if (version >= 26) {
            for (int32_t n = ar.ReadLong(); n > 0; --n)
                if (Base* base = LoadScope::Take(ar, ar.ReadRef<Base>())) AddBase(base);
            ReadKeyed<DirectLine>(ar, [this](DirectLine* d) { AddBaseRouteLine(d); });
            ReadTrailingRecords(ar, *this, marks);
        }
        TakeLabelMarks(DrawingsOf(*this), marks);
        // What no collection took (stations only lines name) stays alive
        // with the store.
        KeepUnfiled(ar.ReleaseUnadopted());
        PointBareVertices();
        UpgradeAfterLoad();
        StepProgress();
    } catch (...) {
        // The store owns what it has filed, which may point to objects the
        // archive still holds: keep those too, so the store is freed whole.
        KeepUnfiled(ar.ReleaseUnadopted());
        throw;
    }
}

void MapObj::SerializeStations(Archive& ar) {
    if (ar.IsStoring()) {
        m_stationCount = static_cast<int32_t>(m_stations.size());
        ar.WriteLong(m_stationCount);
        for (const auto& [name, station] : m_stations) ar.WriteObject(station.get());
        return;
    }
    LoadScope scope;
    m_stationCount = ar.ReadLong();
    for (int32_t n = m_stationCount; n > 0; --n)
        if (Station* station = LoadScope::Take(ar, ar.ReadRef<Station>())) AddStation(station);
}

void MapObj::SerializeLines(Archive& ar) {
    if (ar.IsStoring()) {
        m_lineCount = static_cast<int32_t>(m_lines.size());
        ar.WriteLong(m_lineCount);
        for (const auto& [key, line] : m_lines) ar.WriteObject(line.get());
        return;
    }
    LoadScope scope;
    const bool region21 = theWorkspace().GetRegionMode() == kRegion21;
    m_lineCount = ar.ReadLong();
    for (int32_t n = m_lineCount; n > 0; --n) {
        ReducedLine* line = LoadScope::Take(ar, ar.ReadRef<ReducedLine>());
        if (!line) continue;
        if (region21 && line->GetNumber() < 0)
            line->SetNumber(line->GetNumber() + kRegion21LineOffset);
        AddLine(line);
    }
}

void MapObj::SerializeLots(Archive& ar) {
    if (ar.IsStoring()) {
        m_lotCount = static_cast<int32_t>(m_lots.size());
        ar.WriteLong(m_lotCount);
        for (const auto& [number, lot] : m_lots) ar.WriteObject(lot.get());
        return;
    }
    LoadScope scope;
    m_lotCount = ar.ReadLong();
    for (int32_t n = m_lotCount; n > 0; --n)
        if (Lot* lot = LoadScope::Take(ar, ar.ReadRef<Lot>())) AddLot(lot);
    // The stored lot lists mean nothing: each special lot is linked again to
    // the lots of this job.
    for (const auto& [number, lot] : m_lots)
        if (SpecialLot* special = lot->GetSpecialLot())
            special->ParseLotList(SpecialLot::Relink::kAfterLoad);
}

void MapObj::UpgradeAfterLoad() {
    Workspace& ws = theWorkspace();
    if (ws.GetVersionRead() <= 29) {
        for (const auto& [id, line] : m_connectionLines)
            if (line->GetNote().empty()) line->SetNote(m_connectionPlanNumbers);
    }
    if (ws.GetRegionMode() != kRegion23 || m_coordConnections.empty()) return;
    std::vector<CoordConnection*> converted;
    for (const auto& [key, connection] : m_coordConnections) {
        // In 64 bits: a key near the top of the int range still names its
        // own traverse.
        const std::string id = Format(
            "%lldC", static_cast<long long>(ParseInt(key)) + kCoordTraverseOffset);
        // A traverse of that id is kept, and so is the connection: nothing
        // is replaced and lost.
        if (FindTraverse(id)) continue;
        auto traverse = std::make_unique<Traverse>(id);
        traverse->SetRoute(connection->GetRouteText());
        AddTraverse(traverse.release());
        converted.push_back(connection.get());
    }
    for (CoordConnection* connection : converted)
        if (RemoveCoordConnectionKey(connection)) delete connection;
}

void MapObj::KeepUnfiled(std::vector<std::unique_ptr<CObject>> objects) {
    for (auto& obj : objects) {
        if (dynamic_cast<const GraphicContainer*>(obj.get())) m_unfiledDrawings.push_back(obj.get());
        m_unfiled.Add(obj.release());
    }
}

void MapObj::PointBareVertices() {
    std::vector<GraphicContainer*> drawings;
    for (const auto& [name, drawing] : m_graphicContainers) drawings.push_back(drawing.get());
    for (const CObject* drawing : m_unfiledDrawings)
        drawings.push_back(dynamic_cast<GraphicContainer*>(const_cast<CObject*>(drawing)));
    std::vector<std::pair<Linear*, Location*>> bare;
    for (GraphicContainer* drawing : drawings) {
        bare.clear();
        for (const auto& [key, cell] : drawing->GetCells())
            cell->Lines().ForEach([&bare](Linear* line) {
                for (Location* vertex : line->GetVertices())
                    if (vertex && !vertex->GetPointFeature() && !vertex->IsStationHeld())
                        bare.emplace_back(line, vertex);
                return true;
            });
        // A line filed in several cells, or holding a location twice, names
        // it more than once: the first makes the point.
        for (const auto& [line, vertex] : bare) {
            if (!vertex->GetPointFeature()) {
                if (!m_unfiled.Take(vertex).release())
                    throw ArchiveError(ArchiveError::Kind::BadIndex,
                                       "Line vertex owned by another object");
                auto* point = new Discrete(vertex);
                point->SetTypeCode(0);
                drawing->AddPoint(point);
            }
            vertex->AttachLine(line);
        }
    }
}

// --- loading -----------------------------------------------------------------

namespace {

// Reads `path` into `store`. 1 read (the header may still have refused it);
// 0 with `error` filled otherwise. `bytesHash`, when given, gets the hash of
// the bytes read.
int16_t ReadJobFile(MapObj& store, const fs::path& path, JobFileError& error,
                    size_t* bytesHash = nullptr) {
    std::string bytes;
    std::string reason;
    const fs::path found = path.empty() ? path : ResolveExisting(path);
    const ReadStatus status =
        found.empty() ? ReadStatus::kMissing : ReadExistingFile(found, bytes, &reason);
    if (status != ReadStatus::kRead) {
        error.kind = status == ReadStatus::kMissing ? JobFileError::Kind::kMissing
                                                    : JobFileError::Kind::kUnreadable;
        error.reason = reason;
        return kFailed;
    }
    if (bytesHash) *bytesHash = JobBytesHash(bytes);
    Archive ar(bytes);
    try {
        store.Serialize(ar);
    } catch (const ArchiveError& e) {
        error.kind = JobFileError::Kind::kDamaged;
        error.reason = e.what();
        error.archiveKind = e.GetKind();
        error.offset = ar.Position();
        return kFailed;
    }
    return kDone;
}

}  // namespace

int16_t MapObj::LoadJobFile(JobFileError* error, const fs::path& from) {
    JobFileError local;
    JobFileError& err = error ? *error : local;
    Workspace& ws = theWorkspace();
    size_t bytesHash = 0;
    if (!from.empty()) {
        // Read from a copy the job file stays in place of: the job file is
        // noted as it is, so a save asks nothing of it.
        if (!ReadJobFile(*this, from, err)) return kFailed;
        if (m_loadStatus != 1) return kDone;
        IndexDirectLinesByEnds();
        const fs::path job = ResolveExisting(ws.JobFilePath(".vlx"));
        std::string bytes;
        ws.NoteJobFileOnDisk(job, ReadFile(job, bytes) ? JobBytesHash(bytes) : 0);
        return kDone;
    }
    if (!ReadJobFile(*this, ws.JobFilePath(".vlx"), err, &bytesHash)) {
        if (err.kind == JobFileError::Kind::kMissing) {
            ws.UseNewJobRules();
            Frame().FinishProgress();
            // A new job: a file that turns up there before the first save
            // is someone else's.
            ws.NoteJobFileOnDisk(ws.JobFilePath(".vlx"), 0);
        }
        return kFailed;
    }
    if (m_loadStatus != 1) return kDone;
    IndexDirectLinesByEnds();
    // A job only read (for signing, for its drawings) writes nothing.
    if (ws.GetSerializationMode() == kSerializeWholeJob) {
        if (ws.GetVersionRead() >= 30)
            RestoreRescueName(ws);
        else
            KeepOldVersionCopy(ws);
    }
    // After a rescue name was restored the job goes on in the copy, which
    // holds the same bytes.
    ws.NoteJobFileOnDisk(ResolveExisting(ws.JobFilePath(".vlx")), bytesHash);
    return kDone;
}

int16_t MapObj::LoadFile(const fs::path& path, JobFileError* error) {
    JobFileError local;
    JobFileError& err = error ? *error : local;
    const fs::path found = ResolveExisting(path);
    if (FileExists(found) && !IsWritable(found)) Warn("This file is set to Read Only!!");
    if (!ReadJobFile(*this, found, err)) return kFailed;
    if (m_loadStatus == 1) IndexDirectLinesByEnds();
    return kDone;
}

// --- saving --------------------------------------------------------------------

namespace {

// " (process 123 on host)" of the copy of the program that holds a job;
// empty when the lock file does not say.
std::string HolderWords(const LockHolder& holder) {
    if (holder.pid <= 0) return {};
    std::string who = Format(" (process %ld", holder.pid);
    // A copy on another machine that shares the folder says where.
    if (!holder.host.empty() && holder.host != FileLock::HostName()) who += " on " + holder.host;
    return who + ")";
}

// Writes `bytes` over the job file `path` by an atomic replace, with the
// warnings of a save that cannot be done.
int16_t WriteJobBytes(const fs::path& path, const std::string& bytes) {
    const auto refuse = [](SaveHitch hitch, const std::string& text) {
        RaiseSaveHitch(hitch, text, "Warning", MsgIcon::Warning);
        return kFailed;
    };
    if (path.empty()) return refuse(SaveHitch::kCannotCreate, "File could not be opened ");
    const bool exists = FileExists(path);
    if (exists && !IsWritable(path))
        return refuse(SaveHitch::kReadOnlyFile, "This file is set to Read Only!!");
    if (!exists && !IsWritable(path.parent_path()))
        return refuse(SaveHitch::kCannotCreate, "File could not be opened ");
    std::string error;
    if (!ReplaceFileContents(path, bytes, &error))
        return refuse(SaveHitch::kWriteFailed,
                      Format("The job file %s could not be saved : %s !\nThe previous file is "
                             "unchanged.",
                             PathText(path).c_str(), ReasonOf(error).c_str()));
    return kDone;
}

// The job's lock, when it held one, still stands: a lock file removed
// under it (a clean-up, a folder put back from elsewhere) is taken again.
// False, with the holder named, when another copy of the program took the
// job meanwhile: its file is not written.
bool JobLockStands(Workspace& ws, const fs::path& target) {
    if (!ws.GetJobLock().Holds() || target.empty()) return true;
    // The lock file this copy holds is still the lock's: its own, whatever
    // its holder line says (a line a full disk kept out is written now).
    if (ws.GetJobLock().OwnsLockFile() && ws.GetJobLock().Target() == FileLock::RealFile(target)) {
        ws.JobLockForRepair().WriteHolderAgain();
        return true;
    }
    FileLock probe;
    LockHolder holder;
    switch (probe.Take(target, &holder)) {
        case FileLock::Outcome::kTaken:
            // The lock file had gone: this copy holds the job again.
            ws.AdoptJobLock(std::move(probe));
            return true;
        case FileLock::Outcome::kHeld:
            break;
        case FileLock::Outcome::kUnavailable:
        case FileLock::Outcome::kBlocked:
            return true;
    }
    // Held under another lock file than this copy's: another holder.
    const std::string who = HolderWords(holder);
    RaiseSaveHitch(SaveHitch::kHeldElsewhere,
                   Format("The job %s is open in another copy of the program%s !\nThe job file "
                          "has not been saved.",
                          PathText(target).c_str(), who.c_str()),
                   "Warning", MsgIcon::Warning);
    return false;
}

// The store's bytes as a save writes them. The archive's table and buffer
// are taken at about the size the stations, lines and lots need, not grown
// through ever larger fresh blocks whose pages the system faults in one by
// one: that, not the writing, made saving a 200,000-station job slow.
std::string StoreBytes(MapObj& store) {
    Workspace& ws = theWorkspace();
    ws.SetVersionRead(ws.GetVersionWritten());
    Archive ar;
    // A station brings its location along; a line or station record takes
    // some 30 bytes.
    size_t objects = 2 * store.GetStations().size() + store.GetLines().size() +
                     store.GetLots().size();
    objects += objects / 8;
    ar.Reserve(objects, 32 * objects);
    // An edit a command holds in hand is never written: put back for the
    // writing, which then pumps no events (they could reach the command).
    if (EditInHand::Held()) {
        ++g_quietProgress;
        struct Quiet {
            ~Quiet() { --g_quietProgress; }
        } quiet;
        EditInHand::PutBackWhile([&] { store.Serialize(ar); });
    } else {
        store.Serialize(ar);
    }
    return ar.TakeBuffer();
}

// Asks before the job is written over a job file changed on disk since the
// job read or wrote it; No, the default, keeps the file.
bool AgreedToOverwrite(const fs::path& target) {
    return AskSaveHitch(SaveHitch::kChangedOnDisk,
                        Format("The job file %s has been changed outside the program since it "
                               "was opened. Overwrite it ?",
                               PathText(target).c_str()),
                        "Confirmation");
}

}  // namespace

bool JobFileBusy() { return g_jobFileBusy > 0; }

std::string JobBytesAsSaved(MapObj& store) {
    Workspace& ws = theWorkspace();
    const uint8_t versionRead = ws.GetVersionRead();
    ++g_quietProgress;
    struct Quiet {
        ~Quiet() { --g_quietProgress; }
    } quiet;
    std::string bytes = StoreBytes(store);
    // Nothing was saved: the job is still of the version it was read as.
    ws.SetVersionRead(versionRead);
    return bytes;
}

int16_t MapObj::SaveJobFile(const std::string* given) {
    if (g_jobFileBusy) return kFailed;
    BusyScope busy;
    Workspace& ws = theWorkspace();
    const fs::path path = ws.JobFilePath(".vlx");
    const fs::path target = path.empty() ? path : ResolveExisting(path);
    std::string bytes;
    // The hourly save asks no one: a job it cannot write over its file
    // goes beside it, and the file stays as it is.
    const auto notWritten = [&] {
        if (UnattendedSave* unattended = UnattendedSave::Current()) {
            if (bytes.empty()) bytes = given ? *given : StoreBytes(*this);
            unattended->SetRecoveryCopy(WriteRecoveryCopy(target, bytes));
        }
        return kFailed;
    };
    // Another program, a copy on a shared folder or a restore may have
    // written the file since: it is only replaced when the user says so.
    if (!JobLockStands(ws, target)) return notWritten();
    if (!target.empty() && ws.JobFileChangedOnDisk(target) && !AgreedToOverwrite(target))
        return notWritten();
    if (given) {
        ws.SetVersionRead(ws.GetVersionWritten());
        bytes = *given;
    } else {
        bytes = StoreBytes(*this);
    }
    // The rescue copy of a save that loses much of the file needs the state
    // before: without a working copy it comes from the file on disk.
    if (!path.empty() && !KeepDiskStateBeforeSave(ws, static_cast<uint32_t>(std::min<size_t>(bytes.size(), UINT32_MAX))))
        return notWritten();
    if (!WriteJobBytes(target, bytes)) return notWritten();
    const size_t writtenHash = JobBytesHash(bytes);
    ws.NoteJobFileOnDisk(target, writtenHash);
    RemoveRecoveryCopyOf(target);
    // Saved under another name (Save As where the job's own file could
    // not be written): a recovery copy holding just this has done its work.
    RemoveRecoveryCopyHolding(writtenHash);
    return kDone;
}

int16_t MapObj::SaveAs(const fs::path& path) {
    if (g_jobFileBusy) return kFailed;
    BusyScope busy;
    const std::string bytes = StoreBytes(*this);
    // The working copy of the open job, only when there is one to name.
    const fs::path temp = theWorkspace().JobFilePath(".tmp");
    if (!temp.empty() && !AnotherCopyHoldsTheJob(theWorkspace()))
        ReplaceFileContents(ResolveExisting(temp), bytes);
    return WriteJobBytes(path.empty() ? path : ResolveExisting(path), bytes);
}

// --- opening and closing a job -----------------------------------------------------

void WarnJobFileUnreadable(const std::string& path, const std::string& reason) {
    Warn(Format("The job file %s cannot be read : %s !", path.c_str(), reason.c_str()));
}

// --- one writer per job ------------------------------------------------------------

size_t JobBytesHash(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

bool TakeJobLock(FileLock& lock, const fs::path& jobFile, bool tellUnprotected) {
    LockHolder holder;
    std::string reason;
    const bool heldAlready = lock.Holds() && lock.Target() == FileLock::RealFile(jobFile);
    switch (lock.Take(jobFile, &holder, &reason)) {
        case FileLock::Outcome::kTaken:
            // The lock holds, but a second copy could not be told who has
            // the job; what kept the line out (a full disk) will stop a
            // save as well.
            if (tellUnprotected && !heldAlready && !lock.HolderError().empty())
                Warn(Format("The job %s is open, but its lock file %s could not be written : %s "
                            "!\nThe job may not be saved there until this is mended.",
                            PathText(jobFile).c_str(), PathText(FileLock::LockPath(jobFile)).c_str(),
                            lock.HolderError().c_str()));
            return true;
        case FileLock::Outcome::kUnavailable:
            if (tellUnprotected)
                Warn(Format("The job %s cannot be locked here (%s) : it is not protected against a "
                            "second copy of the program opening it !",
                            PathText(jobFile).c_str(), reason.c_str()));
            return true;
        case FileLock::Outcome::kBlocked:
            // Nobody can tell from it whether another copy has the job.
            Warn(Format("The job %s cannot be locked : its lock file %s is not a regular file !\n"
                        "Nothing has been done; remove it, then try again.",
                        PathText(jobFile).c_str(), PathText(FileLock::LockPath(jobFile)).c_str()));
            return false;
        case FileLock::Outcome::kHeld:
            break;
    }
    const std::string who = HolderWords(holder);
    Warn(Format("The job %s is open in another copy of the program%s !", PathText(jobFile).c_str(),
                who.c_str()));
    return false;
}

void Workspace::NoteJobFileOnDisk(const fs::path& path, size_t bytesHash) {
    JobFileOnDisk note;
    note.noted = true;
    note.path = path;
    std::error_code ec;
    const fs::file_status status = path.empty() ? fs::file_status{} : fs::status(path, ec);
    note.exists = !ec && fs::exists(status);
    if (note.exists) {
        note.size = fs::file_size(path, ec);
        if (ec) note.size = 0;
        note.time = fs::last_write_time(path, ec);
        if (ec) note.time = {};
        note.hash = bytesHash;
    }
    m_jobFileOnDisk = note;
}

bool Workspace::JobFileChangedOnDisk(const fs::path& path) const {
    const JobFileOnDisk& note = m_jobFileOnDisk;
    if (!note.noted) return false;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return false;
    if (!note.exists || path != note.path || !fs::is_regular_file(status)) return true;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size != note.size) return true;
    const fs::file_time_type time = fs::last_write_time(path, ec);
    if (ec || time != note.time) return true;
    // Same size and time: a copy that kept the time (a restore) may still
    // hold other bytes. A file that cannot be read cannot be vouched for.
    std::string bytes;
    if (!ReadFile(path, bytes)) return true;
    return JobBytesHash(bytes) != note.hash;
}

namespace {

// Undoes an open that did not succeed: nothing of the job stays, and the
// frame shows no job: no progress bar, no job name.
void UndoOpen(Workspace& ws, std::unique_ptr<MapObj> store) {
    ws.ReleaseJobFile();
    ws.SetJobInfo(nullptr);
    store.reset();
    SetMapObj(nullptr);
    ws.SetJobOpenFlag(0);
    Frame().FinishProgress();
    Frame().SetStatusText(kPaneJobName, "");
}

// Empty when `folder` is a folder; else the system's reason why not.
std::string MissingFolderReason(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (ec) return ec.message();
    if (!fs::is_directory(status)) return std::generic_category().message(ENOTDIR);
    return {};
}

}  // namespace

int16_t Workspace::OpenJob() {
    // No save may run while the job is being opened: the store is not the
    // job yet.
    BusyScope busy;
    m_jobOpen = 1;
    ForgetJobFileOnDisk();
    auto store = std::make_unique<MapObj>();
    SetMapObj(store.get());
    StepProgress();
    const fs::path path = JobFilePath(".vlx");
    if (path.empty()) {
        WarnJobFileUnreadable(m_jobFolder + "/" + m_jobName, "Invalid argument");
        UndoOpen(*this, std::move(store));
        return kFailed;
    }
    // Only a missing job file in a folder that is there begins a new job.
    // A folder that has gone (moved, deleted, a disk not mounted) must not
    // open as an empty job that a later save writes over the real one.
    if (const std::string reason = MissingFolderReason(path.parent_path()); !reason.empty()) {
        WarnJobFileUnreadable(PathText(path), reason);
        UndoOpen(*this, std::move(store));
        return kFailed;
    }
    // A job opened whole is written by one copy of the program at a time:
    // the lock comes before anything beside the job file is touched. A job
    // only read (for signing, for its drawings) takes none and writes
    // nothing: its safety files are the writer's.
    const bool forWriting = m_serializationMode == kSerializeWholeJob;
    if (!forWriting) {
        m_jobLock.Release();
    } else if (!TakeJobLock(m_jobLock, ResolveExisting(path), true)) {
        UndoOpen(*this, std::move(store));
        return kFailed;
    }
    // Without the lock a save of another copy may be writing right now.
    if (m_jobLock.Holds()) {
        // A save cut off half-way over the job file is settled first: the
        // job file must be whole before any copy is compared with it.
        if (SettleCutOffSaves(*this) == RestoreOutcome::kFailed) {
            UndoOpen(*this, std::move(store));
            return kFailed;
        }
        RemoveStaleSaveFiles();
    }
    m_workingCopyLeft = false;
    // A copy an earlier job left is no longer this run's to write or remove.
    ForgetRecoveryCopy();
    // The hourly save's recovery copies come first: they hold the newest
    // work, and the working copy is only made once they are dealt with.
    // Where nothing could be written the job may be read from a copy,
    // which the job file then stays in place of.
    fs::path from;
    const RestoreOutcome recovery =
        forWriting ? OfferRecoveryCopiesAtOpen(*this, &from) : RestoreOutcome::kNotOffered;
    if (recovery == RestoreOutcome::kFailed) {
        UndoOpen(*this, std::move(store));
        return kFailed;
    }
    // Read from a copy nothing could be written beside: the working copy
    // stays as it is too.
    if (recovery == RestoreOutcome::kFromCopy) {
        m_workingCopyLeft = true;
        // Once its work is saved in a job file, the copy goes.
        AdoptRecoveryCopy(ResolveExisting(path), from);
    }
    RestoreOutcome restore = forWriting && recovery != RestoreOutcome::kFromCopy
                                 ? CheckWorkingCopyAtOpen(*this, &from)
                                 : RestoreOutcome::kNotOffered;
    if (restore == RestoreOutcome::kFailed) {
        UndoOpen(*this, std::move(store));
        return kFailed;
    }
    JobFileError error;
    store->LoadJobFile(&error, from);
    if (forWriting && error.kind == JobFileError::Kind::kDamaged && from.empty() &&
        restore == RestoreOutcome::kNotOffered) {
        // A job file that cannot be read loses nothing to the working copy.
        restore = OfferWorkingCopyForDamagedJob(*this, &from);
        if (restore == RestoreOutcome::kFailed) {
            UndoOpen(*this, std::move(store));
            return kFailed;
        }
        if (restore == RestoreOutcome::kRestored || restore == RestoreOutcome::kFromCopy) {
            auto fresh = std::make_unique<MapObj>();
            SetMapObj(fresh.get());
            store = std::move(fresh);
            error = JobFileError{};
            store->LoadJobFile(&error, from);
        }
    }
    // The file the job was read from: the copy chosen, else the job file.
    const fs::path readFrom = from.empty() ? ResolveExisting(path) : from;
    switch (error.kind) {
        case JobFileError::Kind::kNone:
            break;
        case JobFileError::Kind::kMissing:
            // Only a missing job file begins a new job, never a copy gone
            // meanwhile: an empty job saved would replace the real one.
            if (from.empty()) break;
            [[fallthrough]];
        case JobFileError::Kind::kUnreadable:
            WarnJobFileUnreadable(PathText(readFrom), error.reason);
            UndoOpen(*this, std::move(store));
            return kFailed;
        case JobFileError::Kind::kDamaged:
            Warn(Format("The job file %s is damaged or incomplete (%s at byte %llu) !\nIt has "
                        "not been opened or changed.",
                        PathText(readFrom).c_str(),
                        ArchiveErrorKindText(error.archiveKind),
                        static_cast<unsigned long long>(error.offset)));
            UndoOpen(*this, std::move(store));
            return kFailed;
    }
    if (store->GetLoadStatus() != 1) {
        // A refused file: the working copy is left as it is.
        UndoOpen(*this, std::move(store));
        return kFailed;
    }
    // A restored rescue name goes on under another file, whose lock it
    // needs. A folder without locks has been told of already.
    if (forWriting &&
        !TakeJobLock(m_jobLock, ResolveExisting(JobFilePath(".vlx")), m_jobLock.Holds())) {
        UndoOpen(*this, std::move(store));
        return kFailed;
    }
    if (forWriting) MakeTempCopy();
    // Records an earlier version kept apart stay apart, and are named.
    if (const std::string clashes = forWriting ? store->IdClashWords() : std::string(); !clashes.empty())
        Warn(clashes);
    // A store read for its drawings alone is never the whole job.
    m_wholeJobStore = m_serializationMode == kSerializeGraphicsOnly ? 0 : store->GetIdentity();
    // The job as opened is the file's: the hourly save's first whole step.
    store->NoteReadWhole();
    // The store lives until CloseJob deletes it.
    store.release();
    return kDone;
}

int16_t Workspace::CloseJob() {
    MapObj* store = theMapObj();
    if (store && !store->SaveJobFile()) {
        // The job stays open; the bar of the save that failed goes.
        Frame().FinishProgress();
        return kFailed;
    }
    BusyScope busy;
    // The windows go before what they show: none may keep a drawing or a
    // field book of the job once it is gone.
    Windows().CloseAllDocuments();
    WriteSettings();
    m_jobInfo.reset();
    delete store;
    SetMapObj(nullptr);
    // When the rescue copy could not be made, the working copy is the one
    // the next open offers.
    if (CheckSavedSize()) DeleteWorkFiles();
    if (m_jobLock.Holds()) RemoveStaleSaveFiles();
    ReleaseJobFile();
    m_jobOpen = 0;
    return kDone;
}

int16_t Workspace::CloseJobForAnother() {
    MapObj* store = theMapObj();
    const fs::path path = JobFilePath(".vlx");
    const fs::path target = path.empty() ? path : ResolveExisting(path);
    if (!store || target.empty() || g_jobFileBusy || !JobFileChangedOnDisk(target) ||
        !JobLockStands(*this, target))
        return CloseJob();
    if (AgreedToOverwrite(target)) {
        // Answered: the save that closes the job does not ask again.
        std::string onDisk;
        NoteJobFileOnDisk(target, ReadFile(target, onDisk) ? JobBytesHash(onDisk) : 0);
        return CloseJob();
    }
    // The file stays as it is now; the job it holds is kept beside it
    // before it goes, unless the file holds it already. Its last save is no
    // longer on disk either: the file was written over since.
    const std::string bytes = StoreBytes(*store);
    const size_t held = JobBytesHash(bytes);
    std::string onDisk;
    const bool onDiskAlready = ReadFile(target, onDisk) && onDisk == bytes;
    if (!onDiskAlready) {
        const std::string why = Format("The job file %s has been changed outside the program and is "
                                       "left as it is.",
                                       PathText(target).c_str());
        if (!KeepJobBytesAside(*this, bytes, why,
                               held == m_jobFileOnDisk.hash ? AsideWork::kAsLastSaved : AsideWork::kNotSaved))
            return kFailed;
    }
    // The job as held is on disk now, as after a save: the hourly save's
    // copy of it and the working copy (the job as last opened or saved),
    // however old, have nothing more to offer, and offered at the next
    // open either would be put over the file just kept.
    RemoveRecoveryCopyOf(target);
    RemoveRecoveryCopyHolding(held);
    DeleteWorkFiles();
    DiscardJob();
    return kDone;
}

void Workspace::DiscardJob() {
    Windows().CloseAllDocuments();
    m_jobInfo.reset();
    delete theMapObj();
    SetMapObj(nullptr);
    if (m_jobLock.Holds()) RemoveStaleSaveFiles();
    ReleaseJobFile();
    m_jobOpen = 0;
}

bool Workspace::HoldsWholeJob() const {
    const MapObj* store = theMapObj();
    return m_jobOpen > 0 && store && m_wholeJobStore != 0 && store->GetIdentity() == m_wholeJobStore &&
           m_serializationMode == kSerializeWholeJob;
}

int16_t Workspace::SaveJob(const std::string* bytes) {
    MapObj* store = theMapObj();
    if (!store || !HoldsWholeJob() || !store->SaveJobFile(bytes)) return kFailed;
    RefreshTempCopy();
    return kDone;
}

// --- the hourly save's terms (model/AutoSave.h) ------------------------------------


namespace {

UnattendedSave* g_unattended = nullptr;

// The recovery copy this run wrote last, the job file it stands for, and
// the hash of what it wrote: once that job file is saved the copy has done
// its work and goes.
fs::path g_recoveryWritten;
fs::path g_recoveryJob;
size_t g_recoveryHash = 0;

// A message's lines as one line of the status bar.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

bool HeldByAnotherCopy(const fs::path& path) {
    FileLock probe;
    const FileLock::Outcome outcome = probe.Take(path);
    return outcome == FileLock::Outcome::kHeld || outcome == FileLock::Outcome::kBlocked;
}

fs::path RecoveryCopyName(const fs::path& jobFile, int n) {
    const std::string name = jobFile.stem().string() + "_autosave" +
                             (n == 1 ? std::string() : Format("%d", n)) + ".vlx";
    return jobFile.parent_path() / name;
}

void RemoveRecoveryCopyOf(const fs::path& jobFile) {
    if (g_recoveryWritten.empty() || jobFile != g_recoveryJob) return;
    const fs::path path = std::exchange(g_recoveryWritten, {});
    g_recoveryJob.clear();
    // Taken by another copy since, or rewritten by someone: not this run's.
    FileLock lock;
    if (lock.Take(path) == FileLock::Outcome::kHeld) return;
    std::string bytes;
    if (ReadFile(path, bytes) && JobBytesHash(bytes) == g_recoveryHash) RemoveFile(path);
}

void RemoveRecoveryCopyHolding(size_t bytesHash) {
    if (g_recoveryWritten.empty() || bytesHash != g_recoveryHash) return;
    const fs::path path = g_recoveryWritten;
    FileLock lock;
    if (lock.Take(path) == FileLock::Outcome::kHeld) return;
    std::string bytes;
    if (!ReadFile(path, bytes) || JobBytesHash(bytes) != g_recoveryHash) return;
    RemoveFile(path);
    g_recoveryWritten.clear();
    g_recoveryJob.clear();
}

void ForgetRecoveryCopy() {
    g_recoveryWritten.clear();
    g_recoveryJob.clear();
    g_recoveryHash = 0;
}

void AdoptRecoveryCopy(const fs::path& jobFile, const fs::path& copy) {
    std::string bytes;
    if (jobFile.empty() || !ReadFile(copy, bytes)) return;
    g_recoveryWritten = copy;
    g_recoveryJob = jobFile;
    g_recoveryHash = JobBytesHash(bytes);
}

bool SaveGoesOnAfter(SaveHitch hitch) {
    // Both come after the job file was written.
    return hitch == SaveHitch::kShrank || hitch == SaveHitch::kRescueCopyFailed;
}

const char* SaveHitchName(SaveHitch hitch) {
    switch (hitch) {
        case SaveHitch::kChangedOnDisk: return "changed on disk";
        case SaveHitch::kHeldElsewhere: return "held by another copy";
        case SaveHitch::kReadOnlyFile: return "read-only file";
        case SaveHitch::kCannotCreate: return "cannot create";
        case SaveHitch::kWriteFailed: return "write failed";
        case SaveHitch::kCopyBeforeFailed: return "copy before the save failed";
        case SaveHitch::kRescueCopyFailed: return "rescue copy failed";
        case SaveHitch::kShrank: return "file shrank";
    }
    return "?";
}

void RaiseSaveHitch(SaveHitch hitch, const std::string& text, const std::string& caption,
                    MsgIcon icon) {
    if (UnattendedSave* save = UnattendedSave::Current()) {
        save->Note(hitch, text);
        return;
    }
    Messages().MessageBox(text, caption, MsgButtons::Ok, icon);
}

bool AskSaveHitch(SaveHitch hitch, const std::string& text, const std::string& caption) {
    if (UnattendedSave* save = UnattendedSave::Current()) {
        save->Note(hitch, text);
        return false;
    }
    // Yes writes over what someone else put there: a stray Enter must not.
    if (hitch == SaveHitch::kChangedOnDisk) return Messages().AskYesNoDefaultNo(text, caption) == kYes;
    return Messages().AskYesNo(text, caption) == kYes;
}

// ---- the unattended save ------------------------------------------------------------

UnattendedSave::UnattendedSave() : m_previous(&Messages()), m_outer(g_unattended) {
    g_unattended = this;
    SetMessageService(this);
}

UnattendedSave::~UnattendedSave() {
    g_unattended = m_outer;
    SetMessageService(m_previous);
}

UnattendedSave* UnattendedSave::Current() { return g_unattended; }

int UnattendedSave::MessageBox(const std::string& text, const std::string&, MsgButtons buttons,
                               MsgIcon) {
    Note(std::nullopt, text);
    switch (buttons) {
        case MsgButtons::Ok: return kAnswerOk;
        case MsgButtons::YesNo: return kAnswerNo;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel: return kAnswerCancel;
    }
    return kAnswerCancel;
}

int UnattendedSave::AskYesNo(const std::string& text, const std::string&) {
    Note(std::nullopt, text);
    return kNo;
}

void UnattendedSave::Note(std::optional<SaveHitch> hitch, const std::string& text) {
    m_notes.push_back({hitch, text});
}

std::vector<SaveHitch> UnattendedSave::Hitches() const {
    std::vector<SaveHitch> hitches;
    for (const struct Note& note : m_notes)
        if (note.hitch) hitches.push_back(*note.hitch);
    return hitches;
}

std::string UnattendedSave::NotSavedText() const {
    std::string why;
    std::optional<SaveHitch> stopped;
    for (const struct Note& note : m_notes) {
        if (note.hitch && SaveGoesOnAfter(*note.hitch)) continue;
        why = note.text;
        stopped = note.hitch;
        break;
    }
    if (why.empty() && !m_notes.empty()) why = m_notes.front().text;
    // The question the user would have been asked is told as what happened.
    const std::string question = " Overwrite it ?";
    if (why.size() > question.size() &&
        why.compare(why.size() - question.size(), question.size(), question) == 0)
        why = why.substr(0, why.size() - question.size()) + " It is left as it is.";
    // Where the job went comes first: the pane may cut a long text.
    std::string text = "File Not Saved !";
    if (!m_recovery.empty())
        text += " The job is saved in " + PathText(m_recovery) + " instead.";
    if (!why.empty()) text += " " + OneLine(why);
    if (m_recovery.empty()) text += " The job is not saved anywhere.";
    // Job > Save asks only about a file changed on disk; the others it
    // refuses as this save did.
    if (stopped == SaveHitch::kChangedOnDisk) return text + " Job > Save asks what to do.";
    return text + " Job > Save As can write the job elsewhere.";
}

std::string UnattendedSave::SavedRemarks() const {
    std::string text;
    for (const struct Note& note : m_notes)
        text += (text.empty() ? "" : " ") + OneLine(note.text);
    return text;
}

fs::path WriteRecoveryCopy(const fs::path& jobFile, const std::string& bytes) {
    if (jobFile.empty()) return {};
    // One name per job, replaced each time; the next one only while
    // another copy of the program holds it (its lock dies with it, so the
    // names passed by are finite).
    for (int n = 1;; ++n) {
        const fs::path path = RecoveryCopyName(jobFile, n);
        if (path == jobFile) continue;
        // A copy this run did not write was left at the open for the next
        // one (nothing could be written then): it is never written over.
        std::error_code ec;
        if (path != g_recoveryWritten && fs::exists(fs::symlink_status(path, ec))) continue;
        // Held while written: a copy opening it meanwhile waits its turn.
        FileLock lock;
        if (const FileLock::Outcome outcome = lock.Take(path);
            outcome == FileLock::Outcome::kHeld || outcome == FileLock::Outcome::kBlocked)
            continue;
        if (!ReplaceFileContents(path, bytes)) return {};
        g_recoveryWritten = path;
        g_recoveryJob = jobFile;
        g_recoveryHash = JobBytesHash(bytes);
        return path;
    }
}

