#include "output/DxfReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "drawing/Discrete.h"
#include "drawing/ExactPointIndex.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/ActiveView.h"
#include "model/Angle.h"
#include "model/MapObj.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/StrokeTextExtent.h"
#include "plan/TextDrv.h"
#include "platform/Codes.h"
#include "platform/FileDialog.h"
#include "platform/FileNumbers.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

constexpr size_t kReadChunk = 1 << 20;
constexpr int32_t kUnknownKeyword = 5;
constexpr std::string_view kStatusPrefix = "Reading Line ";
// Entity names longer than this, or of other characters than DXF names
// use, are counted under one name.
constexpr size_t kLongestKindName = 31;
constexpr std::string_view kUnnamedKind = "UNKNOWN";

enum Keyword : int32_t {
    kKeyEof = -1,
    kKeyEndSection = 2,
    kKeyLine = 3320,
    kKeyPoint = 3420,
    kKeyText = 3920,
    kKeyShape = 4020,
    kKeyPolyline = 4520,
    kKeyVertex = 4620,
    kKeyLwPolyline = 4821,
    kKeySeqEnd = 7000,
};

struct KeywordRow {
    const char* keyword;
    int32_t code;
};
constexpr KeywordRow kKeywords[] = {
    {"EOF", -1},          {"SECTION", 1},       {"ENDSEC", 2},        {"HEADER", 3},
    {"TABLES", 4},        {"BLOCKS", 5},        {"ENTITIES", 6},      {"INSERT", 152},
    {"$AXISUNIT", 1010},  {"$EXTMAX", 1110},    {"$EXTMIN", 1210},    {"$INSBASE", 1310},
    {"$LIMMAX", 1410},    {"$LIMMIN", 1510},    {"$PUCSORG", 1610},   {"$PUCSXDIR", 1710},
    {"$PUCSYDIR", 1810},  {"$UCSORG", 1910},    {"$UCSXDIR", 2010},   {"$UCSYDIR", 2110},
    {"$GRIDUNIT", 2210},  {"$SNAPBASE", 2310},  {"$SNAPUNIT", 2410},  {"$VIEWCTR", 2510},
    {"$VIEWDIR", 2610},   {"APPID", 3021},      {"DIMSTYLE", 3022},   {"LTYPE", 3023},
    {"LAYER", 3024},      {"STYLE", 3025},      {"VIEW", 3026},       {"UCS", 3027},
    {"VPORT", 3028},      {"LINE", 3320},       {"POINT", 3420},      {"CIRCLE", 3520},
    {"ARC", 3620},        {"TEXT", 3920},       {"MTEXT", 3920},      {"SHAPE", 4020},
    {"ATTRIB", 4420},     {"POLYLINE", 4520},   {"VERTEX", 4620},     {"LWPOLYLINE", 4821},
    {"$PEXTMIN", 4900},   {"$PEXTMAX", 5000},   {"$PLIMMIN", 5010},   {"$PLIMMAX", 5020},
    {"SEQEND", 7000},
};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A group code line: its leading integer. A line holding anything but
// blanks, digits, "." and "-" is damaged and reads as group 0, so that the
// entity ends there instead of taking the next entity's groups; -1 for a
// number no code can be.
int32_t GroupCodeOf(std::string_view line) {
    for (const char c : line)
        if (c != ' ' && c != '\t' && c != '.' && c != '-' && (c < '0' || c > '9')) return 0;
    line = Trimmed(line);
    int32_t code = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
    if (error == std::errc::result_out_of_range) return -1;
    return code;
}

// A value's number, the whole value ("1O0" is none, not 1); NaN for a value
// that is no number, for a number a double cannot hold and for "inf" and
// "nan", so that the entity is skipped.
double NumberOf(const std::string& value) {
    double number = 0.0;
    if (!ReadFileNumber(value, number)) return std::numeric_limits<double>::quiet_NaN();
    return number;
}

// The letters of AC1015-AC1018 text outside its code page, written as
// \U+XXXX, decoded into UTF-8; a value without one is left as it is.
// False when there is none.
bool DecodeUnicodeEscapes(const std::string& raw, std::string& utf8) {
    if (raw.find("\\U+") == std::string::npos) return false;
    utf8.clear();
    for (size_t i = 0; i < raw.size();) {
        uint32_t codepoint = 0;
        if (raw.compare(i, 3, "\\U+") == 0 && i + 7 <= raw.size() &&
            std::from_chars(raw.data() + i + 3, raw.data() + i + 7, codepoint, 16).ptr ==
                raw.data() + i + 7) {
            // Letters up to U+FFFF; the code page's own bytes are kept.
            char bytes[4];
            size_t n = 0;
            if (codepoint < 0x80) {
                bytes[n++] = static_cast<char>(codepoint);
            } else if (codepoint < 0x800) {
                bytes[n++] = static_cast<char>(0xC0 | (codepoint >> 6));
                bytes[n++] = static_cast<char>(0x80 | (codepoint & 0x3F));
            } else {
                bytes[n++] = static_cast<char>(0xE0 | (codepoint >> 12));
                bytes[n++] = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
                bytes[n++] = static_cast<char>(0x80 | (codepoint & 0x3F));
            }
            utf8.append(bytes, n);
            i += 7;
            continue;
        }
        utf8 += Cp1252ToUtf8(std::string_view(raw).substr(i, 1));
        ++i;
    }
    return true;
}

// DXF group codes whose values are numbers.
bool IsNumberCode(int32_t code) {
    return (code >= 10 && code <= 99) || (code >= 140 && code <= 147) ||
           (code >= 160 && code <= 179) || (code >= 210 && code <= 239) ||
           (code >= 270 && code <= 289) || (code >= 370 && code <= 389) ||
           (code >= 1010 && code <= 1071);
}

// A text height the stored float holds.
bool FitsHeight(double height) {
    return std::fabs(height) <= static_cast<double>(std::numeric_limits<float>::max());
}

// The integer just before `pos`, or 0.
int NumberBefore(const std::string& text, size_t pos) {
    size_t start = pos;
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
    int value = 0;
    std::from_chars(text.data() + start, text.data() + pos, value);
    return value;
}

// The integer at `pos` after any blanks, or 0.
int NumberAt(const std::string& text, size_t pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    int value = 0;
    std::from_chars(text.data() + pos, text.data() + text.size(), value);
    return value;
}

// The blanks at `pos`.
int BlanksAt(const std::string& text, size_t pos) {
    int blanks = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++blanks;
        ++pos;
    }
    return blanks;
}

// A bearing's spacing from the blanks its DXF text puts between degrees
// and minutes: the writer puts the spacing's own blanks there.
int16_t SpacingOfDxfBlanks(int blanks) {
    return static_cast<int16_t>(std::min<int>(blanks, std::numeric_limits<int16_t>::max()));
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

DxfReader::DxfReader() = default;

DxfReader::~DxfReader() {
    if (m_file) std::fclose(m_file);
}

int32_t DxfReader::KeywordCode(const std::string& line) {
    // Looked up once per entity of files of a million entities.
    static const std::unordered_map<std::string_view, int32_t> codes = [] {
        std::unordered_map<std::string_view, int32_t> table;
        for (const KeywordRow& row : kKeywords) table.emplace(row.keyword, row.code);
        return table;
    }();
    const auto found = codes.find(line);
    return found == codes.end() ? kUnknownKeyword : found->second;
}

int16_t DxfReader::ChooseFile() {
    FileOpenRequest request;
    request.defaultExtension = "*.dxf";
    request.fileName = "*.dxf";
    request.filter = "AUTOCAD Files (*.dxf)|*.TXT|All Files (*.*)|*.*||";
    request.initialFolder = theWorkspace().FileDialogFolder().string();
    const auto chosen = FileDialogs().AskOpenFileName(request);
    if (!chosen) return kFailed;
    m_fileName = *chosen;
    return kDone;
}

// ---- Lines and pairs ------------------------------------------------------------

bool DxfReader::ReadLine(std::string& line) {
    line.clear();
    if (!m_file) return false;
    bool gotAny = false;
    for (;;) {
        if (m_bufferPos == m_bufferEnd) {
            if (m_atEnd) break;
            m_bufferEnd = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
            m_bufferPos = 0;
            if (m_bufferEnd == 0) {
                m_atEnd = true;
                break;
            }
        }
        gotAny = true;
        const char* start = m_buffer.data() + m_bufferPos;
        const size_t available = m_bufferEnd - m_bufferPos;
        const void* newline = std::memchr(start, '\n', available);
        if (!newline) {
            line.append(start, available);
            m_bufferPos = m_bufferEnd;
            continue;
        }
        const size_t length = static_cast<size_t>(static_cast<const char*>(newline) - start);
        line.append(start, length);
        m_bufferPos += length + 1;
        break;
    }
    if (!gotAny) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++m_lineCounter;
    // The status text is made in place: a million entities are some
    // fifteen million lines.
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, m_lineCounter);
    m_status.resize(kStatusPrefix.size());
    m_status.append(digits, end);
    theOutputDevice().SetStatusText(m_status);
    return true;
}

bool DxfReader::ReadGroup(Group& group) {
    if (m_haveHeld) {
        group = std::move(m_held);
        m_haveHeld = false;
        return true;
    }
    std::string codeLine;
    if (!ReadLine(codeLine)) return false;
    if (!ReadLine(group.value)) return false;
    group.code = GroupCodeOf(codeLine);
    group.line = m_lineCounter;
    return true;
}

void DxfReader::PushBack(const Group& group) {
    m_held = group;
    m_haveHeld = true;
}

void DxfReader::ReadEntityGroups(std::vector<Group>& groups) {
    groups.clear();
    Group group;
    while (ReadGroup(group)) {
        if (group.code == 0) {
            PushBack(group);
            return;
        }
        groups.push_back(std::move(group));
    }
}

void DxfReader::SkipToGroupZero() {
    Group group;
    while (ReadGroup(group)) {
        if (group.code == 0) {
            PushBack(group);
            return;
        }
    }
}

std::string DxfReader::Value(const Group& group) const {
    const std::string& raw = group.value;
    uint32_t lacking = 0;
    std::string text;
    if (m_utf8) {
        text = Utf8ToCp1252Noting(raw, lacking);
    } else if (std::string utf8; m_unicodeEscapes && DecodeUnicodeEscapes(raw, utf8)) {
        text = Utf8ToCp1252Noting(utf8, lacking);
    } else {
        return raw;
    }
    if (lacking != 0 && m_lackingLetter == 0) {
        m_lackingLetter = lacking;
        m_lackingLine = group.line;
    }
    return text;
}

double DxfReader::Number(const Group& group) const {
    const double number = NumberOf(group.value);
    if (std::isnan(number) && !m_badNumber) m_badNumber = group;
    return number;
}

std::optional<int32_t> DxfReader::Integer(const Group& group) const {
    int64_t number = 0;
    if (ReadFileWholeNumber(group.value, number) && number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(number);
    if (!m_badNumber) m_badNumber = group;
    return std::nullopt;
}

bool DxfReader::WholeFileIsUtf8() const {
    std::FILE* file = std::fopen(m_fileName.c_str(), "rb");
    if (!file) return false;
    std::vector<char> block(kReadChunk);
    std::string carried;
    bool wellFormed = true;
    for (;;) {
        const size_t got = std::fread(block.data(), 1, block.size(), file);
        if (got == 0) break;
        carried.append(block.data(), got);
        // A letter cut by the end of the block waits for the next one.
        size_t keep = 0;
        for (size_t back = 1; back <= 3 && back <= carried.size(); ++back) {
            const auto byte = static_cast<uint8_t>(carried[carried.size() - back]);
            if ((byte & 0xC0) == 0x80) continue;
            const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length > back) keep = back;
            break;
        }
        if (!IsWellFormedUtf8(std::string_view(carried).substr(0, carried.size() - keep))) {
            wellFormed = false;
            break;
        }
        carried.erase(0, carried.size() - keep);
    }
    const bool readWhole = !std::ferror(file);
    std::fclose(file);
    return wellFormed && readWhole && IsWellFormedUtf8(carried);
}

// ---- Reading -----------------------------------------------------------------

int16_t DxfReader::Read() {
    if (m_file) std::fclose(m_file);
    m_file = std::fopen(m_fileName.c_str(), "rb");
    if (!m_file) {
        m_openError = errno;
        return kFailed;
    }
    // A folder opens here but reads nothing: it is no drawing.
    if (struct stat info{}; ::fstat(fileno(m_file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(m_file);
        m_file = nullptr;
        m_openError = EISDIR;
        return kFailed;
    }
    m_openError = 0;
    m_buffer.assign(kReadChunk, 0);
    m_bufferPos = m_bufferEnd = 0;
    m_atEnd = false;
    m_haveHeld = false;
    m_lineCounter = 0;
    m_status.assign(kStatusPrefix);
    m_declared = false;
    m_sawSection = m_inSection = m_cutShort = false;
    m_entity.clear();
    m_cutEntity.clear();
    Group group;
    while (ReadGroup(group)) {
        if (group.code == 9 && Trimmed(group.value) == "$ACADVER") {
            Group version;
            if (ReadGroup(version)) {
                const std::string_view name = Trimmed(version.value);
                const bool named = name.size() >= 6 && name.substr(0, 2) == "AC";
                m_utf8 = named && name >= "AC1021";
                m_unicodeEscapes = named && name >= "AC1015" && name <= "AC1018";
                m_declared = true;
            }
            continue;
        }
        if (group.code == 9 && Trimmed(group.value) == "$DWGCODEPAGE") m_declared = true;
        // A file that declares nothing (no header) is read by the rule of
        // the user's text files.
        if (group.code == 2 && Trimmed(group.value) == "ENTITIES" && !m_declared) {
            m_utf8 = WholeFileIsUtf8();
            m_declared = true;
        }
        // One section read to its end is the import; a section cut short
        // lets the search go on.
        if (group.code == 2 && Trimmed(group.value) == "ENTITIES" && ReadEntities() == kDone)
            break;
    }
    if (m_inSection) {
        m_cutShort = true;
        m_cutEntity = m_entity;
    }
    FinishLine();
    std::fclose(m_file);
    m_file = nullptr;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    return kDone;
}

DxfReader::Layer* DxfReader::UseLayer(const std::string& layer) {
    auto found = m_layers.find(layer);
    if (found != m_layers.end()) return &found->second;
    MapObj* store = theMapObj();
    if (!store) return nullptr;
    std::string name = layer;
    GraphicContainer* drawing = store->GetDxfLayer(name);
    if (!drawing) return nullptr;
    Layer& entry = m_layers[layer];
    entry.drawing = drawing;
    entry.places = std::make_unique<ExactPointIndex>(*drawing);
    return &entry;
}

int16_t DxfReader::ReadEntities() {
    std::vector<Group> groups;
    Group group;
    m_sawSection = true;
    m_inSection = true;
    m_entity.clear();
    for (;;) {
        if (!ReadGroup(group)) return kDone;
        if (group.code != 0) {
            SkipToGroupZero();
            continue;
        }
        const std::string name(Trimmed(group.value));
        const int32_t keyword = KeywordCode(name);
        m_entity = name;
        switch (keyword) {
            case kKeyEof:
            case kKeyEndSection:
                m_inSection = false;
                m_entity.clear();
                return kDone;
            case kKeyLine:
            case kKeyPoint:
            case kKeyText:
            case kKeyPolyline:
            case kKeyLwPolyline: {
                ReadEntityGroups(groups);
                std::string layer = "0";
                for (const Group& g : groups)
                    if (g.code == 8) layer = Value(g);
                Layer* target = UseLayer(layer);
                if (!target) return kFailed;
                m_current = target;
                bool imported = false;
                m_badNumber.reset();
                // A number group that holds no number leaves the entity out,
                // whatever group it is. The entity readers read the points
                // (10, 20, 11, 21; LINE and POINT the heights as well)
                // through Number themselves; a POLYLINE's own point is read
                // by none.
                const bool readsHeights = keyword == kKeyLine || keyword == kKeyPoint;
                for (const Group& g : groups) {
                    if (m_badNumber) break;
                    const bool read = keyword != kKeyPolyline &&
                                      (g.code == 10 || g.code == 20 || g.code == 11 ||
                                       g.code == 21 || (readsHeights && (g.code == 30 || g.code == 31)));
                    if (!read && IsNumberCode(g.code)) Number(g);
                }
                switch (keyword) {
                    case kKeyLine: imported = ReadLineEntity(groups); break;
                    case kKeyPoint: imported = ReadPointEntity(groups); break;
                    case kKeyText:
                        imported = name == "MTEXT" ? ReadMTextEntity(groups) : ReadTextEntity(groups);
                        break;
                    case kKeyPolyline: imported = ReadPolylineEntity(groups); break;
                    default: imported = ReadLwPolylineEntity(groups); break;
                }
                if (!imported) NoteLeftOut(name);
                if (m_badNumber)
                    m_damaged.push_back(Format("%s at line %d: group %d \"%s\" is not a number",
                                               name.c_str(), m_badNumber->line,
                                               m_badNumber->code,
                                               std::string(Trimmed(m_badNumber->value)).c_str()));
                if (imported) ++m_taken;
                break;
            }
            default:
                // CIRCLE, ARC, INSERT, SHAPE, a VERTEX outside a polyline
                // and every keyword the table does not know. The SEQEND
                // that closes an INSERT's attributes is no entity.
                if (keyword != kKeySeqEnd) NoteLeftOut(name);
                SkipToGroupZero();
                break;
        }
    }
}

void DxfReader::NoteLeftOut(const std::string& name) {
    // A damaged line read as group 0 names no kind.
    const bool named = !name.empty() && name.size() <= kLongestKindName &&
                       std::all_of(name.begin(), name.end(), [](char c) {
                           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
                       });
    ++m_leftOut[named ? name : std::string(kUnnamedKind)];
}

namespace {

// "2 ARC, 1 CIRCLE" and the tail, kinds in name order; empty for none.
std::string CountedKinds(const std::map<std::string, int64_t>& kinds, const char* tail) {
    if (kinds.empty()) return {};
    std::string text;
    for (const auto& [name, count] : kinds) {
        if (!text.empty()) text += ", ";
        text += Format("%lld ", static_cast<long long>(count)) + name;
    }
    return text + tail;
}

}  // namespace

std::string DxfReader::GetLeftOutText() const { return CountedKinds(m_leftOut, " not imported"); }

std::string DxfReader::GetDrawnStraightText() const {
    return CountedKinds(m_drawnStraight, " bulges drawn straight");
}

std::string DxfReader::GetDamagedText() const {
    if (m_damaged.empty()) return {};
    // The first are named; a file of many is summed up after them.
    constexpr size_t kNamed = 10;
    std::string text = Format("%s: %lld entities taken, %llu left out for a value that is no "
                              "number:",
                              PathText(m_fileName).c_str(), static_cast<long long>(m_taken),
                              static_cast<unsigned long long>(m_damaged.size()));
    for (size_t i = 0; i < m_damaged.size() && i < kNamed; ++i) text += "\n" + m_damaged[i];
    if (m_damaged.size() > kNamed)
        text += Format("\nand %llu more", static_cast<unsigned long long>(m_damaged.size() - kNamed));
    return text;
}

std::string DxfReader::GetLackingLetterText() const {
    if (m_lackingLetter == 0) return {};
    return Format("%s line %d: the letter %s has no Windows-1252 form and is read as \"?\"",
                  PathText(m_fileName).c_str(), m_lackingLine,
                  LetterName(m_lackingLetter).c_str());
}

std::string DxfReader::GetCutShortText() const {
    const std::string file = PathText(m_fileName);
    if (m_lineCounter == 0) return file + " is empty: nothing was imported";
    if (!m_sawSection) return file + " holds no ENTITIES section: nothing was imported";
    if (!m_cutShort) return {};
    // A damaged line read as group 0 names no kind.
    const bool named = !m_cutEntity.empty() && m_cutEntity.size() <= kLongestKindName &&
                       std::all_of(m_cutEntity.begin(), m_cutEntity.end(), [](char c) {
                           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
                       });
    const std::string inside = named ? " inside a " + m_cutEntity + " entity" : "";
    return Format("%s ends at line %d%s, before the end of its ENTITIES section: the file is cut "
                  "short; only what came before was imported",
                  file.c_str(), m_lineCounter, inside.c_str());
}

std::string DxfReader::GetImportNotes() const {
    std::string notes;
    for (const std::string& part : {GetCutShortText(), GetLeftOutText(), GetDrawnStraightText(),
                                    GetDamagedText(), GetLackingLetterText()})
        if (!part.empty()) notes += (notes.empty() ? "" : "\n") + part;
    return notes;
}

// ---- Entities -------------------------------------------------------------------

namespace {

// The coordinates of an entity's groups; false when one is not finite.
struct EntityCoordinates {
    bool has10 = false, has20 = false, has11 = false, has21 = false;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    bool finite = true;
    void Take(int32_t code, double value) {
        if (!std::isfinite(value)) finite = false;
        switch (code) {
            case 10: x1 = value; has10 = true; break;
            case 20: y1 = value; has20 = true; break;
            case 11: x2 = value; has11 = true; break;
            case 21: y2 = value; has21 = true; break;
            default: break;
        }
    }
};

// An arc segment: a non-zero bulge (group 42), which the reader draws
// straight.
template <class Groups>
bool HasBulge(const Groups& groups) {
    for (const auto& g : groups)
        if (g.code == 42) {
            const double bulge = NumberOf(g.value);
            if (std::isfinite(bulge) && bulge != 0.0) return true;
        }
    return false;
}

bool IsCoordinateCode(int32_t code) {
    return code == 10 || code == 20 || code == 30 || code == 11 || code == 21 || code == 31;
}

}  // namespace

bool DxfReader::ReadLineEntity(const std::vector<Group>& groups) {
    EntityCoordinates at;
    for (const Group& g : groups)
        if (IsCoordinateCode(g.code)) at.Take(g.code, Number(g));
    if (m_badNumber || !at.finite || !at.has10) return false;
    if (!at.has11 || !at.has21) {
        theOutputDevice().SetStatusText("Warning : Only One Point In Line");
        return false;
    }
    StartLine(at.x1, at.y1, 2);
    AddVertex(at.x2, at.y2);
    FinishLine();
    return true;
}

bool DxfReader::ReadPointEntity(const std::vector<Group>& groups) {
    EntityCoordinates at;
    for (const Group& g : groups)
        if (IsCoordinateCode(g.code)) at.Take(g.code, Number(g));
    if (m_badNumber || !at.finite) return false;
    AddPointAt(at.x1, at.y1);
    return true;
}

namespace {

// TEXT justifications (group 72; 73 gives the vertical one of the first
// three).
enum TextHorizontal : int32_t {
    kTextLeft = 0,
    kTextCentre = 1,
    kTextRight = 2,
    kTextAligned = 3,
    kTextMiddle = 4,
    kTextFit = 5,
};

}  // namespace

DxfReader::TextGroups DxfReader::TextGroupsOf(const std::vector<Group>& groups,
                                              bool mtext) const {
    TextGroups read;
    for (const Group& g : groups) {
        switch (g.code) {
            // An MTEXT's long text comes in pieces of group 3 before its
            // last one, group 1.
            case 1: read.text = mtext ? read.text + Value(g) : Value(g); break;
            case 3:
                if (mtext) read.text += Value(g);
                break;
            case 10: read.x = Number(g); break;
            case 20: read.y = Number(g); break;
            // A TEXT's alignment point; an MTEXT's direction.
            case 11: read.x2 = Number(g); break;
            case 21: read.y2 = Number(g); break;
            case 40: read.height = Number(g); break;
            case 50: read.rotation = Number(g); break;
            case 71: read.attachment = Integer(g).value_or(1); break;
            case 72: read.horizontal = Integer(g).value_or(0); break;
            case 73: read.vertical = Integer(g).value_or(0); break;
            default: break;
        }
    }
    read.sound = !m_badNumber && std::isfinite(read.x) && std::isfinite(read.y) && FitsHeight(read.height) &&
                 std::isfinite(read.rotation);
    read.hasSecond = read.x2 && read.y2 && std::isfinite(*read.x2) && std::isfinite(*read.y2);
    return read;
}

bool DxfReader::ReadTextEntity(const std::vector<Group>& groups) {
    const TextGroups read = TextGroupsOf(groups, false);
    if (!read.sound) return false;
    int32_t horizontal = read.horizontal;
    int32_t vertical = read.vertical;
    // The vertical justification goes with the first three only; a pair no
    // justification has is the plain left one, at the first point.
    if (horizontal > kTextRight) vertical = 0;
    if (horizontal < kTextLeft || horizontal > kTextFit || vertical < 0 || vertical > 3)
        horizontal = vertical = 0;
    TextAnchor anchor;
    anchor.x = read.x;
    anchor.y = read.y;
    anchor.angle = read.rotation * kPi / 180.0;
    if (horizontal == kTextLeft && vertical == 0)
        return AddText(read.text, read.height, anchor) == kDone;
    // Every other justification refers to the alignment point; a file
    // without one means the first point.
    const double x2 = read.hasSecond ? *read.x2 : read.x;
    const double y2 = read.hasSecond ? *read.y2 : read.y;
    switch (horizontal) {
        case kTextAligned:
        case kTextFit: {
            // Between the two points, along the line they make: the middle
            // of the baseline at their middle. An aligned text is sized to
            // fill the span; a fitted one keeps its height (a drawing text
            // cannot be widened alone) and stands centred in it.
            anchor.x = (read.x + x2) / 2.0;
            anchor.y = (read.y + y2) / 2.0;
            anchor.horizontal = kTextCentre;
            const double span = std::hypot(x2 - read.x, y2 - read.y);
            if (span > 0.0) anchor.angle = std::atan2(y2 - read.y, x2 - read.x);
            if (horizontal == kTextAligned) anchor.span = span;
            break;
        }
        case kTextMiddle:
            anchor.x = x2;
            anchor.y = y2;
            anchor.horizontal = kTextCentre;
            anchor.vertical = TextAnchor::kHalfTotal;
            break;
        default:
            anchor.x = x2;
            anchor.y = y2;
            anchor.horizontal = horizontal;
            anchor.vertical = static_cast<TextAnchor::Vertical>(vertical);
            break;
    }
    return AddText(read.text, read.height, anchor) == kDone;
}

bool DxfReader::ReadMTextEntity(const std::vector<Group>& groups) {
    const TextGroups read = TextGroupsOf(groups, true);
    if (!read.sound) return false;
    const int32_t attachment = read.attachment >= 1 && read.attachment <= 9 ? read.attachment : 1;
    TextAnchor anchor;
    anchor.x = read.x;
    anchor.y = read.y;
    anchor.angle = read.rotation * kPi / 180.0;
    if (read.hasSecond && (*read.x2 != 0.0 || *read.y2 != 0.0))
        anchor.angle = std::atan2(*read.y2, *read.x2);
    // 1 to 3 top, 4 to 6 middle, 7 to 9 bottom; left, centre, right.
    anchor.horizontal = (attachment - 1) % 3;
    constexpr TextAnchor::Vertical kRows[] = {TextAnchor::kTop, TextAnchor::kMiddle,
                                              TextAnchor::kBottom};
    anchor.vertical = kRows[(attachment - 1) / 3];
    return AddText(read.text, read.height, anchor) == kDone;
}

bool DxfReader::ReadPolylineEntity(const std::vector<Group>& header) {
    bool closed = false;
    for (const Group& g : header)
        if (g.code == 70) closed = (Integer(g).value_or(0) & 1) != 0;
    std::vector<Group> groups;
    Group group;
    size_t vertices = 0;
    double firstX = 0.0;
    double firstY = 0.0;
    bool bad = false;
    bool bulged = false;
    for (;;) {
        if (!ReadGroup(group)) break;
        if (group.code != 0) {
            SkipToGroupZero();
            continue;
        }
        const std::string_view keyword = Trimmed(group.value);
        if (keyword == "SEQEND") break;
        if (keyword != "VERTEX") {
            // A polyline cut short: the next entity is the loop's.
            PushBack(group);
            break;
        }
        ReadEntityGroups(groups);
        EntityCoordinates at;
        for (const Group& g : groups)
            if (IsCoordinateCode(g.code)) at.Take(g.code, Number(g));
        if (!at.finite || m_badNumber) bad = true;
        if (bad || !at.has10) continue;
        bulged = bulged || HasBulge(groups);
        if (vertices == 0) {
            StartLine(at.x1, at.y1);
            firstX = at.x1;
            firstY = at.y1;
        } else {
            AddVertex(at.x1, at.y1);
        }
        ++vertices;
    }
    if (bad || m_badNumber) {
        DropLine();
        return false;
    }
    if (vertices == 0) return false;
    if (vertices == 1) WarnOnePointPolyline();
    if (closed && vertices > 1) AddVertex(firstX, firstY);
    FinishLine();
    if (bulged) ++m_drawnStraight["POLYLINE"];
    return true;
}

bool DxfReader::ReadLwPolylineEntity(const std::vector<Group>& groups) {
    int64_t count = -1;
    bool closed = false;
    for (const Group& g : groups) {
        if (g.code == 90) count = Integer(g).value_or(-1);
        if (g.code == 70) closed = (Integer(g).value_or(0) & 1) != 0;
        if ((g.code == 10 || g.code == 20) && !std::isfinite(Number(g))) return false;
    }
    if (m_badNumber) return false;
    if (count == 1) {
        WarnOnePointLwPolyline();
        return false;
    }
    // The vertices the entity holds, so that its line keeps no spare room.
    int64_t present = 0;
    for (const Group& g : groups) present += g.code == 20 ? 1 : 0;
    if (count > 0) present = std::min(present, count);
    int64_t taken = 0;
    double x = 0.0;
    double firstX = 0.0;
    double firstY = 0.0;
    for (const Group& g : groups) {
        if (count > 0 && taken >= count) break;
        if (g.code == 10) x = NumberOf(g.value);
        if (g.code != 20) continue;
        const double y = NumberOf(g.value);
        if (taken == 0) {
            StartLine(x, y, static_cast<size_t>(present + (closed ? 1 : 0)));
            firstX = x;
            firstY = y;
        } else {
            AddVertex(x, y);
        }
        ++taken;
    }
    if (taken == 0) return false;
    if (taken == 1) {
        WarnOnePointLwPolyline();
        DropLine();
        return false;
    }
    if (closed && taken > 1) AddVertex(firstX, firstY);
    FinishLine();
    if (HasBulge(groups)) ++m_drawnStraight["LWPOLYLINE"];
    return true;
}

std::vector<std::string> DxfReader::GetDrawingNames() const {
    std::vector<std::string> names;
    for (const auto& [layer, entry] : m_layers)
        if (entry.drawing) names.push_back(entry.drawing->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

void DxfReader::WarnOnePointPolyline() {
    if (m_polylineWarned) return;
    m_polylineWarned = true;
    theOutputDevice().ShowMessage("Warning : Only One Point In Poly Line");
}

void DxfReader::WarnOnePointLwPolyline() {
    if (m_lwPolylineWarned) return;
    m_lwPolylineWarned = true;
    theOutputDevice().ShowMessage("Warning : Only One Point In Poly Line Found !");
}

// ---- Features -------------------------------------------------------------------

void DxfReader::StartLine(double x, double y, size_t vertices) {
    DropLine();
    m_line = new Linear;
    if (vertices > 0) m_line->ReserveVertices(vertices);
    AddVertex(x, y);
}

void DxfReader::AddVertex(double x, double y) {
    if (!m_line || !m_current) return;
    // Only a point of the drawing being filled, at exactly the place, is
    // shared: an import does not depend on what the view shows.
    bool made = false;
    Location* vertex = m_current->places->FindOrMake(x, y, [&] {
        made = true;
        GraphicContainer& drawing = *m_current->drawing;
        Location* location = m_line->AppendLocation(drawing.GetCurrentPointType(), nullptr, x, y);
        drawing.AddPoint(static_cast<Discrete*>(location->GetPointFeature()));
        return location;
    });
    if (!made)
        m_line->AppendVertex(vertex);
    else if (vertex)
        m_current->vertexPoints.insert(vertex);
}

void DxfReader::FinishLine() {
    if (!m_line || !m_current) return;
    m_current->drawing->AddLine(m_line);
    m_line = nullptr;
}

void DxfReader::DropLine() {
    if (!m_line) return;
    // Its vertices' points stay in the drawing, as points of their own,
    // and no longer list the line.
    for (Location* vertex : m_line->GetVertices())
        if (vertex) vertex->DetachLine(m_line);
    delete m_line;
    m_line = nullptr;
}

void DxfReader::AddPointAt(double x, double y) {
    if (!m_current) return;
    // The writer puts a point of a line's vertex in its own cell, which may
    // come before or after the line's: either way it is one point.
    if (const Location* vertex = m_current->places->Find(x, y);
        vertex && m_current->vertexPoints.erase(vertex) != 0)
        return;
    Discrete* point = m_current->drawing->AddPointAt(x, y);
    if (point) m_current->places->Add(x, y, point->GetLocation());
}

int16_t DxfReader::AddText(const std::string& text, double height, const TextAnchor& anchor) {
    if (!m_current) return kFailed;
    auto* label = new GraphicText;
    const size_t degreeMark = text.find("%%d");
    const size_t minuteMark = degreeMark == std::string::npos ? std::string::npos
                                                              : text.find('\'', degreeMark + 3);
    if (text.find(" m ") != std::string::npos) {
        label->SetText(text.substr(0, text.size() - 1) + "\xB2");
    } else if (minuteMark != std::string::npos) {
        const int degrees = NumberBefore(text, degreeMark);
        const int minutes = NumberAt(text, degreeMark + 3);
        const int seconds = NumberAt(text, minuteMark + 1);
        const double packed = ParseDouble(Format("%d.%02d%02d", degrees, minutes, seconds));
        auto angle = std::make_unique<Angle>(packed, kAnglePacked);
        // The whole seconds written are shown as they stand, not rounded to
        // the job's step.
        angle->SetRounding(kRound1Second);
        angle->SetFormat(0);
        angle->SetSpacing(SpacingOfDxfBlanks(BlanksAt(text, degreeMark + 3)));
        const bool ki = text.find("ki") != std::string::npos ||
                        text.find("Ki") != std::string::npos ||
                        text.find("KI") != std::string::npos;
        angle->SetAnnotation(ki ? 1 : 0);
        label->SetAttribute(std::move(angle));
    } else {
        // A bearing without minutes stays as the text it is.
        label->SetText(text);
    }
    // The text is drawn in the stroke font, whose capitals are one height
    // high over the baseline: a drawing text hangs from that top or stands
    // on that baseline, so every other reference becomes a baseline moved
    // by the font's own measures.
    const TextDrv& font = theWorkspace().GetTextDrv();
    if (anchor.span > 0.0) {
        std::string shown;
        label->GetText(shown);
        const double advance = StrokeStringAdvance(font, shown);
        if (advance > 0.0) height = anchor.span / advance;
    }
    // A height made from an aligned text's two points is refused as a
    // group 40 the stored height cannot hold is.
    if (!FitsHeight(height)) {
        delete label;
        return kFailed;
    }
    double rise = 0.0;  // of the baseline over the point, in heights
    switch (anchor.vertical) {
        case TextAnchor::kBottom: rise = StrokeDescent(font); break;
        case TextAnchor::kMiddle: rise = -0.5; break;
        case TextAnchor::kHalfTotal: rise = -(1.0 - StrokeDescent(font)) / 2.0; break;
        default: break;
    }
    const bool top = anchor.vertical == TextAnchor::kTop;
    constexpr int32_t kTopCodes[] = {kAlignTopLeft, kAlignTopCentre, kAlignTopRight};
    constexpr int32_t kBottomCodes[] = {kAlignBottomLeft, kAlignBottomCentre, kAlignBottomRight};
    const size_t across = static_cast<size_t>(std::clamp(anchor.horizontal, 0, 2));
    const double offset = rise * height;
    label->SetHeight(static_cast<float>(height));
    label->SetAngle(anchor.angle);
    label->SetAlignment(top ? kTopCodes[across] : kBottomCodes[across]);
    label->SetPosition(anchor.x - offset * std::sin(anchor.angle),
                       anchor.y + offset * std::cos(anchor.angle));
    m_current->drawing->AddText(label);
    return kDone;
}

// ---- Import DXF --------------------------------------------------------------------

namespace {

constexpr double kWindowMargin = 10.0;

// The first LINE of a DXF file's ENTITIES section: its layer and its two
// ends.
struct FirstDxfLine {
    std::string layer = "0";
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

std::optional<FirstDxfLine> ReadFirstDxfLine(const std::string& fileName) {
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return std::nullopt;
    const auto next = [file](std::string& text) {
        text.clear();
        int c = 0;
        while ((c = std::fgetc(file)) != EOF && c != '\n') text += static_cast<char>(c);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        text = std::string(Trimmed(text));
        return c != EOF || !text.empty();
    };
    FirstDxfLine line;
    std::string code, value;
    bool inEntities = false, inLine = false;
    unsigned have = 0;
    while (next(code) && next(value)) {
        int group = -1;
        std::from_chars(code.data(), code.data() + code.size(), group);
        if (!inEntities) {
            inEntities = group == 2 && value == "ENTITIES";
            continue;
        }
        if (group == 0) {
            if (inLine || value == "ENDSEC" || value == "EOF") break;
            inLine = value == "LINE";
            continue;
        }
        if (!inLine) continue;
        switch (group) {
            case 8: line.layer = value; break;
            case 10: line.x1 = NumberOf(value); have |= 1; break;
            case 20: line.y1 = NumberOf(value); have |= 2; break;
            case 11: line.x2 = NumberOf(value); have |= 4; break;
            case 21: line.y2 = NumberOf(value); have |= 8; break;
            default: break;
        }
    }
    std::fclose(file);
    if (!inLine || have != 15) return std::nullopt;
    return line;
}

// The drawing in which an earlier import of the file laid its first line
// (a line of "DXF_" + its layer between the very points of its two ends),
// read from the job as saved; empty when there is none.
std::string DrawingHoldingFirstLine(const MapObj& job, const std::string& fileName) {
    const auto& drawings = job.GetGraphicContainers();
    if (std::none_of(drawings.begin(), drawings.end(), [](const auto& entry) {
            return entry.second && entry.second->GetKindCode() == kKindDxfLayer;
        }))
        return {};
    const std::optional<FirstDxfLine> first = ReadFirstDxfLine(fileName);
    if (!first) return {};
    const GraphicContainer* drawing = job.FindGraphicContainerText("DXF_" + first->layer);
    if (!drawing) return {};
    const ExactPointIndex places(*drawing);
    const Location* from = places.Find(first->x1, first->y1);
    const Location* to = places.Find(first->x2, first->y2);
    if (!from || !to) return {};
    bool found = false;
    for (const auto& [key, cell] : drawing->GetCells()) {
        cell->Lines().ForEach([&](Linear* line) {
            const std::vector<Location*>& ends = line->GetVertices();
            found = ends.size() == 2 && ends[0] == from && ends[1] == to;
            return !found;
        });
        if (found) return drawing->GetName();
    }
    return {};
}

}  // namespace

int16_t ImportDxfFile(const std::string& fileName) {
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(fileName, ec).string();
    if (ec) key = fileName;
    MapObj* job = theMapObj();
    if (job) {
        // A second import of a file adds all its entities once more: one
        // imported since the job was opened is known by its name, one in the
        // job as it was saved by its first line.
        std::vector<std::string> filled = job->DxfImportDrawings(key);
        if (filled.empty())
            if (std::string drawing = DrawingHoldingFirstLine(*job, fileName); !drawing.empty())
                filled.push_back(std::move(drawing));
        if (!filled.empty()) {
            std::string names;
            for (const std::string& name : filled) names += (names.empty() ? "" : ", ") + name;
            const std::string question = PathText(fileName) + " is already imported into " +
                                         names + " ; import again ?";
            // Yes adds every entity a second time: No is the default.
            if (Messages().AskYesNoDefaultNo(question, "Ask") != kYes) return kAborted;
        }
    }
    FrameWaitCursor wait;
    DxfReader reader;
    reader.SetFileName(fileName);
    if (reader.Read() != kDone) {
        // A file that is there but cannot be read is not called missing.
        const int error = reader.GetOpenError();
        // A link to nothing is there, and named with its reason.
        std::error_code status;
        const bool nameThere = std::filesystem::symlink_status(std::filesystem::path(fileName), status).type() ==
                               std::filesystem::file_type::symlink;
        if (error == 0 || ((error == ENOENT || error == ENOTDIR) && !nameThere))
            theOutputDevice().ShowMessageCaption("DXF File Not Found !", "Warning");
        else
            theOutputDevice().ShowMessageCaption(
                Format("The file %s could not be read : %s !", PathText(fileName).c_str(),
                       std::generic_category().message(error).c_str()),
                "Warning");
        return kFailed;
    }
    if (job) job->NoteDxfImport(key, reader.GetDrawingNames());
    if (MapObj* store = theMapObj()) {
        for (const auto& [name, drawing] : store->GetGraphicContainers()) {
            if (!drawing || drawing->GetKindCode() != kKindDxfLayer) continue;
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            drawing->ComputeExtent(x1, y1, x2, y2);
            drawing->SetExtent(x1, y1, x2, y2);
            TheDrawingView().WidenWorldWindowY(kWindowMargin);
        }
    }
    theOutputDevice().ShowMessageCaption("Dxf Import Completed !", "Info");
    // What was left out is said after the import is done, in a box of its
    // own.
    if (const std::string notes = reader.GetImportNotes(); !notes.empty())
        theOutputDevice().ShowMessageCaption(notes, "Warning");
    return kDone;
}

int16_t ImportDxf() {
    DxfReader chooser;
    if (chooser.ChooseFile() != kDone) return kAborted;
    return ImportDxfFile(chooser.GetFileName());
}
