/*
 * Builds the two area dialogs and connects them to their forms. A constructor copies the form's
 * texts into widgets, so the form must be filled before the dialog is made. On OK the widgets are
 * copied back, the form judges them, and the dialog closes only on FormClose::Ok; otherwise the
 * focus goes to a box to correct. The drawing view reaches both dialogs through the service
 * installed at the end.
 */
#include "cad/ui/AreaDlgs.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cad/ui/ValueDlgs.h"
#include "platform/qt/QtText.h"


// ---- "Area Setting Out ( RUVO3-ZU1)"

CAreaSetOutDlg::CAreaSetOutDlg(AreaSetOutForm& form, QWidget* parent)
    : EnterDialog(parent),
      m_form(form),
      m_total(new QLineEdit(ToQString(form.totalEdit))),
      m_parts(new QComboBox),
      m_area(new QLineEdit(ToQString(form.areaEdit))),
      m_tolerance(new QLineEdit(ToQString(form.toleranceEdit))),
      m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Area Setting Out ( RUVO3-ZU1)"));
    m_total->setReadOnly(true);
    for (const std::string& choice : AreaSetOutForm::PartChoices()) m_parts->addItem(ToQString(choice));
    m_parts->setCurrentIndex(0);
    auto* grid = new QGridLayout;
    // The superscript two is the single byte 0xB2, so this label goes through ToQString like the
    // form's own strings. The hex escape ends at the bracket; a hex digit straight after it would
    // be taken into the escape.
    grid->addWidget(new QLabel(ToQString("Total Area ( m\xB2)")), 0, 0);
    grid->addWidget(m_total, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Divide To No. Of  Parts")), 1, 0);
    grid->addWidget(m_parts, 1, 1);
    grid->addWidget(new QLabel(ToQString("Setting Out Area (m\xB2)")), 2, 0);
    grid->addWidget(m_area, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Confirm when near to ")), 3, 0);
    grid->addWidget(m_tolerance, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("%")), 3, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    m_ok = AddOkRow(layout, true);
    // The activated signal comes from a choice by the user, not from setCurrentIndex. The form
    // works out the new area text from the number of parts, and the box then shows it in place of
    // what was typed.
    connect(m_parts, &QComboBox::activated, this, [this](int index) {
        m_form.OnPartsChosen(m_parts->itemText(index).toInt());
        m_area->setText(ToQString(m_form.areaEdit));
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
}

void CAreaSetOutDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    // The total is read-only, so the focus starts in the area box, with its text selected for
    // overtyping.
    m_area->setFocus();
    m_area->selectAll();
}

void CAreaSetOutDlg::OnOk() {
    m_form.areaEdit = FromQString(m_area->text());
    m_form.toleranceEdit = FromQString(m_tolerance->text());
    if (m_form.OnOk() == FormClose::Ok) {
        accept();
        return;
    }
    // Any fault other than the tolerance leads to the area box.
    QLineEdit* at = m_form.fault == AreaSetOutForm::Box::Tolerance ? m_tolerance : m_area;
    at->setFocus();
    at->selectAll();
}

// ---- "Area Label Unit"

CAreaUnitDlg::CAreaUnitDlg(AreaUnitForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form), m_decimals(new QComboBox), m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Area Label Unit"));
    // The order is the meaning of form.radio: 0 for square metres up to 3 for hectares.
    const char* texts[4] = {"meter persegi  (m\xB2)", "kaki per segi (kp)", "ekar  (ek)", "hektar (ha)"};
    auto* units = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_units[i] = new QRadioButton(ToQString(texts[i]));
        units->addWidget(m_units[i]);
    }
    // form.radio is used as a subscript unchecked and must be 0 to 3.
    m_units[form.radio]->setChecked(true);
    m_decimals->setEditable(true);
    for (const std::string& choice : AreaUnitForm::DecimalChoices()) m_decimals->addItem(ToQString(choice));
    // findText gives -1 for a text that is not among the choices, and then no item is current.
    m_decimals->setCurrentIndex(m_decimals->findText(ToQString(form.decimalsEdit)));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(units);
    layout->addWidget(new QLabel(QStringLiteral("Decimal")));
    layout->addWidget(m_decimals);
    m_ok = AddOkRow(layout, false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
}

void CAreaUnitDlg::OnOk() {
    // The buttons exclude one another as siblings in the dialog, so at most one matches; with none
    // checked the form keeps its radio.
    for (int i = 0; i < 4; ++i)
        if (m_units[i]->isChecked()) m_form.radio = i;
    m_form.decimalsEdit = FromQString(m_decimals->currentText().trimmed());
    if (m_form.OnOk() == FormClose::Ok) {
        accept();
        return;
    }
    m_decimals->setFocus();
    // lineEdit() is null for a combo box that is not editable.
    if (m_decimals->lineEdit()) m_decimals->lineEdit()->selectAll();
}

// ---- The view's dialogs

namespace {

class QtAreaDialogs : public CadAreaDialogs {
public:
    int16_t SetOut(AreaSetOutForm& form) override { return RunCadFormDialog<CAreaSetOutDlg>(form); }
    int16_t Unit(AreaUnitForm& form) override { return RunCadFormDialog<CAreaUnitDlg>(form); }
};

}  // namespace

void InstallQtAreaDialogs() {
    // Static because the service is handed on by address and must outlive this call.
    static QtAreaDialogs dialogs;
    SetCadAreaDialogs(&dialogs);
}
