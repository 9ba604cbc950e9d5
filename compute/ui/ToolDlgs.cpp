/*
 * Builds a calculator dialog from the control table of its form and keeps the two in step. Widgets
 * are stored by control id, and every id the form hands back is looked up there. Each button but
 * the exit one, each double click and each Enter on a known control follows the same path:
 * TakeView() copies focus, texts and selection into the form, the form computes, and ShowForm()
 * writes the result back. The concrete dialogs at the end differ only in the form they create.
 */
#include "compute/ui/ToolDlgs.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "compute/ui/RouteListDlg.h"
#include "platform/qt/QtText.h"

namespace {

constexpr int kEditWidth = 120;

}  // namespace

// The dialog owns the form. Caption and controls are read from m_form, as the parameter is empty
// after the move.
CToolDlg::CToolDlg(std::unique_ptr<ToolForm> form, QWidget* parent)
    : EnterDialog(parent), m_form(std::move(form)) {
    setWindowTitle(QString::fromLatin1(m_form->Caption()));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* buttons = new QHBoxLayout;
    // A first pass finds the grid width, since labels and lists span all of it. Each table column
    // takes two grid columns, caption and edit: a highest column of 1 gives 2 * 1 + 2 = 4.
    int columns = 2;
    for (const ToolControl& control : m_form->Controls())
        columns = std::max(columns, 2 * control.column + 2);
    for (const ToolControl& control : m_form->Controls()) {
        const QString text = ToQString(control.text);
        switch (control.kind) {
            case ToolControlKind::Label:
                grid->addWidget(new QLabel(text), control.row, 0, 1, columns);
                break;
            case ToolControlKind::Edit:
            case ToolControlKind::ReadOnlyEdit: {
                // An edit without a caption leaves its caption cell empty and still sits in the
                // odd grid column, in line with the others.
                if (!text.isEmpty())
                    grid->addWidget(new QLabel(text), control.row, 2 * control.column);
                auto* edit = new QLineEdit;
                edit->setObjectName(QStringLiteral("edit%1").arg(control.id));
                edit->setMinimumWidth(kEditWidth);
                grid->addWidget(edit, control.row, 2 * control.column + 1);
                // The maps only point at the widgets, which belong to the dialog through its
                // layouts. An id must be unique within its kind, or the later widget takes the
                // entry.
                m_edits[control.id] = edit;
                break;
            }
            case ToolControlKind::List:
                m_list = new QListWidget;
                m_list->setObjectName(QStringLiteral("list%1").arg(control.id));
                m_list->setFont(RouteListFont());
                m_list->setMinimumSize(420, 160);
                grid->addWidget(m_list, control.row, 0, 1, columns);
                break;
            case ToolControlKind::Button: {
                auto* button = new QPushButton(text);
                button->setObjectName(QStringLiteral("button%1").arg(control.id));
                buttons->addWidget(button);
                m_buttons[control.id] = button;
                // The id is copied because the lambda runs long after the loop's control reference
                // is gone.
                const int id = control.id;
                if (id == kToolExit)
                    connect(button, &QPushButton::clicked, this, &QDialog::reject);
                else
                    connect(button, &QPushButton::clicked, this, [this, id] { OnButton(id); });
                break;
            }
        }
    }
    layout->addLayout(grid);
    layout->addLayout(buttons);
    if (m_list)
        connect(m_list, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { OnListDoubleClick(m_list->row(item)); });
    WatchEnter();
    // Open() sets the form's first state, and ShowForm() needs all widgets in the maps by then.
    m_form->Open();
    ShowForm();
}

// Null for an id that is not an edit; ShowForm() relies on this to tell edits from buttons.
QLineEdit* CToolDlg::Edit(int id) const {
    const auto found = m_edits.find(id);
    return found == m_edits.end() ? nullptr : found->second;
}

QPushButton* CToolDlg::Button(int id) const {
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

// Returns 0 for a widget that is in neither map, the list for example, so no control may use 0 as
// its id.
int CToolDlg::IdOf(QWidget* widget) const {
    for (const auto& [id, edit] : m_edits)
        if (edit == widget) return id;
    for (const auto& [id, button] : m_buttons)
        if (button == widget) return id;
    return 0;
}

void CToolDlg::TakeView() {
    // The form goes on from where the focus really is: a click may have
    // moved it.
    if (const int focused = IdOf(focusWidget())) {
        // With the focus on the list or nowhere, the form keeps its own m_focus.
        m_form->m_focus = focused;
        // The select-all request is dropped as well; the form has to ask for it again.
        m_form->m_selectFocus = false;
    }
    for (const auto& [id, edit] : m_edits) m_form->m_texts[id] = FromQString(edit->text());
    if (m_list) {
        // No selected row is passed on as -1.
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        m_form->m_listSelection = selected.isEmpty() ? -1 : m_list->row(selected.front());
    }
}

void CToolDlg::ShowForm() {
    for (const auto& [id, edit] : m_edits) {
        edit->setText(ToQString(m_form->m_texts[id]));
        edit->setReadOnly(m_form->IsReadOnly(id));
    }
    if (m_list) {
        QStringList rows;
        for (const std::string& row : m_form->m_rows) rows << ToQString(row);
        // The rows are replaced only when they differ, because clear() would throw away the scroll
        // position on every action.
        bool same = m_list->count() == rows.size();
        for (int i = 0; same && i < rows.size(); ++i) same = m_list->item(i)->text() == rows[i];
        if (!same) {
            m_list->clear();
            m_list->addItems(rows);
        }
        if (m_form->m_listSelection < 0)
            m_list->clearSelection();
        else
            m_list->setCurrentRow(m_form->m_listSelection);
    }
    // m_focus may name an edit or a button; for any other id the focus stays where it is.
    if (QLineEdit* edit = Edit(m_form->m_focus)) {
        edit->setFocus();
        if (m_form->m_selectFocus) edit->selectAll();
    } else if (QPushButton* button = Button(m_form->m_focus)) {
        button->setFocus();
    }
}

void CToolDlg::OnButton(int id) {
    TakeView();
    m_form->OnButton(id);
    ShowForm();
}

void CToolDlg::OnListDoubleClick(int row) {
    TakeView();
    m_form->OnListDoubleClick(row);
    ShowForm();
}

// The exit button and widgets without an id get the base class's handling. Enter on any other
// control is a step of the form, buttons included, and goes to OnEnter() rather than OnButton().
void CToolDlg::OnEnterKey(QWidget* focused) {
    const int id = IdOf(focused);
    if (id == 0 || id == kToolExit) {
        EnterDialog::OnEnterKey(focused);
        return;
    }
    TakeView();
    m_form->OnEnter(id);
    ShowForm();
}

CToolBrgDistDlg::CToolBrgDistDlg(QWidget* parent)
    : CToolDlg(std::make_unique<ToolBrgDistForm>(), parent) {}

CBrgLoopDlg::CBrgLoopDlg(QWidget* parent) : CToolDlg(std::make_unique<BrgLoopForm>(), parent) {}

CCompCoordDlg::CCompCoordDlg(QWidget* parent)
    : CToolDlg(std::make_unique<CompCoordForm>(), parent) {}

CMissingDistDlg::CMissingDistDlg(QWidget* parent)
    : CToolDlg(std::make_unique<MissingDistForm>(), parent) {}

CSecantDlg::CSecantDlg(QWidget* parent) : CToolDlg(std::make_unique<SecantForm>(), parent) {}
