#pragma once
// "Export": copies chosen drawings of the open job into another job file,
// new or existing. The form holds the two lists and the target text and
// does what the dialog's handlers do; the Qt dialog (output/ui/ExportDlg.h)
// only shows them and forwards the clicks.
//
// The target job is built in a store of its own under a workspace of its
// own, so that it gets its own header, particulars and settings and the
// open job's are not touched.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class Workspace;

// Puts a workspace into the program-wide pointer for the guard's life; the
// one in place before comes back on every way out.
class WorkspaceSwap {
public:
    explicit WorkspaceSwap(Workspace& use);
    ~WorkspaceSwap();
    WorkspaceSwap(const WorkspaceSwap&) = delete;
    WorkspaceSwap& operator=(const WorkspaceSwap&) = delete;

private:
    Workspace* m_kept;
};

// Where an export goes: the job file, and the folder made when it does not
// exist yet (empty: none).
struct ExportTarget {
    std::filesystem::path file;
    std::filesystem::path folder;
};

// The typed target made into a job file name: the file name as typed,
// given ".vlx" when it holds no ".vlx" in any case ("new" new.vlx,
// "plan.dwg" plan.dwgvlx, "A.VLX" A.VLX); a bare name goes into the job
// folder; a Windows path is mapped to this system's folders. The folder to
// make is the first one below the drive's folder (or below "/"), when the
// target lies deeper.
ExportTarget ResolveExportTarget(const std::string& typed, const std::string& jobFolder);
// The folder the export dialogs' Browse starts in: the one drive C: maps to.
std::string BrowseStartFolder();
// The same rule for another extension (upper case, without the dot), with
// the file name upper-cased ("plan" PLAN.DXF).
ExportTarget ResolveTypedTarget(const std::string& typed, const std::string& jobFolder,
                                const std::string& extension);

class JobExportForm {
public:
    // The names of the open job's drawings not marked deleted, sorted.
    void Open();
    // Double clicks: a source line is added to the export list (twice when
    // clicked twice), an export line removed.
    void AddSource(size_t index);
    void RemoveExport(size_t index);
    // "&Browse": the chosen file into the target text.
    void Browse();
    // "&Export": 1 when the job file was written, else 0.
    int16_t Export();

    std::vector<std::string> m_sources;  // sorted
    std::vector<std::string> m_exports;  // sorted
    std::string m_saveAs;
};
