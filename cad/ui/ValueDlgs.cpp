/*
 * Builds the drawing window's small value dialogs, docks them at the main window's corner and
 * installs the service that opens them. ValueDialog supplies placement and closing; OneValueDialog
 * adds the single-edit layout, and the dialogs with more inputs build their own. On OK the edit
 * text goes into the form as typed, the form's OnOk judges it, and CloseBy turns the answer into
 * accept, reject or another try. Each showEvent calls its base first, so placement comes before
 * the focus is set.
 */
#include "cad/ui/ValueDlgs.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "cad/CadView.h"
#include "platform/qt/QtText.h"

// Prefers the active window. When that is not a main window, for instance because a dialog is
// active, the first visible main window in Qt's list is taken. The answer is nullptr when there is
// none, and a dialog is then created without a parent.
QMainWindow* CadDialogOwner() {
    if (auto* active = qobject_cast<QMainWindow*>(QApplication::activeWindow())) return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(widget); main && main->isVisible()) return main;
    return nullptr;
}

namespace {

// The button has no parent yet; it gets one, and with it an owner, when its layout is installed in
// the dialog.
QPushButton* Button(const char* text) { return new QPushButton(QString::fromLatin1(text)); }

// The buttons in a row at the bottom.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons to the right.
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
}

}  // namespace

// ---- Shared

ValueDialog::ValueDialog(QWidget* parent) : EnterDialog(parent) {}

// Placement waits until the dialog is shown, because its size is needed and the main window may
// have moved since construction. It is worked out again at each show.
void ValueDialog::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    // window() climbs from a child widget to its top-level window. If that is not a main window,
    // the dialog stays where Qt put it.
    QWidget* owner = parentWidget() ? parentWidget()->window() : CadDialogOwner();
    auto* main = qobject_cast<QMainWindow*>(owner);
    if (!main) return;
    // Maximised or not, the frame's own rectangle is where it stands now.
    const QRect frame = main->frameGeometry();
    // Width of the left window border: with the frame at 100 and the client area at 108 it is 8.
    const int32_t border = main->geometry().left() - frame.left();
    // A hidden status bar counts as height 0.
    const int32_t status = main->statusBar() && main->statusBar()->isVisible() ? main->statusBar()->height() : 0;
    const QRect own = frameGeometry();
    // The dialog is passed as a rectangle at the origin, so only its size matters. The lower edge
    // is top plus height because QRect::bottom() is one less: top 50 and height 700 give 750,
    // where bottom() gives 749.
    const LogicalRect placed = CCadView::PlaceDialogAtFrameCorner(
        {0, 0, own.width(), own.height()}, frame.left(), frame.top() + frame.height(), border, status);
    move(placed.left, placed.top);
}

// Accept and reject end exec(), after which RunCadFormDialog keeps or drops the working copy. Stay
// without a refused edit changes nothing, and the dialog simply remains open.
void ValueDialog::CloseBy(FormClose close, QLineEdit* refused) {
    if (close == FormClose::Ok)
        accept();
    else if (close == FormClose::Cancel)
        reject();
    else if (refused)
        FocusAll(refused);
}

QLineEdit* ValueDialog::NumberEdit(const std::string& text) { return new QLineEdit(ToQString(text)); }

QLineEdit* ValueDialog::UnitBox(int16_t unit) {
    auto* box = new QLineEdit(ToQString(UnitBoxText(unit)));
    // Read-only alone would still let the box take the focus. NoFocus keeps it out of the Tab
    // order, so Enter is not pressed there.
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMaximumWidth(40);
    return box;
}

void ValueDialog::FocusAll(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

// ---- One value: "Enter Bearing", "Enter Distance", "Input Number Of Parts"

OneValueDialog::OneValueDialog(const char* caption, const std::string& text, int16_t unit,
                               bool withCancel, std::function<FormClose(const std::string&)> ok,
                               QWidget* parent)
    : ValueDialog(parent), m_edit(NumberEdit(text)), m_ok(Button("OK")) {
    setWindowTitle(QString::fromLatin1(caption));
    auto* row = new QHBoxLayout;
    row->addWidget(m_edit);
    // Leaving the box out depends on the exact value kNoUnitBox (-1); any other unit is turned
    // into text by UnitBoxText.
    if (unit != kNoUnitBox) row->addWidget(UnitBox(unit));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    QPushButton* cancel = withCancel ? Button("Cancel") : nullptr;
    layout->addLayout(cancel ? ButtonRow({m_ok, cancel}) : ButtonRow({m_ok}));
    // The callback is moved into the connection, so it lives on after the constructor returns. It
    // gets the text untrimmed, and a Stay answer brings the focus back to the edit.
    connect(m_ok, &QPushButton::clicked, this,
            [this, ok = std::move(ok)] { CloseBy(ok(FromQString(m_edit->text())), m_edit); });
    if (cancel) connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(m_ok);
    WatchEnter();
}

void OneValueDialog::showEvent(QShowEvent* event) {
    ValueDialog::showEvent(event);
    FocusAll(m_edit);
}

CBearingDlg::CBearingDlg(BearingForm& form, QWidget* parent)
    : OneValueDialog("Enter Bearing", form.edit, kNoUnitBox, true,
                     [&form](const std::string& text) {
                         // The text is stored before the form is asked, so OnOk sees the current
                         // entry. The lambda holds the form by reference, so the form has to
                         // outlive the dialog.
                         form.edit = text;
                         return form.OnOk();
                     },
                     parent) {}

// ---- "Enter Bearing & Distance"

CBrgDistDlg::CBrgDistDlg(BrgDistForm& form, QWidget* parent)
    : ValueDialog(parent),
      m_form(form),
      m_bearing(NumberEdit(form.bearingEdit)),
      m_distance(NumberEdit(form.distanceEdit)),
      m_unit(UnitBox(form.unit)),
      m_ok(Button("OK")) {
    setWindowTitle(QStringLiteral("Enter Bearing & Distance"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Bearing  :")), 0, 0);
    grid->addWidget(m_bearing, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Distance :")), 1, 0);
    grid->addWidget(m_distance, 1, 1);
    grid->addWidget(m_unit, 1, 2);
    // The button row spans all three columns, which lines its right edge up with the unit box and
    // not with the edits.
    grid->addLayout(ButtonRow({m_ok}), 2, 0, 1, 3);
    connect(m_ok, &QPushButton::clicked, this, &CBrgDistDlg::OnOk);
    WatchEnter();
}

void CBrgDistDlg::showEvent(QShowEvent* event) {
    ValueDialog::showEvent(event);
    FocusAll(m_bearing);
}

// Enter goes from bearing to distance to OK, but only when EnterMovesOn approves the text.
// Otherwise the key does nothing and the focus stays; it is not passed to the base class, which
// handles Enter on other widgets.
void CBrgDistDlg::OnEnterKey(QWidget* focused) {
    if (focused == m_bearing) {
        if (BrgDistForm::EnterMovesOn(FromQString(m_bearing->text()))) FocusAll(m_distance);
    } else if (focused == m_distance) {
        if (BrgDistForm::EnterMovesOn(FromQString(m_distance->text()))) m_ok->setFocus();
    } else {
        ValueDialog::OnEnterKey(focused);
    }
}

void CBrgDistDlg::OnOk() {
    m_form.bearingEdit = FromQString(m_bearing->text());
    m_form.distanceEdit = FromQString(m_distance->text());
    const FormClose close = m_form.OnOk();
    // The edit is chosen whatever the answer, but CloseBy uses it only for Stay. Anything other
    // than kBearing in refused leads to the distance box.
    CloseBy(close, m_form.refused == BrgDistForm::kBearing ? m_bearing : m_distance);
}

// ---- "Enter Coordinates"

CXYDlg::CXYDlg(XYForm& form, QWidget* parent)
    : ValueDialog(parent),
      m_form(form),
      m_northing(NumberEdit(form.northingEdit)),
      m_easting(NumberEdit(form.eastingEdit)),
      m_ok(Button("OK")) {
    setWindowTitle(QStringLiteral("Enter Coordinates"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Northing")), 0, 0);
    grid->addWidget(m_northing, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Easting")), 1, 0);
    grid->addWidget(m_easting, 1, 1);
    grid->addWidget(UnitBox(form.unit), 1, 2);
    grid->addLayout(ButtonRow({m_ok}), 2, 0, 1, 3);
    connect(m_ok, &QPushButton::clicked, this, &CXYDlg::OnOk);
    WatchEnter();
}

void CXYDlg::showEvent(QShowEvent* event) {
    ValueDialog::showEvent(event);
    FocusAll(m_northing);
}

// Only emptiness is tested, so "0" or even a single space moves on. Whether the entry is usable is
// decided later by the form's OnOk.
void CXYDlg::OnEnterKey(QWidget* focused) {
    if (focused == m_northing) {
        if (!m_northing->text().isEmpty()) FocusAll(m_easting);
    } else if (focused == m_easting) {
        if (!m_easting->text().isEmpty()) m_ok->setFocus();
    } else {
        ValueDialog::OnEnterKey(focused);
    }
}

void CXYDlg::OnOk() {
    m_form.eastingEdit = FromQString(m_easting->text());
    m_form.northingEdit = FromQString(m_northing->text());
    const FormClose close = m_form.OnOk();
    // The refused field is read after OnOk has run, since that call may set it; anything but
    // kNorthing sends the focus to the easting.
    CloseBy(close, m_form.refused == XYForm::kNorthing ? m_northing : m_easting);
}

// This dialog has no Cancel button. The unit box follows form.unit and would be missing if that
// were -1.
CShiftDistDlg::CShiftDistDlg(ShiftDistForm& form, QWidget* parent)
    : OneValueDialog("Enter Distance", form.edit, form.unit, false,
                     [&form](const std::string& text) {
                         form.edit = text;
                         return form.OnOk();
                     },
                     parent) {}

// ---- "Draw ToolKit - Horz / Vert Line"

CHorzVertDlg::CHorzVertDlg(HorzVertForm& form, QWidget* parent)
    : ValueDialog(parent),
      m_form(form),
      m_horz(new QRadioButton(QStringLiteral("Horz"))),
      m_vert(new QRadioButton(QStringLiteral("Vert"))),
      m_edit(NumberEdit(form.edit)),
      m_ok(Button("OK")) {
    setWindowTitle(QStringLiteral("Draw ToolKit - Horz / Vert Line"));
    (form.horizontal ? m_horz : m_vert)->setChecked(true);
    auto* cancel = Button("Cancel");
    auto* radios = new QHBoxLayout;
    // Radio buttons with the same parent exclude each other in Qt, so ticking one is enough above,
    // and OnOk can read m_horz alone.
    radios->addWidget(m_horz);
    radios->addWidget(m_vert);
    auto* row = new QHBoxLayout;
    row->addWidget(m_edit);
    row->addWidget(UnitBox(form.unit));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(radios);
    layout->addLayout(row);
    layout->addLayout(ButtonRow({m_ok, cancel}));
    connect(m_ok, &QPushButton::clicked, this, &CHorzVertDlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    WatchEnter();
}

void CHorzVertDlg::showEvent(QShowEvent* event) {
    ValueDialog::showEvent(event);
    FocusAll(m_edit);
}

// An empty edit holds the focus; any text moves on to OK, where the next Enter goes to the base
// class.
void CHorzVertDlg::OnEnterKey(QWidget* focused) {
    if (focused == m_edit) {
        if (!m_edit->text().isEmpty()) m_ok->setFocus();
    } else {
        ValueDialog::OnEnterKey(focused);
    }
}

void CHorzVertDlg::OnOk() {
    m_form.horizontal = m_horz->isChecked();
    m_form.edit = FromQString(m_edit->text());
    const FormClose close = m_form.OnOk();
    // The form may have rewritten its text while refusing, so the box is refreshed from it. This
    // comes before CloseBy because setText drops the selection that CloseBy then makes.
    if (close == FormClose::Stay) {
        m_edit->setText(ToQString(m_form.edit));
    }
    CloseBy(close, m_edit);
}

CPartsDlg::CPartsDlg(PartsForm& form, QWidget* parent)
    : OneValueDialog("Input Number Of Parts", form.edit, kNoUnitBox, true,
                     [&form](const std::string& text) {
                         // The count goes over as plain text, so turning it into a number and
                         // checking its range is left to the form.
                         form.edit = text;
                         return form.OnOk();
                     },
                     parent) {}

// ---- The view's dialogs

namespace {

// Ties each form type to its dialog class. The caller's form changes only when the answer is 1,
// because RunCadFormDialog edits a copy.
class QtValueDialogs : public CadValueDialogs {
public:
    int16_t Bearing(BearingForm& form) override { return RunCadFormDialog<CBearingDlg>(form); }
    int16_t BrgDist(BrgDistForm& form) override { return RunCadFormDialog<CBrgDistDlg>(form); }
    int16_t XY(XYForm& form) override { return RunCadFormDialog<CXYDlg>(form); }
    int16_t ShiftDistance(ShiftDistForm& form) override { return RunCadFormDialog<CShiftDistDlg>(form); }
    int16_t HorzVert(HorzVertForm& form) override { return RunCadFormDialog<CHorzVertDlg>(form); }
    int16_t Parts(PartsForm& form) override { return RunCadFormDialog<CPartsDlg>(form); }
};

}  // namespace

void InstallQtValueDialogs() {
    // Created on the first call and kept until the program ends, so the registered pointer does
    // not dangle and calling again is harmless.
    static QtValueDialogs dialogs;
    SetCadValueDialogs(&dialogs);
}
