#pragma once
// "Line Attributes" (194), "View Line Option" (266) and "Station ID" (265)
// over their forms (cad/SketchForms.h), and the Qt services that open them:
// the sketch window's dialogs and the main frame's Query Line.

#include "cad/SketchForms.h"
#include "platform/qt/EnterDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CLineAttrDlg : public EnterDialog {
public:
    explicit CLineAttrDlg(QWidget* parent = nullptr);

    LineAttrForm& Form() { return m_form; }
    QLineEdit* Edit(LineAttrForm::Control control) const;
    QLineEdit* FieldBookBox() const { return m_fieldBook; }
    QLineEdit* TypeBox() const { return m_type; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* DeleteButton() const { return m_delete; }

protected:
    void OnEnterKey(QWidget* focused) override;
    void showEvent(QShowEvent* event) override;

private:
    // The boxes into the form, and back with the focus it asks.
    void TakeTexts();
    void ShowForm();

    LineAttrForm m_form;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_bearing = nullptr;
    QLineEdit* m_distance = nullptr;
    QLineEdit* m_fieldBook = nullptr;
    QLineEdit* m_type = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_delete = nullptr;
};

class CSketchLineDlg : public EnterDialog {
public:
    CSketchLineDlg(SketchLineForm& form, QWidget* parent = nullptr);
    QCheckBox* Box(SketchLineForm::Box box) const { return m_boxes[box]; }
    QRadioButton* AssumeButton() const { return m_assume; }
    QRadioButton* ActualButton() const { return m_actual; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void OnOK();

    SketchLineForm& m_form;
    std::array<QCheckBox*, 7> m_boxes{};
    QRadioButton* m_assume = nullptr;
    QRadioButton* m_actual = nullptr;
    QPushButton* m_ok = nullptr;
};

class CStnDlg : public EnterDialog {
public:
    CStnDlg(StationIdForm& form, QWidget* parent = nullptr);
    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOK();

    StationIdForm& m_form;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
};

// The sketch window's dialogs, and Query Line's "Line Attributes" on the
// main frame, from then on.
void InstallSketchDialogs();
