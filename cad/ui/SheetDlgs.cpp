/*
 * Puts modal dialogs over plain form objects for picking a sheet library, describing a new plan
 * sheet and choosing a stamp. Each constructor loads its widgets from the form, clicks go to the
 * form's handlers, and OnOk copies the input back and closes only if the form accepts. The rules
 * stay in the forms; the dialogs move values and focus. QtSheetDialogs offers the three as one
 * service, and the new plan dialog opens the stamp dialog through the installed service instead of
 * building it directly.
 */
#include "cad/ui/SheetDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cad/ui/ValueDlgs.h"
#include "platform/qt/QtText.h"

namespace {

// The stamp file keeps CR LF between its lines; the box shows plain breaks.
QString SheetStampToBox(const std::string& text) {
    return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Reverses SheetStampToBox: A, LF, B becomes A, CR LF, B. It works on a copy because replace edits
// the string in place. The input must hold bare LF breaks, as toPlainText returns them; a CR LF
// already present would grow to CR CR LF.
std::string SheetStampFromBox(const QString& text) {
    QString lines = text;
    return FromQString(lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

}  // namespace

// ---- "Sheet Library"

CSheetDlg::CSheetDlg(SheetLibraryForm& form, QWidget* parent)
    : EnterDialog(parent),
      m_form(form),
      m_edit(new QLineEdit(ToQString(form.edit))),
      m_list(new QListWidget),
      m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Sheet Library"));
    for (const std::string& name : form.libraries) m_list->addItem(ToQString(name));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(m_list);
    m_ok = AddOkRow(layout, false);
    // A double click fills the name box and does not close the dialog. The list is filled in the
    // order of form.libraries and left unsorted, so a row number is also the index the form
    // expects; sorting the widget would break that match.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_form.OnListChosen(static_cast<size_t>(m_list->row(item)));
        m_edit->setText(ToQString(m_form.edit));
        m_edit->setFocus();
        m_edit->selectAll();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
}

void CSheetDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_edit->setFocus();
    m_edit->selectAll();
}

void CSheetDlg::OnOk() {
    m_form.edit = FromQString(m_edit->text());
    // On a refusal the dialog stays open and the form keeps the text it was given.
    if (m_form.OnOk() == FormClose::Ok) accept();
}

// ---- "New Plan Sheet"

CNewPlanDlg::CNewPlanDlg(NewPlanSheetForm& form, QWidget* parent)
    : EnterDialog(parent),
      m_form(form),
      m_name(new QLineEdit(ToQString(form.nameEdit))),
      m_scale(new QLineEdit(ToQString(form.scaleEdit))),
      m_format(new QComboBox),
      m_auto(new QCheckBox(QStringLiteral("Auto Centering For Lots :"))),
      m_lots(new QLineEdit(ToQString(form.lotEdit))),
      m_ask(new QCheckBox(QStringLiteral("Ask For Next"))),
      m_ok(nullptr),
      m_stamp(new QPushButton(QStringLiteral("&Stamp >>"))) {
    setWindowTitle(QStringLiteral("New Plan Sheet"));
    // With a limit of 0 the line edit keeps Qt's own maximum. A positive limit also cuts a name
    // that is already longer.
    if (form.nameLimit > 0) m_name->setMaxLength(static_cast<int>(form.nameLimit));
    m_name->setReadOnly(form.nameReadOnly);
    for (const std::string& text : NewPlanSheetForm::FormatChoices()) m_format->addItem(ToQString(text));
    // Rows follow the order of FormatChoices, so formatIndex is a row number both here and when
    // OnOk reads it back.
    m_format->setCurrentIndex(form.formatIndex);
    m_auto->setChecked(form.autoBox);
    m_lots->setReadOnly(form.lotReadOnly);
    m_ask->setChecked(form.askBox);

    auto* presentation = new QGroupBox(QStringLiteral("Presentation"));
    auto* grid = new QGridLayout(presentation);
    grid->addWidget(new QLabel(QStringLiteral("Scale ")), 0, 0);
    grid->addWidget(m_scale, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Format")), 0, 1);
    grid->addWidget(m_format, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("CP Number / Layer")));
    layout->addWidget(m_name);
    layout->addWidget(presentation);
    auto* lots = new QHBoxLayout;
    lots->addWidget(m_auto);
    lots->addWidget(m_lots);
    layout->addLayout(lots);
    layout->addWidget(m_ask);
    m_ok = AddOkRow(layout, true);
    layout->addWidget(m_stamp, 0, Qt::AlignRight);
    // The form decides whether the lot list may be edited, and the box then follows its flag. Only
    // the read-only state is refreshed, so typed lot text survives the click.
    connect(m_auto, &QCheckBox::clicked, this, [this](bool ticked) {
        m_form.OnAutoCentreClicked(ticked);
        m_lots->setReadOnly(m_form.lotReadOnly);
    });
    // The stamp dialog gets a temporary form seeded with the current kind. A result of 1 stores
    // the new kind in this dialog's form at once, without waiting for its OK; any other result
    // leaves the old kind.
    connect(m_stamp, &QPushButton::clicked, this, [this] {
        StampForm stamp;
        stamp.kind = m_form.stampKind;
        if (TheCadSheetDialogs().Stamp(stamp) == 1) m_form.stampKind = stamp.kind;
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
}

void CNewPlanDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_name->setFocus();
}

void CNewPlanDlg::OnOk() {
    m_form.nameEdit = FromQString(m_name->text());
    m_form.scaleEdit = FromQString(m_scale->text());
    m_form.formatIndex = m_format->currentIndex();
    m_form.askBox = m_ask->isChecked();
    m_form.autoBox = m_auto->isChecked();
    m_form.lotEdit = FromQString(m_lots->text());
    if (m_form.OnOk() == FormClose::Ok) {
        accept();
        return;
    }
    // The form names the box it refused, and focus goes there. For any other fault the focus stays
    // where it was.
    if (m_form.fault == NewPlanSheetForm::Box::LotList) {
        m_lots->setFocus();
    } else if (m_form.fault == NewPlanSheetForm::Box::Scale) {
        m_scale->setFocus();
        m_scale->selectAll();
    }
}

// ---- "Stamp"

CStampDlg::CStampDlg(StampForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form), m_text(new QPlainTextEdit), m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Stamp"));
    // Qt reads a single & in a button text as a shortcut mark, so && is what shows one ampersand.
    const char* captions[5] = {"Type 1  Compile", "Type 2  Partly Surveyed && Complie",
                               "Type 3  Surveyd && Compile By One Surveyer",
                               "Type 4  Surveyed && Compile By Two Surveyer", "Type 5  Create your own stamp"};
    auto* group = new QGroupBox(QStringLiteral("Stamp"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_text, 0, 0, 1, 2);
    for (int i = 0; i < 5; ++i) {
        m_types[i] = new QRadioButton(ToQString(captions[i]));
        grid->addWidget(m_types[i], i + 1, 0);
        // The text goes into the form before the type changes, because Show then overwrites the
        // box with whatever the form holds. Types count from 1: the third button has i = 2 and
        // reports type 3.
        connect(m_types[i], &QRadioButton::clicked, this, [this, i] {
            m_form.text = SheetStampFromBox(m_text->toPlainText());
            m_form.OnTypeChosen(i + 1);
            Show();
        });
    }
    // These boxes belong to types 1 to 3 alone. Row i + 1 puts each beside its radio button, as
    // row 0 holds the text box.
    for (int i = 0; i < 3; ++i) {
        m_newFormat[i] = new QCheckBox(QStringLiteral("New Format"));
        grid->addWidget(m_newFormat[i], i + 1, 1);
        connect(m_newFormat[i], &QCheckBox::clicked, this, [this, i](bool ticked) {
            m_form.OnNewFormatToggled(i + 1, ticked);
            Show();
        });
    }
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    m_ok = AddOkRow(layout, true);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
    // Show touches every radio button, check box and the text box, so it can run only once they
    // all exist.
    Show();
}

void CStampDlg::Show() {
    for (int i = 0; i < 5; ++i) {
        // Qt does not let the checked button of an exclusive group be unchecked by code. Switching
        // exclusivity off around setChecked lets every button go clear when radio matches none of
        // 1 to 5. The handlers listen to clicked, which setChecked does not emit, so Show does not
        // call itself again.
        m_types[i]->setAutoExclusive(false);
        m_types[i]->setChecked(m_form.radio == i + 1);
        m_types[i]->setAutoExclusive(true);
    }
    for (int i = 0; i < 3; ++i) {
        m_newFormat[i]->setChecked(m_form.newFormat[i]);
        m_newFormat[i]->setEnabled(m_form.newFormatEnabled[i]);
    }
    m_text->setPlainText(SheetStampToBox(m_form.text));
    m_text->setReadOnly(m_form.textReadOnly);
}

void CStampDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    if (m_form.focusText) m_text->setFocus();
}

void CStampDlg::OnOk() {
    // Only type 5 takes its text from the box; for the other types the form's own text stands,
    // whatever the box shows.
    if (m_form.radio == 5) m_form.text = SheetStampFromBox(m_text->toPlainText());
    if (m_form.OnOk() == FormClose::Ok) accept();
}

// ---- The view's dialogs

namespace {

class QtSheetDialogs : public CadSheetDialogs {
public:
    int16_t Library(SheetLibraryForm& form) override { return RunCadFormDialog<CSheetDlg>(form); }
    int16_t NewPlanSheet(NewPlanSheetForm& form) override { return RunCadFormDialog<CNewPlanDlg>(form); }
    int16_t Stamp(StampForm& form) override { return RunCadFormDialog<CStampDlg>(form); }
};

}  // namespace

void InstallQtSheetDialogs() {
    // The service gets a bare pointer, so the object is static and lasts until the program ends.
    static QtSheetDialogs dialogs;
    SetCadSheetDialogs(&dialogs);
}
