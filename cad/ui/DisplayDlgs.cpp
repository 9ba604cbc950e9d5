/*
 * Builds the display dialogs and the lot range dialog over forms that hold their values and rules.
 * A constructor shows what the form holds; OnOk copies the widgets back and, where the form can
 * refuse, closes only when its Ok agrees, else puts the focus on a box to correct. The pen dialog
 * differs: its buttons work on the form at once and the list is redrawn from it. The methods at
 * the end run a dialog modally and report whether it was accepted, leaving the results in the
 * form.
 */
#include "cad/ui/DisplayDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"

namespace {

// Puts the user back in a box with its whole text selected, so that the next key typed replaces
// it.
void FocusSelected(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

}  // namespace

// ---- Extent

CExtentDlg::CExtentDlg(ExtentForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Extent"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The subscripts are shared with the form: 0 is left, 1 bottom, 2 right and 3 top, as the grid
    // below places them.
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = new QLineEdit(ToQString(form.m_edits[i]));
        // Qt also cuts a text already in the box to this length, so a longer one from the form is
        // shown shortened.
        m_edits[i]->setMaxLength(ExtentForm::kEditLength);
    }
    // Top above, Left and Right beside each other, Bottom below.
    grid->addWidget(new QLabel(QStringLiteral("Top")), 0, 1);
    grid->addWidget(m_edits[3], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Left")), 2, 0);
    grid->addWidget(m_edits[0], 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Right")), 2, 2);
    grid->addWidget(m_edits[2], 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bottom")), 4, 1);
    grid->addWidget(m_edits[1], 5, 1);
    layout->addLayout(grid);
    QPushButton* ok = AddOkRow(layout, true);
    connect(ok, &QPushButton::clicked, this, &CExtentDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

void CExtentDlg::OnOk() {
    for (size_t i = 0; i < m_edits.size(); ++i) m_form.m_edits[i] = FromQString(m_edits[i]->text());
    // m_refused is used as a subscript into the boxes, so the form must number its edits in the
    // same order as this dialog.
    if (m_form.Ok())
        accept();
    else
        FocusSelected(m_edits[static_cast<size_t>(m_form.m_refused)]);
}

// ---- Workspace (View Option)

CShowObjDlg::CShowObjDlg(ShowObjForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Workspace"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Show"));
    auto* boxes = new QVBoxLayout(group);
    // The labels go by position with the form's m_boxes: a new or moved entry there needs the same
    // change here, since the loop reads one label for each box.
    const char* const labels[] = {"Point", "Line", "Text", "Geometry Line"};
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i] = new QCheckBox(QString::fromLatin1(labels[i]));
        m_boxes[i]->setChecked(form.m_boxes[i]);
        boxes->addWidget(m_boxes[i]);
    }
    layout->addWidget(group);
    QPushButton* ok = AddOkRow(layout, false);
    connect(ok, &QPushButton::clicked, this, &CShowObjDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

void CShowObjDlg::OnOk() {
    for (size_t i = 0; i < m_boxes.size(); ++i) m_form.m_boxes[i] = m_boxes[i]->isChecked();
    // The result is not looked at: check boxes hold nothing to refuse, so the dialog closes in any
    // case.
    m_form.Ok();
    accept();
}

// ---- Scale (214)

CTextScaleDlg::CTextScaleDlg(TextScaleForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Scale"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Text Scale")));
    // The box takes the form's prepared text rather than a number, so the form has to be filled
    // before the dialog is made.
    m_edit = new QLineEdit(ToQString(form.m_edit));
    row->addWidget(m_edit);
    layout->addLayout(row);
    auto* group = new QGroupBox(QStringLiteral("Distance Input"));
    m_apply = new QCheckBox(QStringLiteral("Apply Scalling"));
    m_apply->setChecked(form.m_applyBox);
    (new QVBoxLayout(group))->addWidget(m_apply);
    layout->addWidget(group);
    QPushButton* ok = AddOkRow(layout, false);
    connect(ok, &QPushButton::clicked, this, &CTextScaleDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

void CTextScaleDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    // Follows the base class's handling, so that the focus set here is the last one set in this
    // method.
    FocusSelected(m_edit);
}

void CTextScaleDlg::OnOk() {
    // Blanks around the number are dropped before the form reads it; the trimmed text stays in the
    // form, while the box keeps what was typed.
    m_form.m_edit = FromQString(m_edit->text().trimmed());
    m_form.m_applyBox = m_apply->isChecked();
    if (m_form.Ok())
        accept();
    else
        FocusSelected(m_edit);
}

// ---- Grid Size (200)

CGridDlg::CGridDlg(GridSizeForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Grid Size"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_edit = new QLineEdit(ToQString(form.m_edit));
    row->addWidget(m_edit);
    m_on = new QCheckBox(QStringLiteral("On"));
    // The check box works on the form's m_on directly, here and in OnOk, with no separate box
    // field as the scale dialog has.
    m_on->setChecked(form.m_on);
    row->addWidget(m_on);
    layout->addLayout(row);
    QPushButton* ok = AddOkRow(layout, false);
    connect(ok, &QPushButton::clicked, this, &CGridDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

void CGridDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    FocusSelected(m_edit);
}

void CGridDlg::OnOk() {
    // Both values are handed over before Ok is asked, since the form judges what it holds and not
    // the widgets.
    m_form.m_edit = FromQString(m_edit->text().trimmed());
    m_form.m_on = m_on->isChecked();
    if (m_form.Ok())
        accept();
    else
        FocusSelected(m_edit);
}

// ---- Pen Option (225)

CPenDlg::CPenDlg(PenOptionForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Pen Option"));
    // The rows are columns made of blanks: a fixed-pitch face.
    QFont fixed(QStringLiteral("Courier"));
    // The hint makes Qt look for another typewriter face when "Courier" is not installed, so the
    // columns still line up.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    // Set on the dialog, the font passes down to its child widgets, the list among them.
    setFont(fixed);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Color")), 0, 0);
    top->addWidget(new QLabel(QStringLiteral("Size")), 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Pen Color")), 0, 2);
    m_colour = new QLineEdit;
    // Colour and size are shown for the row picked and cannot be typed; the pen colour is what
    // this dialog changes.
    m_colour->setReadOnly(true);
    m_size = new QLineEdit;
    m_size->setReadOnly(true);
    m_choice = new QComboBox;
    for (const std::string& name : PenOptionForm::PenChoices()) m_choice->addItem(ToQString(name));
    // No pen is chosen until a double click on a row brings one in. Without this the combo box
    // would show its first item as if it were the row's pen.
    m_choice->setCurrentIndex(-1);
    m_set = new QPushButton(QStringLiteral("Set"));
    top->addWidget(m_colour, 1, 0);
    top->addWidget(m_size, 1, 1);
    top->addWidget(m_choice, 1, 2);
    top->addWidget(m_set, 1, 3);
    layout->addLayout(top);
    m_list = new QListWidget;
    m_list->setMinimumWidth(420);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    auto* notSet = new QPushButton(QStringLiteral("All NOT SET"));
    auto* black = new QPushButton(QStringLiteral("All Black"));
    buttons->addWidget(notSet);
    buttons->addWidget(black);
    layout->addLayout(buttons);
    QPushButton* ok = AddOkRow(layout, true);
    // First filling of the list; no row is current yet, so none is restored.
    Refill();

    // The signal carries the item, while the form counts rows, so the item is turned into its row
    // number first.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnRowDoubleClicked(m_list->row(item)); });
    connect(m_set, &QPushButton::clicked, this, &CPenDlg::OnSet);
    // The form changes all pens itself; the list holds copies of the row texts and has to be
    // rebuilt to show it.
    connect(notSet, &QPushButton::clicked, this, [this] {
        m_form.AllNotSet();
        Refill();
    });
    connect(black, &QPushButton::clicked, this, [this] {
        m_form.AllBlack();
        Refill();
    });
    connect(ok, &QPushButton::clicked, this, &CPenDlg::OnOk);
    WatchEnter();
}

// Rebuilds the list from the form's rows. Clearing it loses the current row, so the number is
// saved first and set again after: with row 4 current, row 4 is current in the new list too. A
// value of -1 means there was none.
void CPenDlg::Refill() {
    const int current = m_list->currentRow();
    m_list->clear();
    for (const std::string& row : m_form.Rows()) m_list->addItem(ToQString(row));
    if (current >= 0) m_list->setCurrentRow(current);
}

// A double click loads a row for editing: the form takes the row number and fills its colour, size
// and pen fields, which are then copied to the widgets. A later Set works on the row chosen here,
// not on the one merely highlighted in the list.
void CPenDlg::OnRowDoubleClicked(int row) {
    m_form.SelectRow(row);
    m_colour->setText(ToQString(m_form.m_colourBox));
    m_size->setText(ToQString(m_form.m_sizeBox));
    m_choice->setCurrentIndex(m_form.m_penChoice);
}

void CPenDlg::OnSet() {
    // The index is -1 when no pen is chosen, and it is passed on as it is; the form's Set decides,
    // and the list is rebuilt only if it answers true.
    m_form.m_penChoice = m_choice->currentIndex();
    if (m_form.Set()) Refill();
}

// Nothing is read from the widgets: Set and the two "All" buttons have already changed the form,
// so a pen chosen without pressing Set is not taken.
void CPenDlg::OnOk() { accept(); }

// ---- Export Lots Within This range (195)

CRangeDlg::CRangeDlg(LotRangeForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Export Lots Within This range"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_lots = new QLineEdit(ToQString(form.m_lots));
    m_saveAs = new QLineEdit(ToQString(form.m_saveAs));
    grid->addWidget(new QLabel(QStringLiteral("Lot (s)")), 0, 0);
    grid->addWidget(m_lots, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Save As")), 1, 0);
    grid->addWidget(m_saveAs, 1, 1);
    layout->addLayout(grid);
    QPushButton* ok = AddOkRow(layout, true);
    connect(ok, &QPushButton::clicked, this, &CRangeDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

void CRangeDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_lots->setFocus();
}

void CRangeDlg::OnOk() {
    m_form.m_lots = FromQString(m_lots->text().trimmed());
    m_form.m_saveAs = FromQString(m_saveAs->text().trimmed());
    LotRangeForm::Field focus = LotRangeForm::Field::None;
    // On refusal the form names the field at fault. Anything but SaveAs, None included, sends the
    // focus to the lots box.
    if (m_form.Ok(focus)) {
        accept();
        return;
    }
    (focus == LotRangeForm::Field::SaveAs ? m_saveAs : m_lots)->setFocus();
}

// ---- Seams

namespace {

// Runs one dialog to its end. The dialog lives on the stack and only refers to the form, which
// keeps the results after the dialog is gone. False means it was closed without being accepted;
// the form may then still hold texts from an OK that was refused, so callers should use it only on
// true.
template <class Dialog, class Form>
bool RunModal(Form& form, QWidget* parent) {
    Dialog dialog(form, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// Each of these picks the dialog class that belongs to the form; m_parent becomes the dialog's
// parent window.
bool QtDisplayDialogs::RunExtent(ExtentForm& form) { return RunModal<CExtentDlg>(form, m_parent); }
bool QtDisplayDialogs::RunShowObj(ShowObjForm& form) { return RunModal<CShowObjDlg>(form, m_parent); }
bool QtDisplayDialogs::RunTextScale(TextScaleForm& form) {
    return RunModal<CTextScaleDlg>(form, m_parent);
}
bool QtDisplayDialogs::RunGridSize(GridSizeForm& form) { return RunModal<CGridDlg>(form, m_parent); }
bool QtDisplayDialogs::RunPenOption(PenOptionForm& form) { return RunModal<CPenDlg>(form, m_parent); }

int16_t QtLotRangeDialog::AskLotRange(std::string& lots) {
    LotRangeForm form;
    // Leaves before the assignment, so lots keeps its old value when the dialog is cancelled.
    if (!RunModal<CRangeDlg>(form, m_parent)) return 0;
    lots = form.m_lots;
    return 1;
}
