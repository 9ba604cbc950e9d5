/*
 * Runs a modal dialog that converts a northing and easting pair between four length units, keeping
 * its widgets in step with a CoordUnitForm that holds the values. Typing in an input box or
 * clicking a unit copies the widgets into the form, lets the form convert, and writes the form
 * back to the widgets. The m_showing flag keeps that write-back from starting another round.
 * RunCoordUnitDialog wraps the whole exchange and changes the caller's pair only after OK.
 */
#include "model/ui/CoordUnitDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/JobInfo.h"
#include "model/Length.h"
#include "model/Workspace.h"
#include "platform/qt/QtText.h"

namespace {

// The position is the unit's number: it becomes the button id, the array index and the value
// stored in the form, so the order must match the form's numbering.
constexpr const char* kUnitNames[4] = {"Metre", "Feet", "Link", "Chain"};

QLineEdit* MakeEdit(int id, bool readOnly) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setReadOnly(readOnly);
    return edit;
}

// One group: the northing and easting edits with their labels above, then
// the four unit buttons of its own radio group.
QGroupBox* MakeGroup(const char* title, QLineEdit* northing, QLineEdit* easting,
                     std::array<QRadioButton*, 4>& units, int firstUnitId, QWidget* owner) {
    auto* group = new QGroupBox(QString::fromLatin1(title));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Northing")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Easting")), 0, 1);
    grid->addWidget(northing, 1, 0);
    grid->addWidget(easting, 1, 1);
    // A QButtonGroup is not a widget, so no layout adopts it as the layouts do the edits and radio
    // buttons; the owner has to be its parent and frees it.
    auto* buttons = new QButtonGroup(owner);
    auto* row = new QHBoxLayout;
    for (int unit = 0; unit < 4; ++unit) {
        units[static_cast<size_t>(unit)] = new QRadioButton(QString::fromLatin1(kUnitNames[unit]));
        // Object names count up from the first id: 3179 gives radio3179 to radio3182, and 3187
        // gives radio3187 to radio3190.
        units[static_cast<size_t>(unit)]->setObjectName(QStringLiteral("radio%1").arg(firstUnitId + unit));
        buttons->addButton(units[static_cast<size_t>(unit)], unit);
        row->addWidget(units[static_cast<size_t>(unit)]);
    }
    grid->addLayout(row, 2, 0, 1, 2);
    return group;
}

int CheckedUnit(const std::array<QRadioButton*, 4>& units) {
    for (int unit = 0; unit < 4; ++unit)
        if (units[static_cast<size_t>(unit)]->isChecked()) return unit;
    return CoordUnitForm::kNoUnit;
}

}  // namespace

CCoordUnitDlg::CCoordUnitDlg(CoordUnitForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Coordinates Unit Conversion"));
    auto* layout = new QVBoxLayout(this);
    m_inNorthing = MakeEdit(3183, false);
    m_inEasting = MakeEdit(3184, false);
    m_outNorthing = MakeEdit(3185, true);
    m_outEasting = MakeEdit(3186, true);
    layout->addWidget(MakeGroup("Input Coordinates", m_inNorthing, m_inEasting, m_inUnits, 3179, this));
    layout->addWidget(
        MakeGroup("Output Coordinates", m_outNorthing, m_outEasting, m_outUnits, 3187, this));
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"));
    m_ok->setObjectName(QStringLiteral("button3178"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    cancel->setObjectName(QStringLiteral("button2"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // OK converts once more and closes only when the form accepts the input. Otherwise the dialog
    // stays open with the refused box focused and its text selected, ready to be overtyped; a
    // refusal other than kNorthingBox goes to the easting.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        Convert();
        if (m_form.Ok()) {
            accept();
            return;
        }
        QLineEdit* refused = m_form.m_refused == CoordUnitForm::kNorthingBox ? m_inNorthing : m_inEasting;
        refused->setFocus();
        refused->selectAll();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Qt emits clicked for the user's action but not for setChecked, so ShowForm can check buttons
    // without setting off a conversion.
    for (QRadioButton* button : m_inUnits) connect(button, &QRadioButton::clicked, this, [this] { Convert(); });
    for (QRadioButton* button : m_outUnits) connect(button, &QRadioButton::clicked, this, [this] { Convert(); });
    // Outputs and OK's values always belong to what is typed.
    for (QLineEdit* edit : {m_inNorthing, m_inEasting})
        connect(edit, &QLineEdit::textChanged, this, [this] { Convert(); });
    SetDefaultButton(m_ok);
    WatchEnter();
    const JobInfo* job = theWorkspace().GetJobInfo();
    // Without job info the dialog starts from metres.
    m_form.OnInitDialog(job ? static_cast<int>(job->GetDistanceUnit()) : static_cast<int>(kMetre));
    ShowForm();
}

void CCoordUnitDlg::Convert() {
    // ShowForm fills the easting before the northing. Without this return, the first setText would
    // call back here and overwrite the form's northing with the box's old text.
    if (m_showing) return;
    m_form.m_inEasting = FromQString(m_inEasting->text());
    m_form.m_inNorthing = FromQString(m_inNorthing->text());
    m_form.m_inUnit = CheckedUnit(m_inUnits);
    m_form.m_outUnit = CheckedUnit(m_outUnits);
    m_form.Convert();
    ShowForm();
}

void CCoordUnitDlg::ShowForm() {
    m_showing = true;
    // setText moves the cursor to the end, so an input box is rewritten only when its text
    // differs; otherwise typing in the middle of a number would lose its place.
    if (m_inEasting->text() != ToQString(m_form.m_inEasting))
        m_inEasting->setText(ToQString(m_form.m_inEasting));
    if (m_inNorthing->text() != ToQString(m_form.m_inNorthing))
        m_inNorthing->setText(ToQString(m_form.m_inNorthing));
    m_outEasting->setText(ToQString(m_form.m_outEasting));
    m_outNorthing->setText(ToQString(m_form.m_outNorthing));
    // kNoUnit belongs to no button, so the lookup is skipped and the radio buttons stay as they
    // are.
    if (m_form.m_inUnit != CoordUnitForm::kNoUnit) InUnit(m_form.m_inUnit)->setChecked(true);
    if (m_form.m_outUnit != CoordUnitForm::kNoUnit) OutUnit(m_form.m_outUnit)->setChecked(true);
    m_showing = false;
}

int16_t RunCoordUnitDialog(QWidget* parent, double& easting, double& northing) {
    // The dialog keeps a reference to the form, so the form is declared first and outlives it.
    CoordUnitForm form;
    form.m_easting = easting;
    form.m_northing = northing;
    CCoordUnitDlg dialog(form, parent);
    if (dialog.exec() != QDialog::Accepted) return 0;
    easting = form.m_easting;
    northing = form.m_northing;
    return 1;
}
