/*
 * Puts a UPI form on screen and keeps the widgets in step with it. Choices, typed text and the
 * clicks of the buttons other than Cancel go to m_form, which holds the real state; ShowForm then
 * writes the form's codes, kind and lists back into the widgets. Typing and the choice of a town
 * skip that redraw. Rows reach the form as plain numbers, so boxes and lists have to show its rows
 * in its own order. The installed service runs the dialog modally on the open job.
 */
#include "varlo/ui/UpiDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/AutoSave.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/qt/QtText.h"
#include "shell/JobInfoForm.h"
#include "shell/ToolCommands.h"

namespace {

QString UpiUpper(const std::string& text) { return ToQString(UpperAscii(text)); }

// With `several` the user can extend the selection with Ctrl and Shift, otherwise one row at a
// time is picked. Uniform sizes let Qt measure one row for the whole list, which holds while the
// rows are single lines in one font.
QListWidget* UpiListBox(const char* name, bool several) {
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(several ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    return list;
}

// A drop-down combo box whose rows and typed text show in capitals.
QComboBox* UpiComboBox(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Enter must not add the typed text as a row: the row numbers handed to the form would no
    // longer match the form's own rows.
    box->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what the check reads: no completion from the rows.
    box->setCompleter(nullptr);
    box->setMinimumContentsLength(24);
    QLineEdit* edit = box->lineEdit();
    // setText puts the cursor at the end, so its place is saved and restored. Typing "o" after the
    // J of "JHOR" gives "JoHOR" with the cursor at 2; the text becomes "JOHOR" and the cursor goes
    // back to 2. setText does not raise textEdited, so the handler does not call itself.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int at = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(at);
    });
    return box;
}

QPushButton* UpiButton(const char* text, const char* name) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Refills the box from the form. A row number of 0 or more shows that row; a negative one means
// that no row is chosen, and the form's typed text is shown instead, so -1 with "joh" shows "JOH".
void ShowUpiBox(QComboBox* box, const UpiCodeBox& rows) {
    const QSignalBlocker block(box);
    box->clear();
    for (const std::string& row : rows.m_rows) box->addItem(UpiUpper(row));
    // Set after the rows are in, since adding the first row to an empty box can make that row
    // current. A negative index also clears the edit line, so the typed text has to follow it.
    box->setCurrentIndex(rows.m_selected);
    if (rows.m_selected < 0) box->setEditText(UpiUpper(rows.m_edit));
}

// Row i shows entries[i], which is what lets a selected row number stand for an entry. The rebuild
// drops the user's selection, so row numbers taken before it must not be used afterwards.
void ShowUpiList(QListWidget* list, const std::vector<UpiLotEntry>& entries) {
    const QSignalBlocker block(list);
    list->clear();
    for (const UpiLotEntry& entry : entries) list->addItem(ToQString(entry.m_text));
}

// Copies the row numbers out, so they stay usable while the lists are rebuilt. They come in the
// order of the selection model, which need not be ascending, and the result is empty when nothing
// is selected.
std::vector<int> SelectedUpiRows(const QListWidget* list) {
    std::vector<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows()) rows.push_back(index.row());
    return rows;
}

// Multiple UPI while a job is open.
class QtMultipleUpiDialog : public MultipleUpiDialog {
public:
    bool Available() const override {
        return theMapObj() != nullptr && theWorkspace().GetJobInfo() != nullptr;
    }
    void Run(QWidget* frame) override {
        // Both pointers are dereferenced below, so the check is made here too and does not rely on
        // the caller having asked Available first.
        if (!Available()) return;
        CUpiDlg dialog(*theMapObj(), *theWorkspace().GetJobInfo(), CodeListPath(), frame);
        // Each record is stored whole by its own button: an hourly save while
        // the form waits writes what it has stored.
        const WaitBetweenSteps betweenSteps;
        dialog.exec();
    }
};

}  // namespace

// Builds the widgets, lays them out, connects them, and only then opens the form and shows it.
// ShowForm writes to the boxes, the lists, the section edit and the kind buttons, so these must
// exist before its first call.
CUpiDlg::CUpiDlg(MapObj& store, const JobInfo& job, const std::string& codeListPath, QWidget* parent)
    : EnterDialog(parent), m_form(store, job, codeListPath) {
    setWindowTitle(QStringLiteral("Set UPI Code"));
    m_upiList = UpiListBox("list423", true);
    m_selection = UpiListBox("list3237", false);
    m_lotNumbers = UpiListBox("list3236", true);
    m_state = UpiComboBox("combo3169");
    m_district = UpiComboBox("combo3177");
    m_town = UpiComboBox("combo3178");
    m_section = new QLineEdit;
    m_section->setObjectName(QStringLiteral("edit3013"));
    QPushButton* moveUpis = UpiButton("--->", "button3238");
    QPushButton* moveAllUpis = UpiButton("==>", "button3239");
    QPushButton* moveLots = UpiButton("<---", "button3240");
    QPushButton* moveAllLots = UpiButton("<==", "button3235");
    QPushButton* resetAll = UpiButton("&Reset All", "button3242");
    m_save = UpiButton("&Save", "button1");
    QPushButton* cancel = UpiButton("Cancel", "button2");
    m_kinds = new QButtonGroup(this);
    // The form decides which kind is on. A group that is not exclusive lets ShowForm clear all
    // three buttons, which an exclusive group would prevent.
    m_kinds->setExclusive(false);
    // The kind is the button's id in the group: idClicked hands it to the form, and ShowForm
    // compares it with the form's KindButton.
    const struct {
        const char* text;
        const char* name;
        int kind;
    } kinds[] = {{"&Bandar", "radio3059", kUpiBandar}, {"&Mukim", "radio1026", kUpiMukim},
                 {"&Pekan", "radio1044", kUpiPekan}};
    auto* kindRow = new QHBoxLayout;
    for (const auto& kind : kinds) {
        auto* radio = new QRadioButton(QString::fromLatin1(kind.text));
        radio->setObjectName(QString::fromLatin1(kind.name));
        m_kinds->addButton(radio, kind.kind);
        kindRow->addWidget(radio);
    }

    // The template's order: UPI List and its two buttons, the code boxes
    // and the selection list, the two buttons and Lot Number.
    auto* upiColumn = new QVBoxLayout;
    upiColumn->addWidget(new QLabel(QStringLiteral("UPI List")));
    upiColumn->addWidget(m_upiList);
    auto* rightButtons = new QVBoxLayout;
    rightButtons->addStretch(1);
    rightButtons->addWidget(moveUpis);
    rightButtons->addWidget(moveAllUpis);
    rightButtons->addStretch(1);
    auto* codes = new QGridLayout;
    codes->addWidget(new QLabel(QStringLiteral("Negeri")), 0, 0);
    codes->addWidget(m_state, 0, 1);
    codes->addWidget(new QLabel(QStringLiteral("Daerah")), 1, 0);
    codes->addWidget(m_district, 1, 1);
    codes->addLayout(kindRow, 2, 1);
    codes->addWidget(m_town, 3, 1);
    codes->addWidget(new QLabel(QStringLiteral("Section")), 4, 0);
    codes->addWidget(m_section, 4, 1);
    codes->addWidget(m_selection, 5, 0, 1, 2);
    auto* leftButtons = new QVBoxLayout;
    leftButtons->addStretch(1);
    leftButtons->addWidget(moveLots);
    leftButtons->addWidget(moveAllLots);
    leftButtons->addStretch(1);
    auto* lotColumn = new QVBoxLayout;
    lotColumn->addWidget(new QLabel(QStringLiteral("Lot Number")));
    lotColumn->addWidget(m_lotNumbers);
    auto* body = new QHBoxLayout;
    body->addLayout(upiColumn, 1);
    body->addLayout(rightButtons);
    body->addLayout(codes, 1);
    body->addLayout(leftButtons);
    body->addLayout(lotColumn, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetAll);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // Both arrows point at the middle list, so the rows come from the outer list on the arrow's
    // side: UPI List here, Lot Number for the next button.
    connect(moveUpis, &QPushButton::clicked, this, [this] { Step(&UpiForm::MoveUpis, m_upiList); });
    connect(moveLots, &QPushButton::clicked, this, [this] { Step(&UpiForm::MoveLots, m_lotNumbers); });
    connect(moveAllUpis, &QPushButton::clicked, this, [this] {
        m_form.MoveAllUpis();
        ShowForm();
    });
    connect(moveAllLots, &QPushButton::clicked, this, [this] {
        m_form.MoveAllLots();
        ShowForm();
    });
    connect(resetAll, &QPushButton::clicked, this, [this] {
        m_form.ResetAll();
        ShowForm();
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_form.Save();
        ShowForm();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_state, &QComboBox::activated, this, [this](int row) {
        m_form.ChooseState(row);
        ShowForm();
    });
    connect(m_district, &QComboBox::activated, this, [this](int row) {
        m_form.ChooseDistrict(row);
        ShowForm();
    });
    // No redraw here: the box already shows the chosen row, and the selections in the three lists
    // survive.
    connect(m_town, &QComboBox::activated, this, [this](int row) { m_form.ChooseTown(row); });
    // textEdited reports the user's typing but not text set by code, so ShowUpiBox does not feed
    // the form its own text. There is no redraw either, which would refill the box under the
    // cursor.
    connect(m_state->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.TypeState(FromQString(text)); });
    connect(m_district->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.TypeDistrict(FromQString(text)); });
    connect(m_town->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.TypeTown(FromQString(text)); });
    // textChanged also fires when code sets the text, which is why ShowForm blocks this edit's
    // signals while writing to it.
    connect(m_section, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_form.SetSectionText(FromQString(text)); });
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int kind) {
        m_form.ClickKind(kind);
        ShowForm();
    });

    SetDefaultButton(cancel);
    WatchEnter();
    m_form.Open();
    ShowForm();
}

// Runs a form step that needs the selected rows. They are read before the step, because ShowForm
// then rebuilds the lists and the selection is lost.
void CUpiDlg::Step(void (UpiForm::*step)(const std::vector<int>&), QListWidget* list) {
    (m_form.*step)(SelectedUpiRows(list));
    ShowForm();
}

void CUpiDlg::ShowForm() {
    ShowUpiBox(m_state, m_form.States());
    ShowUpiBox(m_district, m_form.Districts());
    ShowUpiBox(m_town, m_form.Towns());
    // Written only when it differs, so that a redraw leaves the cursor and selection of an
    // unchanged section alone.
    if (FromQString(m_section->text()) != m_form.SectionText()) {
        const QSignalBlocker block(m_section);
        m_section->setText(ToQString(m_form.SectionText()));
    }
    // The click has already toggled a button, so all three are set again from the form. If
    // KindButton is kUpiMukim, Mukim is checked and the other two are cleared; a value that
    // matches no id clears all three. setChecked does not raise idClicked, so no blocker is
    // needed.
    for (QAbstractButton* button : m_kinds->buttons())
        button->setChecked(m_kinds->id(button) == m_form.KindButton());
    ShowUpiList(m_upiList, m_form.UpiList());
    ShowUpiList(m_selection, m_form.Selection());
    ShowUpiList(m_lotNumbers, m_form.LotNumbers());
    // Done last, once the boxes show their new contents. An answer other than state or district
    // leaves the focus where it is.
    switch (m_form.TakeFocus()) {
    case kUpiFocusState:
        m_state->setFocus();
        break;
    case kUpiFocusDistrict:
        m_district->setFocus();
        break;
    default:
        break;
    }
}

void InstallUpiDialog() {
    // Static because the service is handed over by address: the object has to outlive this call. A
    // second call passes the same object again.
    static QtMultipleUpiDialog dialog;
    SetMultipleUpiDialog(&dialog);
}
