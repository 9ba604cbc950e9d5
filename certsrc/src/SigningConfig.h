#pragma once
// signing.cfg in the user's configuration folder: the token's security
// officer PIN, the password of the token's .p12 that View Certificate
// opens, and the PKCS#11 module the token is reached through. One
// "key = value" a line; blank lines and lines starting with '#' are
// skipped; a missing key keeps its default. The program only reads it;
// a file others can read is made private (0600) first. Its secrets are
// never shown, logged or written anywhere.

#include <filesystem>
#include <string>

#include "certsrc/src/SecretText.h"

struct SigningConfig {
    SecretText securityOfficerPin{"tulmab"};
    SecretText viewCertificatePassword{"H7KW4MPB"};
    // p11-kit's proxy module, which loads the modules the system configures.
    std::string pkcs11Module = DefaultPkcs11Module();

    static std::string DefaultPkcs11Module();
    static std::filesystem::path File();  // signing.cfg in Paths::ConfigDir

    // The file's values over the defaults; the defaults alone when there is
    // no file or it cannot be read.
    static SigningConfig Read(const std::filesystem::path& file = File());
};

// The settings read when the program started (the defaults until then).
const SigningConfig& TheSigningConfig();
// Reads signing.cfg again into TheSigningConfig.
void LoadSigningConfig();
void SetSigningConfig(SigningConfig config);
