/*
 * Handles the text exchanged with the companion program on both sides of its run. GetKwtPathLine
 * fetches a settings line as raw bytes, and CompanionCommand splits such a line before converting
 * each word to UTF-8. RemoveCompanionAnswer has to come before the program is started, since
 * ReadCvAnswer cannot tell an old answer from a new one. The functions keep no state between
 * calls.
 */
#include "output/Companion.h"

#include <fstream>
#include <system_error>

#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "platform/UserText.h"

namespace {

// The next line without its LF or CR LF; false at the end of the file.
bool NextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    // Dropping the CR also makes a line of only CR LF count as empty, which both readers treat as
    // a stop.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

int16_t GetKwtPathLine(std::string& out, int lineNumber) {
    if (lineNumber < 1) return kFailed;
    const std::filesystem::path path = ResolveExisting(ThePaths().MapWindowsPath(kKwtPathFile));
    if (path.empty()) return kFailed;
    std::istringstream in = UserTextLines(path);
    if (!in) return kFailed;
    std::string line;
    for (int number = 1; number <= lineNumber; ++number)
        if (!NextLine(in, line) || line.empty()) return kFailed;
    // Assigned only on success, so a failed call leaves the caller's string as it was.
    out = line;
    return kDone;
}

std::vector<std::string> SplitProgramWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word.empty() so that a pair of quotes with nothing between them still gives
    // an empty word.
    bool inWord = false;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            // Quotes may open inside a word: a"b c"d gives the single word ab cd.
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // A quote left open runs to the end of the line, blanks included.
    if (inWord) words.push_back(word);
    return words;
}

bool CompanionCommand(std::string_view line, std::string& program, std::vector<std::string>& args) {
    const std::vector<std::string> words = SplitProgramWords(line);
    if (words.empty()) return false;
    program = Cp1252ToUtf8(words.front());
    args.clear();
    for (size_t i = 1; i < words.size(); ++i) args.push_back(Cp1252ToUtf8(words[i]));
    return true;
}

bool RemoveCompanionAnswer(const std::filesystem::path& answer) {
    std::error_code ec;
    std::filesystem::remove(answer, ec);
    // The link itself is looked at, not its target, so a link to nothing still counts as an answer
    // left behind.
    return !ec && !std::filesystem::exists(std::filesystem::symlink_status(answer, ec));
}

int16_t ReadCvAnswer(const std::filesystem::path& answer, OutputDevice& device) {
    std::ifstream in(answer, std::ios::binary);
    if (!in) return kFailed;
    std::string line;
    if (!NextLine(in, line)) return kFailed;
    // After the heading, a line "12,5" is entry 0 with volume 12 and page 5; lines past the table
    // are still read, but dropped.
    for (int entry = 0; NextLine(in, line); ++entry) {
        if (line.empty() || line.compare(0, 3, "END") == 0) break;
        const size_t comma = line.find(',');
        if (comma == std::string::npos || comma + 1 >= line.size()) break;
        if (entry < kIssuedCvCount)
            device.StoreCvNumber(entry, ParseInt(std::string_view(line).substr(0, comma)),
                                 ParseInt(std::string_view(line).substr(comma + 1)));
    }
    return kDone;
}
