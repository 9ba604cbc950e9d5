/*
 * Offers the choices for point and line types with their colours and widths, and turns list
 * positions into stored values and back. Open looks up the position of each current value, with
 * kNoSelection for one that is not in its list; OnOk demands a valid type but keeps the old colour
 * or width when none is selected. The point types on offer depend on the region mode, so Open and
 * OnOk must run with the same regionMode for a position to mean the same entry.
 */
#include "cad/PointLineTypeForms.h"

#include <algorithm>
#include <cctype>

#include "model/Marker.h"
#include "model/Workspace.h"
#include "plan/DrawStyle.h"
#include "plan/LineTypes.h"

namespace {

constexpr std::string_view kNullType = "NULL";

// True when the entry begins with the text, ignoring case: "py" matches "PY (PRIMARY)". An empty
// text matches every entry.
bool StartsWithFolded(std::string_view entry, std::string_view text) {
    if (text.size() > entry.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(entry[i])) != std::tolower(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

std::string TypeTextTrimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// The order matters to PointTypeForm::Open, which takes the first match it meets: "TS" stands
// before "TSA", so the type "TS" finds its own entry.
const std::vector<std::string_view>& PointTypeList(int16_t regionMode) {
    static const std::vector<std::string_view> region21{
        "NULL", "PY (PRIMARY)", "SY (SECONDARY)", "TY (TERTIARY)", "DP (DOPPLER)", "NP", "OP",
        "OPO",  "OPFR",         "IRON",           "IS",            "POST",         "NAIL", "NS",
        "NSR",  "OS",           "OSGR",           "PICKET",        "OSO"};
    static const std::vector<std::string_view> region22{"NULL", "OCM", "NCM", "OBP", "OSP", "OIP", "NIP", "OPP",
                                                        "NPP",  "ON",  "NN",  "NM",  "OCP", "NCP", "Pkt"};
    static const std::vector<std::string_view> others{
        "PpBB", "PpBL", "BKB", "BKL",  "BKB FILL", "BL",   "PB",   "PL",   "TKL",  "PgKL", "pkB",
        "pkL",  "TAB",  "PTU", "TT",   "PgKK",     "Pkt",  "TP",   "TTPB", "TTPL", "PTB",  "PTL",
        "GPS",  "TS",   "NULL", "TSA", "TSAA",     "TSAB", "TSAC", "TSAD", "TSNA", "TSNB"};
    switch (regionMode) {
    case kRegion21: return region21;
    case kRegion22: return region22;
    default: return others;
    }
}

const std::vector<std::string_view>& TypeColourList() {
    // The position in this list is the colour code itself, so the order must stay that of
    // kColourNames.
    static const std::vector<std::string_view> colours(::kColourNames.begin(), ::kColourNames.end());
    return colours;
}

std::string PointTypeText(uint8_t code) {
    std::string text;
    // The unmarked code, a code without an abbreviation and an empty abbreviation all read "NULL".
    if (code == kNoMarkType || !Marker::GetAbbreviation(code, text) || text.empty()) return std::string(kNullType);
    return text;
}

uint8_t PointTypeCode(const std::string& text) {
    Marker marker;
    marker.SetFromText(text);
    return marker.GetCode();
}

void PointTypeForm::Open() {
    const std::vector<std::string_view>& list = PointTypeList(regionMode);
    typeSelection = kNoSelection;
    // From the second entry round to the first.
    for (size_t step = 1; step <= list.size() && !list.empty(); ++step) {
        // With 15 entries, steps 1 to 15 try positions 1 to 14 and then 15 % 15 = 0. The first
        // entry is thus the last resort: "Pp" selects "PpBL" at 1, not "PpBB" at 0.
        const size_t at = step % list.size();
        if (StartsWithFolded(list[at], type)) {
            typeSelection = static_cast<int>(at);
            break;
        }
    }
    colourSelection = colour < TypeColourList().size() ? colour : kNoSelection;
}

FormClose PointTypeForm::OnOk() {
    const std::vector<std::string_view>& list = PointTypeList(regionMode);
    if (typeSelection < 0 || typeSelection >= static_cast<int>(list.size())) return FormClose::Stay;
    const std::string text = TypeTextTrimmed(list[typeSelection]);
    if (text.empty()) return FormClose::Stay;
    // The whole entry is stored, including a part in brackets such as "PY (PRIMARY)"; Open finds
    // that text again.
    type = text;
    if (colourSelection >= 0 && colourSelection < static_cast<int>(TypeColourList().size()))
        colour = static_cast<uint8_t>(colourSelection);
    return FormClose::Ok;
}

void LineTypeForm::Open() {
    typeSelection = kNoSelection;
    for (size_t i = 0; i < kLineTypeList.size(); ++i)
        if (kLineTypeList[i].code == type) typeSelection = static_cast<int>(i);
    colourSelection = colour < TypeColourList().size() ? colour : kNoSelection;
    // Widths count from 1 and positions from 0, so width 3 is position 2; OnOk adds the 1 back.
    widthSelection = width >= 1 && width <= kLineWidthCount ? width - 1 : kNoSelection;
}

void LineTypeForm::OnTypeChosen(int position) {
    if (position < 0 || position >= static_cast<int>(kLineTypeList.size())) return;
    typeSelection = position;
    const int32_t code = kLineTypeList[position].code;
    const bool section = code == kLineTypeSection || code == kLineTypeNewSection;
    // A section type proposes its own width without touching the stored one. Choosing another type
    // afterwards shows the stored width again, and a width picked in between is dropped.
    const int16_t shown = section ? kSectionLineWidth : width;
    widthSelection = shown >= 1 && shown <= kLineWidthCount ? shown - 1 : kNoSelection;
}

FormClose LineTypeForm::OnOk() {
    // A stored type that the list lacks leaves no selection, so OK stays until a type is chosen.
    if (typeSelection < 0 || typeSelection >= static_cast<int>(kLineTypeList.size())) return FormClose::Stay;
    type = static_cast<int16_t>(kLineTypeList[typeSelection].code);
    if (colourSelection >= 0 && colourSelection < static_cast<int>(TypeColourList().size()))
        colour = static_cast<uint8_t>(colourSelection);
    if (widthSelection >= 0 && widthSelection < kLineWidthCount) width = static_cast<int16_t>(widthSelection + 1);
    return FormClose::Ok;
}
