#pragma once
// The file-open dialog as the core asks for it. The program installs the Qt
// form at start-up; tests install FakeFileDialogService. Without an
// installed service every request is answered as cancelled, so core code
// never needs a display.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One request, in the terms the program was written with.
struct FileOpenRequest {
    // Default extension, as stored by the caller ("*.ncp", ".tps", "txt").
    std::string defaultExtension;
    // The name the dialog starts with; a name with a wildcard ("*.ncp")
    // filters the listing.
    std::string fileName;
    // "description|pattern|description|pattern||"; a pattern may list
    // several, separated by ';'.
    std::string filter;
    // The folder the dialog opens in; empty for the dialog's own choice.
    std::string initialFolder;
    // Files the listing leaves out although a pattern matches them (a job's
    // own binary file beside the text files asked for), as full paths.
    std::vector<std::string> hiddenFiles;
};

// Whether `path` is one of the request's hidden files: the same file,
// however either path is spelled (".." and links resolved).
bool IsHiddenFile(const FileOpenRequest& request, const std::string& path);

// One entry of a filter: what the user reads and the patterns it lists,
// each trimmed of blanks.
struct FileFilterEntry {
    std::string description;
    std::vector<std::string> patterns;
};

// The entries of a "description|pattern|...||" filter, in order, up to the
// first empty part. Blank patterns are dropped, and with them an entry left
// without any.
std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter);

// True when the name holds a wildcard ('*' or '?').
bool HasWildcard(std::string_view name);

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Runs the modal dialog; the chosen file's full path, or nullopt when
    // the user cancelled.
    virtual std::optional<std::string> AskOpenFileName(const FileOpenRequest& request) = 0;
    // The same dialog letting the user choose several files: their full
    // paths in the order the dialog gives them, or nullopt on Cancel.
    virtual std::optional<std::vector<std::string>> AskOpenFileNames(
        const FileOpenRequest& request) = 0;
};

// The installed service; setting null restores the default (always
// cancelled). The caller keeps ownership.
FileDialogService& FileDialogs();
void SetFileDialogService(FileDialogService* service);

// Records every request and answers from a script, for tests. Installs
// itself for its life, then puts the previous service back.
class FakeFileDialogService : public FileDialogService {
public:
    FakeFileDialogService();
    ~FakeFileDialogService() override;
    FakeFileDialogService(const FakeFileDialogService&) = delete;
    FakeFileDialogService& operator=(const FakeFileDialogService&) = delete;

    std::optional<std::string> AskOpenFileName(const FileOpenRequest& request) override;
    std::optional<std::vector<std::string>> AskOpenFileNames(const FileOpenRequest& request) override;

    // Answers given in turn; nullopt is Cancel. When the script runs out
    // the dialog is cancelled.
    std::deque<std::optional<std::string>> m_answers;
    // The answers of the several-files form, in turn, as above.
    std::deque<std::optional<std::vector<std::string>>> m_multiAnswers;
    // Every request of either form, in order; m_multiRequests marks which
    // were of the several-files form.
    std::vector<FileOpenRequest> m_requests;
    std::vector<bool> m_multiRequests;

private:
    FileDialogService* m_previous;
};
