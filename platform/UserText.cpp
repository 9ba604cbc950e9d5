#include "platform/UserText.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr size_t kChunk = 64 * 1024;

// How much of `bytes`, which hold well-formed UTF-8 cut anywhere, ends on a
// whole sequence: a sequence the cut split is left for the next piece.
size_t WholeSequences(std::string_view bytes) {
    for (size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto b = static_cast<uint8_t>(bytes[bytes.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

// Reads a descriptor to its end, a piece at a time, retrying interrupted reads.
ssize_t ReadPiece(int fd, char* buffer, size_t size) {
    ssize_t got = 0;
    do got = ::read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

// UTF-8 text of a user's file as core text, the first letter Windows-1252
// lacks kept with its line: the lines before `text` are `linesBefore`.
class LackingLetter {
public:
    std::string Convert(std::string_view text, int64_t linesBefore) {
        uint32_t lacking = 0;
        std::string core = Utf8ToCp1252Noting(text, lacking);
        if (lacking == 0 || m_letter != 0) return core;
        // Which line holds it: the text is searched again, line by line.
        int64_t line = linesBefore + 1;
        for (size_t start = 0; start < text.size(); ++line) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            uint32_t found = 0;
            Utf8ToCp1252Noting(text.substr(start, end - start), found);
            if (found != 0) {
                m_letter = found;
                m_line = line;
                break;
            }
            start = end + 1;
        }
        return core;
    }
    // Names the letter, once, for the file read.
    void Tell(const std::filesystem::path& path) const {
        if (m_letter == 0) return;
        Messages().MessageBox(Format("%s line %lld: the letter %s has no Windows-1252 form and is "
                                     "read as \"?\" !",
                                     PathText(path).c_str(), static_cast<long long>(m_line),
                                     LetterName(m_letter).c_str()),
                              "Warning", MsgButtons::Ok, MsgIcon::Warning);
    }

private:
    uint32_t m_letter = 0;
    int64_t m_line = 0;
};

// What a stream of OpenUserTextFile reads: the file itself, a piece at a
// time (large imports are never held whole), converted as it comes.
struct TextCookie {
    int fd = -1;
    bool utf8 = false;
    std::string pending;  // UTF-8 bytes of a sequence a piece split
    std::string out;      // converted text not handed out yet
    size_t outPos = 0;
    std::filesystem::path path;
    int64_t lines = 0;  // lines converted so far
    LackingLetter lacking;
    void Convert(std::string_view text) {
        const std::string core = lacking.Convert(text, lines);
        lines += std::count(core.begin(), core.end(), '\n');
        out += core;
    }
    ~TextCookie() {
        if (fd >= 0) ::close(fd);
    }
};

ssize_t CookieRead(void* cookie, char* buffer, size_t size) {
    auto* source = static_cast<TextCookie*>(cookie);
    source->out.erase(0, source->outPos);
    source->outPos = 0;
    char chunk[kChunk];
    while (source->out.size() < size) {
        const ssize_t got = ReadPiece(source->fd, chunk, sizeof chunk);
        if (got < 0) return -1;
        if (got == 0) {
            source->Convert(source->pending);
            source->pending.clear();
            break;
        }
        if (!source->utf8) {
            source->out.append(chunk, static_cast<size_t>(got));
            continue;
        }
        source->pending.append(chunk, static_cast<size_t>(got));
        const size_t whole = WholeSequences(source->pending);
        source->Convert(std::string_view(source->pending).substr(0, whole));
        source->pending.erase(0, whole);
    }
    const size_t count = std::min(size, source->out.size());
    std::memcpy(buffer, source->out.data(), count);
    source->outPos = count;
    return static_cast<ssize_t>(count);
}

int CookieClose(void* cookie) {
    auto* source = static_cast<TextCookie*>(cookie);
    source->lacking.Tell(source->path);
    delete source;
    return 0;
}

// Reads the open file through once to decide how it is read, and leaves it
// at its text's start (past a byte order mark). False when it cannot be read.
bool DecideAndRewind(int fd, bool& utf8) {
    char chunk[kChunk];
    std::string carried;
    bool first = true;
    off_t textStart = 0;
    utf8 = true;
    for (;;) {
        const ssize_t got = ReadPiece(fd, chunk, sizeof chunk);
        if (got < 0) return false;
        if (got == 0) break;
        std::string_view piece(chunk, static_cast<size_t>(got));
        if (first && StepOverByteOrderMark(piece).size() != piece.size()) {
            piece = StepOverByteOrderMark(piece);
            textStart = static_cast<off_t>(kByteOrderMark.size());
        }
        first = false;
        if (!utf8) continue;
        carried.append(piece);
        const size_t whole = WholeSequences(carried);
        utf8 = IsWellFormedUtf8(std::string_view(carried).substr(0, whole));
        carried.erase(0, whole);
    }
    utf8 = utf8 && IsWellFormedUtf8(carried);
    return ::lseek(fd, textStart, SEEK_SET) == textStart;
}

}  // namespace

std::string_view StepOverByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark ? bytes.substr(kByteOrderMark.size()) : bytes;
}

UserTextEncoding UserTextEncodingOf(std::string_view bytes) {
    return IsWellFormedUtf8(StepOverByteOrderMark(bytes)) ? UserTextEncoding::kUtf8 : UserTextEncoding::kWindows1252;
}

std::string UserTextAsUtf8(std::string_view bytes) {
    const std::string_view text = StepOverByteOrderMark(bytes);
    return UserTextEncodingOf(text) == UserTextEncoding::kUtf8 ? std::string(text) : Cp1252ToUtf8(text);
}

std::string UserTextAsCore(std::string_view bytes) {
    const std::string_view text = StepOverByteOrderMark(bytes);
    return UserTextEncodingOf(text) == UserTextEncoding::kUtf8 ? Utf8ToCp1252(text) : std::string(text);
}

bool ReadUserTextFile(const std::filesystem::path& path, std::string& text, std::string* reason) {
    std::string bytes;
    if (ReadExistingFile(path, bytes, reason) != ReadStatus::kRead) {
        text.clear();
        return false;
    }
    const std::string_view content = StepOverByteOrderMark(bytes);
    if (UserTextEncodingOf(content) == UserTextEncoding::kUtf8) {
        LackingLetter lacking;
        text = lacking.Convert(content, 0);
        lacking.Tell(path);
    } else {
        text = std::string(content);
    }
    return true;
}

std::istringstream UserTextLines(const std::filesystem::path& path) {
    std::string text;
    ReadUserTextFile(path, text);
    return std::istringstream(std::move(text));
}

std::FILE* OpenUserTextFile(const std::filesystem::path& path, std::string* reason) {
    auto cookie = std::make_unique<TextCookie>();
    cookie->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    cookie->path = path;
    if (cookie->fd < 0 || !DecideAndRewind(cookie->fd, cookie->utf8)) {
        if (reason) *reason = std::strerror(errno);
        return nullptr;
    }
    const cookie_io_functions_t functions{CookieRead, nullptr, nullptr, CookieClose};
    std::FILE* stream = fopencookie(cookie.get(), "r", functions);
    if (!stream && reason) *reason = std::strerror(errno);
    if (stream) cookie.release();
    return stream;
}

void TellFileNotOpened(const std::filesystem::path& path, const std::string& reason) {
    Messages().MessageBox(Format("The file %s could not be opened: %s !", PathText(path).c_str(),
                                 reason.empty() ? "unknown error" : reason.c_str()),
                          "Warning", MsgButtons::Ok, MsgIcon::Warning);
}
