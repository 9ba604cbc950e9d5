#pragma once
// A SoftHSM2 token made for one test in its own temporary folder: label
// "vlxtoken", security officer PIN "tulmab", user PIN kTokenUserPin, and a
// signing.cfg in the program's config folder naming SoftHSM2's module (or
// none, for a module registered with p11-kit: PrivateP11KitHome). Other
// tokens can be added beside it. pkcs11-tool (OpenSC) judges what the
// program wrote, on the token "vlxtoken". Without softhsm2-util, the module or
// pkcs11-tool the token is not made and Error() says why.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "certsrc/src/SigningConfig.h"
#include "platform/Paths.h"
#include "support/ExternalTool.h"

inline constexpr const char* kTokenUserPin = "Pin-2468";
inline constexpr const char* kTokenSoPin = "tulmab";

class SoftHsmToken {
public:
    // `folder` holds the token; `configLines` are added to signing.cfg.
    explicit SoftHsmToken(const std::filesystem::path& folder, const std::string& configLines = "") {
        m_module = Module();
        if (m_module.empty()) {
            m_error = "SoftHSM2's module is not installed (scripts/setup-deps)";
            return;
        }
        if (RunExternalTool("pkcs11-tool --version").status == 127) {
            m_error = "pkcs11-tool is not installed (scripts/setup-deps)";
            return;
        }
        std::filesystem::create_directories(folder / "tokens");
        const std::filesystem::path conf = folder / "softhsm2.conf";
        std::ofstream(conf) << "directories.tokendir = " << (folder / "tokens").string()
                            << "\nobjectstore.backend = file\nlog.level = ERROR\n";
        ::setenv("SOFTHSM2_CONF", conf.c_str(), 1);
        const ExternalToolRun init = RunExternalTool(
            std::string("softhsm2-util --init-token --free --label vlxtoken --so-pin ") + kTokenSoPin +
            " --pin " + kTokenUserPin);
        if (init.status != 0) {
            m_error = "softhsm2-util: " + init.output;
            return;
        }
        WriteConfig(configLines);
        m_ready = true;
    }
    ~SoftHsmToken() {
        ::unsetenv("SOFTHSM2_CONF");
        SetSigningConfig(SigningConfig{});
    }
    SoftHsmToken(const SoftHsmToken&) = delete;
    SoftHsmToken& operator=(const SoftHsmToken&) = delete;

    bool Ready() const { return m_ready; }
    const std::string& Error() const { return m_error; }

    // signing.cfg with SoftHSM2's module (unless `withModule` is false)
    // and `lines`, read as at start-up.
    void WriteConfig(const std::string& lines, bool withModule = true) const {
        std::filesystem::create_directories(ThePaths().ConfigDir());
        // A signing.cfg that is there carries the token's security officer
        // PIN: the built-in one stands in only where there is no file.
        const bool soPinGiven = lines.find("security_officer_pin") != std::string::npos;
        std::ofstream(SigningConfig::File())
            << "# test token\n"
            << (withModule ? "pkcs11_module = " + m_module.string() + "\n" : std::string())
            << (soPinGiven ? std::string() : std::string("security_officer_pin = ") + kTokenSoPin + "\n") << lines;
        std::filesystem::permissions(SigningConfig::File(), std::filesystem::perms(0600));
        LoadSigningConfig();
    }

    static std::filesystem::path Module() {
        for (const char* candidate : {"/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so",
                                      "/usr/lib/aarch64-linux-gnu/softhsm/libsofthsm2.so",
                                      "/usr/lib/softhsm/libsofthsm2.so"}) {
            if (std::filesystem::exists(candidate)) return candidate;
        }
        return {};
    }

    // Another initialised token beside "vlxtoken", listed before it when
    // `listedFirst` (SoftHSM2 lists its tokens in the order of their
    // random serial numbers, so it is made again until it is). A
    // "vlxtoken" whose serial happens to be low leaves almost no room
    // before it, so from the second try on it is made anew too: call this
    // before anything is put on it. False with Error() when it cannot be
    // made.
    bool AddToken(const std::string& label, const std::string& soPin, const std::string& pin, bool listedFirst) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            if (attempt > 0 && listedFirst) {
                RunExternalTool("softhsm2-util --delete-token --token vlxtoken");
                const ExternalToolRun again = RunExternalTool(
                    std::string("softhsm2-util --init-token --free --label vlxtoken --so-pin ") + kTokenSoPin +
                    " --pin " + kTokenUserPin);
                if (again.status != 0) {
                    m_error = "softhsm2-util: " + again.output;
                    return false;
                }
            }
            const ExternalToolRun init = RunExternalTool("softhsm2-util --init-token --free --label " + label +
                                                         " --so-pin " + soPin + " --pin " + pin);
            if (init.status != 0) {
                m_error = "softhsm2-util: " + init.output;
                return false;
            }
            const std::string listed = RunExternalTool("pkcs11-tool --module '" + m_module.string() + "' -L").output;
            const size_t other = listed.find("token label        : " + label);
            const size_t mine = listed.find("token label        : vlxtoken");
            if (!listedFirst || (other != std::string::npos && other < mine)) return true;
            RunExternalTool("softhsm2-util --delete-token --token " + label);
        }
        m_error = "the token " + label + " could not be listed first";
        return false;
    }

    // The flags pkcs11-tool lists for the token of `label`.
    std::string TokenFlags(const std::string& label) const {
        const std::string listed = RunExternalTool("pkcs11-tool --module '" + m_module.string() + "' -L").output;
        const size_t at = listed.find("token label        : " + label + "\n");
        if (at == std::string::npos) return "(no token " + label + ")";
        const size_t flags = listed.find("token flags", at);
        return listed.substr(flags, listed.find('\n', flags) - flags);
    }

    // pkcs11-tool on the token "vlxtoken"; logged in as the user with `pin`.
    ExternalToolRun Tool(const std::string& arguments, const std::string& pin = "") const {
        std::string command = "pkcs11-tool --module '" + m_module.string() + "' --token-label vlxtoken " + arguments;
        if (!pin.empty()) command += " --login --pin '" + pin + "'";
        return RunExternalTool(command);
    }

    // The data objects pkcs11-tool lists: one "label flags" line each, sorted.
    std::vector<std::string> DataObjects(const std::string& pin = "") const {
        const ExternalToolRun run = Tool("--list-objects --type data", pin);
        std::vector<std::string> objects;
        size_t at = 0;
        while ((at = run.output.find("Data object", at)) != std::string::npos) {
            const size_t next = run.output.find("Data object", at + 1);
            const std::string block = run.output.substr(at, next == std::string::npos ? next : next - at);
            auto field = [&block](const std::string& name) {
                const size_t start = block.find(name);
                if (start == std::string::npos) return std::string();
                const size_t end = block.find('\n', start);
                std::string value = block.substr(start + name.size(), end - start - name.size());
                value.erase(0, value.find_first_not_of(' '));
                return value;
            };
            objects.push_back(field("label:") + " " + field("flags:"));
            at = next;
        }
        std::sort(objects.begin(), objects.end());
        return objects;
    }

    // The value of the object labelled "EF03", read with the user PIN.
    std::string ReadCertificateObject(const std::filesystem::path& out, const std::string& pin) const {
        std::filesystem::remove(out);
        Tool("--read-object --type data --label EF03 -o '" + out.string() + "'", pin);
        std::ifstream in(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path m_module;
    std::string m_error;
    bool m_ready = false;
};

// p11-kit's user configuration in a private home for the test's life: a
// module file registering SoftHSM2 under the name the system's own package
// uses, so it stands in for it. The machine's configuration is not touched.
class PrivateP11KitHome {
public:
    explicit PrivateP11KitHome(const std::filesystem::path& home) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            if (const char* value = ::getenv(name)) m_saved.emplace_back(name, value);
        const std::filesystem::path modules = home / ".config" / "pkcs11" / "modules";
        std::filesystem::create_directories(modules);
        std::ofstream(modules / "softhsm2.module") << "module: " << SoftHsmToken::Module().string() << "\n";
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    }
    ~PrivateP11KitHome() {
        ::unsetenv("HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        for (const auto& [name, value] : m_saved) ::setenv(name.c_str(), value.c_str(), 1);
    }
    PrivateP11KitHome(const PrivateP11KitHome&) = delete;
    PrivateP11KitHome& operator=(const PrivateP11KitHome&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};
