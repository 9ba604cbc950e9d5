/*
 * Shows the dialogs for a font, a text label, a single text and a bearing and distance pair, each
 * over a form that holds the values and rules. Constructors copy the form into widgets; OK copies
 * the widgets back and asks the form, which either accepts or leaves the dialog open with focus on
 * a box to correct. QtTextDialogs runs them and returns 1 for OK and 0 otherwise. It also passes
 * itself to the two larger dialogs, so their forms can open the font or label dialog on top
 * through the same service.
 */
#include "cad/ui/TextDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"

namespace {

QComboBox* List(const std::vector<std::string>& entries, int selected) {
    auto* list = new QComboBox;
    for (const std::string& entry : entries) list->addItem(ToQString(entry));
    // A selection past the end becomes -1, which shows no entry: with 3 entries, 2 is kept and 3
    // turns into -1. The call is needed even then, because adding the first item to an empty combo
    // box selects it.
    list->setCurrentIndex(selected < list->count() ? selected : -1);
    return list;
}

// Like the other helpers here, this returns a widget without a parent; it gets one when it is
// placed in a dialog's layout.
QLineEdit* Edit(const std::string& text) { return new QLineEdit(ToQString(text)); }

std::string TextOf(const QLineEdit* edit) { return FromQString(edit->text()); }

// A box OK refused, focused with its text selected.
void FocusRefused(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

// OK and Cancel in a row; OK is the default button.
QHBoxLayout* OkCancel(EnterDialog* dialog, QPushButton*& ok, const QString& okText,
                      const QString& cancelText) {
    auto* row = new QHBoxLayout;
    ok = new QPushButton(okText);
    auto* cancel = new QPushButton(cancelText);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Looked up at each run, so a dialog opened from another active dialog gets that one as its
// parent. The result is null when the application has no active window.
QWidget* Parent() { return QApplication::activeWindow(); }

}  // namespace

// ---- "Font"

CFontDlg::CFontDlg(FontForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QFormLayout(this);
    m_faces = List(form.m_faces, form.m_faceSel);
    m_size = Edit(form.m_sizeText);
    m_colours = List(form.m_colours, form.m_colourSel);
    layout->addRow(QStringLiteral("Font Type"), m_faces);
    layout->addRow(QStringLiteral("Size"), m_size);
    layout->addRow(QStringLiteral("Colour"), m_colours);
    QPushButton* ok = nullptr;
    layout->addRow(OkCancel(this, ok, QStringLiteral("OK"), QStringLiteral("Cancel")));
    // OnOk is the only place that writes to the form, so Cancel leaves the caller's font as it
    // was.
    connect(ok, &QPushButton::clicked, this, &CFontDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

void CFontDlg::OnOk() {
    // An empty choice is passed on as -1, the value currentIndex gives when nothing is selected.
    m_form.m_faceSel = m_faces->currentIndex();
    m_form.m_sizeText = TextOf(m_size);
    m_form.m_colourSel = m_colours->currentIndex();
    if (m_form.Ok())
        accept();
    else
        FocusRefused(m_size);
}

// ---- "Text Label"

CLabelDlg::CLabelDlg(TextLabelForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Text Label"));
    auto* layout = new QFormLayout(this);
    m_spacing = Edit(form.m_spacingText);
    m_spacing->setReadOnly(form.m_spacingReadOnly);
    m_decimals = List(form.m_decimalsList, form.m_decimalsSel);
    m_rounding = List(form.m_roundingList, form.m_roundingSel);
    m_unit = List(form.m_unitList, form.m_unitSel);
    m_printUnit = List(form.m_printUnitList, form.m_printUnitSel);
    layout->addRow(QStringLiteral("Space In Between"), m_spacing);
    layout->addRow(QStringLiteral("Decimal Places"), m_decimals);
    layout->addRow(QStringLiteral("Rounding"), m_rounding);
    layout->addRow(QStringLiteral("Unit"), m_unit);
    layout->addRow(QStringLiteral("Print Unit"), m_printUnit);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    layout->addRow(ok);
    // Selection changes take effect at once.
    connect(m_decimals, &QComboBox::activated, this, [this](int i) { m_form.OnDecimals(i); });
    // activated fires when the user picks an entry, not when code sets the index. These four
    // choices go straight into the form, so they are already there if the dialog is closed without
    // OK; the spacing text alone waits for it.
    connect(m_rounding, &QComboBox::activated, this, [this](int i) { m_form.OnRounding(i); });
    connect(m_unit, &QComboBox::activated, this, [this](int i) { m_form.OnUnit(i); });
    connect(m_printUnit, &QComboBox::activated, this, [this](int i) { m_form.OnPrintUnit(i); });
    connect(ok, &QPushButton::clicked, this, &CLabelDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

// The four lists have already reported their choices, so only the spacing is read here, and a
// refusal returns to it.
void CLabelDlg::OnOk() {
    m_form.m_spacingText = TextOf(m_spacing);
    if (m_form.Ok())
        accept();
    else
        FocusRefused(m_spacing);
}

// ---- "Text Attribute"

CTextAttrDlg::CTextAttrDlg(TextAttrForm& form, TextDialogService& dialogs, QWidget* parent)
    : EnterDialog(parent), m_form(form), m_dialogs(dialogs) {
    setWindowTitle(QStringLiteral("Text Attribute"));
    auto* layout = new QVBoxLayout(this);
    m_content = new QPlainTextEdit;
    m_content->setFixedHeight(60);
    layout->addWidget(m_content);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Text Type")));
    m_type = new QLineEdit;
    m_type->setReadOnly(true);
    typeRow->addWidget(m_type);
    m_swap = new QPushButton(QStringLiteral("<-->"));
    typeRow->addWidget(m_swap);
    layout->addLayout(typeRow);
    auto* grid = new QGridLayout;
    m_x = new QLineEdit;
    m_y = new QLineEdit;
    m_rotation = new QLineEdit;
    m_size = new QLineEdit;
    grid->addWidget(new QLabel(QStringLiteral("Text X")), 0, 0);
    grid->addWidget(m_x, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Text Y")), 0, 2);
    grid->addWidget(m_y, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Rotation")), 1, 0);
    grid->addWidget(m_rotation, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Size")), 1, 2);
    grid->addWidget(m_size, 1, 3);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    m_label = new QPushButton(QStringLiteral("&Label"));
    m_font = new QPushButton(QStringLiteral("&Font"));
    buttons->addWidget(m_label);
    buttons->addWidget(m_font);
    QPushButton* ok = nullptr;
    buttons->addLayout(OkCancel(this, ok, QStringLiteral("&OK"), QStringLiteral("&Cancel")));
    layout->addLayout(buttons);
    // The swap button's state and the type text are loaded once, apart from Show, which covers
    // just the values Take reads back.
    m_swap->setEnabled(form.m_swapEnabled);
    m_type->setText(ToQString(form.m_typeText));
    // Show fills the boxes from the form and so has to come after all five are created.
    Show();
    // This handler and the two below keep one order: Take, form call, Show. Without Take, Show
    // would replace the user's unsaved typing with the form's older texts; without Show, changes
    // made by the form would stay invisible.
    connect(m_swap, &QPushButton::clicked, this, [this] {
        Take();
        m_form.OnSwap();
        Show();
    });
    connect(m_label, &QPushButton::clicked, this, [this] {
        Take();
        // The form receives the service, not a dialog class, and so can open the label dialog
        // without knowing about Qt.
        m_form.OnLabel(m_dialogs);
        Show();
    });
    connect(m_font, &QPushButton::clicked, this, [this] {
        Take();
        m_form.OnFont(m_dialogs);
        Show();
    });
    connect(ok, &QPushButton::clicked, this, &CTextAttrDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

// Take and Show must cover the same five values. A box added to one and not the other would lose
// its typing or never be refreshed.
void CTextAttrDlg::Take() {
    m_form.m_content = FromQString(m_content->toPlainText());
    m_form.m_xText = TextOf(m_x);
    m_form.m_yText = TextOf(m_y);
    m_form.m_rotationText = TextOf(m_rotation);
    m_form.m_sizeText = TextOf(m_size);
}

void CTextAttrDlg::Show() {
    m_content->setPlainText(ToQString(m_form.m_content));
    m_x->setText(ToQString(m_form.m_xText));
    m_y->setText(ToQString(m_form.m_yText));
    m_rotation->setText(ToQString(m_form.m_rotationText));
    m_size->setText(ToQString(m_form.m_sizeText));
}

void CTextAttrDlg::OnOk() {
    Take();
    if (m_form.Ok()) {
        accept();
        return;
    }
    // The form records which box it refused. Any value other than the four numeric boxes sends
    // focus to the content, whose text is left unselected.
    switch (m_form.m_refused) {
    case TextAttrForm::kXBox: FocusRefused(m_x); break;
    case TextAttrForm::kYBox: FocusRefused(m_y); break;
    case TextAttrForm::kRotationBox: FocusRefused(m_rotation); break;
    case TextAttrForm::kSizeBox: FocusRefused(m_size); break;
    default: m_content->setFocus(); break;
    }
}

// ---- "Bearing & Distance"

CBrgDistAttrDlg::CBrgDistAttrDlg(BrgDistAttrForm& form, TextDialogService& dialogs,
                                 QWidget* parent)
    : EnterDialog(parent), m_form(form), m_dialogs(dialogs) {
    setWindowTitle(QStringLiteral("Bearing & Distance"));
    auto* layout = new QVBoxLayout(this);

    auto* bearingGroup = new QGroupBox(QStringLiteral("Bearing"));
    auto* bearing = new QFormLayout(bearingGroup);
    m_bearing = Edit(form.m_bearingText);
    auto* swap = new QPushButton(QStringLiteral("<-->"));
    auto* bearingRow = new QHBoxLayout;
    bearingRow->addWidget(m_bearing);
    bearingRow->addWidget(swap);
    bearing->addRow(bearingRow);
    m_rounding = List(form.m_roundingList, form.m_roundingSel);
    m_spacing = List(form.m_spacingList, form.m_spacingSel);
    bearing->addRow(QStringLiteral("Rounding"), m_rounding);
    bearing->addRow(QStringLiteral("Space In\nBetween"), m_spacing);
    layout->addWidget(bearingGroup);

    auto* distanceGroup = new QGroupBox(QStringLiteral("Distance"));
    auto* distance = new QFormLayout(distanceGroup);
    m_distance = Edit(form.m_distanceText);
    m_unit = List(form.m_unitList, form.m_unitSel);
    m_decimals = List(form.m_decimalsList, form.m_decimalsSel);
    distance->addRow(m_distance);
    distance->addRow(QStringLiteral("Unit"), m_unit);
    distance->addRow(QStringLiteral("Decimal Places"), m_decimals);
    layout->addWidget(distanceGroup);

    auto* labelGroup = new QGroupBox(QStringLiteral("Label"));
    auto* label = new QFormLayout(labelGroup);
    m_annotation = List(form.m_annotationList, form.m_annotationSel);
    m_format = List(form.m_formatList, form.m_formatSel);
    label->addRow(QStringLiteral("Annotation"), m_annotation);
    label->addRow(QStringLiteral("Format"), m_format);
    layout->addWidget(labelGroup);

    auto* buttons = new QHBoxLayout;
    auto* font = new QPushButton(QStringLiteral("&Font"));
    buttons->addWidget(font);
    QPushButton* ok = nullptr;
    buttons->addLayout(OkCancel(this, ok, QStringLiteral("OK"), QStringLiteral("Cancel")));
    layout->addLayout(buttons);

    // Only the bearing makes the round trip, so unsaved typing in the distance box and the list
    // choices are not disturbed.
    connect(swap, &QPushButton::clicked, this, [this] {
        m_form.m_bearingText = TextOf(m_bearing);
        m_form.OnSwap();
        m_bearing->setText(ToQString(m_form.m_bearingText));
    });
    // The form needs the current distance text before it learns the new unit, and the box then
    // shows the text the form holds afterwards. As each pick is reported here, Take has no need to
    // read the unit list.
    connect(m_unit, &QComboBox::activated, this, [this](int i) {
        m_form.m_distanceText = TextOf(m_distance);
        m_form.OnUnit(i);
        m_distance->setText(ToQString(m_form.m_distanceText));
    });
    // No Take is needed around this call, because no box is rewritten afterwards and the typed
    // values stay on screen.
    connect(font, &QPushButton::clicked, this, [this] { m_form.OnFont(m_dialogs); });
    connect(ok, &QPushButton::clicked, this, &CBrgDistAttrDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

// Reads everything the form has not been told about yet. Apart from the unit, the lists have no
// handlers, so their choices reach the form only here, when OK is pressed.
void CBrgDistAttrDlg::Take() {
    m_form.m_bearingText = TextOf(m_bearing);
    m_form.m_distanceText = TextOf(m_distance);
    m_form.m_annotationSel = m_annotation->currentIndex();
    m_form.m_formatSel = m_format->currentIndex();
    m_form.m_decimalsSel = m_decimals->currentIndex();
    m_form.m_roundingSel = m_rounding->currentIndex();
    m_form.m_spacingSel = m_spacing->currentIndex();
}

void CBrgDistAttrDlg::OnOk() {
    Take();
    if (m_form.Ok())
        accept();
    else
        FocusRefused(m_form.m_distanceRefused ? m_distance : m_bearing);
}

// ---- The service

int16_t QtTextDialogs::RunTextAttribute(TextAttrForm& form) {
    // Passing *this lets the dialog's Label and Font buttons come back to RunTextLabel and RunFont
    // while this dialog is still open.
    CTextAttrDlg dialog(form, *this, Parent());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int16_t QtTextDialogs::RunTextLabel(TextLabelForm& form) {
    CLabelDlg dialog(form, Parent());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int16_t QtTextDialogs::RunBrgDist(BrgDistAttrForm& form) {
    CBrgDistAttrDlg dialog(form, *this, Parent());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int16_t QtTextDialogs::RunFont(FontForm& form) {
    CFontDlg dialog(form, Parent());
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

void InstallQtTextDialogs() {
    static QtTextDialogs dialogs;
    // A service that is already installed is kept, so whichever was set first wins and calling
    // this again changes nothing. The object is static because the registered pointer has to stay
    // valid after the function returns.
    if (!HasTextDialogs()) SetTextDialogs(&dialogs);
}
