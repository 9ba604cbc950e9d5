#include "entry/TextFileReader.h"

#include <string_view>
#include <vector>

#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Paths.h"

namespace {

// Fields of an observation record, in the order they come.
enum ObservationField : size_t {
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
    kFieldBook,
    kObservationFields,
};

bool IsSeparator(char c) { return c == ',' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimmedBlanks(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return std::string(text.substr(begin, end - begin));
}

// The fields between separators; runs of separators give no empty fields.
std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsSeparator(line[pos])) ++pos;
        if (pos >= line.size()) break;
        size_t end = pos;
        while (end < line.size() && !IsSeparator(line[end])) ++end;
        fields.push_back(TrimmedBlanks(line.substr(pos, end - pos)));
        pos = end;
    }
    return fields;
}

}  // namespace

TextFileReader::~TextFileReader() = default;

int16_t TextFileReader::Open(const std::string& path) {
    Close();
    // Binary mode: line ends are handled in ReadLine, "\n" and "\r\n" alike.
    m_file.reset(std::fopen(path.c_str(), "rb"));
    return m_file ? kDone : kFailed;
}

void TextFileReader::Close() { m_file.reset(); }

int16_t TextFileReader::GetKind() const { return kInputFile; }

int16_t TextFileReader::ReadLine(std::string& line) {
    line.clear();
    if (!m_file) return kEndOfInput;
    std::FILE* file = m_file.get();
    while (line.size() < kMaxLinePiece) {
        int c = std::getc(file);
        if (c == EOF) break;
        if (c == '\r') {
            int next = std::getc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        line.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    if (line.empty()) {
        // End of the file, or a read error: either way the input ends here.
        Close();
        return kEndOfInput;
    }
    return kDone;
}

int16_t TextFileReader::OpenConfigFile() {
    const std::filesystem::path path = ThePaths().SettingsFileToRead();
    if (path.empty()) return kFailed;
    return Open(path.string());
}

int16_t TextFileReader::ReadObservationRecord(ObservationRecord& record) {
    std::string line;
    const int16_t answer = ReadLine(line);
    if (answer != kDone) return answer;
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < kObservationFields) return kFailed;
    // Names become keys of the job: a blank one is no name.
    if (fields[kFieldFromName].empty() || fields[kFieldToName].empty() ||
        fields[kFieldBook].empty())
        return kFailed;
    record.m_fromName = fields[kFieldFromName];
    record.m_fromMark = fields[kFieldFromMark];
    record.m_fromStone = ParseInt(fields[kFieldFromStone]);
    record.m_toName = fields[kFieldToName];
    record.m_toMark = fields[kFieldToMark];
    record.m_toStone = ParseInt(fields[kFieldToStone]);
    record.m_bearing = ParseDouble(fields[kFieldBearing]);
    record.m_distance = ParseDouble(fields[kFieldDistance]);
    record.m_fieldBook = fields[kFieldBook];
    return kDone;
}
