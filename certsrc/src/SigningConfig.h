#pragma once
// signing.cfg in the user's configuration folder: the token's security
// officer PIN (presented only by Init Token and Install Certificate to
// Token), the password of the token's .p12 that View Certificate opens,
// the PKCS#11 module the token is reached through and the label of the
// token to use. The token commands read it when they start. One
// "key = value" a line; blank lines and lines starting with '#' are
// skipped; a missing key keeps its default; a key given twice stops the
// token commands. The program only reads it: a file others can read is
// made private (0600) first; one another user owns, or that others can
// write, is not read at all (whoever can write it chooses the module that
// gets every PIN), as OpenSSH treats its own configuration. The file is read
// as every text file a user edits (platform/UserText.h: a byte order mark
// stepped over, UTF-8 unless it is not well-formed, then Windows-1252), and
// its secrets are kept as UTF-8, every letter as written. They are never
// shown, logged or written anywhere.

#include <filesystem>
#include <string>
#include <vector>

#include "certsrc/src/SecretText.h"

struct SigningConfig {
    SecretText securityOfficerPin{"tulmab"};
    SecretText viewCertificatePassword{"H7KW4MPB"};
    // A PKCS#11 module (a path, or a name p11-kit finds in its module
    // folder); empty: the modules registered with p11-kit.
    std::string pkcs11Module;
    // The label of the token to use; empty: the one token present, or the
    // one holding the certificate file.
    std::string tokenLabel;
    // Whether the file set security_officer_pin, and the lines it holds
    // that are no setting ("line 3 (securty_officer_pin)"; never a value):
    // the built-in PIN is not presented in place of a line misspelt.
    bool hasSecurityOfficerPin = false;
    std::vector<std::string> linesNotUnderstood;
    // Keys given more than once, with their lines ("token_label on lines 2
    // and 5"): which one was meant cannot be told.
    std::vector<std::string> keysGivenTwice;
    // The line that sets security_officer_pin (0: none does).
    int securityOfficerPinLine = 0;
    // The line that sets security_officer_pin to nothing (0: none does):
    // an empty PIN is never presented.
    int emptySecurityOfficerPinLine = 0;
    // Why a file that is there could not be read (a link to nothing, a
    // folder, no permission, UTF-16, another user's, others may write it);
    // empty when it was read or is absent.
    std::string unreadable;
    // True when something is at the file's path.
    bool exists = false;

    static std::filesystem::path File();  // signing.cfg in Paths::ConfigDir

    // The file's values over the defaults; the defaults alone when there is
    // no file, and `unreadable` said when one is there but cannot be read.
    // A link is read through to its file.
    static SigningConfig Read(const std::filesystem::path& file = File());

    // Why the token commands may not use the file (unreadable, a line not
    // understood, a key given twice, a module that may not be loaded: the
    // pkcs11_module named, or without one a module registered with p11-kit,
    // certsrc/src/TokenModule.h), as the message that stops them; empty
    // when they may.
    std::string Refusal() const;
};

// The settings last read (the defaults until then).
const SigningConfig& TheSigningConfig();
// Reads signing.cfg again into TheSigningConfig.
void LoadSigningConfig();
void SetSigningConfig(SigningConfig config);
