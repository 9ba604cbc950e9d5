#pragma once
// The sheet dialogs over their forms (cad/SheetForms.h): "Sheet Library"
// (198: box 1000, sorted list 423, "OK"), "New Plan Sheet" (CP Number /
// Layer, Scale, Format, "Auto Centering For Lots :" with the lot list, "Ask
// For Next", OK, Cancel, "&Stamp >>") and "Stamp" (191: the five types, the
// three "New Format" boxes, the text box, OK, Cancel).

#include "cad/SheetForms.h"
#include "platform/qt/EnterDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class CSheetDlg : public EnterDialog {
public:
    explicit CSheetDlg(SheetLibraryForm& form, QWidget* parent = nullptr);
    QLineEdit* NameEdit() const { return m_edit; }
    QListWidget* LibraryList() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOk();

    SheetLibraryForm& m_form;
    QLineEdit* m_edit;
    QListWidget* m_list;
    QPushButton* m_ok;
};

class CNewPlanDlg : public EnterDialog {
public:
    explicit CNewPlanDlg(NewPlanSheetForm& form, QWidget* parent = nullptr);
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* ScaleEdit() const { return m_scale; }
    QComboBox* FormatList() const { return m_format; }
    QCheckBox* AutoCentreBox() const { return m_auto; }
    QLineEdit* LotEdit() const { return m_lots; }
    QCheckBox* AskForNextBox() const { return m_ask; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* StampButton() const { return m_stamp; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOk();

    NewPlanSheetForm& m_form;
    QLineEdit* m_name;
    QLineEdit* m_scale;
    QComboBox* m_format;
    QCheckBox* m_auto;
    QLineEdit* m_lots;
    QCheckBox* m_ask;
    QPushButton* m_ok;
    QPushButton* m_stamp;
};

class CStampDlg : public EnterDialog {
public:
    explicit CStampDlg(StampForm& form, QWidget* parent = nullptr);
    QRadioButton* TypeButton(int type) const { return m_types[type - 1]; }
    QCheckBox* NewFormatBox(int type) const { return m_newFormat[type - 1]; }
    QPlainTextEdit* TextBox() const { return m_text; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The widgets take what the form holds.
    void Show();
    void OnOk();

    StampForm& m_form;
    QRadioButton* m_types[5];
    QCheckBox* m_newFormat[3];
    QPlainTextEdit* m_text;
    QPushButton* m_ok;
};

// Makes the Qt dialogs the ones the view opens.
void InstallQtSheetDialogs();
