#pragma once
// The PKCS#11 modules registered with p11-kit, read as p11-kit reads them
// (the user's ~/.config/pkcs11/modules, the system's /etc/pkcs11/modules
// and the packages' folder; a name in the user's folder before the same
// name elsewhere, key by key; `user-config` of the system's pkcs11.conf;
// `enable-in` / `disable-in` for this program), so that the token commands
// load these modules themselves, each held to the module rule with every
// library it brings in (certsrc/src/TokenModule.h), instead of handing
// p11-kit the registry to load unchecked. A registration file is read
// only when it, too, passes the rule: whoever may write it chooses the
// module.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct P11KitPlaces {
    std::filesystem::path systemConfig;    // pkcs11.conf (user-config)
    std::filesystem::path userConfig;      // the user's pkcs11.conf
    std::filesystem::path userModules;     // ~/.config/pkcs11/modules
    std::filesystem::path systemModules;   // /etc/pkcs11/modules
    std::filesystem::path packageModules;  // the packages' folder
    std::filesystem::path moduleFolder;    // where a relative module path is
    // The places p11-kit uses, the user's from HOME and XDG_CONFIG_HOME
    // (none for root, or with raised rights, as p11-kit reads none then).
    static P11KitPlaces Default();
};

// The places read (the default ones unless a test set others).
P11KitPlaces TheP11KitPlaces();
void SetP11KitPlaces(std::optional<P11KitPlaces> places);

struct P11KitRegistration {
    std::string name;    // the file name without ".module"
    std::string file;    // the registration file that names the module
    std::string module;  // the module's full path
    // Why it is not taken (its file is not the user's or the system's, it
    // names a remote module); empty when its module may be judged.
    std::string refusal;
};

// The registrations enabled for this program, in p11-kit's order (by name).
std::vector<P11KitRegistration> P11KitRegistrations(const P11KitPlaces& places = TheP11KitPlaces());

// The message that stops the token commands for a registration refused,
// or for its module refused (`why`): it names the module and the file.
std::string RegisteredModuleRefusal(const P11KitRegistration& registration, const std::string& why);

// The first registered module that may not be loaded, as the message that
// stops the token commands; empty when each may be.
std::string RegisteredModulesRefusal();
