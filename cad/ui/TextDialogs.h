/*
 * Declares four modal dialogs, each bound to a form it is given, and the service that runs one
 * dialog per call. A dialog keeps only a reference to its form and plain pointers to its widgets,
 * so the form has to outlive the dialog. The attribute and bearing dialogs also hold the service
 * interface. Each OnOk is public and the getters hand out widgets, so code outside the class can
 * fill in a dialog and confirm it.
 */
#pragma once
// The drawing window's text dialogs over their forms (cad/TextDialogForms):
// "Text Attribute" (101), "Text Label" (204), "Bearing & Distance" (102)
// and "Font" (216), and the service that opens them modally.

#include "cad/TextDialogForms.h"
#include "platform/qt/EnterDialog.h"

// Forward declarations are enough here because the header only passes pointers; a caller that uses
// a widget from a getter includes its Qt header itself.
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CFontDlg : public EnterDialog {
public:
    CFontDlg(FontForm& form, QWidget* parent = nullptr);
    QComboBox* FaceList() const { return m_faces; }
    QComboBox* ColourList() const { return m_colours; }
    QLineEdit* SizeEdit() const { return m_size; }
    void OnOk();

private:
    FontForm& m_form;
    // The widget pointers start as nullptr, so one that is not yet set reads as null and not as an
    // indeterminate value.
    QComboBox* m_faces = nullptr;
    QLineEdit* m_size = nullptr;
    QComboBox* m_colours = nullptr;
};

class CLabelDlg : public EnterDialog {
public:
    CLabelDlg(TextLabelForm& form, QWidget* parent = nullptr);
    QComboBox* UnitList() const { return m_unit; }
    QLineEdit* SpacingEdit() const { return m_spacing; }
    void OnOk();

private:
    TextLabelForm& m_form;
    QLineEdit* m_spacing = nullptr;
    QComboBox* m_decimals = nullptr;
    QComboBox* m_rounding = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_printUnit = nullptr;
};

class CTextAttrDlg : public EnterDialog {
public:
    CTextAttrDlg(TextAttrForm& form, TextDialogService& dialogs, QWidget* parent = nullptr);
    QPlainTextEdit* ContentEdit() const { return m_content; }
    QLineEdit* TypeEdit() const { return m_type; }
    QPushButton* SwapButton() const { return m_swap; }
    QLineEdit* XEdit() const { return m_x; }
    QLineEdit* YEdit() const { return m_y; }
    QLineEdit* RotationEdit() const { return m_rotation; }
    QLineEdit* SizeEdit() const { return m_size; }
    QPushButton* LabelButton() const { return m_label; }
    QPushButton* FontButton() const { return m_font; }
    void OnOk();

private:
    void Take();
    void Show();

    TextAttrForm& m_form;
    // Typed as the interface and not as QtTextDialogs, so the dialog works with whichever service
    // its creator passes in. That object has to outlive the dialog.
    TextDialogService& m_dialogs;
    QPlainTextEdit* m_content = nullptr;
    QLineEdit* m_type = nullptr;
    QPushButton* m_swap = nullptr;
    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
    QLineEdit* m_rotation = nullptr;
    QLineEdit* m_size = nullptr;
    QPushButton* m_label = nullptr;
    QPushButton* m_font = nullptr;
};

class CBrgDistAttrDlg : public EnterDialog {
public:
    CBrgDistAttrDlg(BrgDistAttrForm& form, TextDialogService& dialogs, QWidget* parent = nullptr);
    QLineEdit* BearingEdit() const { return m_bearing; }
    QLineEdit* DistanceEdit() const { return m_distance; }
    QComboBox* UnitList() const { return m_unit; }
    QComboBox* RoundingList() const { return m_rounding; }
    QComboBox* SpacingList() const { return m_spacing; }
    void OnOk();

private:
    void Take();

    BrgDistAttrForm& m_form;
    TextDialogService& m_dialogs;
    QLineEdit* m_bearing = nullptr;
    QLineEdit* m_distance = nullptr;
    QComboBox* m_rounding = nullptr;
    QComboBox* m_spacing = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_decimals = nullptr;
    QComboBox* m_annotation = nullptr;
    QComboBox* m_format = nullptr;
};

// Opens each dialog modally over the active window.
class QtTextDialogs : public TextDialogService {
public:
    int16_t RunTextAttribute(TextAttrForm& form) override;
    int16_t RunTextLabel(TextLabelForm& form) override;
    int16_t RunBrgDist(BrgDistAttrForm& form) override;
    // CTextSwDlg::OnFont copies height, face and colour back only when the answer is exactly 1;
    // after any other value it leaves its own form unchanged.
    int16_t RunFont(FontForm& form) override;
};

// Installs the Qt dialogs unless others (a test's) are installed.
void InstallQtTextDialogs();
