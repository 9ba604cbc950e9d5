// Ground strings of a MOSS GENIO file read into a drawing: each string a
// line whose vertices are new points with easting, northing and height.

#include <algorithm>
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
#include "platform/Format.h"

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

double TokenValue(const std::string& token) { return std::fabs(std::strtod(token.c_str(), nullptr)); }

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
    while (!ground && ReadPiece(file.get(), piece))
        ground = StartsWith(piece, "GENIO") && piece.find("GROUND") != std::string::npos;

    long strings = 0;
    std::vector<std::string> tokens;
    // Values not reached by a group keep what was read last into their
    // place, across groups, rows and strings.
    double values[3] = {0.0, 0.0, 0.0};
    Linear* line = nullptr;
    auto finishLine = [&](bool complete) {
        if (complete || line->GetVertices().size() >= 2) {
            AddLine(line);
            line->Draw();
            if (complete) {
                ++strings;
                device.SetStatusText(Format("Item No %ld", strings));
            }
        } else {
            // Nothing to draw: the line goes, its points stay.
            for (Location* vertex : line->GetVertices())
                if (vertex) vertex->DetachLine(line);
            delete line;
        }
        line = nullptr;
    };
    while (ground && ReadPiece(file.get(), piece)) {
        if (!line) {
            if (StartsWith(piece, "999")) break;
            if (!StartsWith(piece, "080,B")) continue;
            line = new Linear;
            line->SetTypeCode(m_currentLineType);
            line->SetColor(m_currentLineColor);
            continue;
        }
        SplitAtBlanks(piece, tokens);
        // A row holding a value no coordinate can be (1e999, nan) adds
        // nothing, as a damaged entity of the other readers does.
        if (std::any_of(tokens.begin(), tokens.end(),
                        [](const std::string& token) { return !std::isfinite(TokenValue(token)); }))
            continue;
        size_t next = 0;
        while (line) {
            int read = 0;
            for (; read < 3 && next < tokens.size(); ++read) values[read] = TokenValue(tokens[next++]);
            if (read == 0) break;
            if (values[0] < kStringEnd && values[1] < kStringEnd) {
                // A string of no vertex goes as well.
                if (line->GetVertices().empty()) {
                    delete line;
                    line = nullptr;
                    ++strings;
                    device.SetStatusText(Format("Item No %ld", strings));
                } else {
                    finishLine(true);
                }
                break;
            }
            if (read < 3) break;
            auto* location = new Location3D(values[0], values[1], values[2]);
            auto* point = new Discrete(location);
            point->SetTypeCode(m_currentPointType);
            AddPoint(point);
            line->AppendVertex(location);
        }
    }
    if (line) finishLine(false);
    return 1;
}
