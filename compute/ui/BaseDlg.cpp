/*
 * Lays out the base definition with its PO route, its new route and the preview list, and passes
 * every decision to BaseDefForm. Buttons and double clicks go through Run, which reads the widgets
 * into the form, lets the form act and shows the result. The edits are matched to the form's texts
 * by control id, so one loop each way serves them all. RunBaseDialog owns the form for the length
 * of one modal run.
 */
#include "compute/ui/BaseDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "compute/ui/RouteListDlg.h"
#include "model/AutoSave.h"
#include "platform/qt/QtText.h"

using F = BaseDefForm;

namespace {

// A route group: At and To with the Search button, then the station list.
QGroupBox* RouteGroup(const char* title, IdControls& controls, int at, int to, int list,
                      int search) {
    // The ids come from the caller, so the same layout serves both routes while each edit and
    // button stays distinct in the shared IdControls.
    auto* group = new QGroupBox(QString::fromLatin1(title));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("At")), 0, 0);
    grid->addWidget(controls.AddEdit(at), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To")), 0, 2);
    grid->addWidget(controls.AddEdit(to), 0, 3);
    grid->addWidget(controls.AddButton("Search", search), 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Station List")), 1, 0);
    // Spans columns 1 to 4, from under the At edit to under the Search button, as a station list
    // can be long.
    grid->addWidget(controls.AddEdit(list), 1, 1, 1, 4);
    return group;
}

}  // namespace

// The form is kept by reference and must outlive the dialog. It is opened at the end of the
// constructor, once there are widgets to show it in.
CBaseDlg::CBaseDlg(BaseDefForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Base"));
    auto* layout = new QVBoxLayout(this);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(QStringLiteral("Route ID")));
    idRow->addWidget(m_controls.AddEdit(F::kRouteId));
    idRow->addStretch();
    layout->addLayout(idRow);
    layout->addWidget(RouteGroup("PO Route", m_controls, F::kPoAt, F::kPoTo, F::kPoList, F::kPoSearch));
    layout->addWidget(
        RouteGroup("New Route", m_controls, F::kNewAt, F::kNewTo, F::kNewList, F::kNewSearch));
    auto* preview = new QGroupBox(QStringLiteral("Preview"));
    auto* previewLayout = new QVBoxLayout(preview);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    m_list->setFont(RouteListFont());
    m_list->setUniformItemSizes(true);
    m_list->setMinimumSize(480, 160);
    previewLayout->addWidget(m_list);
    layout->addWidget(preview);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* text;
        int id;
    } specs[] = {{"&Save", F::kSave},       {"&Delete", F::kDelete}, {"Delete &All", F::kDeleteAll},
                 {"&Next", F::kNext},       {"&Exit", F::kExit}};
    for (const auto& spec : specs) buttons->addWidget(m_controls.AddButton(spec.text, spec.id));
    layout->addLayout(buttons);

    connect(Button(F::kSave), &QPushButton::clicked, this, [this] { Run([this] { m_form.OnSave(); }); });
    connect(Button(F::kDelete), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnDelete(); }); });
    connect(Button(F::kDeleteAll), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnDeleteAll(); }); });
    connect(Button(F::kNext), &QPushButton::clicked, this, [this] { Run([this] { m_form.OnNext(); }); });
    connect(Button(F::kPoSearch), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnSearchPORoute(); }); });
    connect(Button(F::kNewSearch), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnSearchNewRoute(); }); });
    connect(Button(F::kExit), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row number is taken before Run starts and captured by value, because Run refreshes
        // the list and the item pointer may not outlast that.
        const int row = m_list->row(item);
        Run([this, row] { m_form.OnDblclkList(row); });
    });
    WatchEnter();
    m_form.Open();
    ShowForm();
}

void CBaseDlg::TakeView() {
    // Walks every edit made through AddEdit, so a new edit needs no line here, but
    // BaseDefForm::Text must know its id.
    for (const auto& [id, edit] : m_controls.Edits()) m_form.Text(id) = FromQString(edit->text());
    m_form.m_selectedRow = m_list->currentRow();
    // The current row counts only while it is selected. If row 3 is current but the user has
    // deselected it with Ctrl, the form gets -1, meaning no row. The test for 0 or more comes
    // first because item(-1) is null.
    if (m_form.m_selectedRow >= 0 && !m_list->item(m_form.m_selectedRow)->isSelected())
        m_form.m_selectedRow = -1;
}

void CBaseDlg::ShowForm() {
    for (const auto& [id, edit] : m_controls.Edits()) edit->setText(ToQString(m_form.Text(id)));
    ShowListRows(m_list, m_form.m_rows, 0);
    // Checked against the refreshed list: if the form still holds row 4 after the list has shrunk
    // from 5 rows to 4, no row is made current here.
    if (m_form.m_selectedRow >= 0 && m_form.m_selectedRow < m_list->count())
        m_list->setCurrentRow(m_form.m_selectedRow);
    m_controls.Focus(m_form.m_focus, m_form.m_focusSelected);
    // Used up by this showing, so that the next one does not ask for the text to be selected
    // again.
    m_form.m_focusSelected = false;
}

template <class Op>
void CBaseDlg::Run(Op op) {
    // The operation sees the widgets as they stand now, and ShowForm then replaces their contents
    // with the form's. What an operation wants shown must therefore be in the form.
    TakeView();
    op();
    ShowForm();
}

void CBaseDlg::OnEnterKey(QWidget* focused) {
    // Enter has three outcomes by focused control: nothing on Exit, a plain button press on
    // Delete, Delete All and Next, and the form's OnOK for the rest, which includes Save and both
    // Search buttons.
    const int id = m_controls.IdOf(focused);
    // Enter never closes the dialog.
    if (id == F::kExit) return;
    // Buttons the walk does not know press themselves.
    if (id == F::kDelete || id == F::kDeleteAll || id == F::kNext) {
        EnterDialog::OnEnterKey(focused);
        return;
    }
    Run([this, id] { m_form.OnOK(id); });
}

void RunBaseDialog(QWidget* parent) {
    BaseDefForm form;
    CBaseDlg dialog(form, parent);
    // Each record is stored whole by its own button: an hourly save while
    // the form waits writes what it has stored.
    const WaitBetweenSteps betweenSteps;
    // The waiting object lives until the function returns, so it covers the whole modal run. It
    // goes first, then the dialog, then the form the dialog refers to.
    dialog.exec();
}
