#include "model/Settings.h"

#include <filesystem>
#include <memory>
#include <string_view>

#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "entry/TextFileReader.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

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

bool HasToken(std::string_view line) {
    return line.find_first_not_of(kTokenSeparators) != std::string_view::npos;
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

// Takes one line (without its line end) into the line's value. Integer
// values without a token keep theirs.
void ApplyLine(const SettingsLine& entry, const std::string& line) {
    switch (entry.rule) {
        case SettingsRule::IntToken:
        case SettingsRule::ScreenColour: {
            std::string token = FirstToken(line);
            if (token.empty()) return;
            int number = ParseInt(token);
            if (entry.rule == SettingsRule::ScreenColour && number == 1) number = kScreenWhite;
            StoreInteger(entry.value, number);
            return;
        }
        case SettingsRule::RealToken: {
            std::string token = FirstToken(line);
            if (token.empty()) return;
            if (double* const* target = std::get_if<double*>(&entry.value))
                **target = ParseDouble(token);
            return;
        }
        case SettingsRule::TextToken:
            // An empty value is written as a line that begins with the blank
            // before its key word; that word is not the value.
            if (std::string* const* target = std::get_if<std::string*>(&entry.value))
                **target = line.empty() || line[0] == ' ' ? std::string() : FirstToken(line);
            return;
        case SettingsRule::IntLine:
            if (!HasToken(line)) return;
            StoreInteger(entry.value, ParseInt(line));
            return;
        case SettingsRule::ColourLine:
            if (!HasToken(line)) return;
            StoreInteger(entry.value, ParseInt64(line));
            return;
        case SettingsRule::TextLine:
            if (std::string* const* target = std::get_if<std::string*>(&entry.value))
                **target = line;
            return;
        case SettingsRule::Ignore:
            return;
    }
}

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

void Workspace::WriteSettings() {
    if (m_jobOpen) {
        m_lastJobFolder = m_jobFolder;
        m_lastJobName = m_jobName;
    }
    if (!m_jobInfo) return;

    const std::filesystem::path path = ThePaths().SettingsFile();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!ReplaceFileContents(path, SettingsFileText(*this))) {
        Messages().MessageBox(
            Format("The %s file may be in use !\nPlease close the file before proceed !",
                   PathText(path).c_str()),
            "Warning", MsgButtons::Ok, MsgIcon::Warning);
    }
}

void Workspace::ReadSettings() {
    InteractiveInputAtExit restore;
    SetInputProcessor(std::make_unique<TextFileReader>());
    if (theInputProcessor().OpenConfigFile() != kDone) return;

    const std::vector<SettingsLine> table = SettingsTable(*this);
    std::string line;
    if (ReadSettingsLine(line) != kDone) return;
    ApplyLine(table[0], line);

    size_t i = 1;
    while (i < table.size()) {
        const SettingsLine& entry = table[i];
        const bool found = ReadSettingsLine(line) == kDone;
        switch (entry.group) {
            case SettingsGroup::First:
            case SettingsGroup::Single:
                if (found) ApplyLine(entry, line);
                ++i;
                break;
            case SettingsGroup::ColourRow:
                if (!found) {
                    i = entry.groupEnd;
                    break;
                }
                ApplyLine(entry, line);
                ++i;
                break;
            case SettingsGroup::Switches:
                if (!found || !HasToken(line)) {
                    i = entry.groupEnd;
                    break;
                }
                ApplyLine(entry, line);
                ++i;
                break;
            case SettingsGroup::PenRow:
                // A file that ends inside the pen table ends the reading
                // here, without the adjustments below.
                if (!found) return;
                if (!HasToken(line)) {
                    i = entry.groupEnd;
                    break;
                }
                ApplyLine(entry, line);
                ++i;
                break;
        }
    }
    theInputProcessor().Close();

    m_onLineSearch = 0;
    if (m_surveyMode == kSurveyMode2) {
        m_pageShow = 0;
        m_showLatDep = 1;
    }
}
