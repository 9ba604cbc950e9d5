#include "entry/TextFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/UserText.h"

// One entry listing the patterns of every file of a submission set.
const char* const TextFileReader::kLineFileFilter =
    "PMX/VLXWIN Files (*.ncp)|*.job;*.bkl;*.lot;*.bdy;*.tps;*.TXT|All Files (*.*)|*.*||";

namespace {

constexpr size_t kReadChunk = 64 * 1024;
constexpr int kCtrlZ = 0x1A;

// Fields of a line record, in the order they come.
enum RecordField : size_t {
    kFieldFromName,
    kFieldFromMark,
    kFieldFromStone,
    kFieldToName,
    kFieldToMark,
    kFieldToStone,
    kFieldBearing,
    kFieldDistance,
    kFieldSkipped1,
    kFieldSkipped2,
    kFieldBookName,
    kRecordFields,
};

bool IsRecordSeparator(char c) { return c == ',' || c == '\t' || c == '\r' || c == '\n'; }
bool IsPointSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimmedBlanks(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return std::string(text.substr(begin, end - begin));
}

// The pieces between separators; runs of separators give no empty pieces.
template <typename IsSeparator>
std::vector<std::string_view> Split(std::string_view line, IsSeparator isSeparator) {
    std::vector<std::string_view> pieces;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isSeparator(line[pos])) ++pos;
        if (pos >= line.size()) break;
        size_t end = pos;
        while (end < line.size() && !isSeparator(line[end])) ++end;
        pieces.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return pieces;
}

bool IsPlainDecimal(std::string_view text) {
    for (char c : text)
        if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;
    return true;
}

// A whole number with an optional sign: leading blanks, then digits.
bool HasWholeNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// A value written as mantissa and exponent joined by "D" or "+", as in
// 1.2345670D+03. 1 with the value; 5 when no exponent follows; 4 when the
// mantissa or the exponent is no number.
int16_t ConvertExponentToken(std::string_view token, double& value) {
    const auto isMark = [](char c) { return c == 'D' || c == '+'; };
    const std::vector<std::string_view> parts = Split(token, isMark);
    if (parts.size() < 2) return kNoPointInLine;
    size_t used = 0;
    const double mantissa = ParseDoublePrefix(parts[0], &used);
    if (used == 0 || !HasWholeNumber(parts[1])) return kEndOfInput;
    const int64_t exponent = std::clamp<int64_t>(ParseInt64(parts[1]), -9999, 9999);
    // Read as one decimal text so the value is the nearest double
    // (1234.567, not 1.234567 times 1000).
    const std::string_view digits = parts[0].substr(0, used);
    bool overflowed = false;
    const double result =
        IsPlainDecimal(digits)
            ? ParseDoublePrefix(std::string(digits) + "e" + std::to_string(exponent), nullptr,
                                &overflowed)
            : mantissa * std::pow(10.0, static_cast<double>(exponent));
    if (overflowed || !std::isfinite(result)) return kEndOfInput;
    value = result;
    return kDone;
}

}  // namespace

TextFileReader::~TextFileReader() = default;

// ---- The stream

bool TextFileReader::Fill() {
    if (m_atEnd || !m_stream) return false;
    if (m_buffer.size() != kReadChunk) m_buffer.resize(kReadChunk);
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_stream.get());
    m_pos = 0;
    if (m_end == 0) {
        m_atEnd = true;
        // A read that failed is no end of the file: what follows was not
        // read, and the user is told so.
        if (std::ferror(m_stream.get()) && !m_readFailed) {
            m_readFailed = true;
            Messages().MessageBox(
                Format("The file %s could not be read after line %lld !\nThe rest of the file "
                       "was not read.",
                       PathText(m_openPath).c_str(), static_cast<long long>(m_linesRead)),
                "Warning", MsgButtons::Ok, MsgIcon::Warning);
        }
    }
    return m_end > 0;
}

int TextFileReader::PeekByte() {
    if (m_pos == m_end && !Fill()) return EOF;
    const int c = static_cast<unsigned char>(m_buffer[m_pos]);
    if (c == kCtrlZ) {
        // Text mode ends the file here.
        m_atEnd = true;
        m_pos = m_end = 0;
        return EOF;
    }
    return c;
}

bool TextFileReader::SkipByteOrderMark() {
    static constexpr char kMark[] = "\xEF\xBB\xBF";
    if (PeekByte() == EOF) return false;
    // A file's first read holds its first bytes whole.
    if (m_end - m_pos < 3 || std::memcmp(m_buffer.data() + m_pos, kMark, 3) != 0) return false;
    m_pos += 3;
    return true;
}

bool TextFileReader::AtEndOfFile() { return PeekByte() == EOF; }

int TextFileReader::NextByte() {
    const int c = PeekByte();
    if (c != EOF) ++m_pos;
    return c;
}

bool TextFileReader::ReadPiece(std::string& piece, size_t limit) {
    piece.clear();
    if (!m_stream) return false;
    while (piece.size() < limit) {
        const int c = NextByte();
        if (c == EOF) break;
        // The CR of a CR LF pair never counts.
        if (c == '\r' && PeekByte() == '\n') continue;
        piece.push_back(static_cast<char>(c));
        if (c == '\n') {
            ++m_linesRead;
            break;
        }
    }
    if (piece.empty()) {
        // End of the file, or a read error: either way the input ends here.
        Close();
        return false;
    }
    return true;
}

bool TextFileReader::ReadCutLine(std::string& line, size_t limit) {
    if (!ReadPiece(line, limit)) return false;
    if (line.back() == '\n') return true;
    // The rest of a long line would come back as a line of its own.
    int c = NextByte();
    while (c != EOF && c != '\n') c = NextByte();
    if (c == '\n') ++m_linesRead;
    return true;
}

int16_t TextFileReader::Open(const std::string& path) {
    std::string reason;
    OpenStream(OpenForReading(path, &reason).release(), path);
    m_failedPath.clear();
    m_failReason.clear();
    if (!m_stream) {
        m_failedPath = path;
        // A name that is there (a folder, a file we may not read, a link
        // to nothing) is told with its reason; a missing one by the caller.
        std::error_code error;
        const auto status = std::filesystem::symlink_status(
            ResolveExisting(std::filesystem::path(path)), error);
        if (!path.empty() && status.type() != std::filesystem::file_type::not_found &&
            status.type() != std::filesystem::file_type::none)
            m_failReason = reason.empty() ? std::string("unknown error") : reason;
    }
    return m_stream ? kDone : kFailed;
}

void TextFileReader::OpenStream(std::FILE* stream, const std::string& path) {
    Close();
    m_stream.reset(stream);
    m_openPath = path;
    m_linesRead = 0;
    m_readFailed = false;
}

void TextFileReader::Close() {
    m_stream.reset();
    m_openPath.clear();
    m_pos = m_end = 0;
    m_atEnd = false;
}

int16_t TextFileReader::OpenWithFilter(const std::string& extension, const std::string& filter) {
    RunningInputCall running;
    SetExtension(extension);
    SetFilter(filter);
    if (BrowseFile() != kDone) return kFailed;
    return OpenChosen();
}

int16_t TextFileReader::OpenChosen() {
    if (Open(GetStoredPath()) == kDone) return kDone;
    // A name the dialog listed may be gone by now: told all the same.
    TellFileNotOpened(GetStoredPath(),
                      m_failReason.empty() ? std::string(std::strerror(ENOENT)) : m_failReason);
    return kFailed;
}

int16_t TextFileReader::OpenWithExtension(const std::string& extension) {
    const std::string& path = GetStoredPath();
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find('.', nameStart);
    if (dot == std::string::npos) {
        m_failedPath.clear();
        m_failReason.clear();
        return kFailed;
    }
    return Open(path.substr(0, dot) + extension);
}

int16_t TextFileReader::OpenWithDialog() {
    RunningInputCall running;
    SetExtension(kLineFileExtension);
    SetFilter(kLineFileFilter);
    if (BrowseFile() != kDone) return kFailed;
    return OpenChosen();
}

int16_t TextFileReader::OpenConfigFile() {
    const std::filesystem::path path = ThePaths().SettingsFileToRead();
    if (path.empty()) return kFailed;
    return Open(path.string());
}

// ---- Reading

int16_t TextFileReader::ReadLine(std::string& buffer) {
    return ReadPiece(buffer, kMaxLinePiece) ? kDone : kEndOfInput;
}

int16_t TextFileReader::GetPoint(double& x, double& y) {
    RunningInputCall running;
    if (!m_stream && OpenWithDialog() != kDone) return kEndOfInput;
    if (!ReadCutLine(m_lineBuffer, kMaxPointLine)) return kEndOfInput;
    const std::vector<std::string_view> tokens = Split(m_lineBuffer, IsPointSeparator);
    if (tokens.empty()) return kEndOfInput;
    const std::string_view first = tokens[0];
    if (first.find("END") != std::string_view::npos) return kNoPointInLine;
    if (first.find("D+") == std::string_view::npos) return kNoPointInLine;
    if (tokens.size() < 2) return kEndOfInput;
    const std::string_view second = tokens[1];
    if (second.find("D+") == std::string_view::npos) return kNoPointInLine;
    double valueX = 0.0, valueY = 0.0;
    const int16_t answerX = ConvertExponentToken(first, valueX);
    if (answerX != kDone) return answerX;
    const int16_t answerY = ConvertExponentToken(second, valueY);
    if (answerY != kDone) return answerY;
    x = valueX;
    y = valueY;
    return kDone;
}

int16_t TextFileReader::ReadRecordFields(ObservationRecord& record, bool withFieldBook) {
    if (!ReadCutLine(m_lineBuffer, kMaxRecordLine)) return kEndOfInput;
    const std::vector<std::string_view> fields = Split(m_lineBuffer, IsRecordSeparator);
    const size_t count = fields.size();
    // Filled in field order, as far as the fields go.
    const auto field = [&](RecordField index) { return TrimmedBlanks(fields[index]); };
    if (count > kFieldFromName) record.m_fromName = field(kFieldFromName);
    if (count > kFieldFromMark) record.m_fromMark = field(kFieldFromMark);
    if (count > kFieldFromStone) record.m_fromStone = ParseInt(fields[kFieldFromStone]);
    if (count > kFieldToName) record.m_toName = field(kFieldToName);
    if (count > kFieldToMark) record.m_toMark = field(kFieldToMark);
    if (count > kFieldToStone) record.m_toStone = ParseInt(fields[kFieldToStone]);
    if (count > kFieldBearing) record.m_bearing = ParseDouble(fields[kFieldBearing]);
    if (count > kFieldDistance) record.m_distance = ParseDouble(fields[kFieldDistance]);
    if (count < kRecordFields) return kFailed;
    const std::string book = field(kFieldBookName);
    if (withFieldBook) record.m_fieldBook = book;
    // Names become keys of the job: a blank one is no name.
    if (record.m_fromName.empty() || record.m_toName.empty() || book.empty()) return kFailed;
    return kDone;
}

int16_t TextFileReader::ReadLineRecord(ObservationRecord& record) {
    return ReadRecordFields(record, true);
}

int16_t TextFileReader::CheckLineRecord(ObservationRecord& record) {
    return ReadRecordFields(record, false);
}
