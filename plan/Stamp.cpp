// The licensed surveyor's certificate on a plan sheet: statutory wording
// with the approving surveyor's name, hung from a fixed place of the paper
// and wrapped to a fixed width.

#include <array>
#include <memory>
#include <string>

#include "entry/TextFileReader.h"
#include "model/JobInfo.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Paths.h"

namespace {

constexpr float kStampHeight = 2.0f;
// Kind 5 has no wording table among the kKind arrays: its text is read at run time by
// StampFromFile.
constexpr uint8_t kStampFromFile = 5;

// Where the stamp hangs, mm right of and below the paper's top-left
// corner, and its wrap width in mm; type 0 stands 20 mm in in the old CP
// format.
struct StampPlace {
    // Both offsets are paper millimetres and are turned into plan units only in BuildStamp, so the
    // table holds for every scale.
    double right;
    double down;
    int wrapMm;
};
// Replaces only the `right` value of type 0, 20 instead of 17; its `down` and wrap width still
// come from the table.
constexpr double kOldFormatARight = 20.0;
// Indexed directly by plan type, so the order of the rows matters and the all-zero row has to stay
// to keep types 4 to 6 in their places.
constexpr std::array<StampPlace, 7> kPlaces{{
    {17, 230, 100},
    {300, 340, 100},
    {120, 300, 100},
    {0, 0, 0},  // the S.T. sheet carries no stamp
    {15, 130, 70},
    {210, 220, 70},
    {110, 210, 80},
}};
// Must match the index of the all-zero row in kPlaces; BuildStamp turns this type away before it
// reads the table.
constexpr int8_t kNoStampType = 3;

// The wordings by kind; the first segment of a named kind takes the name.
const char* const kKind1[] = {
    "Saya, %s seorang Juruukur Tanah Berlesen di bawah ",
    "Akta 458 - Akta Juruukur Berlesen 1958 ( Disemak 1991 ), memperakui bahawa pelan ",
    "ini telah disusun oleh saya dengan sepenuhnya daripada PA. ",
    "Siap pada _____________ haribulan ________________________ tahun ___________________.",
};
const char* const kKind2[] = {
    "Saya, %s seorang Juruukur Tanah Berlesen di bawah ",
    "Akta 458 - Akta Juruukur Berlesen 1958 ( Disemak 1991 ) memperakui bahawa pelan ",
    "ini telah disediakan sebahagian daripada kerjaluar saya sendiri dan ",
    "sebahagian daripada maklumat yang diambil daripada Pelan Aku. ",
    "Bahagian kerja saya telah dijalankan dan ",
    "ditanda di atas tanah oleh saya atau di bawah arahan dan penyeliaan ",
    "saya sendiri secara langsung di tempat kerjaluar semata-mata ",
    "mengikut peraturan-peraturan Juruukur Tanah Berlesen dan bahawa ",
    "pelan ini adalah merupakan dengan betulnya kerja ukur yang telah ",
    "siap pada _____________ haribulan _________________________ tahun __________________.",
};
const char* const kKind3[] = {
    "Saya, %s seorang Juruukur Tanah Berlesen di bawah ",
    "Akta 458 - Akta Juruukur Berlesen 1958 ( Disemak 1991 ) memperakui bahawa kerja ",
    "ukur darimana pelan ini telah disediakan, telah dijalankan dan ",
    "ditanda di atas tanah oleh saya atau di bawah arahan dan penyeliaan ",
    "saya sendiri secara langsung di tempat kerjaluar semata-mata ",
    "mengikut peraturan-peraturan Juruukur Tanah Berlesen dan bahawa ",
    "pelan ini adalah merupakan dengan betulnya kerja ukur yang telah ",
    "siap pada _____________ haribulan _________________________ tahun ___________________.",
};
// Kind 4 is kind 3 with a blank for the supervising surveyor's name.
const char* const kKind4[] = {
    kKind3[0], kKind3[1], kKind3[2], kKind3[3],
    "______________________ sendiri secara langsung di tempat kerjaluar semata-mata ",
    kKind3[5], kKind3[6], kKind3[7],
};
// Neighbouring literals with no comma between them form one segment, so this array has seven
// segments, not ten.
const char* const kKind6[] = {
    "Saya, %s seorang Juruukur Tanah yang dilesen di bawah ",
    "Akta Jurukur Tanah Berlesen 1958 (Akta 458), memperakui bahawa kerja ukur darimana "
    "sebahagian pelan ",
    "ini telah disediakan, telah dijalankan dan ",
    "ditanda di atas tanah oleh saya atau di bawah arahan saya sendiri secara langsung di "
    "lapangan semata-mata ",
    "mengikut Peraturan-peraturan Juruukur Tanah Berlesen, dan bahawa sebahagian ",
    "pelan ini secara tepat mewakili pengukuran yang telah disempurnakan ",
    "pada _____________ haribulan __________ 20________ dan sebahagian lagi telah disusun dari "
    "Pelan Akui.",
};
const char* const kKind7[] = {
    "Saya, %s seorang Juruukur Tanah yang dilesen di bawah ",
    "Akta Jurukur Tanah Berlesen 1958 (Akta 458), memperakui bahawa pengukuran darimana pelan ",
    "ini telah disediakan, telah dijalankan dan ",
    "ditanda di atas tanah oleh saya atau di bawah arahan saya sendiri secara langsung di "
    "lapangan semata-mata ",
    "mengikut Peraturan-peraturan Juruukur Tanah Berlesen, dan bahawa ",
    "pelan ini secara tepat mewakili pengukuran yang telah disempurnakan ",
    "pada _____________ haribulan __________ 20________.",
};
// The first segment has no %s, so this kind is joined with `named` false and the surveyor's name
// is not used.
const char* const kKind8[] = {
    "Saya,seorang Juruukur tanah Berlesen di bawah ",
    "Akta Juruukur Tanah Berlesen 1958, memperakui bahawa pelan ",
    "ini telah disusun oleh saya dengan sepenuhnya daripada PA.............. ",
};

// N is deduced from the array, so a wording can gain or lose segments without a count to update.
// Segments are joined with nothing between them, which is why each one but the last must end in
// its own space. Only segment 0 goes through Format; a percent sign in a later one would be plain
// text.
template <size_t N>
std::string Join(const char* const (&segments)[N], const std::string& name, bool named) {
    std::string text = named ? Format(segments[0], name.c_str()) : std::string(segments[0]);
    for (size_t i = 1; i < N; ++i) text += segments[i];
    return text;
}

// The user's stamp text, its lines as they come with their line ends.
std::string StampFromFile() {
    const std::filesystem::path path = ThePaths().StampFileToRead();
    TextFileReader reader;
    // The message is returned as the wording itself, so it appears on the plan in place of the
    // certificate. An empty path is caught first and never reaches Open.
    if (path.empty() || reader.Open(path.string()) != kDone) return "No Stamp specified !";
    std::string text;
    std::string piece;
    while (reader.ReadLine(piece) == kDone) text += piece;
    return text;
}

}  // namespace

// Turns this object into the certificate text for `planType`, measured from the paper's top-left
// corner in plan coordinates. Answers 0 for a type without a stamp, before anything in the object
// has changed, and 1 otherwise.
int16_t GraphicText::BuildStamp(uint8_t kind, int8_t planType, int16_t scale, double paperLeft,
                                double paperTop) {
    if (planType < 0 || planType >= static_cast<int8_t>(kPlaces.size()) ||
        planType == kNoStampType)
        return 0;
    const StampPlace& place = kPlaces[static_cast<size_t>(planType)];
    // The plan's scale is an unsigned word: 1:40000 must not turn negative.
    const int denominator = static_cast<uint16_t>(scale);
    // Ground metres per paper millimetre: at 1:500 this is 0.5, so type 1 hangs 300 * 0.5 = 150
    // right of the corner and 340 * 0.5 = 170 below it.
    const double s = denominator / 1000.0;
    double right = place.right;
    if (planType == 0 && theWorkspace().GetCP() == 0) right = kOldFormatARight;
    // Whole-number arithmetic drops the fraction: 70 mm at 1:500 gives 35, at 1:250 it gives 17
    // rather than 17.5. The largest case, 65535 * 100 / 1000 = 6553, still fits int16_t.
    const auto wrap = static_cast<int16_t>(denominator * place.wrapMm / 1000);

    SetRole(kTextSheetFurniture);
    // The height is passed unscaled, unlike the position and the wrap width.
    SetHeight(kStampHeight);
    // Northing grows upward, so the distance down the sheet is subtracted.
    SetPosition(paperLeft + right * s, paperTop - place.down * s);
    auto content = std::make_unique<Text>();
    content->SetWrapWidth(wrap);

    const JobInfo* job = theWorkspace().GetJobInfo();
    // Without job info the name is empty and the wording is still built, with nothing where %s
    // stood.
    const std::string name = job ? job->GetApprovedBy() : std::string();
    std::string wording;
    switch (kind) {
        case 1: wording = Join(kKind1, name, true); break;
        case 2: wording = Join(kKind2, name, true); break;
        case 3: wording = Join(kKind3, name, true); break;
        case 4: wording = Join(kKind4, name, true); break;
        case kStampFromFile: wording = StampFromFile(); break;
        case 6: wording = Join(kKind6, name, true); break;
        case 7: wording = Join(kKind7, name, true); break;
        case 8: wording = Join(kKind8, name, false); break;
        // An unlisted kind such as 0 or 9 warns the user and leaves the wording empty; the steps
        // below still run and the answer is 1.
        default: theOutputDevice().ShowMessageCaption("No stamp Speficied !", "Warning"); break;
    }
    content->AssignText(wording);
    // Ownership of the text passes on here, so `content` is null afterwards; wrap width and
    // wording have to be set before this line.
    SetAttribute(std::move(content));
    SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    return 1;
}
