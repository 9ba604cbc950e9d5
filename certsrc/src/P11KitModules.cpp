#include "certsrc/src/P11KitModules.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "certsrc/src/TokenModule.h"
#include "platform/Format.h"

#ifndef VLX_P11_SYSTEM_CONFIG
#define VLX_P11_SYSTEM_CONFIG "/etc/pkcs11"
#endif
#ifndef VLX_P11_PACKAGE_MODULES
#define VLX_P11_PACKAGE_MODULES "/usr/share/p11-kit/modules"
#endif

namespace {

std::mutex g_placesMutex;
std::optional<P11KitPlaces> g_places;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A p11-kit configuration file: "key: value" lines, '#' comments. Read
// from the descriptor that was judged.
std::map<std::string, std::string> ReadKeys(int fd) {
    std::string bytes;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got <= 0) break;
        bytes.append(buffer, size_t(got));
        at += got;
        if (bytes.size() > (1 << 20)) break;
    }
    std::map<std::string, std::string> keys;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = Trimmed(bytes.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line.front() == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        keys.emplace(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
    }
    return keys;
}

// Whether `name` is in a p11-kit list ("a, b c").
bool Listed(const std::string& list, const std::string& name) {
    size_t at = 0;
    while (at < list.size()) {
        const size_t end = list.find_first_of(", \t", at);
        if (list.substr(at, end == std::string::npos ? std::string::npos : end - at) == name) return true;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return false;
}

std::string ProgramName() {
    std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    if (name.rfind("lt-", 0) == 0) name.erase(0, 3);
    return name;
}

// One registration as merged so far: its keys, and the files that gave them.
struct Merged {
    std::map<std::string, std::string> keys;
    std::map<std::string, std::string> fileOf;  // key -> file
    std::string refusal;
    std::string refusedFile;
};

}  // namespace

P11KitPlaces P11KitPlaces::Default() {
    P11KitPlaces places;
    places.systemConfig = std::filesystem::path(VLX_P11_SYSTEM_CONFIG) / "pkcs11.conf";
    places.systemModules = std::filesystem::path(VLX_P11_SYSTEM_CONFIG) / "modules";
    places.packageModules = VLX_P11_PACKAGE_MODULES;
    places.moduleFolder = TokenModuleFolder();
    // p11-kit reads no user configuration in a program run with raised
    // rights, nor in one run as root.
    if (!::getauxval(AT_SECURE) && ::getuid() != 0) {
        std::filesystem::path config;
        if (const char* xdg = ::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
            config = xdg;
        } else if (const char* home = ::getenv("HOME"); home && *home) {
            config = std::filesystem::path(home) / ".config";
        }
        if (!config.empty()) {
            places.userConfig = config / "pkcs11" / "pkcs11.conf";
            places.userModules = config / "pkcs11" / "modules";
        }
    }
    return places;
}

P11KitPlaces TheP11KitPlaces() {
    std::lock_guard<std::mutex> lock(g_placesMutex);
    return g_places ? *g_places : P11KitPlaces::Default();
}

void SetP11KitPlaces(std::optional<P11KitPlaces> places) {
    std::lock_guard<std::mutex> lock(g_placesMutex);
    g_places = std::move(places);
}

std::vector<P11KitRegistration> P11KitRegistrations(const P11KitPlaces& places) {
    // Whether the user's own registrations count: "none", "merge" (the
    // default), "only" or "override".
    std::string userConfig = "merge";
    std::string why;
    if (CheckedTokenFile conf = OpenCheckedTokenFile(places.systemConfig.string(), why); conf.fd >= 0) {
        const auto keys = ReadKeys(conf.fd);
        if (auto mode = keys.find("user-config"); mode != keys.end()) userConfig = mode->second;
    }
    std::vector<std::filesystem::path> folders;
    if (userConfig != "none" && !places.userModules.empty()) folders.push_back(places.userModules);
    if (userConfig != "only") {
        folders.push_back(places.systemModules);
        folders.push_back(places.packageModules);
    }
    std::map<std::string, Merged> merged;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".module") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& path : files) {
            Merged& registration = merged[path.stem().string()];
            if (!registration.refusal.empty()) continue;
            std::string refusal;
            CheckedTokenFile file = OpenCheckedTokenFile(path.string(), refusal);
            if (file.fd < 0) {
                // A file that went between the listing and the open names nothing.
                if (refusal.ends_with(" is not there")) continue;
                registration.refusal = refusal;
                registration.refusedFile = path.string();
                continue;
            }
            // The first file that gives a key decides it.
            for (const auto& [key, value] : ReadKeys(file.fd))
                if (registration.keys.emplace(key, value).second) registration.fileOf[key] = path.string();
        }
    }
    const std::string program = ProgramName();
    std::vector<P11KitRegistration> registrations;
    for (const auto& [name, registration] : merged) {
        P11KitRegistration out;
        out.name = name;
        if (!registration.refusal.empty()) {
            out.file = registration.refusedFile;
            out.refusal = registration.refusal;
            registrations.push_back(out);
            continue;
        }
        const auto& keys = registration.keys;
        auto value = [&keys](const char* key) {
            const auto found = keys.find(key);
            return found == keys.end() ? std::string() : found->second;
        };
        const std::string enableIn = value("enable-in"), disableIn = value("disable-in");
        if (!enableIn.empty() ? !Listed(enableIn, program) : Listed(disableIn, program)) continue;
        const std::string module = value("module"), remote = value("remote");
        if (module.empty() && remote.empty()) continue;  // options alone, as p11-kit takes them
        out.file = registration.fileOf.at(module.empty() ? "remote" : "module");
        if (module.empty()) {
            out.refusal = "it is reached through a command or socket (remote: " + remote +
                          "), which the program cannot judge";
        } else {
            out.module = module.front() == '/' ? module : (places.moduleFolder / module).string();
        }
        registrations.push_back(out);
    }
    return registrations;
}

std::string RegisteredModuleRefusal(const P11KitRegistration& registration, const std::string& why) {
    return Format("The token module %s (registered with p11-kit in %s) was not loaded: %s. No token was chosen and no "
                  "PIN was presented.",
                  (registration.module.empty() ? registration.name : registration.module).c_str(),
                  registration.file.c_str(), why.c_str());
}

std::string RegisteredModulesRefusal() {
    for (const P11KitRegistration& registration : P11KitRegistrations()) {
        if (!registration.refusal.empty()) return RegisteredModuleRefusal(registration, registration.refusal);
        const TokenModuleFile module = OpenTokenModuleAt(registration.module);
        if (!module.Ok()) return RegisteredModuleRefusal(registration, module.Refusal());
    }
    return {};
}
