/*
 * Works out the program's root folders, translates fixed Windows paths into them and finds files
 * whose names differ only in case. FromEnvironment gathers the roots into a PathSettings, and the
 * constructor copies them. ThePaths builds the one global object that way on first use unless
 * SetPaths has stored another before. The lookups for settings and stamp files go through
 * FindFile, which tries the exact name before it lists the folder. Failures of the file system
 * come back as empty paths, nullopt or a fallback folder, since the calls take an error_code.
 */
#include "platform/Paths.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/TextCodec.h"

namespace fs = std::filesystem;

// Held through a shared_ptr because a mutex cannot be copied while Paths can; copies thus agree on
// one folder.
struct Paths::TempState {
    std::mutex mutex;
    fs::path dir;
};

namespace {

// Unset and empty variables both come back empty, so callers need a single test.
std::string GetEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path HomeDir() {
    std::string home = GetEnv("HOME");
    if (!home.empty()) return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // The entry's strings lie in the buffer, so the returned path copies pw_dir before the buffer
    // goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return "/";
}

std::optional<fs::path> DriveFromEnv(const char* name) {
    std::string value = GetEnv(name);
    if (value.empty()) return std::nullopt;
    return fs::path(value);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only A to Z are folded; other bytes, accented letters among them, must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

fs::path ExecutableDir() {
    std::error_code ec;
    // The link names the running binary whatever the current folder is; that folder serves only
    // when the link cannot be read.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

}  // namespace

Paths::Paths(const PathSettings& settings)
    : m_installDir(settings.installDir),
      m_dataDir(settings.dataDir),
      m_configDir(settings.configDir),
      m_tempParent(settings.tempParent),
      m_driveA(settings.driveA),
      m_driveB(settings.driveB),
      m_temp(std::make_shared<TempState>()) {
    if (m_tempParent.empty()) {
        std::error_code ec;
        m_tempParent = fs::temp_directory_path(ec);
        if (ec || m_tempParent.empty()) m_tempParent = "/tmp";
    }
}

fs::path Paths::SourceDataDir() {
#ifdef VLX_SOURCE_DATA_DIR
    return fs::path(VLX_SOURCE_DATA_DIR);
#else
    return {};
#endif
}

Paths Paths::FromEnvironment(const fs::path& exeDir, const fs::path& sourceDataDir) {
    PathSettings settings;

    std::string home = GetEnv("VLXWIN32_HOME");
    // Normalised as text, without asking the file system: an exeDir of /opt/app/bin gives
    // /opt/app/share/vlxwin32.
    fs::path shared = (exeDir / ".." / "share" / "vlxwin32").lexically_normal();
    std::error_code ec;
    if (!home.empty())
        settings.installDir = home;
    else if (fs::is_directory(shared, ec))
        settings.installDir = shared;
    else if (!sourceDataDir.empty())
        settings.installDir = sourceDataDir;
    else
        settings.installDir = shared;  // missing: files are simply not found

    std::string data = GetEnv("VLXWIN32_DATA");
    settings.dataDir = data.empty() ? HomeDir() / "vlxdata" : fs::path(data);

    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    std::string config = GetEnv("XDG_CONFIG_HOME");
    fs::path configHome = (!config.empty() && config[0] == '/') ? fs::path(config)
                                                                 : HomeDir() / ".config";
    settings.configDir = configHome / "vlxwin32";

    std::string tmp = GetEnv("TMPDIR");
    settings.tempParent = tmp.empty() ? fs::path("/tmp") : fs::path(tmp);

    settings.driveA = DriveFromEnv("VLXWIN32_DRIVE_A");
    settings.driveB = DriveFromEnv("VLXWIN32_DRIVE_B");
    return Paths(settings);
}

fs::path Paths::TempDir() const {
    // Held across test and creation, so that two threads on first use do not each make a folder.
    std::lock_guard<std::mutex> lock(m_temp->mutex);
    if (m_temp->dir.empty()) {
        // mkdtemp makes the folder with mode 0700 under a unique name.
        std::string pattern = (m_tempParent / "vlxwin32-XXXXXX").string();
        // mkdtemp writes the unique name over the X's, so it needs a writable copy ending in a
        // null byte.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) m_temp->dir = fs::path(buffer.data());
    }
    return m_temp->dir;
}

fs::path Paths::MapWindowsPath(std::string_view windowsPath) const {
    // Anything not starting with a letter and a colon passes here, before separators are touched.
    if (windowsPath.size() < 2 || windowsPath[1] != ':' || !IsAsciiLetter(windowsPath[0]))
        return fs::path(std::string(windowsPath));

    std::vector<std::string_view> parts;
    std::string_view rest = windowsPath.substr(2);
    while (!rest.empty()) {
        size_t end = rest.find_first_of("\\/");
        std::string_view part = rest.substr(0, end);
        // Empty pieces are dropped, so leading and doubled separators do no harm:
        // "c:\vlxdata\\JOB\a.txt" gives vlxdata, JOB and a.txt.
        if (!part.empty()) parts.push_back(part);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }

    fs::path root;
    size_t skip = 0;
    switch (AsciiLower(windowsPath[0])) {
        case 'c':
            root = m_dataDir;
            // Both folder names must match to reach the install folder. "c:\Program Files\Other\x"
            // skips nothing and becomes Program Files/Other/x under the data folder, while
            // "c:\vlxdata\JOB\x" skips one part and becomes JOB/x there.
            if (parts.size() >= 2 && EqualsIgnoringAsciiCase(parts[0], "program files") &&
                EqualsIgnoringAsciiCase(parts[1], "vlxwin32")) {
                root = m_installDir;
                skip = 2;
            } else if (!parts.empty() && EqualsIgnoringAsciiCase(parts[0], "vlxdata")) {
                skip = 1;
            }
            break;
        case 'a':
            if (!m_driveA) return {};
            root = *m_driveA;
            break;
        case 'b':
            if (!m_driveB) return {};
            root = *m_driveB;
            break;
        default:
            return {};
    }

    fs::path result = root;
    for (size_t i = skip; i < parts.size(); ++i) result /= fs::path(std::string(parts[i]));
    return result;
}

namespace {
constexpr std::string_view kSettingsFileName = "vlxwin32.cfg";
}  // namespace

fs::path Paths::SettingsFile() const { return m_configDir / std::string(kSettingsFileName); }

fs::path Paths::SettingsFileToRead() const {
    std::error_code ec;
    fs::path user = SettingsFile();
    if (fs::is_regular_file(user, ec)) return user;
    std::optional<fs::path> defaults = FindFile(m_installDir, kSettingsFileName);
    if (defaults && fs::is_regular_file(*defaults, ec)) return *defaults;
    return {};
}

fs::path Paths::StampFileToRead() const {
    constexpr std::string_view kStampFileName = "lsstamp.txt";
    std::error_code ec;
    // The order decides: the config folder's file hides the install folder's. A match that is not
    // a regular file is passed over.
    for (const fs::path& folder : {m_configDir, m_installDir}) {
        std::optional<fs::path> found = FindFile(folder, kStampFileName);
        if (found && fs::is_regular_file(*found, ec)) return *found;
    }
    return {};
}

namespace {
std::mutex g_pathsMutex;
std::optional<Paths> g_paths;
}  // namespace

const Paths& ThePaths() {
    std::lock_guard<std::mutex> lock(g_pathsMutex);
    if (!g_paths) g_paths.emplace(Paths::FromEnvironment(ExecutableDir()));
    return *g_paths;
}

void SetPaths(const Paths& paths) {
    std::lock_guard<std::mutex> lock(g_pathsMutex);
    if (g_paths)
        *g_paths = paths;
    else
        g_paths.emplace(paths);
}

std::optional<fs::path> FindFile(const fs::path& folder, std::string_view name) {
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    fs::path exact = folder / fs::path(std::string(name));
    // symlink_status does not follow links, so a link counts as existing even when its target is
    // gone.
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;

    std::optional<std::string> best;
    // An empty folder path cannot be listed, so "." is read instead; the result still joins to the
    // empty path and stays a bare name.
    const fs::path listed = folder.empty() ? fs::path(".") : folder;
    for (fs::directory_iterator it(listed, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Listing order is unspecified, so the smallest match is kept to give the same answer each
        // time: of "Job.txt" and "JOB.TXT", the latter wins.
        if (EqualsIgnoringAsciiCase(entry, name) && (!best || entry < *best)) best = entry;
    }
    if (!best) return std::nullopt;
    return folder / *best;
}

fs::path ResolveExisting(const fs::path& p) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(p, ec))) return p;
    // A path ending in a separator has no last name to look up.
    if (!p.has_filename()) return p;
    std::optional<fs::path> found = FindFile(p.parent_path(), p.filename().string());
    return found ? *found : p;
}

bool SafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would fall below 0x20,
        // refusing accented Windows-1252 letters.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

std::string NameWithExtension(std::string_view name, std::string_view extension) {
    std::string out(name);
    // Emptiness is tested first because back() on an empty string is undefined; an empty name
    // gives ".pdf".
    if (out.empty() || out.back() != '.') out += '.';
    out += extension;
    return out;
}

fs::path FsPath(std::string_view corePath) { return fs::path(Cp1252ToUtf8(corePath)); }

std::optional<std::string> CorePath(const fs::path& fsPath) {
    return Utf8ToCp1252Exact(fsPath.native());
}

std::string PathText(const fs::path& fsPath) { return Utf8ToCp1252(fsPath.native()); }
