/*
 * Fills two print forms from a printer layer or from stored values, and checks the edited boxes on
 * OK before they are accepted. Open has to run first, since it sets the boxes that OnOk judges; a
 * Stay answer keeps the dialog up. The view reaches the dialogs through one process-wide pointer,
 * with a fallback that answers 0 while none is set.
 */
#include "cad/PrintForms.h"

#include <array>
#include <cstdlib>
#include <limits>

#include "platform/Format.h"
#include "platform/Printers.h"
#include "platform/Services.h"

void PrintDialogForm::Open(const PrinterLayer& layer, const std::string& defaultFileName) {
    printers.clear();
    chosen = -1;
    std::string defaultName;
    const bool hasDefault = layer.GetDefaultPrinter(defaultName);
    for (const std::string& name : layer.Names()) {
        const PrintTarget* target = layer.Find(name);
        if (!target) continue;
        // The size before the push is the index this printer is about to get, so skipped names
        // leave no gap: if the first of three names is skipped, the third gets index 1.
        if (hasDefault && name == defaultName) chosen = static_cast<int>(printers.size());
        printers.push_back({name, target->TakesFileName()});
    }
    // Without a match for the default the first printer is taken; an empty list keeps -1, which
    // OnOk turns down.
    if (chosen < 0 && !printers.empty()) chosen = 0;
    fileName = defaultFileName;
    copies = 1;
}

bool PrintDialogForm::ChosenTakesFileName() const {
    return chosen >= 0 && chosen < static_cast<int>(printers.size()) &&
           printers[static_cast<size_t>(chosen)].takesFileName;
}

std::string PrintDialogForm::ChosenName() const {
    if (chosen < 0 || chosen >= static_cast<int>(printers.size())) return {};
    return printers[static_cast<size_t>(chosen)].name;
}

FormClose PrintDialogForm::OnOk() {
    if (ChosenName().empty()) {
        Messages().Beep();
        return FormClose::Stay;
    }
    if (ChosenTakesFileName() && fileName.empty()) {
        Messages().MessageBox("No File Name Defined !", "Warning", MsgButtons::Ok, MsgIcon::Warning);
        return FormClose::Stay;
    }
    return FormClose::Ok;
}

namespace {

// The position becomes WinPrintForm::format, so inserting or reordering texts changes the meaning
// of existing codes.
constexpr std::array<const char*, 27> kWindowPrintFormats = {
    "Format A",         "Format B",         "Format C",          "Format AO (S.T.)",
    "Format A3",        "Format B3",        "Format C3",         "A0(L) 841 x 1189",
    "A1(L) 594 x 841",  "A2(L) 420 x 594",  "A3(L) 297 x 420",   "A4(L) 210 x 297",
    "A0(P) 1189 x 841", "A1(P) 841 x 594",  "A2(P) 594 x 420",   "A3(P) 420 x 297",
    "A4(P) 297 x 210",  "B0(L) 1000 x 1414", "B1(L) 707 x 1000", "B2(L) 500 x 707",
    "B3(L) 353 x 500",  "B4(L) 250 x 353",  "B0(P) 1414 x 1000", "B1(P) 1000 x 707",
    "B2(P) 707 x 500",  "B3(P) 500 x 353",  "B4(P) 353 X 250",
};

}  // namespace

std::span<const char* const> WinPrintForm::FormatList() { return kWindowPrintFormats; }

void WinPrintForm::Open() {
    scaleEdit = Format("%d", scale);
    formatIndex = format;
    trimBox = trim != 0;
}

void WinPrintForm::ToggleFixToPage() {
    mode = mode == kPrintModeFitted ? kPrintModePlaced : kPrintModeFitted;
}

FormClose WinPrintForm::OnOk() {
    if (scaleEdit.empty()) return FormClose::Stay;
    // The scale is 16 bits wide: a larger one would print at another scale.
    int value = 0;
    if (!ReadWholeNumberBox(scaleEdit, std::numeric_limits<int16_t>::max(), value) || value == 0)
        return FormClose::Stay;
    // A list without a selection, index -1, ends here; 0 to 26 pass.
    if (formatIndex < 0 || formatIndex >= static_cast<int>(kWindowPrintFormats.size()))
        return FormClose::Stay;
    // Stored only after every check has passed, so a refused OK leaves the earlier values; the
    // limit above keeps the cast lossless.
    scale = static_cast<int16_t>(value);
    format = static_cast<int16_t>(formatIndex);
    trim = trimBox ? 1 : 0;
    return FormClose::Ok;
}

namespace {

class NoPrintDialogs : public CadPrintDialogs {
public:
    int16_t Print(PrintDialogForm&) override { return 0; }
    int16_t WindowPrint(WinPrintForm&) override { return 0; }
};

CadPrintDialogs*& InstalledPrintDialogs() {
    static CadPrintDialogs* installed = nullptr;
    return installed;
}

}  // namespace

CadPrintDialogs& TheCadPrintDialogs() {
    static NoPrintDialogs none;
    return InstalledPrintDialogs() ? *InstalledPrintDialogs() : none;
}

// Only the pointer is kept: the object must stay alive while installed, and null brings back the
// fallback.
void SetCadPrintDialogs(CadPrintDialogs* dialogs) { InstalledPrintDialogs() = dialogs; }
