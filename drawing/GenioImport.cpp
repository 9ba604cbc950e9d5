// Ground strings of a MOSS GENIO file read into a drawing: each string a
// line whose vertices are new points with easting, northing and height.

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "entry/InteractiveInput.h"
#include "entry/TextFileReader.h"
#include "model/Location.h"
#include "output/OutputDevice.h"
#include "platform/FileNumbers.h"
#include "platform/Format.h"
#include "platform/Paths.h"

namespace {

// Each read takes at most this many characters; a longer line is read as
// several.
constexpr int kGenioReadChars = 199;
// A point whose easting and northing are both below this ends a string.
constexpr double kStringEnd = 0.001;

// The reader's file opening (exact name, then the name in any case).
class GenioFileOpener : public TextFileReader {
public:
    using RecordFileReader::FilePtr;
    using RecordFileReader::OpenForReading;
};

// The next piece of a line, its line end as "\n" ("\r\n" accepted); false
// at the end of the file.
bool ReadPiece(std::FILE* file, std::string& piece) {
    char buffer[kGenioReadChars + 1];
    if (!std::fgets(buffer, sizeof buffer, file)) return false;
    piece.assign(buffer);
    const size_t n = piece.size();
    if (n >= 2 && piece[n - 1] == '\n' && piece[n - 2] == '\r') piece.erase(n - 2, 1);
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Tokens split at blanks only, as the C library's tokenizer splits: runs
// of blanks separate, a tab stays in its token, and the line end after a
// blank is a token of its own.
void SplitAtBlanks(const std::string& row, std::vector<std::string>& tokens) {
    tokens.clear();
    size_t i = 0;
    while (i < row.size()) {
        while (i < row.size() && row[i] == ' ') ++i;
        if (i >= row.size()) break;
        const size_t start = i;
        while (i < row.size() && row[i] != ' ') ++i;
        tokens.emplace_back(row, start, i - start);
    }
}

// A token without the line end it may carry.
std::string_view TrimmedToken(std::string_view token) {
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.remove_suffix(1);
    return token;
}

}  // namespace

int16_t GraphicContainer::ImportGenio() {
    SetInputProcessor(nullptr);
    OutputDevice& device = theOutputDevice();
    device.SetStatusText("Open *.MOS file !");
    auto reader = std::make_unique<TextFileReader>();
    reader->SetExtension("*.mos");
    reader->SetFilter("MOSS GENIO Files (*.mos)|*.mos|All Files (*.*)|*.*||");
    TextFileReader* dialogSource = reader.get();
    SetInputProcessor(std::move(reader));
    std::string path;
    const bool chosen = dialogSource->BrowseFile() == 1;
    if (chosen) dialogSource->GetPath(path);
    SetInputProcessor(std::make_unique<InteractiveInput>());
    if (!chosen) return 0;

    // Read only: a read-only file imports as well as any.
    GenioFileOpener::FilePtr file = GenioFileOpener::OpenForReading(path);
    if (!file) {
        device.ShowMessageCaption("File could not be opened ", "Warning");
        return 0;
    }

    std::string piece;
    bool ground = false;
    long lineNumber = 0;
    while (!ground && ReadPiece(file.get(), piece)) {
        ++lineNumber;
        ground = StartsWith(piece, "GENIO") && piece.find("GROUND") != std::string::npos;
    }

    long strings = 0;
    long leftOut = 0;
    std::string firstFault;
    std::vector<std::string> tokens;
    // Values not reached by a group keep what was read last into their
    // place, across groups, rows and strings.
    double values[3] = {0.0, 0.0, 0.0};
    // The string being read: its vertices are made only when the whole
    // string was read, so that a string with a damaged value adds nothing.
    bool open = false;
    bool damaged = false;
    std::vector<std::array<double, 3>> vertices;
    auto finishLine = [&](bool complete) {
        open = false;
        if (damaged) {
            ++leftOut;
            damaged = false;
            vertices.clear();
            return;
        }
        if (complete) {
            ++strings;
            device.SetStatusText(Format("Item No %ld", strings));
        }
        // A string of no vertex, or cut off with fewer than two, draws
        // nothing.
        if (vertices.empty() || (!complete && vertices.size() < 2)) {
            vertices.clear();
            return;
        }
        auto* line = new Linear;
        line->SetTypeCode(m_currentLineType);
        line->SetColor(m_currentLineColor);
        for (const auto& v : vertices) {
            auto* location = new Location3D(v[0], v[1], v[2]);
            auto* point = new Discrete(location);
            point->SetTypeCode(m_currentPointType);
            AddPoint(point);
            line->AppendVertex(location);
        }
        vertices.clear();
        AddLine(line);
        line->Draw();
    };
    while (ground && ReadPiece(file.get(), piece)) {
        ++lineNumber;
        if (!open) {
            if (StartsWith(piece, "999")) break;
            if (!StartsWith(piece, "080,B")) continue;
            open = true;
            continue;
        }
        SplitAtBlanks(piece, tokens);
        // A row holding a value that is no number (1O0, 1e999, nan) leaves
        // its string out; the line end after a blank reads as 0.
        size_t field = 0;
        std::vector<double> row;
        for (const std::string& token : tokens) {
            ++field;
            double value = 0.0;
            if (token.find_first_not_of("\r\n") == std::string::npos) {
                row.push_back(0.0);
            } else if (ReadFileNumber(token, value) && std::isfinite(value)) {
                row.push_back(std::fabs(value));
            } else {
                if (!damaged && firstFault.empty())
                    firstFault = Format("line %ld field %zu \"%s\" is not a number", lineNumber,
                                        field, std::string(TrimmedToken(token)).c_str());
                damaged = true;
                row.clear();
                break;
            }
        }
        if (row.size() != tokens.size()) continue;
        size_t next = 0;
        while (open) {
            int read = 0;
            for (; read < 3 && next < row.size(); ++read) values[read] = row[next++];
            if (read == 0) break;
            if (values[0] < kStringEnd && values[1] < kStringEnd) {
                finishLine(true);
                break;
            }
            if (read < 3) break;
            vertices.push_back({values[0], values[1], values[2]});
        }
    }
    if (open) finishLine(false);
    if (leftOut > 0)
        device.ShowMessageCaption(Format("%s: %ld strings taken, %ld left out !\nThe first: %s",
                                         PathText(path).c_str(), strings, leftOut,
                                         firstFault.c_str()),
                                  "Warning");
    return 1;
}
