/*
 * Holds the logic of three sheet dialogs: picking a library name, entering a plan sheet's
 * particulars and choosing a certificate text. In each, Open copies the stored values into the box
 * fields, the event methods change those fields, and OnOk checks them and answers Stay or Ok. The
 * stamp form also reads and writes a text file, so the user's own wording outlives the dialog. The
 * view gets at the dialogs through one shared pointer, and a fallback answers 0 until one is
 * installed.
 */
#include "cad/SheetForms.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "model/LineFieldBook.h"
#include "model/TypedBoxes.h"
#include "output/ReportFiles.h"
#include "plan/PlanTypes.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

// The certificates as the plan sheets word them; the blanks after "Saya,"
// leave room for the surveyor's name.
const std::string kStampType1 =
    "Saya,seorang Juruukur Berlesen di bawah Akta 458 - Akta Juruukur Berlesen 1958 ( Disemak 1"
    "991 ) memperakui bahawa pelan ini telah disusun oleh saya dengan sepenuhnya daripada PA. S"
    "iap pada _____________ haribulan __________ tahun ________.";
// The pieces of each text are joined by the compiler, often in the middle of a word ("memperaku"
// and "i" here), so a blank added at a break would show up in the certificate.
const std::string kStampType1New =
    "Saya,seorang Juruukur tanah Berlesen di bawah Akta Juruukur Tanah Berlesen 1958, memperaku"
    "i bahawa pelan ini telah disusun oleh saya dengan sepenuhnya daripada PA....... ";
const std::string kStampType2 =
    "Saya,                     seorang Juruukur Berlesen di bawah Akta 458 - Akta Juruukur Berl"
    "esen 1958 ( Disemak 1991 ) memperakui bahawa pelan ini telah disediakan sebahagian daripad"
    "a kerjaluar saya sendiri dan sebahagian daripada maklumat yang diambil daripada Pelan Aku."
    " Bahagian kerja saya telah dijalankan dan ditanda di atas tanah oleh saya atau di bawah ar"
    "ahan dan penyeliaan saya sendiri secara langsung di tempat kerjaluar semata-mata mengikut "
    "peraturan-peraturan Juruukur Tanah Berlesen dan bahawa pelan ini adalah merupakan dengan b"
    "etulnya kerja ukur yang telah siap pada _____________ haribulan __________ tahun ________.";
const std::string kStampType2New =
    "Saya,                     seorang Juruukur Tanah yang dilesen di bawah Akta Jurukur Tanah "
    "Berlesen 1958 (Akta 458), memperakui bahawa kerja ukur darimana sebahagian pelan ini telah"
    " disediakan, telah dijalankan dan ditanda di atas tanah oleh saya atau di bawah arahan say"
    "a sendiri secara langsung di lapangan semata-mata mengikut Peraturan-peraturan Juruukur Ta"
    "nah Berlesen, dan bahawa sebahagian pelan ini secara tepat mewakili pengukuran yang telah "
    "disempurnakan pada _____________ haribulan __________ 20________ dan sebahagian lagi telah"
    " disusun dari Pelan Akui.";
const std::string kStampType3 =
    "Saya,                    seorang Juruukur Berlesen di bawah Akta 458 - Akta Juruukur Berle"
    "sen 1958 ( Disemak 1991 ) memperakui bahawa kerja ukur darimana pelan ini telah disediakan"
    ", telah dijalankan dan ditanda di atas tanah oleh saya atau di bawah arahan dan penyeliaan"
    " saya sendiri secara langsung di tempat kerjaluar semata-mata mengikut peraturan-peraturan"
    " Juruukur Tanah Berlesen dan bahawa pelan ini adalah merupakan dengan betulnya kerja ukur "
    "yang telah siap pada _____________ haribulan __________ tahun ________.";
const std::string kStampType3New =
    "Saya,                     seorang Juruukur Tanah yang dilesen di bawah Akta Jurukur Tanah "
    "Berlesen 1958 (Akta 458), memperakui bahawa pengukuran darimana pelan ini telah disediakan"
    ", telah dijalankan dan ditanda di atas tanah oleh saya atau di bawah arahan saya sendiri s"
    "ecara langsung di lapangan semata-mata mengikut Peraturan-peraturan Juruukur Tanah Berlese"
    "n, dan bahawa pelan ini secara tepat mewakili pengukuran yang telah disempurnakan pada ___"
    "__________ haribulan __________ 20________.";
const std::string kStampType4 =
    "Saya,                    seorang Juruukur Berlesen di bawah Akta 458 - Akta Juruukur Berle"
    "sen 1958 ( Disemak 1991 ) memperakui bahawa kerja ukur darimana pelan ini telah disediakan"
    ", telah dijalankan dan ditanda di atas tanah oleh saya atau di bawah arahan dan penyeliaan"
    " ______________________ sendiri secara langsung di tempat kerjaluar semata-mata mengikut p"
    "eraturan-peraturan Juruukur Tanah Berlesen dan bahawa pelan ini adalah merupakan dengan be"
    "tulnya kerja ukur yang telah siap pada _____________ haribulan __________ tahun ________.";

void SheetWarning(const std::string& text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace

// ---- "Sheet Library"

void SheetLibraryForm::Open() {
    edit = name;
    // Sorted in place, because OnListChosen takes an index into this same vector; a list widget
    // has to be filled after Open, or its rows would point at other names.
    std::sort(libraries.begin(), libraries.end());
}

void SheetLibraryForm::OnListChosen(size_t index) {
    // An index past the end leaves the box as it was.
    if (index < libraries.size()) edit = libraries[index];
}

FormClose SheetLibraryForm::OnOk() {
    if (edit.empty()) {
        Messages().Beep();
        return FormClose::Stay;
    }
    name = edit;
    return FormClose::Ok;
}

// ---- "New Plan Sheet"

std::vector<std::string> NewPlanSheetForm::FormatChoices() {
    std::vector<std::string> texts;
    for (const char* text : PlanFormatList()) texts.emplace_back(text);
    return texts;
}

void NewPlanSheetForm::Open() {
    formatIndex = format;
    scaleEdit = Format("%d", int{scale});
    nameEdit = name;
    fault = Box::None;
    if (entryMode == kNewSheetEntry) {
        nameLimit = 12;
        nameReadOnly = false;
        // Only the value 1 ticks the box, while autoCentre below counts as ticked for anything but
        // 0.
        askBox = askForNext == 1;
        autoBox = false;
        lotEdit.clear();
        lotReadOnly = true;
    } else {
        nameLimit = 0;
        nameReadOnly = true;
        askBox = false;
        lotEdit = lotList;
        autoBox = autoCentre != 0;
        // The lot list can be edited only while auto-centring is ticked; OnAutoCentreClicked keeps
        // the same pairing afterwards.
        lotReadOnly = !autoBox;
    }
    // Reset only after the branch above has tested it. Opening the same form again therefore takes
    // the edit branch, with the name read-only, unless the opener sets 'J' once more.
    entryMode = 1;
}

void NewPlanSheetForm::OnAutoCentreClicked(bool ticked) {
    autoBox = ticked;
    lotReadOnly = !ticked;
}

FormClose NewPlanSheetForm::OnOk() {
    std::string typed = nameEdit;
    if (typed.empty()) {
        fault = Box::Name;
        return FormClose::Stay;
    }
    TrimBlanks(typed);
    int typedScale = 0;
    // The stored scale is an unsigned 16-bit number, so 65535 is the largest accepted; the limit
    // keeps the later cast from wrapping a larger entry to a different scale.
    if (scaleEdit.empty() || !ReadWholeNumberBox(scaleEdit, std::numeric_limits<uint16_t>::max(), typedScale) ||
        typedScale == 0) {
        fault = Box::Scale;
        return FormClose::Stay;
    }
    name = typed;
    scale = static_cast<uint16_t>(typedScale);
    // The clamp keeps the code inside the 38 list positions. No selection, -1, becomes format 0;
    // cast directly to eight bits it would have become 255.
    format = static_cast<uint8_t>(std::clamp(formatIndex, 0, 37));
    askForNext = askBox ? 1 : 0;
    // The lots a plan of the sheet is made over: every item a lot number.
    std::vector<int32_t> lots;
    // An empty box skips the reader, since lots are needed only for auto-centring, which is tested
    // next. The parsed numbers serve as a check alone: the sheet keeps the list as typed.
    if (!lotEdit.empty() && !ReadIdListBox(lotEdit, false, lots)) {
        fault = Box::LotList;
        return FormClose::Stay;
    }
    lotList = lotEdit;
    if (autoBox && lotList.empty()) {
        SheetWarning("No Lot Defined For Auto Centering !");
        fault = Box::LotList;
        return FormClose::Stay;
    }
    autoCentre = autoBox ? 1 : 0;
    fault = Box::None;
    return FormClose::Ok;
}

// ---- "Stamp"

const std::string& StampForm::Preview(int type, bool newFormat) {
    // Static because a reference is returned; a local string would be gone by the time the caller
    // reads it.
    static const std::string none;
    switch (type) {
    case 1: return newFormat ? kStampType1New : kStampType1;
    case 2: return newFormat ? kStampType2New : kStampType2;
    case 3: return newFormat ? kStampType3New : kStampType3;
    // This type has a single wording, so newFormat makes no difference.
    case 4: return kStampType4;
    default: return none;
    }
}

std::filesystem::path StampForm::StampFileToWrite() {
    return ThePaths().SettingsFile().parent_path() / "lsstamp.txt";
}

// Brings the radio button, the boxes and the text into line for one type; Open and both event
// methods go through it. A type outside 1 to 5 changes only the radio value and the focus flag.
void StampForm::ShowType(int type) {
    radio = type;
    focusText = false;
    if (type >= 1 && type <= 3) {
        textReadOnly = true;
        // Just the chosen type's box stays usable: type 2 enables index 1 and disables 0 and 2.
        for (int i = 0; i < 3; ++i) newFormatEnabled[i] = i == type - 1;
        text = Preview(type, newFormat[type - 1]);
    } else if (type == 4) {
        textReadOnly = true;
        for (bool& enabled : newFormatEnabled) enabled = false;
        text = Preview(4, false);
    } else if (type == 5) {
        textReadOnly = false;
        for (bool& enabled : newFormatEnabled) enabled = false;
        // The file's lines with their line ends, as the plan's stamp reads it.
        const std::filesystem::path path = ThePaths().StampFileToRead();
        std::string own;
        // An empty path or a failed read shows the prompt instead. The file is read each time type
        // 5 is shown, so choosing it again replaces unsaved typing.
        if (!path.empty() && ReadExistingFile(path, own) == ReadStatus::kRead)
            text = own;
        else
            text = kOwnPrompt;
        focusText = true;
    }
}

void StampForm::Open() {
    // Stays 0 when the kind is none of those below, and OnOk then refuses with "No Stamp Specified
    // !".
    radio = 0;
    switch (kind) {
    case kStampCompile:
        newFormat[0] = false;
        // Ticked in advance for the types not shown, so switching to type 2 or 3 starts with the
        // new wording.
        newFormat[1] = newFormat[2] = true;
        ShowType(1);
        break;
    case kStampCompileNew:
        newFormat[0] = true;
        ShowType(1);
        break;
    case kStampPartly:
    case kStampPartlyNew:
        if (kind == kStampPartlyNew) newFormat[1] = true;
        ShowType(2);
        break;
    case kStampSurveyed:
    case kStampSurveyedNew:
        if (kind == kStampSurveyedNew) newFormat[2] = true;
        ShowType(3);
        break;
    case kStampTwoSurveyors:
        newFormat[1] = newFormat[2] = true;
        ShowType(4);
        break;
    case kStampOwn:
        newFormat[1] = newFormat[2] = true;
        ShowType(5);
        break;
    default: break;
    }
}

void StampForm::OnTypeChosen(int type) { ShowType(type); }

void StampForm::OnNewFormatToggled(int type, bool ticked) {
    if (type < 1 || type > 3) return;
    // Must come before ShowType, which reads this flag to pick the preview. Toggling a box also
    // selects its type.
    newFormat[type - 1] = ticked;
    ShowType(type);
}

FormClose StampForm::OnOk() {
    switch (radio) {
    // The radio and its box together give the stored kind: type 1 is 8 when ticked and 1 when not.
    // Open maps them back.
    case 1: kind = newFormat[0] ? kStampCompileNew : kStampCompile; break;
    case 2: kind = newFormat[1] ? kStampPartlyNew : kStampPartly; break;
    case 3: kind = newFormat[2] ? kStampSurveyedNew : kStampSurveyed; break;
    case 4: kind = kStampTwoSurveyors; break;
    case 5: {
        if (text.empty()) {
            SheetWarning("Empty String For Stamp Detected !!");
            return FormClose::Stay;
        }
        // The whole file is replaced or left as it was, never half written.
        const std::filesystem::path path = StampFileToWrite();
        // The error code keeps a failure from throwing, and its value is not looked at: a folder
        // that could not be made is reported through the failed write below.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        AtomicFileWriter file;
        // The order matters: each step runs only if the one before succeeded, so Commit is never
        // reached after a failed Write. Any failure shows the writer's reason and leaves the typed
        // text in the box for another try.
        if (!file.Open(path) || !file.Write(text) || !file.Commit()) {
            SheetWarning(FileNotWrittenText(PathText(path), file.Reason()));
            return FormClose::Stay;
        }
        // Set after the commit, so the kind does not change to the user's own stamp unless its
        // text was written.
        kind = kStampOwn;
        break;
    }
    default:
        SheetWarning("No Stamp Specified !");
        return FormClose::Stay;
    }
    return FormClose::Ok;
}

// ---- The installed dialogs

namespace {

class NoSheetDialogs : public CadSheetDialogs {
public:
    int16_t Library(SheetLibraryForm&) override { return 0; }
    int16_t NewPlanSheet(NewPlanSheetForm&) override { return 0; }
    int16_t Stamp(StampForm&) override { return 0; }
};

// The pointer sits inside the function so that it exists from the first call, whatever the order
// of static initialisation; returning a reference lets the setter assign through it.
CadSheetDialogs*& InstalledSheetDialogs() {
    static CadSheetDialogs* installed = nullptr;
    return installed;
}

}  // namespace

CadSheetDialogs& TheCadSheetDialogs() {
    static NoSheetDialogs none;
    return InstalledSheetDialogs() ? *InstalledSheetDialogs() : none;
}

// Ownership stays with the caller, who has to keep the object alive while it is installed; passing
// null returns to the fallback.
void SetCadSheetDialogs(CadSheetDialogs* dialogs) { InstalledSheetDialogs() = dialogs; }
