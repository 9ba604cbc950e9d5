#pragma once
// A SoftHSM2 token made for one test in its own temporary folder: security
// officer PIN "tulmab", user PIN kTokenUserPin, and a signing.cfg in the
// program's config folder naming SoftHSM2's module. pkcs11-tool (OpenSC)
// judges what the program wrote. Without softhsm2-util, the module or
// pkcs11-tool the token is not made and Error() says why.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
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

    // signing.cfg with SoftHSM2's module and `lines`, read as at start-up.
    void WriteConfig(const std::string& lines) const {
        std::filesystem::create_directories(ThePaths().ConfigDir());
        std::ofstream(SigningConfig::File()) << "# test token\npkcs11_module = " << m_module.string()
                                             << "\n" << lines;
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

    // pkcs11-tool on the token's module; logged in as the user with `pin`.
    ExternalToolRun Tool(const std::string& arguments, const std::string& pin = "") const {
        std::string command = "pkcs11-tool --module '" + m_module.string() + "' " + arguments;
        if (!pin.empty()) command += " --login --pin '" + pin + "'";
        return RunExternalTool(command);
    }

    // The data objects pkcs11-tool lists: one "label flags" line each.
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
