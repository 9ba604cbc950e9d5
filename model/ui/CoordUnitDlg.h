#pragma once
// "Coordinates Unit Conversion" (dialog 247): the widgets over
// CoordUnitForm, which holds what the dialog shows and converts.

#include <array>

#include "model/CoordUnitForm.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class CCoordUnitDlg : public EnterDialog {
public:
    // The form's easting and northing preset the dialog; after OK they
    // hold the converted values.
    explicit CCoordUnitDlg(CoordUnitForm& form, QWidget* parent = nullptr);

    QLineEdit* InNorthing() const { return m_inNorthing; }
    QLineEdit* InEasting() const { return m_inEasting; }
    QLineEdit* OutNorthing() const { return m_outNorthing; }
    QLineEdit* OutEasting() const { return m_outEasting; }
    // Metre, Feet, Link, Chain.
    QRadioButton* InUnit(int unit) const { return m_inUnits.at(static_cast<size_t>(unit)); }
    QRadioButton* OutUnit(int unit) const { return m_outUnits.at(static_cast<size_t>(unit)); }
    QPushButton* OkButton() const { return m_ok; }

private:
    void Convert();
    void ShowForm();

    CoordUnitForm& m_form;
    QLineEdit* m_inNorthing = nullptr;
    QLineEdit* m_inEasting = nullptr;
    QLineEdit* m_outNorthing = nullptr;
    QLineEdit* m_outEasting = nullptr;
    std::array<QRadioButton*, 4> m_inUnits{};
    std::array<QRadioButton*, 4> m_outUnits{};
    QPushButton* m_ok = nullptr;
    bool m_showing = false;
};

// Runs the dialog modally on the pair; 1 with the converted pair on OK,
// 0 with the pair unchanged on Cancel.
int16_t RunCoordUnitDialog(QWidget* parent, double& easting, double& northing);
