/*
 * Shows a special lot form in a dialog and passes the user's actions to it. Done, Delete, Clear, a
 * double click in the list and Enter in an entry field share one cycle: the widgets are copied
 * into the form, the form acts, and the widgets are redrawn from it. The form is the only place
 * where state lasts, so anything it changes shows up after the action. Nothing here accepts the
 * dialog; Cancel rejects it.
 */
#include "compute/ui/SpcLotDlg.h"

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

using F = SpecialLotForm;

CSpcLotDlg::CSpcLotDlg(SpecialLotForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Special Lot"));
    auto* layout = new QVBoxLayout(this);
    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("Lot")), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Lot List")), 0, 2);
    QLineEdit* lot = m_controls.AddEdit(F::kLot);
    // The edit takes no more characters than kLotReadLength.
    lot->setMaxLength(static_cast<int>(F::kLotReadLength));
    entry->addWidget(lot, 1, 0);
    entry->addWidget(new QLabel(QStringLiteral("=")), 1, 1);
    entry->addWidget(m_controls.AddEdit(F::kLotList), 1, 2);
    entry->setColumnStretch(2, 1);
    layout->addLayout(entry);
    layout->addWidget(new QLabel(QStringLiteral("Exclude ( - )    Include ( No Sign )")));
    layout->addWidget(new QLabel(QStringLiteral("Example : 213,224,-200")));
    auto* view = new QGroupBox(QStringLiteral("Special Lot View"));
    auto* viewLayout = new QVBoxLayout(view);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list580"));
    m_list->setFont(RouteListFont());
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setMinimumSize(380, 180);
    viewLayout->addWidget(m_list);
    layout->addWidget(view);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* text;
        int id;
    } specs[] = {{"Done", F::kDone}, {"&Delete", F::kDelete}, {"Clear", F::kClear}, {"Cancel", F::kCancel}};
    // m_controls keeps each button under its id, which is what Button(), Edit() and IdOf() look up
    // later.
    for (const auto& spec : specs) buttons->addWidget(m_controls.AddButton(spec.text, spec.id));
    layout->addLayout(buttons);

    connect(Button(F::kDone), &QPushButton::clicked, this, [this] { Run([this] { m_form.OnDone(); }); });
    connect(Button(F::kDelete), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnDelete(); }); });
    connect(Button(F::kClear), &QPushButton::clicked, this, [this] { Run([this] { m_form.OnClear(); }); });
    // Cancel skips the cycle, so texts typed since the last action never reach the form.
    connect(Button(F::kCancel), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        Run([this, row] { m_form.OnDblclkList(row); });
    });
    WatchEnter();
    // The form is opened before the first ShowForm(), with all widgets already built for it to
    // fill.
    m_form.Open();
    ShowForm();
}

// A list can have a current row that is not selected. Such a row goes to the form as -1, as does
// an empty list, so the form acts only on a row the user sees marked.
void CSpcLotDlg::TakeView() {
    m_form.m_lotText = FromQString(Edit(F::kLot)->text());
    m_form.m_lotListText = FromQString(Edit(F::kLotList)->text());
    const int row = m_list->currentRow();
    m_form.m_selectedRow = row >= 0 && m_list->item(row)->isSelected() ? row : -1;
}

void CSpcLotDlg::ShowForm() {
    Edit(F::kLot)->setText(ToQString(m_form.m_lotText));
    Edit(F::kLotList)->setText(ToQString(m_form.m_lotListText));
    ShowListRows(m_list, m_form.m_rows, SpecialLotForm::kListExtent);
    // The selected row is checked against the new row count, because the action may have shortened
    // the list: row 4 is not restored when only 4 rows are left.
    if (m_form.m_selectedRow >= 0 && m_form.m_selectedRow < m_list->count())
        m_list->setCurrentRow(m_form.m_selectedRow);
    // The focus comes last, after the texts and rows are in place.
    m_controls.Focus(m_form.m_focus, false);
}

// The one way to call the form: without TakeView() first it would work on old texts, and without
// ShowForm() after it its changes would stay unseen.
template <class Op>
void CSpcLotDlg::Run(Op op) {
    TakeView();
    op();
    ShowForm();
}

// Enter in either edit or on Done goes to the form with the id of the control, so the form can
// choose the next field.
void CSpcLotDlg::OnEnterKey(QWidget* focused) {
    const int id = m_controls.IdOf(focused);
    if (id == F::kLot || id == F::kLotList || id == F::kDone) {
        Run([this, id] { m_form.OnOK(id); });
        return;
    }
    // Enter never closes the dialog.
    if (id != F::kCancel) EnterDialog::OnEnterKey(focused);
}

void RunSpecialLotDialog(QWidget* parent) {
    // The dialog keeps a reference to the form, so the form is declared first and outlives it.
    SpecialLotForm form;
    CSpcLotDlg dialog(form, parent);
    // Each record is stored whole by its own button: an hourly save while
    // the form waits writes what it has stored.
    const WaitBetweenSteps betweenSteps;
    dialog.exec();
}
