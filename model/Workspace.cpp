/*
 * Holds the state shared across the program for the current job: its name and folder, its
 * particulars, the clipboard, grid colours, pens and the varlo records. The name and folder are
 * cut to a plain form when set, and JobFilePath later joins them with a suffix into the path of a
 * job file. The varlo calls pass straight on to the VarloRecordLists owned here. Other code
 * reaches all this through theWorkspace, which answers the workspace last given to SetWorkspace
 * or, without one, a single default instance.
 */
#include "model/Workspace.h"

#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "drawing/GridCode.h"
#include "plan/ClipRect.h"
#include "platform/Codes.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "varlo/VarloRecords.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kGridWhite = 0xffffff;
constexpr uint32_t kGridGrey = 0xc0c0c0;
constexpr uint32_t kGridGreen = 0x00ff00;

// Separators of job names and folders.
constexpr std::string_view kNameSeparators = " .\t\n";

// The text up to the first separator, after skipping leading ones.
std::string FirstToken(std::string_view text, std::string_view separators) {
    size_t start = text.find_first_not_of(separators);
    if (start == std::string_view::npos) return {};
    size_t end = text.find_first_of(separators, start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

// A path of "/" alone keeps its slash, since removing it would leave an empty path.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

Workspace::Workspace() : m_varloRecords(std::make_unique<VarloRecordLists>()) {
    // Grid colours: the first grid white with a grey background; the other
    // three alternate green and white columns.
    for (int row = 0; row < kGridRows; ++row) {
        auto& colours = m_gridColours[0][static_cast<size_t>(row)];
        colours.fill(kGridWhite);
        colours[9] = kGridGrey;
        // Row 0 gets no green and stays white apart from its grey column 9.
        if (row > 0)
            for (int green : {0, 3, 6, 7}) colours[static_cast<size_t>(green)] = kGridGreen;
        m_gridColours[1][static_cast<size_t>(row)].fill(0);
    }
    for (auto& sizes : m_pens) sizes.fill(1);
}

Workspace::~Workspace() = default;

void Workspace::AddVarloLot(std::unique_ptr<VarloLot> lot) { m_varloRecords->AddLot(std::move(lot)); }

void Workspace::AddVarloJob(std::unique_ptr<VarloJobRecord> record) {
    m_varloRecords->AddJob(std::move(record));
}

void Workspace::AddVarloFieldBook(std::unique_ptr<VarloFieldBookRecord> record) {
    m_varloRecords->AddFieldBook(std::move(record));
}

void Workspace::AddVarloRoute(std::unique_ptr<VarloRouteRecord> record) {
    m_varloRecords->AddRoute(std::move(record));
}

void Workspace::AddVarloLine(std::unique_ptr<VarloLineRecord> record) {
    m_varloRecords->AddLine(std::move(record));
}

VarloLot* Workspace::FindVarloLot(const std::string& upi) const {
    return m_varloRecords->FindLot(upi);
}

VarloLot* Workspace::GetVarloLotAt(int32_t index) const { return m_varloRecords->GetLotAt(index); }

void Workspace::DeleteVarloLots() { m_varloRecords->DeleteLots(); }

void Workspace::ClearVarloRecords() { m_varloRecords->Clear(); }

void Workspace::SetJobInfo(std::unique_ptr<JobInfo> info) { m_jobInfo = std::move(info); }

// Nothing here sets m_jobInfo; it is filled only when SetJobInfo is called, so it can still be
// null after the dialog.
void Workspace::EnsureJobInfo() {
    if (!m_jobInfo) Frame().ShowJobInfoDialog();
}

void Workspace::SetClipboard(std::unique_ptr<CadClipboard> clipboard) {
    m_clipboard = std::move(clipboard);
}

uint32_t Workspace::NextDrawPass() {
    // When the counter wraps round to 0 it moves on to 1, so 0 is never handed out as a pass
    // number.
    if (++m_drawPass == 0) m_drawPass = 1;
    return m_drawPass;
}

void Workspace::SetJobName(const std::string& text) {
    // Leading separators are skipped and the name ends at the next one: "north road.job" gives
    // "north".
    m_jobName = FirstToken(text, kNameSeparators);
}

void Workspace::SetJobNameFromFileName(const std::string& text) {
    size_t dot = text.find('.');
    // Unlike SetJobName this cuts only at the first dot and keeps blanks, so "north road.job"
    // gives "north road". A text without a dot leaves the job name as it was.
    if (dot != std::string::npos) m_jobName = text.substr(0, dot);
}

int16_t Workspace::SetJobFolder(std::string& folder) {
    // A folder in the data folder is measured as the program writes it,
    // "c:\" and the rest, so neither the length of the data folder's own
    // path nor its blanks and dots count.
    // A data folder with no Windows-1252 name holds no folder of the core.
    const std::string root =
        WithoutTrailingSlashes(CorePath(ThePaths().DataDir()).value_or(std::string()));
    // The character after the root must be a slash, or "/data/jobs2" would count as lying inside
    // "/data/jobs".
    const bool inData = !root.empty() && folder.compare(0, root.size(), root) == 0 &&
                        (folder.size() == root.size() || folder[root.size()] == '/');
    std::string taken;
    if (inData) {
        std::string_view rest = std::string_view(folder).substr(root.size());
        if (!rest.empty()) rest.remove_prefix(1);
        // The 3 stands for the "c:\" that replaces the root in the measured length.
        if (3 + rest.size() > kMaxJobFolder) return kFailed;
        // "c:\" holds no separator, so the token starts with it.
        std::string_view token = rest.substr(0, rest.find_first_of(kNameSeparators));
        // With the root "/my data", the folder "/my data/north.old" gives "/my data/north"; the
        // blank in the root does no harm because only the rest is cut. A rest that is empty or
        // starts with a separator gives the root itself.
        taken = token.empty() ? root : root + "/" + std::string(token);
    } else {
        if (folder.size() > kMaxJobFolder) return kFailed;
        taken = FirstToken(folder, kNameSeparators);
        if (taken.empty()) return kFailed;
    }
    m_jobFolder = WithoutTrailingSlashes(taken);
    // The caller's string is changed to the folder really taken; on the failing returns above,
    // both it and m_jobFolder stay untouched.
    folder = m_jobFolder;
    return kDone;
}

void Workspace::SetJobFolderFromPath(std::string& path) {
    size_t slash = path.rfind('/');
    // Only the last part of the path is dropped, and blanks and dots in the folder stay, unlike in
    // SetJobFolder. A path without a slash is taken whole as the folder.
    m_jobFolder = slash == std::string::npos ? path : path.substr(0, slash);
    path = m_jobFolder;
}

fs::path Workspace::JobFilePath(const std::string& suffix) const {
    // An empty path is the refusal, so callers must test for it before opening anything.
    if (m_jobFolder.empty() || !SafeFileName(m_jobName) || !SafeFileName(m_jobName + suffix))
        return {};
    return FsPath(m_jobFolder) / FsPath(m_jobName + suffix);
}

fs::path Workspace::JobFolderPath() const {
    if (m_jobFolder.empty()) return {};
    return FsPath(m_jobFolder);
}

fs::path Workspace::FileDialogFolder() const {
    const fs::path job = JobFolderPath();
    std::error_code ec;
    // The error_code form does not throw; a folder that is gone or cannot be examined falls back
    // to the data folder.
    if (!job.empty() && fs::is_directory(job, ec)) return job;
    return ThePaths().DataDir();
}

std::optional<FoundFile> Workspace::FindFile(const fs::path& path) const {
    const fs::path found = ResolveExisting(path);
    std::error_code ec;
    const fs::file_status status = fs::status(found, ec);
    if (ec || !fs::exists(status)) return std::nullopt;
    FoundFile file;
    file.name = PathText(found.filename());
    // Folders are found as well, but only a regular file is asked for its size. A size that cannot
    // be read becomes 0 and the file still counts as found.
    if (fs::is_regular_file(status)) {
        std::uintmax_t size = fs::file_size(found, ec);
        file.size = ec ? 0 : size;
    }
    return file;
}

int16_t Workspace::FileExists(const fs::path& path, FoundFile* found) const {
    std::optional<FoundFile> file = FindFile(path);
    if (!file) return kFailed;
    if (found) *found = *file;
    return kDone;
}

int16_t Workspace::FindPdfReader() {
    // The program set for the role is tried first and xdg-open second. When neither is found,
    // m_pdfReaderPath keeps its former value.
    for (const std::string& program :
         {TheLauncher().RoleProgram(LaunchRole::PdfReader), std::string("xdg-open")}) {
        if (std::optional<fs::path> found = FindProgram(program)) {
            m_pdfReaderPath = found->string();
            return kDone;
        }
    }
    return kFailed;
}

namespace {

Workspace& ProgramWorkspace() {
    // Built at the first call, not at program start, so its constructor does not run among the
    // other static initialisers.
    static Workspace workspace;
    return workspace;
}

Workspace* g_current = nullptr;

}  // namespace

Workspace& theWorkspace() { return g_current ? *g_current : ProgramWorkspace(); }

// The pointer is only borrowed: the workspace must outlive its time as the current one. Passing
// null goes back to the default instance.
void SetWorkspace(Workspace* workspace) { g_current = workspace; }
