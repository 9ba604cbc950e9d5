/*
 * Two modal dialogs that edit a form owned by the caller. Each keeps a reference to its form,
 * shows the form's texts in its widgets and writes them back in OnOk, so the form must outlive the
 * dialog. The accessors hand out the widgets themselves, which lets a caller fill boxes and press
 * OK as a user would.
 */
#pragma once
// "Area Setting Out ( RUVO3-ZU1)" (CAreaSetOutDlg) and "Area Label Unit"
// (CAreaUnitDlg) over their forms (cad/AreaForms.h).

#include <array>

#include "cad/AreaForms.h"
#include "platform/qt/EnterDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAreaSetOutDlg : public EnterDialog {
public:
    explicit CAreaSetOutDlg(AreaSetOutForm& form, QWidget* parent = nullptr);
    QLineEdit* TotalEdit() const { return m_total; }
    QComboBox* PartsCombo() const { return m_parts; }
    QLineEdit* AreaEdit() const { return m_area; }
    QLineEdit* ToleranceEdit() const { return m_tolerance; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOk();

    // Holds the results once the dialog is accepted.
    AreaSetOutForm& m_form;
    QLineEdit* m_total;
    QComboBox* m_parts;
    QLineEdit* m_area;
    QLineEdit* m_tolerance;
    QPushButton* m_ok;
};

class CAreaUnitDlg : public EnterDialog {
public:
    explicit CAreaUnitDlg(AreaUnitForm& form, QWidget* parent = nullptr);
    // The index is that of the form's radio, 0 to 3, and is not checked.
    QRadioButton* UnitRadio(int index) const { return m_units[index]; }
    QComboBox* DecimalsList() const { return m_decimals; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void OnOk();

    AreaUnitForm& m_form;
    std::array<QRadioButton*, 4> m_units{};
    QComboBox* m_decimals;
    QPushButton* m_ok;
};

// Installs the two dialogs as the drawing view's area dialogs.
void InstallQtAreaDialogs();
