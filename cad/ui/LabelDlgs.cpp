/*
 * Shows the label and table settings as modal Qt dialogs, each working on a form object that its
 * caller passes by reference. A constructor fills the widgets from the form; pressing OK copies
 * them back and then asks the form's own OnOk whether the values are acceptable. Only
 * FormClose::Ok from that check closes the dialog through OK, so the rules for valid input stay in
 * the forms and this code handles focus and layout. InstallQtLabelDialogs has to run before a
 * command can reach these dialogs through the LabelDialogs interface.
 */
#include "cad/ui/LabelDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/QtGrid.h"
#include "platform/qt/QtText.h"

namespace {

// Selecting the whole text lets the next keystroke replace the old or refused value.
void LabelFocusAndSelect(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

}  // namespace

// ---- 239

CLabelAbuttalLotDlg::CLabelAbuttalLotDlg(LabelLotForm& form, QWidget* parent)
    : ValueDialog(parent), m_form(form), m_edit(new QLineEdit(ToQString(form.edit))),
      m_ok(new QPushButton(QStringLiteral("OK"))) {
    setWindowTitle(QStringLiteral("Label Lot Number"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Step Size ( mm)")));
    layout->addWidget(m_edit);
    auto* group = new QGroupBox(QStringLiteral("Direction"));
    auto* radios = new QHBoxLayout(group);
    // The radios as the dialog shows them: Left, Right, Up, Down.
    const std::array<std::pair<int16_t, const char*>, 4> order = {
        {{kLotStepLeft, "Left"}, {kLotStepRight, "Right"}, {kLotStepUp, "Up"}, {kLotStepDown, "Down"}}};
    // The display order differs from the code order, so each radio is stored by its code and not
    // by its position. Up is shown third but has code 4 and goes to slot 3, while Down is shown
    // fourth and goes to slot 2. A form whose direction matches none of the four opens with no
    // radio checked.
    for (const auto& [direction, name] : order) {
        auto* radio = new QRadioButton(QString::fromLatin1(name));
        radio->setChecked(form.radio == direction);
        m_radios[direction - 1] = radio;
        radios->addWidget(radio);
    }
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_ok);
    layout->addLayout(row);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    WatchEnter();
}

void CLabelAbuttalLotDlg::showEvent(QShowEvent* event) {
    ValueDialog::showEvent(event);
    LabelFocusAndSelect(m_edit);
}

// Enter in the step box only moves the focus to OK, so a second Enter is needed to act on the
// value. With the focus anywhere else the base class decides.
void CLabelAbuttalLotDlg::OnEnterKey(QWidget* focused) {
    if (focused == m_edit) {
        m_ok->setFocus();
        return;
    }
    ValueDialog::OnEnterKey(focused);
}

// The direction is rebuilt from the radios, starting from kLotStepNone so that an unchecked group
// is passed to the form as no direction. The loop relies on the codes running without gaps from
// kLotStepLeft (1) to kLotStepUp (4).
void CLabelAbuttalLotDlg::OnOk() {
    m_form.edit = FromQString(m_edit->text().trimmed());
    m_form.radio = kLotStepNone;
    for (int16_t direction = kLotStepLeft; direction <= kLotStepUp; ++direction)
        if (Radio(direction)->isChecked()) m_form.radio = direction;
    if (m_form.OnOk() == FormClose::Ok)
        accept();
    else
        LabelFocusAndSelect(m_edit);
}

// ---- 107

CStoneNumDlg::CStoneNumDlg(StoneNumberForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form), m_upper(new QLineEdit(ToQString(form.upperEdit))),
      m_lower(new QLineEdit(ToQString(form.lowerEdit))), m_diameter(new QLineEdit(ToQString(form.diameterEdit))),
      m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Stone Number"));
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Upper"), m_upper);
    boxes->addRow(QStringLiteral("Lower"), m_lower);
    boxes->addRow(QStringLiteral("Diameter (mm)"), m_diameter);
    layout->addLayout(boxes);
    m_ok = AddOkRow(layout, true);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    WatchEnter();
}

// The focus starts in Lower, so the Enter walk normally runs from Lower to Diameter to OK, and
// Upper is visited only if the user goes back to it.
void CStoneNumDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_upper->selectAll();
    m_lower->setFocus();
}

// An empty box swallows Enter and keeps the focus, so the walk cannot pass it. The test is on the
// untrimmed text: a box holding only spaces lets Enter through here, although OnOk counts it as
// empty when it picks the box to return to.
void CStoneNumDlg::OnEnterKey(QWidget* focused) {
    if (focused == m_upper) {
        if (!m_upper->text().isEmpty()) LabelFocusAndSelect(m_lower);
        return;
    }
    if (focused == m_lower) {
        if (!m_lower->text().isEmpty()) LabelFocusAndSelect(m_diameter);
        return;
    }
    if (focused == m_diameter) {
        if (!m_diameter->text().isEmpty()) m_ok->setFocus();
        return;
    }
    EnterDialog::OnEnterKey(focused);
}

// Upper and Lower reach the form exactly as typed, spaces included; only the diameter is trimmed.
void CStoneNumDlg::OnOk() {
    m_form.upperEdit = FromQString(m_upper->text());
    m_form.lowerEdit = FromQString(m_lower->text());
    m_form.diameterEdit = FromQString(m_diameter->text().trimmed());
    if (m_form.OnOk() == FormClose::Ok) {
        accept();
        return;
    }
    // The first box left empty, else the diameter that was refused.
    for (QLineEdit* box : {m_upper, m_lower, m_diameter}) {
        if (box->text().trimmed().isEmpty() || box == m_diameter) {
            LabelFocusAndSelect(box);
            return;
        }
    }
}

// ---- 244

CPolyLabelDlg::CPolyLabelDlg(PolyLabelForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form), m_format(new QComboBox), m_rounding(new QComboBox),
      m_decimals(new QComboBox), m_height(new QLineEdit(ToQString(form.heightEdit))), m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Polygon Label Setting"));
    for (const char* entry : kPolyLabelFormats) m_format->addItem(QString::fromLatin1(entry));
    for (const char* entry : kPolyLabelRoundings) m_rounding->addItem(QString::fromLatin1(entry));
    // The entries count up from 0, so the index of an entry is also its number of decimals: index
    // 2 reads "2". OnOk can therefore store the index directly.
    for (int decimals = 0; decimals < kPolyLabelDecimalChoices; ++decimals) m_decimals->addItem(QString::number(decimals));
    // The indexes are set only after the lists are filled, because a combo box without entries
    // cannot hold a current index.
    m_format->setCurrentIndex(form.formatIndex);
    m_rounding->setCurrentIndex(form.roundingIndex);
    m_decimals->setCurrentIndex(form.decimalsIndex);
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Format"), m_format);
    boxes->addRow(QStringLiteral("Text Size"), m_height);
    boxes->addRow(QStringLiteral("Bearing Rounding"), m_rounding);
    boxes->addRow(QStringLiteral("Distance Decimal"), m_decimals);
    layout->addLayout(boxes);
    m_ok = AddOkRow(layout, true);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    WatchEnter();
}

void CPolyLabelDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_height->setFocus();
}

// The dialog result is still Accepted, but OnOk is bypassed: neither the copy from the boxes nor
// the form's check takes place. Changes are taken over only through the OK button.
void CPolyLabelDlg::OnEnterKey(QWidget*) {
    // Closes with the values it was opened with; the boxes are not read.
    accept();
}

void CPolyLabelDlg::OnOk() {
    m_form.formatIndex = m_format->currentIndex();
    m_form.roundingIndex = m_rounding->currentIndex();
    m_form.decimalsIndex = m_decimals->currentIndex();
    m_form.heightEdit = FromQString(m_height->text().trimmed());
    if (m_form.OnOk() == FormClose::Ok)
        accept();
    else
        LabelFocusAndSelect(m_height);
}

// ---- 279

CGridTextDlg::CGridTextDlg(GridTextForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Label Grid Text"));
    auto* layout = new QVBoxLayout(this);
    // The order of the names is the index order of the form's boxes: 0 left, 1 right, 2 top, 3
    // bottom. Reordering the names alone would attach the labels to the wrong sides.
    const std::array<const char*, 4> names = {"Left", "Right", "Top", "Bottom"};
    for (size_t side = 0; side < names.size(); ++side) {
        m_boxes[side] = new QCheckBox(QString::fromLatin1(names[side]));
        m_boxes[side]->setChecked(form.boxes[side]);
        layout->addWidget(m_boxes[side]);
    }
    QPushButton* ok = AddOkRow(layout, true);
    // All four states are copied before the form checks them together. A refusal just leaves the
    // dialog open, since no single box is singled out for the focus.
    connect(ok, &QPushButton::clicked, this, [this] {
        for (size_t side = 0; side < m_boxes.size(); ++side) m_form.boxes[side] = m_boxes[side]->isChecked();
        if (m_form.OnOk() == FormClose::Ok) accept();
    });
    SetDefaultButton(ok);
    WatchEnter();
}

// ---- 153

CTableSizeDlg::CTableSizeDlg(TableSizeForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form), m_edit(new QLineEdit(ToQString(form.edit))), m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Table Size"));
    // Qt also cuts text that is already in the box to this limit, so an overlong value from the
    // form is shown shortened.
    m_edit->setMaxLength(TableSizeForm::kEditLimit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    m_ok = AddOkRow(layout, true);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_form.edit = FromQString(m_edit->text().trimmed());
        if (m_form.OnOk() == FormClose::Ok)
            accept();
        else
            LabelFocusAndSelect(m_edit);
    });
    SetDefaultButton(m_ok);
    WatchEnter();
}

void CTableSizeDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    LabelFocusAndSelect(m_edit);
}

// ---- 248

CTableDataDlg::CTableDataDlg(TableDataForm& form, QWidget* parent)
    : QDialog(parent), m_form(form), m_grid(new QtGrid), m_ok(new QPushButton(QStringLiteral("OK"))) {
    setWindowTitle(QStringLiteral("Table Data"));
    auto* layout = new QVBoxLayout(this);
    m_grid->setObjectName(QStringLiteral("grid1000"));
    m_grid->setMinimumSize(260, 200);
    layout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one while the user is filling in the grid. This works together with keyPressEvent, which
    // stops the key itself.
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The listener is bound to the grid's engine, so the grid must exist first. Show then puts the
    // form's rows into the grid.
    m_listener = std::make_unique<CTableDataGrid>(m_grid->Engine());
    m_listener->Show(m_form);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Read has to come before the check, because m_form.OnOk judges the rows in the form and
        // not those on screen. Cancel skips both steps.
        m_listener->Read(m_form);
        if (m_form.OnOk() == FormClose::Ok) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_grid->setFocus();
}

// The listener is released while the grid it was built on still exists; the grid is a child widget
// and is deleted later, by the base class destructor.
CTableDataDlg::~CTableDataDlg() { m_listener.reset(); }

// Dropping Enter here keeps QDialog from treating it as a press of a default button. Other keys
// pass on, so Escape still cancels.
void CTableDataDlg::keyPressEvent(QKeyEvent* event) {
    if (IsEnterKey(*event)) return;
    QDialog::keyPressEvent(event);
}

// ---- The service

namespace {

// Each call builds a dialog for one form and runs it; the caller finds the entered values in that
// same form afterwards.
class QtLabelDialogs : public LabelDialogs {
public:
    int16_t LabelLot(LabelLotForm& form) override { return RunCadFormDialog<CLabelAbuttalLotDlg>(form); }
    int16_t StoneNumber(StoneNumberForm& form) override { return RunCadFormDialog<CStoneNumDlg>(form); }
    int16_t PolyLabel(PolyLabelForm& form) override { return RunCadFormDialog<CPolyLabelDlg>(form); }
    int16_t GridText(GridTextForm& form) override { return RunCadFormDialog<CGridTextDlg>(form); }
    int16_t TableSize(TableSizeForm& form) override { return RunCadFormDialog<CTableSizeDlg>(form); }
    int16_t TableData(TableDataForm& form) override { return RunCadFormDialog<CTableDataDlg>(form); }
};

}  // namespace

void InstallQtLabelDialogs() {
    // The registry receives a plain pointer, so the object must outlive every later command. Being
    // static it does, and calling this function again just registers the same object.
    static QtLabelDialogs dialogs;
    SetLabelDialogs(&dialogs);
}
