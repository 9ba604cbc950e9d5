#include "platform/UserText.h"

#include <cstring>
#include <memory>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text a stream of OpenUserTextFile reads from.
struct TextCookie {
    std::string text;
    size_t pos = 0;
};

ssize_t CookieRead(void* cookie, char* buffer, size_t size) {
    auto* source = static_cast<TextCookie*>(cookie);
    const size_t count = std::min(size, source->text.size() - source->pos);
    std::memcpy(buffer, source->text.data() + source->pos, count);
    source->pos += count;
    return static_cast<ssize_t>(count);
}

int CookieClose(void* cookie) {
    delete static_cast<TextCookie*>(cookie);
    return 0;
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
    if (!ReadUserTextFile(path, cookie->text)) return nullptr;
    const cookie_io_functions_t functions{CookieRead, nullptr, nullptr, CookieClose};
    std::FILE* stream = fopencookie(cookie.get(), "r", functions);
    if (stream) cookie.release();
    return stream;
}
