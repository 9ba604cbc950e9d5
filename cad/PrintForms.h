#pragma once
// The drawing window's two print dialogs without their widgets: the print
// dialog (the printers of the program's printer layer, the file name of a
// printer that writes a file, one page, no selection) and "Window Print
// Setting" (dialog 213: scale, paper format, "Fix To Page", "Trim"). The Qt
// dialogs (cad/ui/PrintDlgs) show them; CadPrintDialogs is how the view
// opens them (the program installs the Qt ones, tests their own).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cad/ValueForms.h"

class PrinterLayer;

struct PrintDialogForm {
    // The printers, in the layer's order.
    struct Printer {
        std::string name;
        bool takesFileName = false;
    };
    std::vector<Printer> printers;
    int chosen = -1;
    std::string fileName;
    // Shown, never used: one copy is printed.
    int copies = 1;
    // Pages are fixed at 1 to 1; there is no selection.
    static constexpr int kFromPage = 1;
    static constexpr int kToPage = 1;

    // The layer's printers with its default chosen, and the file name a
    // file printer starts with.
    void Open(const PrinterLayer& layer, const std::string& defaultFileName);
    bool ChosenTakesFileName() const;
    std::string ChosenName() const;
    // No printer chosen stays; a file printer without a file name warns
    // "No File Name Defined !" and stays.
    FormClose OnOk();
};

// Print mode letters of the drawing view.
enum PrintModeLetter : char {
    kPrintModeSheet = '(',
    kPrintModePlaced = '-',
    kPrintModeFitted = '/',
};

struct WinPrintForm {
    int16_t format = 0;       // paper format index: the list position
    int16_t scale = 1000;     // scale denominator
    int16_t mode = kPrintModePlaced;
    int16_t trim = 0;
    // The boxes.
    std::string scaleEdit;
    int formatIndex = 0;
    bool trimBox = false;

    // The Scale box shows the scale, the list the format.
    void Open();
    // "Fix To Page": '-' and '/' in turn.
    void ToggleFixToPage();
    // The Scale box is read-only while the page is fitted.
    bool ScaleReadOnly() const { return mode == kPrintModeFitted; }
    // An empty Scale box, or one not above 0 (or beyond the 16-bit scale),
    // stays; else the scale, the list position and Trim are taken.
    FormClose OnOk();

    // The Format list, in order.
    static std::span<const char* const> FormatList();
};

// Each answers 1 on OK with the form's values, else 0 with them as they
// were. Without an installed service both answer 0.
class CadPrintDialogs {
public:
    virtual ~CadPrintDialogs() = default;
    virtual int16_t Print(PrintDialogForm& form) = 0;
    virtual int16_t WindowPrint(WinPrintForm& form) = 0;
};

CadPrintDialogs& TheCadPrintDialogs();
void SetCadPrintDialogs(CadPrintDialogs* dialogs);
