/*
 * Shows three text settings forms as Qt dialogs and installs the service that opens them. Each
 * constructor fills its widgets from the form; the action button copies the widgets back and asks
 * the form, whose answer decides whether the dialog closes. Run through the service, a dialog
 * works on the copy that RunCadFormDialog makes, so values written before a refusal or a cancel do
 * not reach the caller's form.
 */
#include "cad/ui/TextSwitchDlgs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cad/TextDialogForms.h"
#include "cad/TextFonts.h"
#include "platform/qt/QtText.h"

namespace {

// Selecting the whole text lets the next typed character replace the old value.
void FocusAndSelect(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

}  // namespace

// ---- 242

CTextSizeDlg::CTextSizeDlg(TextSizeForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form), m_change(new QPushButton(QStringLiteral("Change"))) {
    setWindowTitle(QStringLiteral("Change Text Size (mm )"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Rows as the dialog shows them.
    const std::array<std::pair<int, const char*>, kSizeRowCount> rows = {{
        {kSizeRowBearing, "Bearing"},
        {kSizeRowDistance, "Distance"},
        {kSizeRowArea, "Area"},
        {kSizeRowLot, "Lot Number"},
        {kSizeRowStone, "Stone Number"},
        {kSizeRowCoordinates, "Coordinates"},
    }};
    // Counts grid lines only. The widget arrays and the form are indexed by the row constant, so
    // reordering the table moves rows on screen without changing which value they edit.
    int line = 0;
    for (const auto& [row, name] : rows) {
        // OnEnterKey and OnChange read all kSizeRowCount pointers, so the table needs one entry
        // per row. An entry left out would be zero-filled and build row 0 a second time.
        m_boxes[row] = new QCheckBox(QString::fromLatin1(name));
        m_boxes[row]->setChecked(form.ticked[row]);
        m_edits[row] = new QLineEdit(ToQString(form.edits[row]));
        grid->addWidget(m_boxes[row], line, 0);
        grid->addWidget(m_edits[row], line, 1);
        ++line;
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    buttons->addWidget(m_change);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_change, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    WatchEnter();
}

void CTextSizeDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    FocusAndSelect(m_edits[kSizeRowBearing]);
}

// Looks for the size box that has the focus and moves to the row that NextRow gives. A negative
// answer means there is no further row, and the focus stays put. Enter on a size box is never
// passed to the base class; on other widgets it is.
void CTextSizeDlg::OnEnterKey(QWidget* focused) {
    for (int row = 0; row < kSizeRowCount; ++row) {
        if (focused != m_edits[row]) continue;
        const int next = TextSizeForm::NextRow(row);
        if (next >= 0) FocusAndSelect(m_edits[next]);
        return;
    }
    EnterDialog::OnEnterKey(focused);
}

// Copies all rows before asking the form, so it judges the whole set at once. For any answer but
// Ok the dialog stays open and m_form.focus picks the box to correct, so it must be a valid row
// index by then.
void CTextSizeDlg::OnChange() {
    for (int row = 0; row < kSizeRowCount; ++row) {
        m_form.ticked[row] = m_boxes[row]->isChecked();
        // The form gets the trimmed text, so " 2.5 " arrives as "2.5", while the box keeps what
        // was typed.
        m_form.edits[row] = FromQString(m_edits[row]->text().trimmed());
    }
    if (m_form.OnChange() != FormClose::Ok) {
        FocusAndSelect(m_edits[m_form.focus]);
        return;
    }
    accept();
}

// ---- 104

CTextSwDlg::CTextSwDlg(TextSwitchForm& form, QWidget* parent)
    : EnterDialog(parent),
      m_form(form),
      m_size(new QCheckBox(QStringLiteral("Size"))),
      m_font(new QCheckBox(QStringLiteral("Font"))),
      m_fontButton(new QPushButton(QStringLiteral("&Font"))),
      m_ok(nullptr) {
    setWindowTitle(ToQString(form.Caption()));
    auto* layout = new QVBoxLayout(this);
    auto* options = new QGroupBox(QStringLiteral("Text Option"));
    auto* optionLayout = new QVBoxLayout(options);
    // The boxes as the dialog shows them, by switch index.
    const std::array<std::pair<int, const char*>, kTextSwitchKinds> kinds = {{
        {4, "Text"}, {2, "Bearing"}, {3, "Distance"}, {1, "Area"},
        {0, "Lot Number"}, {5, "Stone Number"}, {6, "Coordinates"},
    }};
    // The first number is the switch index, not the place on screen: "Text" stands first but lives
    // in m_kinds[4], and "Lot Number" stands fifth but lives in m_kinds[0]. The entries cover 0 to
    // 6 once each, which OnOk relies on when it reads every pointer.
    for (const auto& [kind, name] : kinds) {
        m_kinds[kind] = new QCheckBox(QString::fromLatin1(name));
        m_kinds[kind]->setChecked(form.kindBoxes[kind]);
        optionLayout->addWidget(m_kinds[kind]);
    }
    layout->addWidget(options);
    auto* change = new QGroupBox(QStringLiteral("Change"));
    auto* changeLayout = new QHBoxLayout(change);
    changeLayout->addWidget(m_fontButton);
    changeLayout->addWidget(m_size);
    changeLayout->addWidget(m_font);
    layout->addWidget(change);
    // With changes disabled, Size and Font show unticked whatever the form holds. OnOk then skips
    // both, so a sizeBox that was true is not overwritten by the blank display.
    const bool enabled = form.ChangeEnabled();
    m_size->setChecked(enabled && form.sizeBox);
    m_font->setChecked(enabled && form.fontBox);
    m_size->setEnabled(enabled);
    m_font->setEnabled(enabled);
    m_fontButton->setEnabled(enabled);
    // The row needs the layout, so m_ok starts as nullptr in the initialiser list and gets its
    // value here, before the connection and the default button use it.
    m_ok = AddOkRow(layout, false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(m_fontButton, &QPushButton::clicked, this, [this] { OnFont(); });
    SetDefaultButton(m_ok);
    WatchEnter();
}

// Edits the font through a temporary FontForm, converting the stored font index to a face name and
// back. The three fields are set before Open so that it can work from them.
void CTextSwDlg::OnFont() {
    FontForm font;
    font.m_height = m_form.height;
    font.m_face = FontFaceName(m_form.font);
    font.m_colour = m_form.colour;
    font.Open(false);
    if (TheTextDialogs().RunFont(font) != 1) return;
    // These values go into m_form at once and do not wait for this dialog's OK. Under the service
    // that is still the working copy, so cancelling the switch dialog drops them too.
    m_form.height = static_cast<float>(font.m_height);
    m_form.font = FontIndexOfFace(font.m_face);
    m_form.colour = font.m_colour;
}

void CTextSwDlg::OnOk() {
    for (int kind = 0; kind < kTextSwitchKinds; ++kind) m_form.kindBoxes[kind] = m_kinds[kind]->isChecked();
    if (m_form.ChangeEnabled()) {
        m_form.sizeBox = m_size->isChecked();
        m_form.fontBox = m_font->isChecked();
    }
    if (m_form.OnOk() == FormClose::Ok) accept();
}

// ---- 215

COffsetStepDlg::COffsetStepDlg(OffsetStepForm& form, QWidget* parent)
    : ValueDialog(parent), m_form(form), m_edit(new QLineEdit(ToQString(form.edit))),
      m_ok(new QPushButton(QStringLiteral("OK"))) {
    setWindowTitle(QStringLiteral("Offset Step Size"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_edit);
    row->addWidget(new QLabel(QStringLiteral("mm")));
    row->addWidget(m_ok);
    layout->addLayout(row);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    WatchEnter();
}

void COffsetStepDlg::showEvent(QShowEvent* event) {
    ValueDialog::showEvent(event);
    FocusAndSelect(m_edit);
}

// Enter in the box moves to OK without looking at the text, so even an empty box moves on and the
// form judges it in OnOk.
void COffsetStepDlg::OnEnterKey(QWidget* focused) {
    if (focused == m_edit) {
        m_ok->setFocus();
        return;
    }
    ValueDialog::OnEnterKey(focused);
}

// After a refusal the focus may be on the OK button, so it is put back in the box with the text
// selected for retyping.
void COffsetStepDlg::OnOk() {
    m_form.edit = FromQString(m_edit->text().trimmed());
    if (m_form.OnOk() == FormClose::Ok)
        accept();
    else
        FocusAndSelect(m_edit);
}

// ---- The service

namespace {

// The overrides only choose the dialog class; RunCadFormDialog does the copying, opening and
// writing back, and answers 1 for accepted or 0 otherwise.
class QtTextSwitchDialogs : public TextSwitchDialogs {
public:
    int16_t TextSize(TextSizeForm& form) override { return RunCadFormDialog<CTextSizeDlg>(form); }
    int16_t TextSwitch(TextSwitchForm& form) override { return RunCadFormDialog<CTextSwDlg>(form); }
    int16_t OffsetStep(OffsetStepForm& form) override { return RunCadFormDialog<COffsetStepDlg>(form); }
};

}  // namespace

// The static object lives until the program ends, so the pointer handed over stays valid, and a
// repeated call passes the same object.
void InstallQtTextSwitchDialogs() {
    static QtTextSwitchDialogs dialogs;
    SetTextSwitchDialogs(&dialogs);
}
