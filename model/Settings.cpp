#include "model/Settings.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string_view>

#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "entry/TextFileReader.h"
#include "model/Workspace.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/FileNumbers.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/UserText.h"

namespace {

// Separators of a settings token: blank and line end only.
constexpr std::string_view kTokenSeparators = " \n";

using Value = decltype(SettingsLine::value);

class TableBuilder {
public:
    void Add(const char* format, SettingsRule rule, Value value,
             SettingsGroup group = SettingsGroup::Single) {
        m_lines.push_back({format, rule, group, m_lines.size() + 1, value});
    }
    // Closes a row or group begun at `start`: its lines all end at the
    // current end of the table.
    void EndGroup(size_t start) {
        for (size_t i = start; i < m_lines.size(); ++i) m_lines[i].groupEnd = m_lines.size();
    }
    size_t Size() const { return m_lines.size(); }
    std::vector<SettingsLine> Take() { return std::move(m_lines); }

private:
    std::vector<SettingsLine> m_lines;
};

std::string FirstToken(std::string_view line) {
    size_t start = line.find_first_not_of(kTokenSeparators);
    if (start == std::string_view::npos) return {};
    size_t end = line.find_first_of(kTokenSeparators, start);
    return std::string(line.substr(start, end == std::string_view::npos ? end : end - start));
}

// A text value is one line of the file: a line break inside it would shift
// every value after it.
std::string OneLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

std::string FormatLine(const SettingsLine& line) {
    struct Writer {
        const char* format;
        std::string operator()(std::monostate) const { return Format("%s", format); }
        std::string operator()(int16_t* v) const { return Format(format, static_cast<int>(*v)); }
        std::string operator()(int32_t* v) const { return Format(format, static_cast<int>(*v)); }
        std::string operator()(uint32_t* v) const {
            return Format(format, static_cast<long>(static_cast<int32_t>(*v)));
        }
        std::string operator()(double* v) const { return Format(format, *v); }
        std::string operator()(std::string* v) const { return Format(format, OneLine(*v).c_str()); }
    };
    return std::visit(Writer{line.format}, line.value);
}

template <typename T>
void StoreInteger(const Value& value, int64_t number) {
    if (T* const* target = std::get_if<T*>(&value)) **target = static_cast<T>(number);
}

void StoreInteger(const Value& value, int64_t number) {
    StoreInteger<int16_t>(value, number);
    StoreInteger<int32_t>(value, number);
    StoreInteger<uint32_t>(value, number);
}

// The value part of a line: its first token, or the whole line for the
// whole-line texts.
std::string_view ValueToken(std::string_view line) {
    const size_t start = line.find_first_not_of(kTokenSeparators);
    if (start == std::string_view::npos) return {};
    const size_t end = line.find_first_of(kTokenSeparators, start);
    return line.substr(start, end == std::string_view::npos ? end : end - start);
}

// Takes one line (without its line end) into the line's value. Number
// values without a token keep theirs; false, the value kept, when the
// token is not a number.
bool ApplyLine(const SettingsLine& entry, const std::string& line) {
    switch (entry.rule) {
        case SettingsRule::IntToken:
        case SettingsRule::ScreenColour:
        case SettingsRule::IntLine:
        case SettingsRule::ColourLine: {
            const std::string_view token = ValueToken(line);
            if (token.empty()) return true;
            int64_t number = 0;
            if (!ReadFileWholeNumber(token, number)) return false;
            const bool colour = entry.rule == SettingsRule::ColourLine;
            const int64_t low = colour ? std::numeric_limits<int32_t>::min()
                                       : std::numeric_limits<int32_t>::min();
            const int64_t high = colour ? std::numeric_limits<uint32_t>::max()
                                        : std::numeric_limits<int32_t>::max();
            if (number < low || number > high) return false;
            if (std::holds_alternative<int16_t*>(entry.value) &&
                (number < std::numeric_limits<int16_t>::min() ||
                 number > std::numeric_limits<int16_t>::max()))
                return false;
            if (entry.rule == SettingsRule::ScreenColour && number == 1) number = kScreenWhite;
            StoreInteger(entry.value, number);
            return true;
        }
        case SettingsRule::RealToken: {
            const std::string_view token = ValueToken(line);
            if (token.empty()) return true;
            double number = 0.0;
            if (!ReadFileNumber(token, number)) return false;
            if (double* const* target = std::get_if<double*>(&entry.value)) **target = number;
            return true;
        }
        case SettingsRule::TextToken:
            // An empty value is written as a line that begins with the blank
            // before its key word; that word is not the value.
            if (std::string* const* target = std::get_if<std::string*>(&entry.value))
                **target = line.empty() || line[0] == ' ' ? std::string() : FirstToken(line);
            return true;
        case SettingsRule::TextLine:
            if (std::string* const* target = std::get_if<std::string*>(&entry.value))
                **target = line;
            return true;
        case SettingsRule::Ignore:
            return true;
    }
    return true;
}

// The key word a format writes after its value ("AUTO SAVE" of
// "%d AUTO SAVE \n"); empty for the lines that hold a value alone.
std::string KeyOfFormat(const char* format) {
    std::string_view text = format;
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {};
    text.remove_prefix(blank);
    const size_t first = text.find_first_not_of(" \n");
    const size_t last = text.find_last_not_of(" \n");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, last - first + 1));
}

// Whether a line of the file ends with the key word `key` after its value
// (or holds the key word alone after a blank: an empty text value).
bool Carries(std::string_view line, const std::string& key) {
    const size_t last = line.find_last_not_of(" \r\n");
    if (key.empty() || last == std::string_view::npos) return false;
    line = line.substr(0, last + 1);
    if (line.size() <= key.size() || line.compare(line.size() - key.size(), key.size(), key) != 0)
        return false;
    return line[line.size() - key.size() - 1] == ' ';
}

// Which line of the file each setting takes, placed by the key words the
// lines carry: the lines without a key word between two keyed lines fill
// the values without one between them, in order. What does not fit is
// named, and its settings keep their values.
class SettingsPlacement {
public:
    SettingsPlacement(const std::vector<SettingsLine>& table, const std::vector<std::string>& lines)
        : m_table(table), m_lines(lines), m_lineOf(table.size(), kNone),
          m_held(table.size(), false) {
        for (const SettingsLine& entry : table) m_keys.push_back(KeyOfFormat(entry.format));
        Place();
        CheckRepeatedKeys();
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);
    // The file's line (0-based) of setting `index`, or kNone.
    size_t LineOf(size_t index) const { return m_lineOf[index]; }
    // What did not fit, one a line.
    const std::vector<std::string>& Notes() const { return m_notes; }
    // Lines of the file that no setting took.
    bool LeftLines() const { return m_leftLines; }
    void Note(std::string text) { m_notes.push_back(std::move(text)); }
    void LeaveLine(size_t line, const std::string& why) {
        m_leftLines = true;
        Note(Format("line %zu \"%s\" %s", line + 1, m_lines[line].c_str(), why.c_str()));
    }
    // How a setting is named: its key word, or its line of the file.
    std::string Name(size_t index) const {
        return m_keys[index].empty() ? Format("the value of line %zu", index + 1) : m_keys[index];
    }

private:
    bool KeyAt(size_t index, const std::string& key) const {
        return index < m_table.size() && !key.empty() && m_keys[index] == key;
    }

    // The key word a line carries: the longest of the table's that it ends
    // with ("KEEP DEFAULT MARKER", not "MARKER"); empty for none.
    std::string KeyOfLine(std::string_view line) const {
        const std::string* best = nullptr;
        for (const std::string& key : m_keys)
            if ((!best || key.size() > best->size()) && Carries(line, key)) best = &key;
        return best ? *best : std::string();
    }

    void Place() {
        size_t next = 0;
        std::vector<size_t> pending;
        for (size_t n = 0; n < m_lines.size(); ++n) {
            const std::string key = KeyOfLine(m_lines[n]);
            size_t at = kNone;
            if (KeyAt(next + pending.size(), key)) {
                at = next + pending.size();
            } else {
                for (size_t k = next; k < m_table.size() && !key.empty(); ++k)
                    if (m_keys[k] == key) {
                        at = k;
                        break;
                    }
            }
            if (at == kNone) {
                // One more line of a run of one key word (a pen line an
                // editor doubled): which of them is the extra one cannot be
                // told, so the whole run is refused below.
                if (!key.empty() && next > 0 && m_keys[next - 1] == key && Repeated(next - 1)) {
                    m_extraLines[key].push_back(n);
                    continue;
                }
                pending.push_back(n);
                continue;
            }
            Settle(next, at, pending, false);
            m_lineOf[at] = n;
            next = at + 1;
            pending.clear();
        }
        Settle(next, m_table.size(), pending, true);
    }

    // Settings [first, end) and the lines without a key word found before
    // the keyed line of `end` (or the end of the file).
    void Settle(size_t first, size_t end, const std::vector<size_t>& pending, bool atEnd) {
        const size_t run = end - first;
        if (pending.size() == run || (atEnd && pending.size() < run)) {
            // Line by line; a setting with a key word takes only its line.
            for (size_t k = 0; k < pending.size() && first + k < end; ++k) {
                const size_t index = first + k;
                if (!m_keys[index].empty() && KeyOfLine(m_lines[pending[k]]) != m_keys[index]) {
                    m_held[index] = true;
                    LeaveLine(pending[k], "is no \"" + m_keys[index] + "\" line; " +
                                              m_keys[index] + " keeps its value");
                    continue;
                }
                m_lineOf[index] = pending[k];
            }
            if (pending.size() < run)
                Note(Format("the file ends at line %zu: the settings from %s on keep their values",
                            m_lines.size(), Name(first + pending.size()).c_str()));
            return;
        }
        std::vector<size_t> unkeyed;
        for (size_t index = first; index < end; ++index)
            if (m_keys[index].empty()) unkeyed.push_back(index);
        if (pending.size() == unkeyed.size()) {
            for (size_t k = 0; k < pending.size(); ++k) m_lineOf[unkeyed[k]] = pending[k];
        } else if (!pending.empty()) {
            m_leftLines = true;
            Note(Format("lines %zu-%zu do not fit the %zu values without a key word there; those "
                        "values keep theirs",
                        pending.front() + 1, pending.back() + 1, unkeyed.size()));
        }
        // A key word of many lines (the pens) is named once, by the count
        // of its lines.
        for (size_t index = first; index < end; ++index)
            if (!m_keys[index].empty() && !Repeated(index))
                Note(Name(index) + " is missing; it keeps its value");
    }

    bool Repeated(size_t index) const {
        return (index > 0 && m_keys[index - 1] == m_keys[index]) ||
               (index + 1 < m_keys.size() && m_keys[index + 1] == m_keys[index]);
    }

    // A run of settings of one key word (the pens) takes its lines only when
    // the file holds each: with one missing, which one cannot be told.
    void CheckRepeatedKeys() {
        for (size_t first = 0; first < m_table.size();) {
            size_t end = first + 1;
            while (end < m_table.size() && !m_keys[first].empty() && m_keys[end] == m_keys[first])
                ++end;
            if (end - first > 1) {
                size_t placed = 0;
                for (size_t index = first; index < end; ++index)
                    placed += m_lineOf[index] != kNone || m_held[index] ? 1 : 0;
                bool after = false;
                for (size_t index = end; index < m_table.size(); ++index)
                    after = after || m_lineOf[index] != kNone;
                const auto extra = m_extraLines.find(m_keys[first]);
                if (extra != m_extraLines.end() && !extra->second.empty()) {
                    size_t low = extra->second.front(), high = extra->second.back();
                    for (size_t index = first; index < end; ++index)
                        if (m_lineOf[index] != kNone) {
                            low = std::min(low, m_lineOf[index]);
                            high = std::max(high, m_lineOf[index]);
                        }
                    for (size_t index = first; index < end; ++index) m_lineOf[index] = kNone;
                    m_leftLines = true;
                    Note(Format("lines %zu-%zu hold %zu \"%s\" lines where %zu are needed (a line "
                                "written twice?): all keep their values",
                                low + 1, high + 1, placed + extra->second.size(),
                                m_keys[first].c_str(), end - first));
                } else if (placed != end - first && after) {
                    for (size_t index = first; index < end; ++index) m_lineOf[index] = kNone;
                    m_leftLines = true;
                    Note(Format("%zu \"%s\" lines where %zu are needed: all keep their values",
                                placed, m_keys[first].c_str(), end - first));
                }
            }
            first = end;
        }
    }

    const std::vector<SettingsLine>& m_table;
    const std::vector<std::string>& m_lines;
    std::vector<std::string> m_keys;
    std::vector<size_t> m_lineOf;
    // Settings whose line stood where it should but was refused.
    std::vector<bool> m_held;
    std::vector<std::string> m_notes;
    // Lines of a repeated key word beyond its run, by key word.
    std::map<std::string, std::vector<size_t>> m_extraLines;
    bool m_leftLines = false;
};

// The next line of the file from the current input source, without its
// line end. The source gives long lines in pieces; they are joined so that
// a long path cannot shift the values after it. 4 at the end of the file.
int16_t ReadSettingsLine(std::string& line) {
    std::string piece;
    if (theInputProcessor().ReadLine(piece) != kDone) return kEndOfInput;
    line = piece;
    while (line.empty() || line.back() != '\n') {
        if (theInputProcessor().ReadLine(piece) != kDone) break;
        line += piece;
    }
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return kDone;
}

// Puts a new interactive source in the slot when the reading ends, however
// it ends.
class InteractiveInputAtExit {
public:
    InteractiveInputAtExit() = default;
    ~InteractiveInputAtExit() { SetInputProcessor(std::make_unique<InteractiveInput>()); }
    InteractiveInputAtExit(const InteractiveInputAtExit&) = delete;
    InteractiveInputAtExit& operator=(const InteractiveInputAtExit&) = delete;
};

}  // namespace

std::vector<SettingsLine> SettingsTable(Workspace& ws) {
    using R = SettingsRule;
    using G = SettingsGroup;
    TableBuilder t;

    t.Add("%d FONT\n", R::IntToken, &ws.m_font, G::First);
    t.Add("%d TotalLine\n", R::IntToken, &ws.m_totalLineText);
    for (auto& table : ws.m_gridColours) {
        for (auto& row : table) {
            const size_t start = t.Size();
            for (uint32_t& colour : row) t.Add("%ld\n", R::ColourLine, &colour, G::ColourRow);
            t.EndGroup(start);
        }
    }

    const size_t switches = t.Size();
    t.Add("%d MARKER\n", R::IntToken, &ws.m_showMarker, G::Switches);
    t.Add("%d STONE\n", R::IntToken, &ws.m_stone, G::Switches);
    t.Add("%d AUTO SEARCH\n", R::IntToken, &ws.m_autoSearch, G::Switches);
    t.Add("%d MISC WARNING\n", R::IntToken, &ws.m_miscWarning, G::Switches);
    t.Add("%d AUTO SAVE\n", R::IntToken, &ws.m_autoSave, G::Switches);
    t.Add("%d SAVE GRAPHIC FILE \n", R::IntToken, &ws.m_saveGraphicFile, G::Switches);
    t.Add("%d PAGE SHOW \n", R::IntToken, &ws.m_pageShow, G::Switches);
    t.Add("%d TIKAIAN SHOW \n", R::IntToken, &ws.m_tikaianShow, G::Switches);
    t.Add("%d COORDINATES DECIMAL \n", R::IntToken, &ws.m_coordinatesDecimal, G::Switches);
    t.Add("%d USER DEFINE MARKER \n", R::IntToken, &ws.m_userDefineMarker, G::Switches);
    t.Add("%d KEEP DEFAULT MARKER \n", R::IntToken, &ws.m_keepDefaultMarker, G::Switches);
    t.Add("%d ON LINE SEARCH \n", R::IntToken, &ws.m_onLineSearch, G::Switches);
    t.Add("%s DEFAULT MARKER \n", R::TextToken, &ws.m_defaultMarker, G::Switches);
    t.Add("%d PRINT INDIVIDUAL LOT \n", R::IntToken, &ws.m_printIndividualLot, G::Switches);
    t.EndGroup(switches);

    for (auto& sizes : ws.m_pens) {
        const size_t start = t.Size();
        for (int16_t& pen : sizes) t.Add("%d PEN\n", R::IntToken, &pen, G::PenRow);
        t.EndGroup(start);
    }

    t.Add("%d SHOW LAT DEP\n", R::IntToken, &ws.m_showLatDep);
    t.Add("3 DIST DECIMAL\n", R::Ignore, std::monostate{});
    t.Add("%d Screen Color\n", R::ScreenColour, &ws.m_screenColour);
    t.Add("%s\n", R::TextToken, &ws.m_subDirectory);
    t.Add("%d\n", R::IntToken, &ws.m_showPageEntry);
    t.Add("%d\n", R::IntToken, &ws.m_showStationId);
    t.Add("%d\n", R::IntToken, &ws.m_othersOffsetX);
    t.Add("%d\n", R::IntToken, &ws.m_othersOffsetY);
    t.Add("%d\n", R::IntToken, &ws.m_showKiOnPlan);
    t.Add("%d\n", R::IntToken, &ws.m_specialAdjustment);
    t.Add("%d\n", R::IntToken, &ws.m_ignoreTTMark);
    t.Add("%d\n", R::IntToken, &ws.m_ignoreCommonLotBoundary);
    // Folders and names may hold blanks: whole lines.
    t.Add("%s\n", R::TextLine, &ws.m_lastJobFolder);
    t.Add("%s\n", R::TextLine, &ws.m_lastJobName);
    t.Add("%d\n", R::IntToken, &ws.m_dxfSquareMetreFormat);
    for (double& size : ws.m_planTextSizes) t.Add("%.3lf\n", R::RealToken, &size);
    for (auto& offset : ws.m_printOffsets) {
        t.Add("%d OFFSET X\n", R::IntToken, &offset[0]);
        t.Add("%d OFFSET Y\n", R::IntToken, &offset[1]);
    }
    t.Add("%d MEAN COMP\n", R::IntToken, &ws.m_meanComp);
    t.Add("%d DXF LAYER\n", R::IntToken, &ws.m_dxfLayer);
    t.Add("%d TXT LAYER\n", R::IntToken, &ws.m_txtLayer);
    t.Add("%d DXF Version\n", R::IntToken, &ws.m_dxfVersion);
    t.Add("%d Show Coord\n", R::IntToken, &ws.m_showCoord);
    t.Add("%d Ignore Adopt Line\n", R::IntToken, &ws.m_ignoreAdoptLine);
    t.Add("%d LayerSorting\n", R::IntToken, &ws.m_layerSorting);
    t.Add("%d JK\n", R::IntToken, &ws.m_jk);
    t.Add("%d CP\n", R::IntToken, &ws.m_cp);
    t.Add("%d DB Restore\n", R::IntToken, &ws.m_dbRestore);
    t.Add("%s\n", R::TextLine, &ws.m_pdfReaderPath);
    t.Add("%s\n", R::TextLine, &ws.m_officeName);
    t.Add("%d\n", R::IntLine, &ws.m_printFullPage);
    t.Add("%d TotalLine\n", R::IntLine, &ws.m_totalLinePdf);
    t.Add("%d Line Width\n", R::IntLine, &ws.m_lineWidth);
    t.Add("%d Txt Width\n", R::IntLine, &ws.m_txtWidth);
    t.Add("%d DL Define\n", R::IntLine, &ws.m_dlDefine);
    return t.Take();
}

std::string SettingsFileText(Workspace& workspace) {
    std::string text;
    for (const SettingsLine& line : SettingsTable(workspace)) text += FormatLine(line);
    return text;
}

namespace {

// The lines of a settings file's text, without their line ends.
std::vector<std::string> SplitSettingsLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Places the file's lines and takes their values into the workspace the
// table points into; what did not fit, or held no number, is in the
// placement's notes. True when the reading got past the pen table.
bool TakeSettings(const std::vector<SettingsLine>& table, const std::vector<std::string>& lines,
                  SettingsPlacement& placement) {
    size_t lastPen = 0;
    for (size_t index = 0; index < table.size(); ++index)
        if (table[index].group == SettingsGroup::PenRow) lastPen = index;
    bool pastPens = false;
    for (size_t index = 0; index < table.size(); ++index) {
        const size_t line = placement.LineOf(index);
        if (line == SettingsPlacement::kNone) continue;
        if (!ApplyLine(table[index], lines[line]))
            placement.LeaveLine(line, "holds no number; " + placement.Name(index) +
                                          " keeps its value");
        pastPens = pastPens || index > lastPen;
    }
    return pastPens;
}

// Whether the settings file at `path` may be written over: not when it is
// there and holds lines the reader would not take (they would be lost), nor
// when it is there and cannot be read at all (`reason` then says why).
enum class SettingsReplace { kMay, kUnreadLines, kUnreadable };

SettingsReplace MayReplaceSettings(const std::filesystem::path& path, std::string& reason) {
    std::string bytes;
    switch (ReadExistingFile(path, bytes, &reason)) {
        case ReadStatus::kMissing:
            return SettingsReplace::kMay;
        case ReadStatus::kUnreadable:
            return SettingsReplace::kUnreadable;
        case ReadStatus::kRead:
            break;
    }
    Workspace scratch;
    const std::vector<std::string> lines = SplitSettingsLines(UserTextAsCore(bytes));
    const std::vector<SettingsLine> table = SettingsTable(scratch);
    SettingsPlacement placement(table, lines);
    TakeSettings(table, lines, placement);
    return placement.LeftLines() ? SettingsReplace::kUnreadLines : SettingsReplace::kMay;
}

}  // namespace

void Workspace::WriteSettings() {
    if (m_jobOpen) {
        m_lastJobFolder = m_jobFolder;
        m_lastJobName = m_jobName;
    }
    if (!m_jobInfo) return;

    const std::filesystem::path path = ThePaths().SettingsFile();
    // A save of it cut off is finished before the file is judged: a file
    // written over only in part is not one that holds unread lines.
    FinishCutOffReplacesAndTell(path);
    // Lines of the file that were not read are not replaced by values that
    // did not come from them; nor is a file that could not be read at all.
    std::string reason;
    switch (MayReplaceSettings(path, reason)) {
        case SettingsReplace::kUnreadLines:
            Messages().MessageBox(
                Format("The settings file %s holds lines the program cannot read; it is not "
                       "written over !\nCorrect or remove the file to save the settings.",
                       PathText(path).c_str()),
                "Warning", MsgButtons::Ok, MsgIcon::Warning);
            return;
        case SettingsReplace::kUnreadable:
            Messages().MessageBox(
                FileNotWrittenText(PathText(path), "it could not be read (" + reason + ")"),
                "Warning", MsgButtons::Ok, MsgIcon::Warning);
            return;
        case SettingsReplace::kMay:
            break;
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    AtomicFileWriter file;
    if (!file.Open(path) || !file.Write(SettingsFileText(*this)) || !file.Commit()) {
        Messages().MessageBox(FileNotWrittenText(PathText(path), file.Reason()), "Warning",
                              MsgButtons::Ok, MsgIcon::Warning);
    }
}

void Workspace::ReadSettings() {
    InteractiveInputAtExit restore;
    // The user's own file there but not readable (no permission, a
    // folder): said, not passed over, since the session then runs on the
    // values in force and the file is not written over at the end.
    const std::filesystem::path userFile = ThePaths().SettingsFile();
    // A save of it cut off is finished first: the values are read from the
    // file as last written whole.
    FinishCutOffReplacesAndTell(userFile);
    std::string bytes, reason;
    if (ReadExistingFile(userFile, bytes, &reason) == ReadStatus::kUnreadable) {
        const std::string told = PathText(userFile) + "\n" + reason;
        if (told != m_settingsUnreadableTold) {
            m_settingsUnreadableTold = told;
            Messages().MessageBox(Format("The settings file %s could not be read : %s !\nThe "
                                         "default settings are used.",
                                         PathText(userFile).c_str(), reason.c_str()),
                                  "Warning", MsgButtons::Ok, MsgIcon::Warning);
        }
    } else {
        m_settingsUnreadableTold.clear();
    }
    SetInputProcessor(std::make_unique<TextFileReader>());
    if (theInputProcessor().OpenConfigFile() != kDone) return;

    std::vector<std::string> lines;
    std::string line;
    while (ReadSettingsLine(line) == kDone) lines.push_back(line);
    theInputProcessor().Close();

    const std::vector<SettingsLine> table = SettingsTable(*this);
    SettingsPlacement placement(table, lines);
    const bool pastPens = TakeSettings(table, lines, placement);
    if (!placement.Notes().empty()) {
        // The first are named; a file of many is summed up after them.
        constexpr size_t kNamed = 12;
        const std::vector<std::string>& notes = placement.Notes();
        std::string text = Format("The settings file %s was not read whole:",
                                  PathText(ThePaths().SettingsFileToRead()).c_str());
        for (size_t i = 0; i < notes.size() && i < kNamed; ++i) text += "\n" + notes[i];
        if (notes.size() > kNamed) text += Format("\nand %zu more", notes.size() - kNamed);
        Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
    }
    // A file that ends before the pen table's end leaves the switches as
    // they were read.
    if (!pastPens) return;

    m_onLineSearch = 0;
    if (m_surveyMode == kSurveyMode2) {
        m_pageShow = 0;
        m_showLatDep = 1;
    }
}
