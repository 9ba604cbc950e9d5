#include "platform/UserText.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/FileSystem.h"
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

// What a stream of OpenUserTextFile reads: the file itself, a piece at a
// time (large imports are never held whole), converted as it comes.
struct TextCookie {
    int fd = -1;
    bool utf8 = false;
    std::string pending;  // UTF-8 bytes of a sequence a piece split
    std::string out;      // converted text not handed out yet
    size_t outPos = 0;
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
            source->out += Utf8ToCp1252(source->pending);
            source->pending.clear();
            break;
        }
        if (!source->utf8) {
            source->out.append(chunk, static_cast<size_t>(got));
            continue;
        }
        source->pending.append(chunk, static_cast<size_t>(got));
        const size_t whole = WholeSequences(source->pending);
        source->out += Utf8ToCp1252(std::string_view(source->pending).substr(0, whole));
        source->pending.erase(0, whole);
    }
    const size_t count = std::min(size, source->out.size());
    std::memcpy(buffer, source->out.data(), count);
    source->outPos = count;
    return static_cast<ssize_t>(count);
}

int CookieClose(void* cookie) {
    delete static_cast<TextCookie*>(cookie);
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

bool ReadUserTextFile(const std::filesystem::path& path, std::string& text) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        text.clear();
        return false;
    }
    text = UserTextAsCore(bytes);
    return true;
}

std::istringstream UserTextLines(const std::filesystem::path& path) {
    std::string text;
    ReadUserTextFile(path, text);
    return std::istringstream(std::move(text));
}

std::FILE* OpenUserTextFile(const std::filesystem::path& path) {
    auto cookie = std::make_unique<TextCookie>();
    cookie->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (cookie->fd < 0 || !DecideAndRewind(cookie->fd, cookie->utf8)) return nullptr;
    const cookie_io_functions_t functions{CookieRead, nullptr, nullptr, CookieClose};
    std::FILE* stream = fopencookie(cookie.get(), "r", functions);
    if (stream) cookie.release();
    return stream;
}
