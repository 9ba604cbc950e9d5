#include "output/JobExport.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "drawing/GraphicContainer.h"
#include "drawing/PreCompGraphic.h"
#include "model/JobFile.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "plan/Plan.h"
#include "platform/FileDialog.h"
#include "platform/FileLock.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

WorkspaceSwap::WorkspaceSwap(Workspace& use) : m_kept(&theWorkspace()) { SetWorkspace(&use); }

WorkspaceSwap::~WorkspaceSwap() { SetWorkspace(m_kept); }

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDrivePath(const std::string& text) {
    return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

// True when `name` holds "." and `extension`, in any case with `anyCase`.
bool HasExtension(const std::string& name, const std::string& extension, bool anyCase) {
    if (!anyCase) return name.find("." + extension) != std::string::npos;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find("." + extension) != std::string::npos;
}

// The typed target made into a file: with `keepCase` the name as typed and
// a lower-case extension where one is added, else upper-cased.
ExportTarget TypedTarget(const std::string& typed, const std::string& jobFolder,
                         const std::string& extension, bool keepCase) {
    const size_t cut = typed.find_last_of("\\/");
    const std::string head = cut == std::string::npos ? std::string() : typed.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? typed : typed.substr(cut + 1);
    std::string added = extension;
    if (keepCase)
        for (char& c : added) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else
        // Folder names keep their case here: only the file name is
        // upper-cased.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!HasExtension(name, extension, keepCase))
        name += name.find('.') == std::string::npos ? "." + added : added;

    ExportTarget target;
    if (head.empty()) {
        target.file = FsPath(jobFolder) / FsPath(name);
        return target;
    }
    const std::string text = head + name;
    // The folder below the drive's: the text up to the second separator.
    size_t seps = 0, second = std::string::npos;
    for (size_t i = 0; i < text.size() && second == std::string::npos; ++i)
        if (IsSeparator(text[i]) && ++seps == 2) second = i;
    if (IsDrivePath(text)) {
        target.file = ThePaths().MapWindowsPath(text);
        if (second != std::string::npos && !target.file.empty())
            target.folder = ThePaths().MapWindowsPath(text.substr(0, second));
    } else {
        target.file = FsPath(text);
        if (second != std::string::npos && second > 0) target.folder = FsPath(text.substr(0, second));
    }
    return target;
}

}  // namespace

ExportTarget ResolveExportTarget(const std::string& typed, const std::string& jobFolder) {
    // Kept as typed: an upper-cased name would be another file, and so
    // another lock, beside a job of the same name open in another copy.
    return TypedTarget(typed, jobFolder, "VLX", true);
}

ExportTarget ResolveTypedTarget(const std::string& typed, const std::string& jobFolder,
                                const std::string& extension) {
    return TypedTarget(typed, jobFolder, extension, false);
}

void JobExportForm::Open() {
    m_sources.clear();
    if (MapObj* store = theMapObj())
        for (const auto& [name, drawing] : store->GetGraphicContainers())
            if (drawing && !drawing->IsMarkedDeleted()) m_sources.push_back(drawing->GetName());
    std::sort(m_sources.begin(), m_sources.end());
}

void JobExportForm::AddSource(size_t index) {
    if (index >= m_sources.size()) return;
    const std::string& name = m_sources[index];
    m_exports.insert(std::upper_bound(m_exports.begin(), m_exports.end(), name), name);
}

void JobExportForm::RemoveExport(size_t index) {
    if (index < m_exports.size()) m_exports.erase(m_exports.begin() + static_cast<ptrdiff_t>(index));
}

std::string BrowseStartFolder() {
    const std::optional<std::string> drive = CorePath(ThePaths().MapWindowsPath("C:\\"));
    return drive ? *drive : std::string("C:");
}

void JobExportForm::Browse() {
    FileOpenRequest request;
    request.initialFolder = BrowseStartFolder();
    request.fileName = "*.VLX";
    request.filter = "Job Files ( *.VLX) | *.db | All Files (*.db) |*.db ||";
    if (std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request))
        m_saveAs = *chosen;
}

int16_t JobExportForm::Export() {
    MapObj* open = theMapObj();
    if (m_exports.empty() || m_saveAs.empty() || !open) return 0;
    const ExportTarget target = ResolveExportTarget(m_saveAs, theWorkspace().GetJobFolder());
    // The job written here must not be open in another copy of the
    // program, whose next save would put its own store over the drawings.
    FileLock lock;
    const fs::path ownJob = theWorkspace().JobFilePath(".vlx");
    const fs::path targetFile = ResolveExisting(target.file);
    if ((ownJob.empty() || ResolveExisting(ownJob) != targetFile) &&
        !TakeJobLock(lock, targetFile))
        return 0;

    auto second = std::make_unique<Workspace>();
    auto store = std::make_unique<MapObj>();
    {
        WorkspaceSwap swap(*second);
        JobFileError error;
        if (!store->LoadFile(target.file, &error)) {
            switch (error.kind) {
            case JobFileError::Kind::kNone:
            case JobFileError::Kind::kMissing:
                if (!target.folder.empty()) {
                    std::error_code ec;
                    fs::create_directory(target.folder, ec);
                }
                break;
            case JobFileError::Kind::kUnreadable:
                WarnJobFileUnreadable(PathText(ResolveExisting(target.file)), error.reason);
                return 0;
            case JobFileError::Kind::kDamaged:
                // Saving would replace the file by the exported drawings alone.
                Messages().MessageBox(
                    Format("The job file %s is damaged or incomplete (%s at byte %llu) !\nIt has "
                           "not been opened or changed.",
                           PathText(ResolveExisting(target.file)).c_str(),
                           ArchiveErrorKindText(error.archiveKind),
                           static_cast<unsigned long long>(error.offset)),
                    "Warning", MsgButtons::Ok, MsgIcon::Warning);
                return 0;
            }
        } else if (store->GetLoadStatus() != 1) {
            // Refused by its header, which has said why.
            return 0;
        }
    }

    FrameWaitCursor wait;
    for (const std::string& name : m_exports) {
        if (name.empty()) break;
        GraphicContainer* drawing = open->FindGraphicContainer(name);
        if (!drawing) break;
        std::unique_ptr<GraphicContainer> copy;
        if (drawing->GetContainerKind() == kContainerPlan) {
            auto plan = std::make_unique<PreCompPlan>();
            // The other job labels the plan again as a plan of its own.
            if (auto* own = dynamic_cast<PreCompPlan*>(drawing))
                own->CopyForAnotherJob(*plan);
            else
                drawing->CopyAllTo(*plan);
            copy = std::move(plan);
        } else {
            copy = std::make_unique<PreCompGraphic>();
            drawing->CopyContentsTo(*copy);
        }
        copy->SetName(name);
        store->AddGraphicContainer(copy.release());
    }

    int16_t saved = 0;
    {
        WorkspaceSwap swap(*second);
        saved = store->SaveAs(target.file);
        store.reset();
    }
    second.reset();
    // A failed save has shown its own message.
    if (saved) Messages().MessageBox("Job Exported !", "Info", MsgButtons::Ok, MsgIcon::Information);
    return saved;
}
