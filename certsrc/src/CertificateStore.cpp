/*
 * Derives the store's paths from the configuration folder at each call and makes its folders
 * private to the user. It also holds the one process-wide prompt pointer through which passwords
 * are asked, with a cancelling prompt standing in while none is set.
 */
#include "certsrc/src/CertificateStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace certstore {

fs::path Folder() { return ThePaths().ConfigDir() / "certstore"; }
fs::path InstalledCertificate() { return Folder() / "store.p12"; }
fs::path TrustedFolder() { return Folder() / "trusted"; }
fs::path CrlFolder() { return Folder() / "crl"; }

namespace {

bool EnsurePrivateFolder(const fs::path& folder, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder.parent_path(), ec);
        // The mode goes to mkdir itself, so the folder is private from the moment it exists.
        // EEXIST counts as success because another process may make it after the check above.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = folder.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    // A folder someone made readable to others is closed again.
    struct stat info {};
    // Mode 0755 has 055 in common with 077, so it is cut to 0700.
    if (::stat(folder.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        ::chmod(folder.c_str(), info.st_mode & 0700);
    return true;
}

}  // namespace

bool Ensure(std::string* error) {
    // The store folder comes first: made as a mere parent of trusted/, it would start with the
    // default mode.
    return EnsurePrivateFolder(Folder(), error) && EnsurePrivateFolder(TrustedFolder(), error) &&
           EnsurePrivateFolder(CrlFolder(), error);
}

}  // namespace certstore

namespace {

class CancellingPasswordPrompt final : public PasswordPromptService {
public:
    std::optional<SecretText> AskPassword(const PasswordRequest&) override { return std::nullopt; }
};

PasswordPromptService* g_prompt = nullptr;

}  // namespace

PasswordPromptService& PasswordPrompts() {
    static CancellingPasswordPrompt none;
    return g_prompt ? *g_prompt : none;
}

void SetPasswordPromptService(PasswordPromptService* service) { g_prompt = service; }

// Saves the earlier service before replacing it, so nested fakes must end in reverse order.
FakePasswordPromptService::FakePasswordPromptService() : m_previous(g_prompt) {
    SetPasswordPromptService(this);
}

FakePasswordPromptService::~FakePasswordPromptService() {
    SetPasswordPromptService(m_previous);
    for (auto& answer : m_answers)
        if (answer) WipeBytes(*answer);
}

std::optional<SecretText> FakePasswordPromptService::AskPassword(const PasswordRequest& request) {
    m_requests.push_back(request);
    if (m_answers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(m_answers.front());
    m_answers.pop_front();
    if (!answer) return std::nullopt;
    SecretText secret(*answer);
    WipeBytes(*answer);
    return secret;
}
