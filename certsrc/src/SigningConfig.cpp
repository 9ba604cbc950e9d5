/*
 * Turns the text of a settings file into a SigningConfig and decides whether the token commands
 * may go on with it. Read takes the bytes from ReadPrivately, converts them to UTF-8 and walks the
 * lines; what it cannot accept is collected in the result instead of ending the read. Refusal
 * later turns the first such finding, or an objection to the token module, into one message. The
 * program-wide copy is g_config, which LoadSigningConfig replaces as a whole, so nothing from an
 * earlier read lingers. Refusal does not read the file again, so load first.
 */
#include "certsrc/src/SigningConfig.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "certsrc/src/P11KitModules.h"
#include "certsrc/src/TokenModule.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "platform/UserText.h"

namespace {

// Holds the built-in defaults until a load or SetSigningConfig. TheSigningConfig hands out a
// reference to it, so a later load changes what the holder of that reference sees.
SigningConfig g_config;

// The result is a view into `text` and lives no longer than its owner. '\r' is trimmed so that
// CRLF lines work: " a = b \r" has first 1 and last 5, giving the five characters "a = b".
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The file's bytes, read through one descriptor that is made private
// before anything is read from it. A link is followed (dotfile managers
// and synced folders keep the file elsewhere); the checks are made on the
// file opened. `why` gets the reason a file that is there cannot be read.
std::string ReadPrivately(const std::filesystem::path& file, bool& exists, std::string& why) {
    struct stat entry {};
    // lstat looks at the link itself, so a link to nothing still counts as present. Only ENOENT
    // means absent; another failure is reported, or the defaults would silently stand in for a
    // file that is there.
    exists = ::lstat(file.c_str(), &entry) == 0;
    if (!exists) {
        if (errno != ENOENT) {
            exists = true;
            why = "cannot be examined";
        }
        return {};
    }
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer. The checks below use this
    // descriptor, so they hold for the very file that is read, even if the path is changed
    // meanwhile.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = errno == ENOENT ? "is a link to a file that is not there"
              : errno == EACCES ? "cannot be read (no permission)"
                                : "cannot be opened";
        return {};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = "is not a file";
        return {};
    }
    // The file names the library every PIN goes to: it must be the user's
    // own (or the system administrator's), and no one else may have been
    // able to write it. Read rights alone are taken away.
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        ::close(fd);
        why = "belongs to another user";
        return {};
    }
    // 022 is the write bit of group and others: 0664 leaves 020 and is refused, while 0644 leaves
    // 0 and goes on to be made private.
    if ((info.st_mode & 022) != 0) {
        ::close(fd);
        why = "can be written by other users (chmod 600 makes it private)";
        return {};
    }
    // The mask keeps the owner's read and write bits, so 0644 becomes 0600. A mode such as 0400
    // needs no change and skips the fchmod.
    if ((info.st_mode & 077) != 0 && ::fchmod(fd, info.st_mode & 0600) != 0) {
        ::close(fd);
        why = "can be read by other users and could not be made private";
        return {};
    }
    std::string bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(got));
    ::close(fd);
    // read gives 0 at the end and -1 on an error. The part read so far may already hold a PIN, so
    // it is wiped.
    if (got < 0) {
        WipeBytes(bytes);
        why = "cannot be read";
        return {};
    }
    // UTF-16 (as some Windows editors save) holds zero bytes no text here has.
    if (bytes.find('\0') != std::string::npos) {
        WipeBytes(bytes);
        why = "is not text in UTF-8 or Windows-1252 (UTF-16?)";
        return {};
    }
    return bytes;
}

}  // namespace

std::filesystem::path SigningConfig::File() { return ThePaths().ConfigDir() / "signing.cfg"; }

SigningConfig SigningConfig::Read(const std::filesystem::path& file) {
    SigningConfig config;
    std::string bytes = ReadPrivately(file, config.exists, config.unreadable);
    std::string text = UserTextAsUtf8(bytes);
    WipeBytes(bytes);
    // `rest`, and the line, key and value views cut from it, point into `text`, which must stay
    // unchanged until the loop is done.
    std::string_view rest = text;
    // The lines each key was given on.
    std::vector<std::pair<std::string, std::vector<int>>> given;
    // A list searched in order, not a map, so the message names the keys in the order the file
    // first gives them.
    auto note = [&](std::string_view key, int number) {
        for (auto& [name, lines] : given)
            if (name == key) {
                lines.push_back(number);
                return;
            }
        given.push_back({std::string(key), {number}});
    };
    // Blank and comment lines are counted too, so the numbers match those of an editor. A last
    // line without '\n' is taken whole and leaves `rest` empty, which ends the loop.
    for (int number = 1; !rest.empty(); ++number) {
        const size_t end = rest.find('\n');
        const std::string_view line = Trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // The first '=' splits the line, so a value may hold more of them: "token_label = a=b"
        // gives "a=b".
        const size_t equals = line.find('=');
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : Trimmed(line.substr(equals + 1));
        const bool setting = equals != std::string_view::npos;
        if (setting && (key == "security_officer_pin" || key == "view_certificate_password" ||
                        key == "pkcs11_module" || key == "token_label"))
            note(key, number);
        if (setting && key == "security_officer_pin") {
            config.securityOfficerPin = SecretText(value);
            config.hasSecurityOfficerPin = true;
            config.securityOfficerPinLine = number;
            config.emptySecurityOfficerPinLine = value.empty() ? number : 0;
        } else if (setting && key == "view_certificate_password") {
            config.viewCertificatePassword = SecretText(value);
        } else if (setting && key == "pkcs11_module") {
            config.pkcs11Module = std::string(value);
        } else if (setting && key == "token_label") {
            config.tokenLabel = std::string(value);
        } else {
            // Only the key is named: a line without "=" may be a secret.
            config.linesNotUnderstood.push_back(
                equals == std::string_view::npos ? "line " + std::to_string(number)
                                                 : "line " + std::to_string(number) + " (" + Utf8ToCp1252(key) + ")");
        }
    }
    WipeBytes(text);
    // `given` owns copies of its keys, so it can still be used after `text` is wiped.
    for (const auto& [key, lines] : given) {
        if (lines.size() < 2) continue;
        std::string numbers;
        for (size_t i = 0; i < lines.size(); ++i)
            numbers += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[i]);
        config.keysGivenTwice.push_back(key + " on lines " + numbers);
    }
    return config;
}

std::string SigningConfig::Refusal() const {
    const std::string file = PathText(File());
    auto joined = [](const std::vector<std::string>& parts) {
        std::string text;
        for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
        return text;
    };
    if (!unreadable.empty())
        return file + " " + unreadable + ": no token was chosen and no PIN was presented.";
    if (!linesNotUnderstood.empty())
        return file + " holds lines the program does not understand (" + joined(linesNotUnderstood) +
               "): no token was chosen and no PIN was presented.";
    if (!keysGivenTwice.empty())
        return file + " gives a key more than once (" + joined(keysGivenTwice) +
               "): no token was chosen and no PIN was presented.";
    // The module that would receive the PINs is judged before any is asked.
    if (const std::string changed = ChangedTokenModule(); !changed.empty())
        return "The token module " + changed + ". No token was chosen and no PIN was presented.";
    // A named module that passes and does not reach the p11-kit registrations settles the matter.
    // Otherwise the registered modules are judged too, just as when none is named.
    if (!pkcs11Module.empty()) {
        const TokenModuleFile module = OpenTokenModule(pkcs11Module, TheP11KitPlaces().moduleFolder);
        if (!module.Ok()) return TokenModuleRefusal(pkcs11Module, file, module.Refusal());
        if (!module.reachesRegistrations) return {};
    }
    return RegisteredModulesRefusal();
}

const SigningConfig& TheSigningConfig() { return g_config; }

void LoadSigningConfig() { g_config = SigningConfig::Read(); }

void SetSigningConfig(SigningConfig config) { g_config = std::move(config); }
