#pragma once
// The sheet dialogs of the drawing window without their widgets: "Sheet
// Library" (198), which names the drawing's sheet library, "New Plan Sheet"
// (NEWPLANDIALOG), which gives a sheet's particulars, and "Stamp" (191),
// which chooses the surveyor's certificate of a plan and keeps the user's
// own one in the stamp file. The Qt dialogs (cad/ui/SheetDlgs) show them;
// CadSheetDialogs is how the view opens them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/ValueForms.h"

// "Sheet Library": box 1000 and the sorted list of the job's libraries.
struct SheetLibraryForm {
    std::string name;
    std::string edit;
    std::vector<std::string> libraries;  // filled by the opener, sorted by Open
    void Open();
    // A double click on an entry copies it into the box.
    void OnListChosen(size_t index);
    // An empty box beeps and stays.
    FormClose OnOk();
};

// The entry mode of a new sheet: its CP number / layer may be typed.
constexpr char kNewSheetEntry = 'J';

// "New Plan Sheet".
struct NewPlanSheetForm {
    uint8_t format = 0;
    std::string name;
    uint16_t scale = 1000;
    char entryMode = 1;
    uint8_t stampKind = 1;
    int16_t askForNext = 0;
    int16_t autoCentre = 0;
    std::string lotList;

    // What the widgets hold.
    std::string nameEdit;
    std::string scaleEdit;
    std::string lotEdit;
    int formatIndex = 0;
    bool askBox = false;
    bool autoBox = false;
    bool nameReadOnly = false;
    size_t nameLimit = 0;  // 0: no limit
    bool lotReadOnly = true;
    // The box OK found at fault, to be focused.
    enum class Box { None, Name, Scale, LotList } fault = Box::None;

    // The 38 texts of the Format list, codes 0 to 37.
    static std::vector<std::string> FormatChoices();
    // A new sheet ('J') may be named (12 characters) and asks for the next;
    // an edited one shows its lots and its auto-centring. The entry mode
    // is 1 afterwards.
    void Open();
    void OnAutoCentreClicked(bool ticked);
    // Stays silently on an empty name or a scale not above 0; with
    // auto-centring and no lots warns "No Lot Defined For Auto Centering !"
    // and stays.
    FormClose OnOk();
};

// Stamp kinds: the radio button and its "New Format" box.
enum StampKind : uint8_t {
    kStampCompile = 1,
    kStampPartly = 2,
    kStampSurveyed = 3,
    kStampTwoSurveyors = 4,
    kStampOwn = 5,
    kStampPartlyNew = 6,
    kStampSurveyedNew = 7,
    kStampCompileNew = 8,
};

// "Stamp": the five types (radio 1 to 5; 0 none chosen), the three "New
// Format" boxes of types 1 to 3 and the text box (the preview, or the
// user's own certificate for type 5).
struct StampForm {
    uint8_t kind = kStampCompile;
    int radio = 0;
    bool newFormat[3] = {false, false, false};
    bool newFormatEnabled[3] = {true, true, true};
    bool textReadOnly = true;
    bool focusText = false;
    std::string text;

    // The preview of a type (1 to 4) in the old or the new format.
    static const std::string& Preview(int type, bool newFormat);
    static constexpr const char* kOwnPrompt = "Design Your Own Stamp Here ! ";
    // Where the dialog writes the user's certificate: the settings folder.
    static std::filesystem::path StampFileToWrite();

    void Open();
    // Types 1 to 3 show their preview by their box; 4 its preview; 5 the
    // user's certificate from the stamp file (or the prompt), editable.
    void OnTypeChosen(int type);
    void OnNewFormatToggled(int type, bool ticked);
    // The kind of the chosen type. Type 5 refuses an empty box and writes
    // the box to the stamp file, whole; a file that cannot be written is
    // told and the dialog stays.
    FormClose OnOk();

private:
    void ShowType(int type);
};

// How the drawing view opens them: 1 on OK with the form's values, else 0
// with them as they were. Without an installed service each answers 0.
class CadSheetDialogs {
public:
    virtual ~CadSheetDialogs() = default;
    virtual int16_t Library(SheetLibraryForm& form) = 0;
    virtual int16_t NewPlanSheet(NewPlanSheetForm& form) = 0;
    virtual int16_t Stamp(StampForm& form) = 0;
};

CadSheetDialogs& TheCadSheetDialogs();
void SetCadSheetDialogs(CadSheetDialogs* dialogs);
