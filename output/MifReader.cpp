#include "output/MifReader.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <algorithm>
#include <optional>

#include "compute/AngleMath.h"
#include "drawing/GraphicContainer.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

// Packed bearing of a text running east: labels without a direction of
// their own are written level.
constexpr double kLevelBearing = 90.0;

std::string_view TrimView(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    size_t end = text.size();
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The first blank-separated word of a trimmed line, and the rest after it.
std::string_view FirstWord(std::string_view line, std::string_view& rest) {
    line = TrimView(line);
    size_t end = 0;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    rest = TrimView(line.substr(end));
    return line.substr(0, end);
}

// The numbers of a line that starts with one (blanks before it, no comma);
// 0 when it does not.
size_t ReadLeadingNumbers(std::string_view line, double* out, size_t count) {
    line = TrimView(line);
    if (line.empty() || line.front() == ',') return 0;
    return ReadMifNumbers(line, out, count);
}

bool StartsWithNumber(std::string_view line) {
    double value = 0.0;
    return ReadLeadingNumbers(line, &value, 1) == 1;
}

bool HoldsLetter(std::string_view line) {
    for (char c : line)
        if (std::isalpha(static_cast<unsigned char>(c))) return true;
    return false;
}

// The text between the first pair of double quotes; nullopt without one.
std::optional<std::string_view> QuotedPart(std::string_view line) {
    const size_t open = line.find('"');
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return line.substr(open + 1);
    return line.substr(open + 1, close - open - 1);
}

// The file of the base name with `extension`: the exact name, else the
// same name in any case.
std::filesystem::path PairFile(const std::string& base, const char* extension) {
    const std::filesystem::path exact = FsPath(base + extension);
    if (FileExists(exact)) return exact;
    const std::filesystem::path folder =
        exact.has_parent_path() ? exact.parent_path() : std::filesystem::path(".");
    if (auto found = FindFile(folder, exact.filename().string())) return *found;
    return exact;
}

}  // namespace

int16_t MifReader::Open() {
    FileOpenRequest request;
    request.defaultExtension = "*.mif";
    request.fileName = "*.mif";
    request.filter = "MapInfo Files (*.mif)|*.mif|All Files (*.*)|*.*||";
    request.initialFolder = theWorkspace().FileDialogFolder().string();
    const std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request);
    if (!chosen) return kFailed;
    return OpenPath(*chosen);
}

int16_t MifReader::OpenPath(const std::string& chosenPath) {
    std::string path = chosenPath.substr(0, chosenPath.find('\n'));
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find('.', nameStart);
    m_baseName = dot == std::string::npos ? path : path.substr(0, dot);
    m_mid.Close();
    if (!m_mif.Open(PairFile(m_baseName, ".mif"))) return kFailed;
    // A missing .mid reads as one without rows: the first object tells.
    m_mid.Open(PairFile(m_baseName, ".mid"));
    return kDone;
}

bool MifReader::NextMidRow(std::string_view& row) {
    if (!m_mid.Next(row)) return false;
    row = TrimView(row);
    return true;
}

int16_t MifReader::ReadColumns(std::vector<std::string>& columns) {
    std::string_view line;
    while (NextMifLine(line)) {
        std::string_view rest;
        const std::string_view word = FirstWord(line, rest);
        if (EqualsNoCase(word, "Data")) return kDone;
        if (EqualsNoCase(word, "Delimiter")) {
            if (auto quoted = QuotedPart(rest); quoted && !quoted->empty()) m_delimiter = (*quoted)[0];
        } else if (EqualsNoCase(word, "Charset")) {
            auto quoted = QuotedPart(rest);
            m_utf8 = quoted && EqualsNoCase(*quoted, "UTF-8");
        } else if (EqualsNoCase(word, "Columns")) {
            const int64_t count = ParseInt64(rest);
            // Each column is a line of its own: the count sizes nothing.
            for (int64_t i = 0; i < count && NextMifLine(line); ++i) {
                columns.emplace_back(TrimView(line));
                m_columnFlags.push_back(0);
            }
        }
    }
    return kFailed;
}

void MifReader::ChooseColumn(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= m_columnFlags.size()) return;
    m_columnFlags[static_cast<size_t>(index)] = 1;
    m_labelFlag = 1;
}

void MifReader::TakeLabelChoice(const MifLabelChoice& choice) {
    for (int32_t index : choice.chosen) ChooseColumn(index);
    m_duplicateDistance = choice.duplicateDistance;
    m_textSize = choice.textSize;
}

std::string MifReader::ToDrawingText(std::string_view text) const {
    return m_utf8 ? Utf8ToCp1252(text) : std::string(text);
}

void MifReader::MakeLabel(std::string_view row) {
    m_label.clear();
    AppendMidLabel(row, m_delimiter, m_columnFlags, m_label);
    if (m_utf8) m_label = Utf8ToCp1252(m_label);
}

MifReader::Object MifReader::Classify(std::string_view line, std::string_view& rest) {
    const std::string_view word = FirstWord(line, rest);
    struct Keyword {
        const char* word;
        Object object;
    };
    static constexpr Keyword kKeywords[] = {
        {"Point", Object::Point},     {"Line", Object::Line},
        {"Pline", Object::Pline},     {"Region", Object::Region},
        {"Text", Object::Text},       {"Arc", Object::Other},
        {"Rect", Object::Other},      {"Roundrect", Object::Other},
        {"Ellipse", Object::Other},   {"Multipoint", Object::Other},
        {"Collection", Object::Collection}, {"None", Object::Empty},
    };
    for (const Keyword& keyword : kKeywords)
        if (EqualsNoCase(word, keyword.word)) return keyword.object;
    return Object::NotObject;
}

bool MifReader::ReadCountLine(int64_t& count) {
    std::string_view line;
    if (!NextMifLine(line)) return false;
    if (!StartsWithNumber(line)) {
        PutBackMifLine();
        return false;
    }
    count = ParseInt64(TrimView(line));
    return true;
}

void MifReader::ReadVertices(int64_t count, std::vector<WorldPoint>& vertices) {
    vertices.clear();
    std::string_view line;
    if (count > 0) vertices.reserve(static_cast<size_t>(std::min<int64_t>(count, 4096)));
    for (int64_t i = 0; i < count && NextMifLine(line); ++i) {
        double xy[2] = {0.0, 0.0};
        if (ReadLeadingNumbers(line, xy, 2) == 0) {
            PutBackMifLine();
            return;
        }
        vertices.push_back({xy[0], xy[1], 0.0});
    }
}

void MifReader::AddLine(GraphicContainer& drawing, const std::vector<WorldPoint>& vertices) {
    if (vertices.size() >= 2) drawing.AddPolylineFromPoints(vertices);
}

void MifReader::PlaceLabel(GraphicContainer& drawing, const std::string& text, double x,
                           double y, double bearing, bool polyline) {
    bool fresh = false;
    MifPlacedLabels::Placed& placed = m_placed.Lookup(text, fresh);
    if (!fresh) {
        const double dx = std::fabs(x - placed.x);
        const double dy = std::fabs(y - placed.y);
        // Polylines take a repeated text only far from its last place; the
        // other objects leave it out only near it.
        const bool leaveOut = polyline ? !(dx > m_duplicateDistance && dy > m_duplicateDistance)
                                       : (dx < m_duplicateDistance && dy < m_duplicateDistance);
        if (leaveOut) return;
    }
    drawing.AddTextAt(text, x, y, bearing, m_textSize);
    placed = {x, y};
}

int16_t MifReader::ReadObjects(GraphicContainer& drawing) {
    std::string_view line;
    std::string_view row;
    std::string collectionRow;
    int64_t sharedParts = 0;
    std::vector<WorldPoint> vertices;
    auto stop = [this](const char* text) {
        Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
        m_placed.Clear();
        return kFailed;
    };
    while (NextMifLine(line)) {
        std::string_view rest;
        const Object object = Classify(line, rest);
        if (object == Object::NotObject) continue;
        if (sharedParts > 0) {
            --sharedParts;
            row = collectionRow;
        } else if (!NextMidRow(row)) {
            return stop("Mid File rec not match to Mif Rec !");
        }
        if (m_labelFlag) MakeLabel(row);
        const std::string& label = m_label;
        switch (object) {
            case Object::Collection:
                sharedParts = std::max<int64_t>(0, ParseInt64(rest));
                collectionRow = row;
                break;
            case Object::Point: {
                double xy[2] = {0.0, 0.0};
                ReadMifNumbers(rest, xy, 2);
                drawing.AddPointAt(xy[0], xy[1]);
                if (m_labelFlag) PlaceLabel(drawing, label, xy[0], xy[1], kLevelBearing, false);
                break;
            }
            case Object::Line: {
                double v[4] = {0.0, 0.0, 0.0, 0.0};
                ReadMifNumbers(rest, v, 4);
                vertices = {{v[0], v[1], 0.0}, {v[2], v[3], 0.0}};
                AddLine(drawing, vertices);
                if (m_labelFlag) {
                    double bearing = 0.0, distance = 0.0;
                    BearingDistanceDms(v[0], v[1], v[2], v[3], bearing, distance);
                    PlaceLabel(drawing, label, (v[0] + v[2]) / 2.0, (v[1] + v[3]) / 2.0, bearing,
                               false);
                }
                break;
            }
            case Object::Pline: {
                std::string_view count;
                const std::string_view word = FirstWord(rest, count);
                int64_t sections = 1;
                int64_t vertexCount = 0;
                bool haveCount = false;
                if (EqualsNoCase(word, "Multiple")) {
                    sections = ParseInt64(count);
                } else if (!word.empty() && StartsWithNumber(word)) {
                    vertexCount = ParseInt64(word);
                    haveCount = true;
                }
                for (int64_t s = 0; s < sections; ++s) {
                    if (!haveCount && !ReadCountLine(vertexCount)) break;
                    haveCount = false;
                    ReadVertices(vertexCount, vertices);
                    AddLine(drawing, vertices);
                    if (m_labelFlag && !vertices.empty()) {
                        double x = 0.0, y = 0.0, bearing = kLevelBearing;
                        HalfwayPoint(vertices, x, y, bearing);
                        PlaceLabel(drawing, label, x, y, bearing, true);
                    }
                }
                break;
            }
            case Object::Region: {
                int64_t vertexCount = 0;
                while (ReadCountLine(vertexCount)) {
                    ReadVertices(vertexCount, vertices);
                    AddLine(drawing, vertices);
                    std::string_view next;
                    if (!NextMifLine(next)) break;
                    PutBackMifLine();
                    if (!TrimView(next).empty() && !HoldsLetter(next)) continue;
                    // Pen, Brush and Center follow; the region ends at its
                    // Center or at the next object, whichever comes first.
                    while (NextMifLine(next)) {
                        std::string_view ignored;
                        if (Classify(next, ignored) != Object::NotObject) {
                            PutBackMifLine();
                            break;
                        }
                        std::string_view word = FirstWord(next, ignored);
                        if (EqualsNoCase(word, "Center")) break;
                    }
                    break;
                }
                break;
            }
            case Object::Text: {
                std::optional<std::string_view> text = QuotedPart(rest);
                if (!text) {
                    std::string_view next;
                    if (NextMifLine(next)) text = QuotedPart(next);
                }
                if (!text) return stop("Incorrect Format For Text ");
                const std::string value = ToDrawingText(*text);
                std::string_view place;
                double xy[2] = {0.0, 0.0};
                if (NextMifLine(place)) ReadMifNumbers(place, xy, 2);
                const double bearing = TextAngleAhead();
                if (m_labelFlag) PlaceLabel(drawing, value, xy[0], xy[1], bearing, false);
                break;
            }
            case Object::Other:
            case Object::Empty:
            case Object::NotObject:
                break;
        }
    }
    Messages().Beep(kBeepStop);
    m_placed.Clear();
    return kDone;
}

void MifReader::HalfwayPoint(const std::vector<WorldPoint>& vertices, double& x, double& y,
                             double& bearing) {
    x = vertices.front().x;
    y = vertices.front().y;
    double total = 0.0;
    for (size_t i = 1; i < vertices.size(); ++i)
        total += std::hypot(vertices[i].x - vertices[i - 1].x, vertices[i].y - vertices[i - 1].y);
    if (total <= 0.0) return;
    double run = 0.0;
    for (size_t i = 1; i < vertices.size(); ++i) {
        const WorldPoint& a = vertices[i - 1];
        const WorldPoint& b = vertices[i];
        run += std::hypot(b.x - a.x, b.y - a.y);
        if (run >= total / 2.0 || i + 1 == vertices.size()) {
            x = (a.x + b.x) / 2.0;
            y = (a.y + b.y) / 2.0;
            double distance = 0.0;
            BearingDistanceDms(a.x, a.y, b.x, b.y, bearing, distance);
            return;
        }
    }
}

double MifReader::TextAngleAhead() {
    // The clauses after a text's place: an Angle turns it; the lines are
    // read again by the object loop, which skips them.
    const MifLineSource::Place at = m_mif.Tell();
    m_mif.Pin(at);
    double bearing = kLevelBearing;
    std::string_view line;
    while (NextMifLine(line)) {
        std::string_view rest;
        if (Classify(line, rest) != Object::NotObject) break;
        if (EqualsNoCase(FirstWord(line, rest), "Angle")) {
            double degrees = std::fmod(ParseDouble(rest), 360.0);
            if (degrees < 0.0) degrees += 360.0;
            MathAngleToBearing(degrees * std::numbers::pi / 180.0, bearing);
            break;
        }
    }
    m_mif.Rewind(at);
    m_mif.Unpin();
    return bearing;
}
