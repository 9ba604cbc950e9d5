// The observation form sun.txt.
#include "solar/SunForm.h"

#include <memory>
#include <string>

#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "output/ReportViewers.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "solar/SolarAngles.h"
#include "solar/SolarInfo.h"

namespace fs = std::filesystem;

namespace {

// A set shown on the form, with its result.
struct FormSet {
    // Both are references, not copies, so the set and its result must outlive the FormSet.
    const SolarObserve& set;
    const SolarComputation& r;

    int Hours(int n) const { return set.GetTime(n).m_hours; }
    int Minutes(int n) const { return set.GetTime(n).m_minutes; }
    // Sightings are numbered from 1, and each has two neighbouring bubble values: sighting 1 uses
    // 0 and 1, sighting 4 uses 6 and 7.
    int Left(int n) const { return set.GetBubble(2 * (n - 1)); }
    int Right(int n) const { return set.GetBubble(2 * (n - 1) + 1); }
};

// Set A and set B by the marks of the comparison; 0 for none.
void ChooseSets(const SolarInfo& info, int32_t& a, int32_t& b) {
    a = 0;
    b = 0;
    // Marks are indexed from 0, set numbers from 1, so mark 0 belongs to set 1.
    const bool mark1 = info.GetSetMark(0) != 0;
    const bool mark2 = info.GetSetMark(1) != 0;
    const bool mark3 = info.GetSetMark(2) != 0;
    if (mark1)
        a = 1;
    else if (mark2)
        a = 2;
    // Set 2 moves to the second column only when set 1 holds the first. With set 2 marked alone, a
    // is 2 and b stays 0, so no form can be made.
    if (mark1 && mark2) b = 2;
    // Comes last so that set 3 takes the second column over from set 2: with all three marked the
    // form shows sets 1 and 3. With set 3 marked alone, b is 3 and a stays 0.
    if (mark3) b = 3;
}

// Null for number 0, for a set that is not found and for one without a result, so a caller needs a
// single test before it uses GetResult.
const SolarObserve* ComputedSet(const SolarInfo& info, int32_t number) {
    const SolarObserve* set = number ? info.FindSet(number) : nullptr;
    return set && set->GetResult() ? set : nullptr;
}

}  // namespace

// Makes the same choice as WriteForm through the same two helpers, so the answer here tells
// beforehand whether WriteForm will print. Change the selection in the helpers, not in one of the
// callers.
bool HasSunFormSets(const SolarInfo& info) {
    int32_t numberA = 0;
    int32_t numberB = 0;
    ChooseSets(info, numberA, numberB);
    return ComputedSet(info, numberA) && ComputedSet(info, numberB);
}

// Lays out the form row by row: the left half holds the field readings of set A and below them
// those of set B, the right half the results of both sets side by side. Nothing is computed here.
// Angles are taken as packed ddd.mmss, so those of m_origin must have been through ToDisplayUnits.
// Returns 0 before the first line is written when either set is missing, otherwise 1.
int16_t SolarInfo::WriteForm() {
    int32_t numberA = 0;
    int32_t numberB = 0;
    ChooseSets(*this, numberA, numberB);
    const SolarObserve* setA = ComputedSet(*this, numberA);
    const SolarObserve* setB = ComputedSet(*this, numberB);
    if (!setA || !setB) return 0;
    const FormSet a{*setA, *setA->GetResult()};
    const FormSet b{*setB, *setB->GetResult()};
    const SolarInfo& info = *this;
    const StateOrigin& o = m_origin;
    int16_t day = 0;
    int16_t monthIndex = 0;
    std::string year;
    GetDate(day, monthIndex, year);
    const std::string month = GetDateText();
    // Angles as printed, a second or minute of 60 carried.
    auto S = [](double packed) { return PackedDmsShown(packed); };
    // The lines go to the current output device, not to one passed in, so the caller must have it
    // open before WriteForm runs.
    OutputDevice& device = theOutputDevice();
    auto line = [&device](const std::string& text) { device.WriteLine(text); };
    line(" ____________________________________________________________________________________________________ \n");
    line("|                                                                                                    |\n");
    line("|                                      CERAPAN MATAHARI BAGI AZIMUTH                                 |\n");
    // The widths in these formats are minimums: a shorter text is padded, but an observer's name
    // of more than 30 characters is not cut and pushes the right border out.
    line(Format("| Penilik %-30s Hari             Tarikh  %-2d   Bulan %-5s   Tahun %-4s      |\n",
                info.GetObserver().c_str(), day, month.c_str(), year.c_str()));
    line("|         ------------------------------     ----------                                              |\n");
    line(Format("| Stesen %-10s T.R. %-10sB.K. %-10s Ms. %-3d Tiodolait ( jenis ) __________________    |\n",
                info.GetStation().c_str(), info.GetReference().c_str(), info.GetFieldBook().c_str(), static_cast<int>(info.GetPage())));
    line("|                                                          I Bah. Aras Ufur -a __________________    |\n");
    line("|                                                                                                    |\n");
    line("|----------------------------------------------------------------------------------------------------|\n");
    line("| Waktu |        |    Ufuk    | Gelem-|   Pugak   |       |                  | Penilikan | Penilikan |\n");
    line("|       |        |            | bong  |           |       |Sudutistiwa pada  |     1     |     2     |\n");
    line("|-------------------------------------------------|   T   |() jam U.T.       |-----------------------|\n");
    // Reading 0 is the opening sight on the reference object (TR) and reading 9 the closing one.
    // Between them sighting n has its horizontal reading at 2n - 1 and its vertical one at 2n, so
    // sighting 3 uses 5 and 6.
    line(Format("|  J  m |P.Ki|TR |  %8.4lf  | Ki  Ka|           |   I   |U/S               |           |           |\n",
                S(a.set.GetReading(0))));
    line("|-------|----|---|------------|-------|-----------|   L   |------------------|-----------|-----------|\n");
    line(Format("| %-2d.%02d |    |   |  %8.4lf  | %-2d %2d |  %8.4lf |   I   |Selisih +/-       |           |           |\n",
                a.Hours(1), a.Minutes(1), S(a.set.GetReading(1)), a.Left(1), a.Right(1),
                S(a.set.GetReading(2))));
    line("|-------|----|---|------------|-------|-----------|   K   |------------------|-----------|-----------|\n");
    line(Format("| %-2d.%02d |    |   |  %8.4lf  | %-2d %2d |  %8.4lf |   A   |Sudutistiwa pada  |           |           |\n",
                a.Hours(2), a.Minutes(2), S(a.set.GetReading(3)), a.Left(2), a.Right(2),
                S(a.set.GetReading(4))));
    line("|-------|----|---|------------|-------|-----------|   N   |waktu penilikan   |           |           |\n");
    // From here on a row can mix both halves of the form. The arguments must follow the text from
    // left to right: first the sighting of the set on the left, then the result of set A, then
    // that of set B.
    line(Format("| %-2d.%02d |P.Ka|   |  %8.4lf  | %-2d %2d |  %8.4lf |       |U/S               |%9.4lf  |%9.4lf  |\n",
                a.Hours(3), a.Minutes(3), S(a.set.GetReading(5)), a.Left(3), a.Right(3),
                S(a.set.GetReading(6)), S(a.r.m_declination), S(b.r.m_declination)));
    line("|-------|----|---|------------|-------|-----------|       |------------------|-----------|-----------|\n");
    line(Format("| %-2d.%02d |    |   |  %8.4lf  | %-2d %2d |  %8.4lf |   1   |Jarak Kutub = P   |           |           |\n",
                a.Hours(4), a.Minutes(4), S(a.set.GetReading(7)), a.Left(4), a.Right(4),
                S(a.set.GetReading(8))));
    line("|-------|----|---|------------|-------|-----------|       |------------------|-----------------------|\n");
    // One latitude spans both result columns, since the two sets share the station.
    line(Format("|Purata1|    |TR |  %8.4lf  |       |           |       |G. Lintang  =     |      %9.4lf        |\n",
                S(a.set.GetReading(9)), S(o.m_stationLatitude)));
    line("|-------|----|---|------------|-------|-----------|       |------------------|-----------------------|\n");
    line(Format("| %-6.2lf|    |   |            |       |           |       |Purata Tinjah = T | %9.4lf | %9.4lf |\n",
                a.r.m_meanTime, S(a.r.m_meanAltitude), S(b.r.m_meanAltitude)));
    line("|-------|----|---|------------|-------|-----------|Purata |------------------|-----------|-----------|\n");
    // The mean altitude of set A appears twice, here at the foot of its own readings and in the
    // row above among the results. The refraction and the corrected altitude are repeated in the
    // same way in the rows that follow.
    line(Format("|       |    |   |            |       | %9.4lf |Tinjah |Biasan & Bezalihat| %9.4lf | %9.4lf |\n",
                S(a.r.m_meanAltitude), S(a.r.m_refractionParallax), S(b.r.m_refractionParallax)));
    line("|-------|--------|------------|-------|-----------|-------|------------------|-----------|-----------|\n");
    line(Format("|       |P.Ke Mth|   %8.4lf |       |  %8.4lf |Biasan |Tinjah Laras =    | %9.4lf | %9.4lf |\n",
                S(a.r.m_meanSunReading), S(a.r.m_refractionParallax), S(a.r.m_correctedAltitude), S(b.r.m_correctedAltitude)));
    line("|-------|--------|------------|-------|-----------|-------|------------------|-----------|-----------|\n");
    line(Format("|       |P.Ke TR.|   %8.4lf |       |  %8.4lf |T.Laras|Azimut matahari   |           |           |\n",
                S(a.r.m_meanReferenceReading), S(a.r.m_correctedAltitude)));
    line("|-------|--------|------------|-------|-----------|-------|yang dikira       |           |           |\n");
    // The left half changes to set B here, with the same reading order as for set A, while the
    // right half goes on with the results of both.
    line(Format("|  J  m |P.Ki|TR |  %8.4lf  | Ki  Ka|           |       |                  |  %8.4lf |  %8.4lf |\n",
                S(b.set.GetReading(0)), S(a.r.m_sunAzimuth), S(b.r.m_sunAzimuth)));
    line("|-------|----|---|------------|-------|-----------|       |------------------|-----------|-----------|\n");
    line(Format("| %-2d.%02d |    |   |  %8.4lf  | %-2d %2d |  %8.4lf |   T   |Azimuth           |           |           |\n",
                b.Hours(1), b.Minutes(1), S(b.set.GetReading(1)), b.Left(1), b.Right(1),
                S(b.set.GetReading(2))));
    line("|-------|----|---|------------|-------|-----------|   I   |(Purata Ke        |           |           |\n");
    line(Format("| %-2d.%02d |    |   |  %8.4lf  | %-2d %2d |  %8.4lf |   L   | matahari )       |  %8.4lf |  %8.4lf |\n",
                b.Hours(2), b.Minutes(2), S(b.set.GetReading(3)), b.Left(2), b.Right(2),
                S(b.set.GetReading(4)), S(a.r.m_meanSunReading), S(b.r.m_meanSunReading)));
    line("|-------|----|---|------------|-------|-----------|   I   |------------------|-----------|-----------|\n");
    line(Format("| %-2d.%02d |P.Ka|   |  %8.4lf  | %-2d %2d |  %8.4lf |   K   |Selisih = Az -    |           |           |\n",
                b.Hours(3), b.Minutes(3), S(b.set.GetReading(5)), b.Left(3), b.Right(3),
                S(b.set.GetReading(6))));
    // This rule on the left also carries the difference on the right, because the label "Selisih =
    // Az - tilikan" is spread over two rows. The next row is the reverse: readings on the left, a
    // rule on the right.
    line(Format("|-------|----|---|------------|-------|-----------|   A   |         tilikan  | %9.4lf | %9.4lf |\n",
                S(a.r.m_difference), S(b.r.m_difference)));
    line(Format("| %-2d.%02d |    |   |  %8.4lf  | %-2d %2d |  %8.4lf |   N   |------------------|-----------|-----------|\n",
                b.Hours(4), b.Minutes(4), S(b.set.GetReading(7)), b.Left(4), b.Right(4),
                S(b.set.GetReading(8))));
    line("|-------|----|---|------------|-------|-----------|       |T.R yang ditilik  |           |           |\n");
    line(Format("|Purata2|    |TR |  %8.4lf  |       |           |       |(Purata Ke T. R ) | %9.4lf | %9.4lf |\n",
                S(b.set.GetReading(9)), S(a.r.m_meanReferenceReading), S(b.r.m_meanReferenceReading)));
    line("|-------|----|---|------------|-------|-----------|   2   |------------------|-----------|-----------|\n");
    line(Format("| %-6.2lf|    |   |            |       |           |       |T.R yang sebenar  |                       |\n",
                b.r.m_meanTime));
    line("|-------|----|---|------------|-------|-----------|Purata |(Sel + T.R. yang  |           |           |\n");
    line(Format("|       |    |   |            |       | %9.4lf |Tinjah |ditilik )         | %9.4lf | %9.4lf |\n",
                S(b.r.m_meanAltitude), S(a.r.m_trueBearing), S(b.r.m_trueBearing)));
    line("|-------|--------|------------|-------|-----------|-------|------------------|-----------|-----------|\n");
    line(Format("|       |P.Ke Mth|   %8.4lf |       |  %8.4lf |Biasan |Aras      +/-     | %9.4lf | %9.4lf |\n",
                S(b.r.m_meanSunReading), S(b.r.m_refractionParallax), S(a.r.m_levelCorrection), S(b.r.m_levelCorrection)));
    line("|-------|--------|------------|-------|-----------|-------|------------------|-----------|-----------|\n");
    // The convergence depends on the station alone, so both columns get the same value.
    line(Format("|       |P.Ke TR.|   %8.4lf |       |  %8.4lf |T.Laras|Tirusan   +/-     | %9.4lf | %9.4lf |\n",
                S(b.r.m_meanReferenceReading), S(b.r.m_correctedAltitude), S(o.m_convergence), S(o.m_convergence)));
    line("|-----------------------------|---------------------------|------------------|-----------|-----------|\n");
    // The origin is printed in whole metres: the SABAH northing 471677.789 shows as 471678. The
    // station and the differences below keep three decimals.
    line(Format("|Kordinat Org U/S  %8.0lf m |Kordinat Org T/B %7.0lf m |Bearing Grid T.R. | %9.4lf | %9.4lf |\n",
                o.m_originNorthing, o.m_originEasting, S(a.r.m_gridBearing), S(b.r.m_gridBearing)));
    line("|-----------------------------|---------------------------|------------------|-----------------------|\n");
    line(Format("|Stesen U/S      %10.3lf m |Stesen T/B    %10.3lf m |Purata Bg Gerid TR|        %8.4lf       |\n",
                o.m_stationNorthing, o.m_stationEasting, S(info.GetMeanGridBearing())));
    line("|-----------------------------|---------------------------|------------------|-----------------------|\n");
    // Signed as station minus origin, so a station south or west of the origin shows a negative
    // figure.
    line(Format("|Jum/Sel U/S     %10.3lf m |Jum/Sel T/B   %10.3lf m |Ditilik oleh      |                       |\n",
                o.m_northingDiff, o.m_eastingDiff));
    line("|-----------------------------|---------------------------|------------------|-----------------------|\n");
    // The factors 0.03256 and 0.03246 are plain text here. If the constants per metre in
    // StateOrigin.cpp change, these labels must be changed by hand. A northing difference of 10000
    // m gives 325.6 sec, shown as 0.0526.
    line(Format("|Jum/Selx0.03256 +- %9.4lf |Jum/Selx0.03246 +- %6.1lf  |                  |                       |\n",
                S(o.m_latitudeDiff), PackedDmsShown(o.m_longitudeDiff, 1)));
    line("|-----------------------------|---------------------------|Dihitung Oleh     |                       |\n");
    line(Format("|G.Lintang Origin U  %9.4lf|Jum SelxSain G.Ltg=%8.4lf|                  |                       |\n",
                S(o.m_originLatitude), S(o.m_convergence)));
    line("|-----------------------------|---------------------------|------------------|-----------------------|\n");
    // T(-)/B(+) is the sign rule of m_convergence, east negative and west positive.
    line(Format("|G.Lintang Stesen U  %9.4lf|T(-)/B(+) Tirusan =%8.4lf|Tarikh            |                       |\n",
                S(o.m_stationLatitude), S(o.m_convergence)));
    line("|____________________________________________________________________________________________________|\n");
    return 1;
}

// The writer, the viewer and the warning all take the path from here, so they cannot come to name
// different files.
fs::path SunFormPath() { return theWorkspace().JobFolderPath() / "sun.txt"; }

int16_t WriteSunForm(SolarInfo& record) {
    // A form printed before is not emptied by one that cannot be written.
    if (!HasSunFormSets(record)) return kFailed;
    // Set by the opening callback through its reference and read after RunOutput, so that callback
    // has to have run by the time RunOutput returns. It alone decides the answer.
    bool opened = false;
    RunOutput(
        std::make_unique<ReportDevice>(),
        [&opened](OutputDevice& device) {
            // The report kind and the file name have to be set before OpenFile, which opens the
            // file under that name.
            device.SetReportKind(0);
            device.SetFileName(SunFormPath().string());
            opened = device.OpenFile() == kDone;
            return opened ? kDone : kFailed;
        },
        [&record](OutputDevice& device) {
            // The result is not looked at, because HasSunFormSets has already established that
            // both sets are there. WriteForm finds its device through theOutputDevice(), so that
            // must be the device opened above; the parameter serves only to close it.
            record.WriteForm();
            device.CloseFile();
        });
    return opened ? kDone : kFailed;
}

// Shows the file as it stands and does not write it first, so after a failed WriteSunForm it may
// still be an earlier form.
void ShowSunForm() { ShowTextFile(SunFormPath().string()); }

// Fits only one of the two reasons for which WriteSunForm answers kFailed. A file that could not
// be opened gives the same answer, and HasSunFormSets tells the two apart.
void WarnSunFormNeedsTwoSets() {
    Messages().MessageBox(
        Format("The form shows two computed sets side by side: fewer than two sets of this "
               "observation are computed and compared.\nNothing was written to %s .\nCompute "
               "two sets or more, then Print.",
               PathText(SunFormPath()).c_str()),
        "Warning", MsgButtons::Ok, MsgIcon::Warning);
}
