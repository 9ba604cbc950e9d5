#pragma once
// The drawing window's print dialogs over their forms (cad/PrintForms.h):
// "Print" (the printers, the file of a file printer, one page, copies) and
// "Window Print Setting" (213: box 1001 "Scale ", list 1003 "Format", check
// boxes 1029 "Fix To Page" and 3271 "Trim", OK and Cancel).

#include "cad/PrintForms.h"
#include "platform/qt/EnterDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CPrintDlg : public EnterDialog {
public:
    explicit CPrintDlg(PrintDialogForm& form, QWidget* parent = nullptr);
    QComboBox* PrinterList() const { return m_printers; }
    QLineEdit* FileEdit() const { return m_file; }
    QPushButton* BrowseButton() const { return m_browse; }
    QSpinBox* CopiesBox() const { return m_copies; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void OnPrinterChosen(int index);
    void OnBrowse();
    void OnOk();

    PrintDialogForm& m_form;
    QComboBox* m_printers;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QSpinBox* m_copies;
    QPushButton* m_ok;
};

class CWinPrintDlg : public EnterDialog {
public:
    explicit CWinPrintDlg(WinPrintForm& form, QWidget* parent = nullptr);
    QLineEdit* ScaleEdit() const { return m_scale; }
    QComboBox* FormatList() const { return m_format; }
    QCheckBox* FixToPageBox() const { return m_fixToPage; }
    QCheckBox* TrimBox() const { return m_trim; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void OnOk();

    WinPrintForm& m_form;
    QLineEdit* m_scale;
    QComboBox* m_format;
    QCheckBox* m_fixToPage;
    QCheckBox* m_trim;
    QPushButton* m_ok;
};

// Makes the Qt dialogs the ones the drawing view opens.
void InstallQtPrintDialogs();
