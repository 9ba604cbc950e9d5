/*
 * Passes requests for file names to whichever dialog service is installed, and holds the helpers
 * that split a filter and recognise hidden files. The installed service is a single pointer shared
 * by the whole program; while it is null, a built-in service answers every request as cancelled.
 * The fake remembers the service it replaced and puts it back when destroyed, so nested fakes must
 * be destroyed in the reverse order of their creation.
 */
#include "platform/FileDialog.h"

#include <filesystem>
#include <system_error>

namespace {

class CancellingFileDialog final : public FileDialogService {
public:
    std::optional<std::string> AskOpenFileName(const FileOpenRequest&) override {
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> AskOpenFileNames(const FileOpenRequest&) override {
        return std::nullopt;
    }
};

FileDialogService* g_service = nullptr;

// Returns a view into the caller's text, so that text must outlive the result. Only spaces and
// tabs are removed, and a text of nothing else comes back empty.
std::string_view TrimmedBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter) {
    // Split at '|'; the list ends at the first empty part (the "||").
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Equality is allowed so that a bar at the very end still yields a last empty part: "a|b||"
    // splits into "a", "b", "" and "".
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        const size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    std::vector<FileFilterEntry> entries;
    // Parts are taken in pairs, description then patterns; a description left over without a
    // partner is ignored.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() || parts[i + 1].empty()) break;
        FileFilterEntry entry;
        entry.description = std::string(parts[i]);
        std::string_view patterns = parts[i + 1];
        size_t from = 0;
        while (from <= patterns.size()) {
            const size_t semi = patterns.find(';', from);
            const size_t to = semi == std::string_view::npos ? patterns.size() : semi;
            // "*.txt; *.tps" gives "*.txt" and "*.tps", and the empty piece after a closing
            // semicolon is dropped.
            const std::string_view pattern = TrimmedBlanks(patterns.substr(from, to - from));
            if (!pattern.empty()) entry.patterns.emplace_back(pattern);
            if (semi == std::string_view::npos) break;
            from = semi + 1;
        }
        // An entry with only blank patterns, such as " ; ", is left out, but the pairs after it
        // are still read.
        if (!entry.patterns.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

bool IsHiddenFile(const FileOpenRequest& request, const std::string& path) {
    // Names first: a listing of many files resolves only the few alike.
    const std::filesystem::path name = std::filesystem::path(path).filename();
    bool alike = false;
    for (const std::string& hidden : request.hiddenFiles)
        if (std::filesystem::path(hidden).filename() == name) alike = true;
    if (!alike) return false;
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
    // A path that cannot be resolved counts as not hidden, so it stays in the listing.
    if (ec) return false;
    for (const std::string& hidden : request.hiddenFiles) {
        const std::filesystem::path other = std::filesystem::weakly_canonical(hidden, ec);
        // A hidden file that fails to resolve is passed over; the next call sets ec anew, so one
        // failure does not affect the others.
        if (!ec && other == file) return true;
    }
    return false;
}

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

FileDialogService& FileDialogs() {
    static CancellingFileDialog none;
    return g_service ? *g_service : none;
}

void SetFileDialogService(FileDialogService* service) { g_service = service; }

// The old pointer is saved before the body installs this object; the other way round, the fake
// would save itself.
FakeFileDialogService::FakeFileDialogService() : m_previous(g_service) {
    SetFileDialogService(this);
}

FakeFileDialogService::~FakeFileDialogService() { SetFileDialogService(m_previous); }

std::optional<std::string> FakeFileDialogService::AskOpenFileName(
    const FileOpenRequest& request) {
    m_requests.push_back(request);
    m_multiRequests.push_back(false);
    if (m_answers.empty()) return std::nullopt;
    // Moved out before pop_front destroys the element. A scripted nullopt also means Cancel, but
    // unlike an empty script it uses up an entry.
    std::optional<std::string> answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

std::optional<std::vector<std::string>> FakeFileDialogService::AskOpenFileNames(
    const FileOpenRequest& request) {
    m_requests.push_back(request);
    // Pushed together with the request, so an index means the same call in both lists.
    m_multiRequests.push_back(true);
    if (m_multiAnswers.empty()) return std::nullopt;
    std::optional<std::vector<std::string>> answer = std::move(m_multiAnswers.front());
    m_multiAnswers.pop_front();
    return answer;
}
