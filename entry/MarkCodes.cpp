/*
 * Translates boundary-mark texts to numeric codes and back, and supplies the popup items that
 * offer those texts. Everything rests on constant tables searched from the top, so the first
 * matching entry decides. Going from text to code depends on the region mode, read from the
 * workspace at each call; going from code to text, or from a menu id to its text, searches the
 * tables of every region. A text therefore has to be read back under the region mode it was
 * entered in: "Pkt" is 35 in the default set, 97 in region 21 and 108 in region 22.
 */
#include "entry/MarkCodes.h"

#include <initializer_list>

#include "model/Workspace.h"
#include "platform/Codes.h"

namespace {

struct MarkEntry {
    const char* text;
    int16_t code;
};

// Serves both directions: MarkCodeDefaultSet reads it by text and MarkTextFromCode by code.
// Respelling an entry thus changes what is accepted and what is shown. The codes 1 to 37 occur
// once each and stay clear of those in kOtherCodeTexts.
constexpr MarkEntry kDefaultSet[] = {
    {"BKB", 1},   {"BKL", 2},   {"pkB", 3},   {"pkL", 4},   {"PB", 5},         {"PL", 6},
    {"PpBB", 7},  {"PpBL", 8},  {"PgKB", 9},  {"PgKL", 10}, {"TKB", 11},       {"TKL", 12},
    {"BB", 13},   {"BL", 14},   {"PTU", 15},  {"PgKK", 16}, {"PTB", 17},       {"PTL", 18},
    {"TAB", 19},  {"TT", 20},   {"TP", 21},   {"TTPB", 22}, {"TTPL", 23},      {"TSA", 24},
    {"TSAA", 25}, {"TSAB", 26}, {"TSAC", 27}, {"TSAD", 28}, {"TSNA", 29},      {"TSNB", 30},
    {"GPS", 31},  {"TS", 32},   {"PK", 33},   {"TADK", 34}, {"Pkt", 35},       {"TAD", 36},
    {"T. Pencil", 37},
};

// Two codes have two spellings here: NSR and NSF both give 89, OSGR and OSF both give 96. The way
// back yields only NSR and OSGR, so a typed "NSF" is shown as "NSR" once its code is turned into
// text again.
constexpr MarkEntry kSet21[] = {
    {"PY", 81},   {"SY", 82},  {"TY", 83},   {"DP", 84},   {"NP", 85},   {"OP", 86},
    {"OPO", 87},  {"OPFR", 88}, {"NSR", 89}, {"NSF", 89},  {"IRON", 90}, {"IS", 91},
    {"POST", 92}, {"NAIL", 93}, {"NS", 94},  {"OS", 95},   {"OSGR", 96}, {"OSF", 96},
    {"Pkt", 97},  {"OSO", 98},  {"OPGR", 99},
};

// Compared by their leading letters, in this order.
constexpr MarkEntry kSet22[] = {
    {"OCM", 40}, {"NCM", 41}, {"OBP", 42}, {"OSP", 43},  {"OIP", 44},  {"NIP", 45},  {"OPP", 46},
    {"NPP", 47}, {"ON", 48},  {"NN", 49},  {"NM", 105},  {"OCP", 106}, {"NCP", 107}, {"Pkt", 108},
};

// Texts of the codes beyond the default set's. Code 97 gives "pkt" here,
// though the region-21 set reads it as "Pkt".
constexpr MarkEntry kOtherCodeTexts[] = {
    {"OCM", 40},  {"NCM", 41},  {"OBP", 42},  {"OSP", 43},  {"OIP", 44},  {"NIP", 45},
    {"OPP", 46},  {"NPP", 47},  {"ON", 48},   {"NN", 49},
    {"PY", 81},   {"SY", 82},   {"TY", 83},   {"DP", 84},   {"NP", 85},   {"OP", 86},
    {"OPO", 87},  {"OPFR", 88}, {"NSR", 89},  {"IRON", 90}, {"IS", 91},   {"POST", 92},
    {"NAIL", 93}, {"NS", 94},   {"OS", 95},   {"OSGR", 96}, {"pkt", 97},  {"OSO", 98},
    {"OPGR", 99},
    {"NM", 105},  {"OCP", 106}, {"NCP", 107}, {"Pkt", 108},
};

// Ids must stay distinct across all three menus, because MarkTextFromMenuItem searches them
// without knowing the region. Each cell text must also be one its region's set can read; "pkt"
// here finds "Pkt" because case is ignored.
constexpr MarkMenuItem kMenu21[] = {
    {2001, "&1 PY", "PY"},     {2002, "&2 SY", "SY"},     {2003, "&3 TY", "TY"},
    {2004, "&4 DP", "DP"},     {2005, "&5 NP", "NP"},     {2006, "&6 OP", "OP"},
    {2007, "&7 OPO", "OPO"},   {2008, "&8 OPFR", "OPFR"}, {2009, "&9 OPGR", "OPGR"},
    {2010, "NS&R", "NSR"},     {2011, "IRON", "IRON"},    {2012, "&IS", "IS"},
    {2013, "POS&T", "POST"},   {2014, "NAI&L", "NAIL"},   {2015, "&NS", "NS"},
    {2016, "&OS", "OS"},       {2017, "OS&GR", "OSGR"},   {2018, "p&kt", "pkt"},
    {2019, "O&SO", "OSO"},
};

// Each item writes the text its menu names, so a region-22 mark can be
// chosen at all.
constexpr MarkMenuItem kMenu22[] = {
    {3001, "&1 OCM", "OCM"}, {3002, "&2 NCM", "NCM"}, {3003, "&3 OBP", "OBP"},
    {3004, "&4 OSP", "OSP"}, {3005, "&5 OIP", "OIP"}, {3006, "&6 NIP", "NIP"},
    {3007, "&7 OPP", "OPP"}, {3008, "&8 NPP", "NPP"}, {3009, "&9 ON", "ON"},
    {3010, "N&N", "NN"},     {3011, "N&M", "NM"},     {3012, "O&CP", "OCP"},
    {3013, "NC&P", "NCP"},   {3014, "P&kt", "Pkt"},
};

// Array order is the order shown, so the ids need not ascend. The cell text may differ from the
// caption: "TPC" writes "T. Pencil", the spelling kDefaultSet lists for code 37.
constexpr MarkMenuItem kMenuDefault[] = {
    {1021, "&1 BKB", "BKB"},   {1022, "&2 BKL", "BKL"},   {1033, "&3 BB", "BB"},
    {1034, "&4 BL", "BL"},     {1020, "&5 Pkt", "Pkt"},   {1023, "&6 pkB", "pkB"},
    {1024, "&7 pkL", "pkL"},   {1025, "&8 PB", "PB"},     {1026, "&9 PL", "PL"},
    {1027, "&0 PpBB", "PpBB"}, {1028, "p&PBL", "PpBL"},   {1029, "P&gKB", "PgKB"},
    {1030, "PgK&L", "PgKL"},   {1036, "Pg&KK", "PgKK"},   {1037, "PT&B", "PTB"},
    {1038, "P&TL", "PTL"},     {1035, "PT&U", "PTU"},     {1040, "TT", "TT"},
    {1041, "TP", "TP"},        {1039, "T&AB", "TAB"},     {1031, "TKB", "TKB"},
    {1032, "TKL", "TKL"},      {1042, "TTPB", "TTPB"},    {1043, "TTPL", "TTPL"},
    {1044, "GP&S", "GPS"},     {1045, "TSA", "TSA"},      {1046, "TSAA", "TSAA"},
    {1047, "TSAB", "TSAB"},    {1048, "TSAC", "TSAC"},    {1049, "TSAD", "TSAD"},
    {1050, "TSNA", "TSNA"},    {1051, "TSNB", "TSNB"},    {1052, "TADK", "TADK"},
    {1053, "TAD", "TAD"},      {1054, "PK", "PK"},        {1055, "TPC", "T. Pencil"},
};

// Changes only a to z, whatever the locale; other bytes pass through and must match exactly.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths also keep the index into b within bounds below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// The array size is deduced from the table passed, so entries can be added without keeping a
// count.
template <size_t N>
int16_t LookUpWhole(const MarkEntry (&set)[N], std::string_view text, int16_t& code) {
    code = 0;
    for (const MarkEntry& entry : set) {
        if (EqualIgnoringCase(text, entry.text)) {
            code = entry.code;
            return kDone;
        }
    }
    return kFailed;
}

}  // namespace

int16_t MarkCodeDefaultSet(std::string_view text, int16_t& code) {
    return LookUpWhole(kDefaultSet, text, code);
}

int16_t MarkCodeSet21(std::string_view text, int16_t& code) {
    return LookUpWhole(kSet21, text, code);
}

int16_t MarkCodeSet22(std::string_view text, int16_t& code) {
    code = 0;
    for (const MarkEntry& entry : kSet22) {
        const std::string_view listed = entry.text;
        // A text shorter than the compared letters does not match.
        if (text.size() < listed.size()) continue;
        // Letters after the listed ones are ignored: "ocm12" is cut to "ocm" and gives 40. No
        // listed text begins another; a new entry that did would have to come after the longer
        // one, or it would hide it.
        if (EqualIgnoringCase(text.substr(0, listed.size()), listed)) {
            code = entry.code;
            return kDone;
        }
    }
    return kFailed;
}

int16_t MarkCodeFromText(std::string_view text, int16_t& code) {
    code = 0;
    switch (theWorkspace().GetRegionMode()) {
        case kRegion21:
            return MarkCodeSet21(text, code);
        case kRegion22:
            return MarkCodeSet22(text, code);
        default:
            return MarkCodeDefaultSet(text, code);
    }
}

// The code stays an int and is compared unnarrowed, so 65537 is not mistaken for 1.
int16_t MarkTextFromCode(int code, std::string& text) {
    for (std::span<const MarkEntry> table :
         {std::span<const MarkEntry>(kDefaultSet), std::span<const MarkEntry>(kOtherCodeTexts)}) {
        for (const MarkEntry& entry : table) {
            if (entry.code == code) {
                text = entry.text;
                return kDone;
            }
        }
    }
    text.clear();
    return kFailed;
}

// The span refers to constant tables that last as long as the program, so callers may keep it. A
// mode other than the two named gets the default menu, matching the choice in MarkCodeFromText.
std::span<const MarkMenuItem> MarkMenuItems(int16_t regionMode) {
    switch (regionMode) {
        case kRegion21:
            return kMenu21;
        case kRegion22:
            return kMenu22;
        default:
            return kMenuDefault;
    }
}

int16_t MarkTextFromMenuItem(int id, std::string& text) {
    for (std::span<const MarkMenuItem> menu :
         {std::span<const MarkMenuItem>(kMenu21), std::span<const MarkMenuItem>(kMenu22),
          std::span<const MarkMenuItem>(kMenuDefault)}) {
        for (const MarkMenuItem& item : menu) {
            if (item.id == id) {
                text = item.cellText;
                return kDone;
            }
        }
    }
    // Unlike MarkTextFromCode, an unknown id leaves the caller's text as it was.
    return kFailed;
}
