#include "entry/TextFileReader.h"

#include "platform/Codes.h"
#include "platform/Paths.h"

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
