/*
 * Reads a MapInfo pair into a drawing: geometry from the .mif, attribute rows from the .mid, and
 * labels built from the chosen columns. OpenPath sets up both sources, ReadColumns takes the
 * header up to its Data line, the label choice is checked against the columns found there, and
 * ReadObjects then walks both files in step. They are matched by order alone, so a recognised
 * object has to use up a row even when nothing is drawn, the parts of a collection sharing one.
 * Lines are views that go stale at the next read, so text needed longer is copied.
 */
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
#include "platform/FileNumbers.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "platform/UserText.h"

namespace {

// Packed bearing of a text running east: labels without a direction of
// their own are written level.
constexpr double kLevelBearing = 90.0;

// The casts matter: std::isspace on a negative char is undefined, and bytes above 127 are negative
// where char is signed.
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

// The text between the first pair of double quotes; nullopt without one.
std::optional<std::string_view> QuotedPart(std::string_view line) {
    const size_t open = line.find('"');
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = line.find('"', open + 1);
    // A missing closing quote is borne: the text then runs to the end of the line.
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
    // The dot is looked for after the last slash, so that one in a folder name does not cut the
    // path: "data.v2/roads.mif" gives "data.v2/roads".
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find('.', nameStart);
    m_baseName = dot == std::string::npos ? path : path.substr(0, dot);
    // Closed first, so that a .mif that fails to open does not leave the rows of an earlier pair
    // behind.
    m_mid.Close();
    if (!m_mif.Open(PairFile(m_baseName, ".mif"))) {
        TellFileNotOpened(PairFile(m_baseName, ".mif"), m_mif.OpenFailure());
        return kFailed;
    }
    // A missing .mid reads as one without rows: the first object tells.
    m_mid.Open(PairFile(m_baseName, ".mid"));
    return kDone;
}

bool MifReader::NextMidRow(std::string_view& row) {
    if (!m_mid.Next(row)) return false;
    row = TrimView(row);
    return true;
}

// Reads header lines until the one that starts with "Data", where the objects begin; keywords not
// handled here are passed over. A file that ends first gives kFailed. m_columnFlags grows in step
// with `columns`, so that ChooseColumn can find a column's flag by its index.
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
            // Parsed before the loop, because `rest` points into the line that the loop reads
            // over.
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

// An index outside the columns read is ignored. One in range sets m_labelFlag, which the object
// loop checks before it builds or places a label.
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

// Turns UTF-8 into Windows-1252. `named` belongs to one of the two files and is set by the first
// letter without a form, so a file full of such letters brings up one message and not one for each
// label.
std::string MifReader::CoreText(std::string_view text, const char* file, uint64_t line,
                                bool& named) {
    uint32_t lacking = 0;
    std::string core = Utf8ToCp1252Noting(text, lacking);
    if (lacking != 0 && !named) {
        named = true;
        Messages().MessageBox(Format("%s%s line %llu: the letter %s has no Windows-1252 form and "
                                     "is read as \"?\" !",
                                     PathText(FsPath(m_baseName)).c_str(), file,
                                     static_cast<unsigned long long>(line),
                                     LetterName(lacking).c_str()),
                              "Warning", MsgButtons::Ok, MsgIcon::Warning);
    }
    return core;
}

std::string MifReader::ToDrawingText(std::string_view text) {
    return m_utf8 ? CoreText(text, ".mif", m_mif.LineNumber(), m_mifLetterNamed)
                  : std::string(text);
}

void MifReader::MakeLabel(std::string_view row) {
    m_label.clear();
    // Splitting comes before the conversion: UTF-8 builds its multi-byte letters from bytes above
    // 127, so a quote or an ASCII delimiter cannot turn up inside one.
    AppendMidLabel(row, m_delimiter, m_columnFlags, m_label);
    if (m_utf8) m_label = CoreText(m_label, ".mid", m_mid.LineNumber(), m_midLetterNamed);
}

// Compares the first word as a whole and without case, so "PLINE 4" is a Pline, while coordinates
// and clauses such as Pen fall to NotObject. `rest` is set in either case.
MifReader::Object MifReader::Classify(std::string_view line, std::string_view& rest) {
    const std::string_view word = FirstWord(line, rest);
    struct Keyword {
        const char* word;
        Object object;
    };
    // Shapes that are not drawn are listed too: left out of the table they would count as
    // NotObject, take no .mid row, and shift the rows of the objects after them.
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
    if (!ReadFileWholeNumber(line, count)) {
        // The line is given back because it may be the next object's keyword, which the object
        // loop has to see.
        PutBackMifLine();
        return false;
    }
    return true;
}

// Reads one vertex list and returns the fault text, empty when the whole list was read. The first
// fault is the one kept; a later one does not replace it. A blank line in the list counts as a
// damaged vertex, and a count of zero or less gives an empty list without a fault.
std::string MifReader::ReadVertices(int64_t count, std::vector<WorldPoint>& vertices) {
    vertices.clear();
    std::string_view line;
    // The reservation is capped, so a damaged count in the billions does not claim memory before a
    // single vertex is seen.
    if (count > 0) vertices.reserve(static_cast<size_t>(std::min<int64_t>(count, 4096)));
    std::string fault;
    for (int64_t i = 0; i < count; ++i) {
        if (!NextMifLine(line))
            return fault.empty() ? Format("the file ends after vertex %lld of %lld",
                                          static_cast<long long>(i),
                                          static_cast<long long>(count))
                                 : fault;
        double xy[2] = {0.0, 0.0};
        const std::string_view text = TrimView(line);
        // ReadMifNumbers skips leading commas, so without the check on the first character ",5 6"
        // would pass as the vertex 5, 6.
        if (ReadMifNumbers(text, xy, 2) == 2 && !text.empty() && text.front() != ',') {
            vertices.push_back({xy[0], xy[1], 0.0});
            continue;
        }
        // A keyword: the count was more than the vertices given.
        if (!text.empty() && std::isalpha(static_cast<unsigned char>(text.front()))) {
            // Giving the line back lowers the line number by one, hence the + 1 in the message.
            PutBackMifLine();
            return fault.empty() ? Format("line %llu comes where vertex %lld of %lld should be",
                                          static_cast<unsigned long long>(m_mif.LineNumber() + 1),
                                          static_cast<long long>(i + 1),
                                          static_cast<long long>(count))
                                 : fault;
        }
        // A damaged vertex: the rest are read so that the next object is
        // found where it starts.
        if (fault.empty())
            fault = Format("vertex %lld of %lld at line %llu \"%s\" is not two numbers",
                           static_cast<long long>(i + 1), static_cast<long long>(count),
                           static_cast<unsigned long long>(m_mif.LineNumber()),
                           std::string(text).c_str());
    }
    return fault;
}

void MifReader::LeaveOut(const char* object, uint64_t line, const std::string& why) {
    ++m_leftOut;
    m_faults.push_back(Format("%s at line %llu: %s", object, static_cast<unsigned long long>(line),
                              why.c_str()));
}

bool MifReader::TellLeftOut() {
    // A read that broke off counts as a failure even when no object was left out, since the rest
    // of the file is missing from the drawing.
    const bool failed = m_mif.ReadFailed() || m_mid.ReadFailed();
    if (m_leftOut == 0 && !failed) return false;
    // The first faults are named; a file of many is summed up after them.
    constexpr size_t kNamed = 10;
    std::string text = Format("%s.mif: %lld objects taken, %lld left out !",
                              PathText(FsPath(m_baseName)).c_str(),
                              static_cast<long long>(m_taken), static_cast<long long>(m_leftOut));
    for (size_t i = 0; i < m_faults.size() && i < kNamed; ++i) text += "\n" + m_faults[i];
    // With 13 faults, ten are shown and this line says "and 3 more".
    if (m_faults.size() > kNamed)
        text += Format("\nand %llu more", static_cast<unsigned long long>(m_faults.size() - kNamed));
    if (m_mif.ReadFailed()) text += "\nThe .mif could not be read to its end.";
    if (m_mid.ReadFailed()) text += "\nThe .mid could not be read to its end.";
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
    return true;
}

void MifReader::AddLine(GraphicContainer& drawing, const std::vector<WorldPoint>& vertices) {
    if (vertices.size() >= 2) drawing.AddPolylineFromPoints(vertices);
}

// A text met for the first time is placed without a test; a repeat is measured against its last
// place, x and y apart. With a duplicate distance of 50, a repeat 80 away in x and 10 in y is left
// out for a polyline, as dy is not over 50, but placed for a point, as dx is not under 50.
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
        // The stored place stays as it was, so later repeats are still measured from the text that
        // was drawn.
        if (leaveOut) return;
    }
    drawing.AddTextAt(text, x, y, bearing, m_textSize);
    placed = {x, y};
}

// Walks the .mif line by line and turns the objects into geometry and labels. A bad object is left
// out and the walk goes on, while a fault that puts the two files out of step, or a Text without a
// quoted string, ends the import at once. Nothing drawn before that point is taken back here.
int16_t MifReader::ReadObjects(GraphicContainer& drawing) {
    std::string_view line;
    std::string_view row;
    std::string collectionRow;
    int64_t sharedParts = 0;
    std::vector<WorldPoint> vertices;
    m_taken = m_leftOut = 0;
    m_faults.clear();
    auto stop = [this](const char* text) {
        TellLeftOut();
        Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
        m_placed.Clear();
        return kFailed;
    };
    // The parts of a polyline or region, each a vertex list reused.
    auto part = [this](size_t index) -> std::vector<WorldPoint>& {
        if (m_parts.size() <= index) m_parts.resize(index + 1);
        return m_parts[index];
    };
    while (NextMifLine(line)) {
        std::string_view rest;
        const Object object = Classify(line, rest);
        if (object == Object::NotObject) continue;
        const uint64_t objectLine = m_mif.LineNumber();
        // "Collection 3" takes one row for itself, and the next three objects use that row again
        // instead of reading three more.
        if (sharedParts > 0) {
            --sharedParts;
            row = collectionRow;
        } else if (!NextMidRow(row)) {
            return stop("Mid File rec not match to Mif Rec !");
        }
        if (m_labelFlag) MakeLabel(row);
        const std::string& label = m_label;
        std::string fault;
        const char* name = "";
        switch (object) {
            case Object::Collection: {
                int64_t parts = 0;
                if (ReadFileWholeNumber(rest, parts)) {
                    sharedParts = std::max<int64_t>(0, parts);
                    collectionRow = row;
                } else {
                    // Its parts then take rows of their own: the pair is out
                    // of step from here on.
                    return stop("Mid File rec not match to Mif Rec !");
                }
                continue;
            }
            case Object::Point: {
                name = "Point";
                double xy[2] = {0.0, 0.0};
                if (ReadMifNumbers(rest, xy, 2) != 2) {
                    fault = "\"" + std::string(rest) + "\" is not two numbers";
                    break;
                }
                drawing.AddPointAt(xy[0], xy[1]);
                if (m_labelFlag) PlaceLabel(drawing, label, xy[0], xy[1], kLevelBearing, false);
                break;
            }
            case Object::Line: {
                name = "Line";
                double v[4] = {0.0, 0.0, 0.0, 0.0};
                if (ReadMifNumbers(rest, v, 4) != 4) {
                    fault = "\"" + std::string(rest) + "\" is not four numbers";
                    break;
                }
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
                name = "Pline";
                std::string_view count;
                const std::string_view word = FirstWord(rest, count);
                // "Pline 4" is one section with its count at hand, "Pline Multiple 2" is two
                // sections with a count line before each, and a bare "Pline" is one section whose
                // count is on the next line.
                int64_t sections = 1;
                int64_t vertexCount = 0;
                bool haveCount = false;
                if (EqualsNoCase(word, "Multiple")) {
                    if (!ReadFileWholeNumber(count, sections))
                        fault = "the section count \"" + std::string(count) + "\" is not a number";
                } else if (!word.empty()) {
                    if (!ReadFileWholeNumber(word, vertexCount))
                        fault = "the vertex count \"" + std::string(word) + "\" is not a number";
                    haveCount = true;
                }
                int64_t read = 0;
                for (; read < sections && fault.empty(); ++read) {
                    if (!haveCount && !ReadCountLine(vertexCount)) {
                        fault = Format("section %lld of %lld has no vertex count",
                                       static_cast<long long>(read + 1),
                                       static_cast<long long>(sections));
                        break;
                    }
                    // The count on the Pline line serves the first section; any later one reads
                    // its own.
                    haveCount = false;
                    fault = ReadVertices(vertexCount, part(static_cast<size_t>(read)));
                }
                // Nothing has been drawn yet, so a fault in any section leaves out the whole
                // polyline and not a part of it.
                if (!fault.empty()) break;
                for (int64_t s = 0; s < read; ++s) {
                    const std::vector<WorldPoint>& section = m_parts[static_cast<size_t>(s)];
                    AddLine(drawing, section);
                    if (m_labelFlag && !section.empty()) {
                        double x = 0.0, y = 0.0, bearing = kLevelBearing;
                        HalfwayPoint(section, x, y, bearing);
                        PlaceLabel(drawing, label, x, y, bearing, true);
                    }
                }
                break;
            }
            case Object::Region: {
                name = "Region";
                int64_t rings = 0;
                if (!ReadFileWholeNumber(rest, rings))
                    fault = "the ring count \"" + std::string(rest) + "\" is not a number";
                int64_t read = 0;
                for (; read < rings && fault.empty(); ++read) {
                    int64_t vertexCount = 0;
                    if (!ReadCountLine(vertexCount)) {
                        fault = Format("ring %lld of %lld has no vertex count",
                                       static_cast<long long>(read + 1),
                                       static_cast<long long>(rings));
                        break;
                    }
                    fault = ReadVertices(vertexCount, part(static_cast<size_t>(read)));
                }
                // Pen, Brush and Center follow; the region ends at its Center
                // or at the next object, whichever comes first.
                std::string_view next;
                // These lines are read even after a fault, so that the object loop goes on behind
                // the region. An object keyword is given back, or that object would be lost and
                // its row would go to the one after it.
                while (NextMifLine(next)) {
                    std::string_view ignored;
                    if (Classify(next, ignored) != Object::NotObject) {
                        PutBackMifLine();
                        break;
                    }
                    if (EqualsNoCase(FirstWord(next, ignored), "Center")) break;
                }
                if (!fault.empty()) break;
                for (int64_t r = 0; r < read; ++r) AddLine(drawing, m_parts[static_cast<size_t>(r)]);
                break;
            }
            case Object::Text: {
                name = "Text";
                std::optional<std::string_view> text = QuotedPart(rest);
                if (!text) {
                    std::string_view next;
                    if (NextMifLine(next)) text = QuotedPart(next);
                }
                if (!text) return stop("Incorrect Format For Text ");
                // Copied before the next line is read, since `text` points into the buffer, which
                // that read may move.
                const std::string value = ToDrawingText(*text);
                std::string_view place;
                double box[4] = {0.0, 0.0, 0.0, 0.0};
                if (!NextMifLine(place)) {
                    fault = "the file ends before the text's place";
                    break;
                }
                if (ReadMifNumbers(place, box, 4) != 4) {
                    fault = Format("the place at line %llu \"%s\" is not four numbers",
                                   static_cast<unsigned long long>(m_mif.LineNumber()),
                                   std::string(TrimView(place)).c_str());
                    break;
                }
                const double bearing = TextAngleAhead();
                if (m_labelFlag) PlaceLabel(drawing, value, box[0], box[1], bearing, false);
                break;
            }
            case Object::Other:
            case Object::Empty:
            case Object::NotObject:
                break;
        }
        if (fault.empty()) {
            ++m_taken;
        } else {
            LeaveOut(name, objectLine, fault);
        }
    }
    const bool leftOut = TellLeftOut();
    // The beep stands for success; when something was left out, the message was shown instead and
    // the result is kFailed, although the objects taken were drawn.
    if (!leftOut) Messages().Beep(kBeepStop);
    m_placed.Clear();
    return leftOut ? kFailed : kDone;
}

// Gives the middle of the segment in which half the length is reached, and that segment's bearing.
// For x 0, 10, 40 at one y the total is 40 and the run is 10, then 40, so the second segment is
// chosen and the point is x 25. Needs at least one vertex; with no length the first vertex comes
// back and `bearing` keeps the caller's value.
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
    // Without the pin, a read past the end of the block would drop these lines and Rewind could
    // not reach them.
    m_mif.Pin(at);
    double bearing = kLevelBearing;
    std::string_view line;
    while (NextMifLine(line)) {
        std::string_view rest;
        // An Angle behind the next object belongs to that object, so the search ends there.
        if (Classify(line, rest) != Object::NotObject) break;
        if (EqualsNoCase(FirstWord(line, rest), "Angle")) {
            double degrees = std::fmod(ParseDouble(rest), 360.0);
            // fmod keeps the sign, so -30 is still -30 and becomes 330 here, while 450 has already
            // become 90.
            if (degrees < 0.0) degrees += 360.0;
            MathAngleToBearing(degrees * std::numbers::pi / 180.0, bearing);
            break;
        }
    }
    m_mif.Rewind(at);
    m_mif.Unpin();
    return bearing;
}
