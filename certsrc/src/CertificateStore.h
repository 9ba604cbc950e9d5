#pragma once
// The certificate store: the folder certstore/ in the user's configuration
// folder, private to the user (mode 0700).
//
//   store.p12   the installed certificate; signing from the store uses it
//   trusted/    CA certificates accepted besides the system's
//   crl/        the CRLs the revocation check reads
//
// The installed certificate's password is asked through the password
// prompt each time it is needed and never kept.

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "certsrc/src/SecretText.h"

namespace certstore {

std::filesystem::path Folder();
std::filesystem::path InstalledCertificate();  // store.p12
std::filesystem::path TrustedFolder();
std::filesystem::path CrlFolder();

// Makes the folders that are missing, each with mode 0700, and takes the
// group's and others' rights from the store folder when it has them. False
// when a folder cannot be made.
bool Ensure(std::string* error = nullptr);

}  // namespace certstore

// What the prompt shows.
struct PasswordRequest {
    std::string caption;
    std::string prompt;
};

class PasswordPromptService {
public:
    virtual ~PasswordPromptService() = default;
    // Asks for a password; nullopt when the user cancelled.
    virtual std::optional<SecretText> AskPassword(const PasswordRequest& request) = 0;
};

// The installed prompt; without one every request is answered as cancelled,
// so the core never needs a display. The caller keeps ownership.
PasswordPromptService& PasswordPrompts();
void SetPasswordPromptService(PasswordPromptService* service);

// Answers from a script and records the requests, for tests. Installs
// itself for its life, then puts the previous service back.
class FakePasswordPromptService : public PasswordPromptService {
public:
    FakePasswordPromptService();
    ~FakePasswordPromptService() override;
    FakePasswordPromptService(const FakePasswordPromptService&) = delete;
    FakePasswordPromptService& operator=(const FakePasswordPromptService&) = delete;

    std::optional<SecretText> AskPassword(const PasswordRequest& request) override;

    // Answers given in turn; nullopt is Cancel. When the script runs out the
    // prompt is cancelled.
    std::deque<std::optional<std::string>> m_answers;
    std::vector<PasswordRequest> m_requests;

private:
    PasswordPromptService* m_previous;
};
