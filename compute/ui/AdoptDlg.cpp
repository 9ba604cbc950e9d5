/*
 * Puts the widgets over AdoptLineForm, which holds the texts, the rows and the decisions. Each
 * operation makes the same round trip: the widgets are read into the form, the form acts, and the
 * form is shown again. Widgets and form therefore agree between operations, and nothing typed
 * reaches the form before the next one starts. The two functions at the end run the dialog
 * modally, with or without a block already given.
 */
#include "compute/ui/AdoptDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"

using F = AdoptLineForm;

namespace {

// The list scrolls at least this far.
constexpr int kAdoptListExtent = 0;

}  // namespace

// The form is held by reference and must outlive the dialog. The constructor opens it, so whatever
// the form needs beforehand, such as a given block, has to be set before the dialog is built.
CAdoptDlg::CAdoptDlg(AdoptLineForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Adopt Line"));
    auto* layout = new QVBoxLayout(this);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(QStringLiteral("Mean Line For Block ")));
    QLineEdit* id = m_controls.AddEdit(F::kId);
    // The limit also cuts text that ShowForm sets: an id of 10 characters would show its first 9,
    // and TakeView would then carry those 9 back to the form.
    id->setMaxLength(9);
    idRow->addWidget(id);
    idRow->addStretch();
    layout->addLayout(idRow);
    const QFont face = MonospacedFont(kListFontPixels);
    auto* columns = new QLabel(QStringLiteral(
        "From      To     Bearing   Distance  Adopted Brg   Adopted Dist           "));
    columns->setFont(face);
    layout->addWidget(columns);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list551"));
    m_list->setFont(face);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformItemSizes(true);
    m_list->setMinimumSize(300, 160);
    layout->addWidget(m_list);
    auto* group = new QGroupBox(QStringLiteral("Adopt Value"));
    auto* values = new QGridLayout(group);
    values->addWidget(new QLabel(QStringLiteral("Bearing")), 0, 0);
    values->addWidget(m_controls.AddEdit(F::kBearing), 0, 1);
    values->addWidget(new QLabel(QStringLiteral("Distance")), 1, 0);
    values->addWidget(m_controls.AddEdit(F::kDistance), 1, 1);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* text;
        int id;
    } specs[] = {{"Adopt &Bearing", F::kAdoptBearing},
                 {"Adopt &Distance", F::kAdoptDistance},
                 {"&Cancel Adoption", F::kCancelAdoption},
                 {"&Exit", F::kExit}};
    for (const auto& spec : specs) buttons->addWidget(m_controls.AddButton(spec.text, spec.id));
    layout->addLayout(buttons);

    connect(Button(F::kAdoptBearing), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnAdoptBearing(); }); });
    connect(Button(F::kAdoptDistance), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnAdoptDistance(); }); });
    connect(Button(F::kCancelAdoption), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnCancelAdoption(); }); });
    // Exit skips Run, so text typed since the last operation is dropped with the dialog.
    connect(Button(F::kExit), &QPushButton::clicked, this, &QDialog::reject);
    WatchEnter();
    // Open comes before ShowForm because the widgets take their first contents from the opened
    // form.
    m_form.Open();
    ShowForm();
}

void CAdoptDlg::TakeView() {
    m_form.m_idText = FromQString(Edit(F::kId)->text());
    m_form.m_bearingText = FromQString(Edit(F::kBearing)->text());
    m_form.m_distanceText = FromQString(Edit(F::kDistance)->text());
    // Cleared first, or rows the user has since deselected would stay in. The indexes come out in
    // ascending order: with the first and third rows selected, the form gets 0 and 2.
    m_form.m_selected.clear();
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected()) m_form.m_selected.push_back(static_cast<size_t>(row));
}

void CAdoptDlg::ShowForm() {
    Edit(F::kId)->setText(ToQString(m_form.m_idText));
    Edit(F::kId)->setEnabled(m_form.m_idEnabled);
    Edit(F::kBearing)->setText(ToQString(m_form.m_bearingText));
    Edit(F::kDistance)->setText(ToQString(m_form.m_distanceText));
    ShowListRows(m_list, m_form.Rows(), kAdoptListExtent);
    // The rows must be in the list before they can be selected. An index past the end is skipped:
    // if the form still names row 5 and the list now has 4 rows, nothing is selected for it.
    for (const size_t row : m_form.m_selected)
        if (row < static_cast<size_t>(m_list->count())) m_list->item(static_cast<int>(row))->setSelected(true);
    m_controls.Focus(m_form.m_focus, m_form.m_focusSelected);
    // The request to select the focused text holds for one showing. Left set, it would be passed
    // on again after the next operation.
    m_form.m_focusSelected = false;
}

template <class Op>
void CAdoptDlg::Run(Op op) {
    // Reading first lets the operation work on what the user sees. Showing last overwrites the
    // widgets, so an operation must change the form and not the widgets.
    TakeView();
    op();
    ShowForm();
}

// From the three edits and the two adopt buttons, Enter goes to the form's OnOK with the id of the
// focused control. Exit ignores it, and the base class handles it anywhere else, Cancel Adoption
// included.
void CAdoptDlg::OnEnterKey(QWidget* focused) {
    const int id = m_controls.IdOf(focused);
    if (id == F::kId || id == F::kBearing || id == F::kDistance || id == F::kAdoptBearing ||
        id == F::kAdoptDistance) {
        Run([this, id] { m_form.OnOK(id); });
        return;
    }
    // Enter never closes the dialog.
    if (id != F::kExit) EnterDialog::OnEnterKey(focused);
}

void RunAdoptDialog(QWidget* parent) {
    // Declared before the dialog, so it is destroyed after it.
    AdoptLineForm form;
    CAdoptDlg dialog(form, parent);
    dialog.exec();
}

void RunAdoptDialogForBlock(QWidget* parent, const std::string& blockId) {
    AdoptLineForm form;
    // Has to come before the dialog is built, because the dialog's constructor calls Open.
    form.SetBlockGiven(blockId);
    CAdoptDlg dialog(form, parent);
    dialog.exec();
}
