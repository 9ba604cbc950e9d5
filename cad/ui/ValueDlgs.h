#pragma once
// The six value dialogs of the drawing window ("Enter Bearing", "Enter
// Bearing & Distance", "Enter Coordinates", "Enter Distance", "Draw ToolKit
// - Horz / Vert Line", "Input Number Of Parts") over their forms
// (cad/ValueForms.h). Each opens docked at the main window's lower-left
// corner, above its status bar.

#include <functional>

#include <QDialog>
#include <QMainWindow>

#include "cad/ValueForms.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// The program's main window: the owner of the drawing window's dialogs.
QMainWindow* CadDialogOwner();

// Opens the dialog over a working copy of the form, filled by its Open();
// on OK the form takes the copy and 1 is answered, else 0 with the form
// as it was.
template <class Dialog, class Form>
int16_t RunCadFormDialog(Form& form) {
    Form working = form;
    working.Open();
    Dialog dialog(working, CadDialogOwner());
    if (dialog.exec() != QDialog::Accepted) return 0;
    form = working;
    return 1;
}

// The placement every value dialog shares.
class ValueDialog : public EnterDialog {
public:
    explicit ValueDialog(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    // Closes by the form's answer; Stay keeps the dialog open, on `refused`
    // (focused, its text selected) when one is given.
    void CloseBy(FormClose close, QLineEdit* refused = nullptr);
    // A line edit of the dialog, and its read-only unit box.
    static QLineEdit* NumberEdit(const std::string& text);
    static QLineEdit* UnitBox(int16_t unit);
    static void FocusAll(QLineEdit* edit);
};

// A dialog of one edit, an optional unit box, OK and an optional Cancel;
// the edit opens focused with its text selected.
class OneValueDialog : public ValueDialog {
public:
    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    static constexpr int16_t kNoUnitBox = -1;
    // `ok` takes the edit's text and answers how the dialog closes.
    OneValueDialog(const char* caption, const std::string& text, int16_t unit, bool withCancel,
                   std::function<FormClose(const std::string&)> ok, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

class CBearingDlg : public OneValueDialog {
public:
    CBearingDlg(BearingForm& form, QWidget* parent = nullptr);
};

class CBrgDistDlg : public ValueDialog {
public:
    CBrgDistDlg(BrgDistForm& form, QWidget* parent = nullptr);
    QLineEdit* BearingEdit() const { return m_bearing; }
    QLineEdit* DistanceEdit() const { return m_distance; }
    QLineEdit* UnitEdit() const { return m_unit; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void OnEnterKey(QWidget* focused) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnOk();
    BrgDistForm& m_form;
    QLineEdit* m_bearing;
    QLineEdit* m_distance;
    QLineEdit* m_unit;
    QPushButton* m_ok;
};

class CXYDlg : public ValueDialog {
public:
    CXYDlg(XYForm& form, QWidget* parent = nullptr);
    QLineEdit* NorthingEdit() const { return m_northing; }
    QLineEdit* EastingEdit() const { return m_easting; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void OnEnterKey(QWidget* focused) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnOk();
    XYForm& m_form;
    QLineEdit* m_northing;
    QLineEdit* m_easting;
    QPushButton* m_ok;
};

class CShiftDistDlg : public OneValueDialog {
public:
    CShiftDistDlg(ShiftDistForm& form, QWidget* parent = nullptr);
};

class CHorzVertDlg : public ValueDialog {
public:
    CHorzVertDlg(HorzVertForm& form, QWidget* parent = nullptr);
    QLineEdit* Edit() const { return m_edit; }
    QRadioButton* HorzRadio() const { return m_horz; }
    QRadioButton* VertRadio() const { return m_vert; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void OnEnterKey(QWidget* focused) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnOk();
    HorzVertForm& m_form;
    QRadioButton* m_horz;
    QRadioButton* m_vert;
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

class CPartsDlg : public OneValueDialog {
public:
    CPartsDlg(PartsForm& form, QWidget* parent = nullptr);
};

// Installs the dialogs as the drawing view's value dialogs, over the
// program's main window.
void InstallQtValueDialogs();
