/*
 * Checks the layout of a printed two-set form by taking it apart twice. The text is first split
 * into lines; the expected values are then formatted from the same computed record and compared at
 * their columns. In a second copy of the lines each value is overwritten with '#', and what
 * remains must equal a template of the blank form. Since the expected numbers come from the record
 * itself, a pass says that the form shows the record faithfully, not that the computation is
 * right. Both sets must therefore be in the record, with their results, before the check runs.
 */
#pragma once
// sun.txt checked line by line against a computed record: every value at
// its column, the rest of each line the form's fixed text.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "solar/SolarInfo.h"

namespace sun_form {

// The file's lines without their LF.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the LF, and a final LF does not add an empty line: "a\nb\n" and "a\nb" both
    // give two lines, and an empty text gives none. A blank line in the middle is kept as an empty
    // string, so line numbers stay true. A CR would stay at the end of its line and show up as a
    // wrong width.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A set of the form with its readings and result, as the test reads them.
struct FormSet {
    // Both members are references into the record, not copies, so a FormSet must not outlive the
    // record or a change that replaces its set or result.
    const SolarObserve& s;
    const SolarComputation& c;
    // Readings are numbered 0 to 9 as the form prints them downwards: 0 and 9 are the first and
    // last rows of a set's block, the odd ones between them stand in the column at 20 and the even
    // ones in the column at 41.
    double r(int i) const { return s.GetReading(i); }
    // Times count from 1 to 4, unlike the readings, which count from 0. The hour and minute are
    // fetched apart because the form prints them as two fields with a fixed dot between them.
    int h(int n) const { return s.GetTime(n).m_hours; }
    int m(int n) const { return s.GetTime(n).m_minutes; }
    // The bubbles lie in pairs, left then right, for each of the four timed rows: row 1 uses 0 and
    // 1, row 3 uses 2 * 3 - 2 = 4 and 2 * 3 - 1 = 5, and row 4 ends at 7.
    int bl(int n) const { return s.GetBubble(2 * n - 2); }
    int br(int n) const { return s.GetBubble(2 * n - 1); }
};

// What the form's header shows, as the test gave it.
struct Header {
    // These are compared as given and not derived from the record, so the month must be spelled as
    // the form prints it. The formats pad but never cut: a text longer than its field (observer
    // 30, month 5, year 4, the others 10) makes the check fail.
    std::string observer, month, year, station, reference, book;
    // Left-aligned on the form: day 5 is expected as "5" and a blank, not as "05".
    int day = 0;
    int page = 0;
};

// `lines` as Lines gives them; `a` and `b`: the numbers of
// the sets shown left and right.
inline void ExpectLines(const std::vector<std::string>& lines, const SolarInfo& info, int16_t a,
                        int16_t b, const Header& header) {
    // Must come first and be fatal: the code below indexes the lines by form line number up to 64.
    // ASSERT_EQ returns from this function only, so a calling test goes on unless it checks for a
    // fatal failure itself.
    ASSERT_EQ(lines.size(), 64u);
    // Not fatal, so one run reports each line of wrong width. The width of 102 is the 100 columns
    // of the form and a border on either side; the number added to the message counts from 1, like
    // the tables below.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 102u) << i + 1;
    const FormSet A{*info.FindSet(a), *info.FindSet(a)->GetResult()};
    const FormSet B{*info.FindSet(b), *info.FindSet(b)->GetResult()};
    const StateOrigin& o = info.GetStateOrigin();
    const std::string& observer = header.observer;
    const std::string& month = header.month;
    const std::string& year = header.year;
    const std::string& station = header.station;
    const std::string& reference = header.reference;
    const std::string& book = header.book;
    const int day = header.day, page = header.page;
    const double meanGrid = info.GetMeanGridBearing();
    struct Value {
        // Counts from 1, as the form's lines are numbered in the template; the code subtracts 1 to
        // index.
        int line;
        size_t column;
        // Already padded to its field, so the blanks round a short value are compared too.
        std::string text;
    };
    const Value values[] = {
        {4, 10, Format("%-30s", observer.c_str())},
        {4, 66, Format("%-2d", day)},
        {4, 77, Format("%-5s", month.c_str())},
        {4, 91, Format("%-4s", year.c_str())},
        {6, 9, Format("%-10s", station.c_str())},
        {6, 25, Format("%-10s", reference.c_str())},
        {6, 40, Format("%-10s", book.c_str())},
        {6, 55, Format("%-3d", page)},
        {13, 20, Format("%8.4f", A.r(0))},
        {15, 2, Format("%-2d", A.h(1))},
        {15, 5, Format("%02d", A.m(1))},
        {15, 20, Format("%8.4f", A.r(1))},
        {15, 32, Format("%-2d", A.bl(1))},
        {15, 35, Format("%2d", A.br(1))},
        {15, 41, Format("%8.4f", A.r(2))},
        {17, 2, Format("%-2d", A.h(2))},
        {17, 5, Format("%02d", A.m(2))},
        {17, 20, Format("%8.4f", A.r(3))},
        {17, 32, Format("%-2d", A.bl(2))},
        {17, 35, Format("%2d", A.br(2))},
        {17, 41, Format("%8.4f", A.r(4))},
        {19, 2, Format("%-2d", A.h(3))},
        {19, 5, Format("%02d", A.m(3))},
        {19, 20, Format("%8.4f", A.r(5))},
        {19, 32, Format("%-2d", A.bl(3))},
        {19, 35, Format("%2d", A.br(3))},
        {19, 41, Format("%8.4f", A.r(6))},
        {19, 78, Format("%9.4f", A.c.m_declination)},
        {19, 90, Format("%9.4f", B.c.m_declination)},
        {21, 2, Format("%-2d", A.h(4))},
        {21, 5, Format("%02d", A.m(4))},
        {21, 20, Format("%8.4f", A.r(7))},
        {21, 32, Format("%-2d", A.bl(4))},
        {21, 35, Format("%2d", A.br(4))},
        {21, 41, Format("%8.4f", A.r(8))},
        {23, 20, Format("%8.4f", A.r(9))},
        {23, 84, Format("%9.4f", o.m_stationLatitude)},
        {25, 2, Format("%-6.2f", A.c.m_meanTime)},
        {25, 79, Format("%9.4f", A.c.m_meanAltitude)},
        {25, 91, Format("%9.4f", B.c.m_meanAltitude)},
        {27, 40, Format("%9.4f", A.c.m_meanAltitude)},
        {27, 79, Format("%9.4f", A.c.m_refractionParallax)},
        {27, 91, Format("%9.4f", B.c.m_refractionParallax)},
        {29, 21, Format("%8.4f", A.c.m_meanSunReading)},
        {29, 41, Format("%8.4f", A.c.m_refractionParallax)},
        {29, 79, Format("%9.4f", A.c.m_correctedAltitude)},
        {29, 91, Format("%9.4f", B.c.m_correctedAltitude)},
        {31, 21, Format("%8.4f", A.c.m_meanReferenceReading)},
        {31, 41, Format("%8.4f", A.c.m_correctedAltitude)},
        {33, 20, Format("%8.4f", B.r(0))},
        {33, 80, Format("%8.4f", A.c.m_sunAzimuth)},
        {33, 92, Format("%8.4f", B.c.m_sunAzimuth)},
        {35, 2, Format("%-2d", B.h(1))},
        {35, 5, Format("%02d", B.m(1))},
        {35, 20, Format("%8.4f", B.r(1))},
        {35, 32, Format("%-2d", B.bl(1))},
        {35, 35, Format("%2d", B.br(1))},
        {35, 41, Format("%8.4f", B.r(2))},
        {37, 2, Format("%-2d", B.h(2))},
        {37, 5, Format("%02d", B.m(2))},
        {37, 20, Format("%8.4f", B.r(3))},
        {37, 32, Format("%-2d", B.bl(2))},
        {37, 35, Format("%2d", B.br(2))},
        {37, 41, Format("%8.4f", B.r(4))},
        {37, 80, Format("%8.4f", A.c.m_meanSunReading)},
        {37, 92, Format("%8.4f", B.c.m_meanSunReading)},
        {39, 2, Format("%-2d", B.h(3))},
        {39, 5, Format("%02d", B.m(3))},
        {39, 20, Format("%8.4f", B.r(5))},
        {39, 32, Format("%-2d", B.bl(3))},
        {39, 35, Format("%2d", B.br(3))},
        {39, 41, Format("%8.4f", B.r(6))},
        {40, 79, Format("%9.4f", A.c.m_difference)},
        {40, 91, Format("%9.4f", B.c.m_difference)},
        {41, 2, Format("%-2d", B.h(4))},
        {41, 5, Format("%02d", B.m(4))},
        {41, 20, Format("%8.4f", B.r(7))},
        {41, 32, Format("%-2d", B.bl(4))},
        {41, 35, Format("%2d", B.br(4))},
        {41, 41, Format("%8.4f", B.r(8))},
        {43, 20, Format("%8.4f", B.r(9))},
        {43, 79, Format("%9.4f", A.c.m_meanReferenceReading)},
        {43, 91, Format("%9.4f", B.c.m_meanReferenceReading)},
        {45, 2, Format("%-6.2f", B.c.m_meanTime)},
        {47, 40, Format("%9.4f", B.c.m_meanAltitude)},
        {47, 79, Format("%9.4f", A.c.m_trueBearing)},
        {47, 91, Format("%9.4f", B.c.m_trueBearing)},
        {49, 21, Format("%8.4f", B.c.m_meanSunReading)},
        {49, 41, Format("%8.4f", B.c.m_refractionParallax)},
        {49, 79, Format("%9.4f", A.c.m_levelCorrection)},
        {49, 91, Format("%9.4f", B.c.m_levelCorrection)},
        {51, 21, Format("%8.4f", B.c.m_meanReferenceReading)},
        {51, 41, Format("%8.4f", B.c.m_correctedAltitude)},
        {51, 79, Format("%9.4f", o.m_convergence)},
        {51, 91, Format("%9.4f", o.m_convergence)},
        {53, 19, Format("%8.0f", o.m_originNorthing)},
        {53, 48, Format("%7.0f", o.m_originEasting)},
        {53, 79, Format("%9.4f", A.c.m_gridBearing)},
        {53, 91, Format("%9.4f", B.c.m_gridBearing)},
        {55, 17, Format("%10.3f", o.m_stationNorthing)},
        {55, 45, Format("%10.3f", o.m_stationEasting)},
        {55, 86, Format("%8.4f", meanGrid)},
        {57, 17, Format("%10.3f", o.m_northingDiff)},
        {57, 45, Format("%10.3f", o.m_eastingDiff)},
        {59, 20, Format("%9.4f", o.m_latitudeDiff)},
        {59, 50, Format("%6.1f", o.m_longitudeDiff)},
        {61, 21, Format("%9.4f", o.m_originLatitude)},
        {61, 50, Format("%8.4f", o.m_convergence)},
        {63, 21, Format("%9.4f", o.m_stationLatitude)},
        {63, 50, Format("%8.4f", o.m_convergence)}
    };
    // Every value at its column; the rest of the line is the fixed text.
    struct Fixed {
        // Must equal the entry's position plus 1, because the values find their template line by
        // index.
        int line;
        const char* text;  // '#' where a value stands
    };
    // Holds all 64 lines in order, each as wide as the printed line. A run of '#' must begin at
    // the column of a Value above, and its length is that field's width. Changing the form's
    // wording or moving a column means changing both tables together.
    const Fixed fixed[] = {
        {1, " ____________________________________________________________________________________________________ "},
        {2, "|                                                                                                    |"},
        {3, "|                                      CERAPAN MATAHARI BAGI AZIMUTH                                 |"},
        {4, "| Penilik ############################## Hari             Tarikh  ##   Bulan #####   Tahun ####      |"},
        {5, "|         ------------------------------     ----------                                              |"},
        {6, "| Stesen ########## T.R. ##########B.K. ########## Ms. ### Tiodolait ( jenis ) __________________    |"},
        {7, "|                                                          I Bah. Aras Ufur -a __________________    |"},
        {8, "|                                                                                                    |"},
        {9, "|----------------------------------------------------------------------------------------------------|"},
        {10, "| Waktu |        |    Ufuk    | Gelem-|   Pugak   |       |                  | Penilikan | Penilikan |"},
        {11, "|       |        |            | bong  |           |       |Sudutistiwa pada  |     1     |     2     |"},
        {12, "|-------------------------------------------------|   T   |() jam U.T.       |-----------------------|"},
        {13, "|  J  m |P.Ki|TR |  ########  | Ki  Ka|           |   I   |U/S               |           |           |"},
        {14, "|-------|----|---|------------|-------|-----------|   L   |------------------|-----------|-----------|"},
        {15, "| ##.## |    |   |  ########  | ## ## |  ######## |   I   |Selisih +/-       |           |           |"},
        {16, "|-------|----|---|------------|-------|-----------|   K   |------------------|-----------|-----------|"},
        {17, "| ##.## |    |   |  ########  | ## ## |  ######## |   A   |Sudutistiwa pada  |           |           |"},
        {18, "|-------|----|---|------------|-------|-----------|   N   |waktu penilikan   |           |           |"},
        {19, "| ##.## |P.Ka|   |  ########  | ## ## |  ######## |       |U/S               |#########  |#########  |"},
        {20, "|-------|----|---|------------|-------|-----------|       |------------------|-----------|-----------|"},
        {21, "| ##.## |    |   |  ########  | ## ## |  ######## |   1   |Jarak Kutub = P   |           |           |"},
        {22, "|-------|----|---|------------|-------|-----------|       |------------------|-----------------------|"},
        {23, "|Purata1|    |TR |  ########  |       |           |       |G. Lintang  =     |      #########        |"},
        {24, "|-------|----|---|------------|-------|-----------|       |------------------|-----------------------|"},
        {25, "| ######|    |   |            |       |           |       |Purata Tinjah = T | ######### | ######### |"},
        {26, "|-------|----|---|------------|-------|-----------|Purata |------------------|-----------|-----------|"},
        {27, "|       |    |   |            |       | ######### |Tinjah |Biasan & Bezalihat| ######### | ######### |"},
        {28, "|-------|--------|------------|-------|-----------|-------|------------------|-----------|-----------|"},
        {29, "|       |P.Ke Mth|   ######## |       |  ######## |Biasan |Tinjah Laras =    | ######### | ######### |"},
        {30, "|-------|--------|------------|-------|-----------|-------|------------------|-----------|-----------|"},
        {31, "|       |P.Ke TR.|   ######## |       |  ######## |T.Laras|Azimut matahari   |           |           |"},
        {32, "|-------|--------|------------|-------|-----------|-------|yang dikira       |           |           |"},
        {33, "|  J  m |P.Ki|TR |  ########  | Ki  Ka|           |       |                  |  ######## |  ######## |"},
        {34, "|-------|----|---|------------|-------|-----------|       |------------------|-----------|-----------|"},
        {35, "| ##.## |    |   |  ########  | ## ## |  ######## |   T   |Azimuth           |           |           |"},
        {36, "|-------|----|---|------------|-------|-----------|   I   |(Purata Ke        |           |           |"},
        {37, "| ##.## |    |   |  ########  | ## ## |  ######## |   L   | matahari )       |  ######## |  ######## |"},
        {38, "|-------|----|---|------------|-------|-----------|   I   |------------------|-----------|-----------|"},
        {39, "| ##.## |P.Ka|   |  ########  | ## ## |  ######## |   K   |Selisih = Az -    |           |           |"},
        {40, "|-------|----|---|------------|-------|-----------|   A   |         tilikan  | ######### | ######### |"},
        {41, "| ##.## |    |   |  ########  | ## ## |  ######## |   N   |------------------|-----------|-----------|"},
        {42, "|-------|----|---|------------|-------|-----------|       |T.R yang ditilik  |           |           |"},
        {43, "|Purata2|    |TR |  ########  |       |           |       |(Purata Ke T. R ) | ######### | ######### |"},
        {44, "|-------|----|---|------------|-------|-----------|   2   |------------------|-----------|-----------|"},
        {45, "| ######|    |   |            |       |           |       |T.R yang sebenar  |                       |"},
        {46, "|-------|----|---|------------|-------|-----------|Purata |(Sel + T.R. yang  |           |           |"},
        {47, "|       |    |   |            |       | ######### |Tinjah |ditilik )         | ######### | ######### |"},
        {48, "|-------|--------|------------|-------|-----------|-------|------------------|-----------|-----------|"},
        {49, "|       |P.Ke Mth|   ######## |       |  ######## |Biasan |Aras      +/-     | ######### | ######### |"},
        {50, "|-------|--------|------------|-------|-----------|-------|------------------|-----------|-----------|"},
        {51, "|       |P.Ke TR.|   ######## |       |  ######## |T.Laras|Tirusan   +/-     | ######### | ######### |"},
        {52, "|-----------------------------|---------------------------|------------------|-----------|-----------|"},
        {53, "|Kordinat Org U/S  ######## m |Kordinat Org T/B ####### m |Bearing Grid T.R. | ######### | ######### |"},
        {54, "|-----------------------------|---------------------------|------------------|-----------------------|"},
        {55, "|Stesen U/S      ########## m |Stesen T/B    ########## m |Purata Bg Gerid TR|        ########       |"},
        {56, "|-----------------------------|---------------------------|------------------|-----------------------|"},
        {57, "|Jum/Sel U/S     ########## m |Jum/Sel T/B   ########## m |Ditilik oleh      |                       |"},
        {58, "|-----------------------------|---------------------------|------------------|-----------------------|"},
        {59, "|Jum/Selx0.03256 +- ######### |Jum/Selx0.03246 +- ######  |                  |                       |"},
        {60, "|-----------------------------|---------------------------|Dihitung Oleh     |                       |"},
        {61, "|G.Lintang Origin U  #########|Jum SelxSain G.Ltg=########|                  |                       |"},
        {62, "|-----------------------------|---------------------------|------------------|-----------------------|"},
        {63, "|G.Lintang Stesen U  #########|T(-)/B(+) Tirusan =########|Tarikh            |                       |"},
        {64, "|____________________________________________________________________________________________________|"}
    };
    // A copy, so that the values are still read from the untouched lines while the fields are
    // blanked out here one after another.
    std::vector<std::string> masked = lines;
    for (const Value& v : values) {
        // Adds the form line to a failure message, which would otherwise show only the two texts.
        SCOPED_TRACE(v.line);
        const std::string& line = lines[v.line - 1];
        EXPECT_EQ(line.substr(v.column, v.text.size()), v.text);
        std::string& mask = masked[v.line - 1];
        const Fixed& f = fixed[v.line - 1];
        // The value's full field, as the fixed text gives its width.
        size_t end = v.column;
        while (end < mask.size() && f.text[end] == '#') ++end;
        // Covers the field or the value, whichever is longer. "Mac" is padded to five and masks
        // columns 77 to 81, just the field. An eight-letter month would mask 77 to 84, and the
        // last three '#' would stand where the template has blanks, so the comparison below fails.
        // A value that differs is masked as well, and is thus reported once.
        for (size_t c = v.column; c < std::max(end, v.column + v.text.size()); ++c) mask[c] = '#';
    }
    // Compares whole lines, including those without values. It also catches a field that has no
    // entry in the values table: its printed characters were never masked and do not match the '#'
    // of the template.
    for (const Fixed& f : fixed) EXPECT_EQ(masked[f.line - 1], f.text) << f.line;

}

}  // namespace sun_form
