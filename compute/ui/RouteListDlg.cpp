/*
 * Shows a RouteListForm's entries in a list and runs its buttons. Each button follows the same
 * round: the widget's selection is copied into the form, the form acts, and the list is rebuilt
 * from the form. The two sides are matched by row number alone, so the widget must keep the order
 * of the form's entries. The list drawing and its font are free functions, open to other dialogs
 * as well.
 */
#include "compute/ui/RouteListDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "compute/ui/IdControls.h"
#include "platform/qt/QtText.h"

namespace {

// In pixels, as MonospacedFont() takes it.
constexpr int kListFontHeight = 13;

QPushButton* MakeButton(const char* text, int id, QLayout* layout) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

}  // namespace

// The form is held by reference and must outlive the dialog.
CRouteListDlg::CRouteListDlg(RouteListForm& form, QWidget* parent)
    : QDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("View"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Route List :")));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list3009"));
    // Each click toggles its own row and leaves the others selected, so a button can act on
    // several routes.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    // Sorting would break the match between a widget row and the form's entry of the same number.
    m_list->setSortingEnabled(false);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setFont(RouteListFont());
    m_list->setMinimumSize(520, 300);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    m_compute = MakeButton("&Compute", 3047, buttons);
    m_computeAll = MakeButton("Compute &All", 3048, buttons);
    m_delete = MakeButton("&Delete", 3007, buttons);
    m_deleteAll = MakeButton("Delete &All", 3035, buttons);
    m_view = MakeButton("&View", 3065, buttons);
    m_exit = MakeButton("&Exit", 2, buttons);
    layout->addLayout(buttons);
    connect(m_compute, &QPushButton::clicked, this, [this] { OnCompute(); });
    connect(m_computeAll, &QPushButton::clicked, this, [this] { OnComputeAll(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_deleteAll, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    connect(m_view, &QPushButton::clicked, this, [this] { OnView(); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    // Open() comes before the title, the View state and the entries are read from the form. The
    // title set above is replaced here.
    m_form.Open();
    setWindowTitle(ToQString(m_form.m_title));
    m_view->setEnabled(m_form.m_viewEnabled);
    ShowForm();
}

// Gives null for an id that is not one of the six buttons.
QPushButton* CRouteListDlg::Button(int id) const {
    switch (id) {
        case 3047: return m_compute;
        case 3048: return m_computeAll;
        case 3007: return m_delete;
        case 3035: return m_deleteAll;
        case 3065: return m_view;
        case 2: return m_exit;
        default: return nullptr;
    }
}

// The form's old selection is emptied first, or rows since unselected would stay chosen. If the
// form had rows 1 and 3 and the user clicked 1 off, only 3 is selected again. This relies on the
// list still showing the form's entries, which the ShowForm() after each button sees to.
void CRouteListDlg::TakeSelection() {
    m_form.DeselectAll();
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected()) m_form.Select(row);
}

void CRouteListDlg::ShowForm() { ShowRouteEntries(m_list, m_form); }

QFont RouteListFont() { return MonospacedFont(kListFontHeight); }

// The selection is set after ShowListRows(), which empties it. m_selected is read by entry index,
// so it needs a flag for each entry. The list scrolls only for a top index above 0 and inside the
// list: with ten entries, 1 to 9.
void ShowRouteEntries(QListWidget* list, const RouteListForm& form) {
    ShowListRows(list, form.m_entries, form.m_extent);
    for (size_t i = 0; i < form.m_entries.size(); ++i)
        if (form.m_selected[i]) list->item(static_cast<int>(i))->setSelected(true);
    if (form.m_topIndex > 0 && form.m_topIndex < list->count())
        list->scrollToItem(list->item(form.m_topIndex), QAbstractItemView::PositionAtTop);
}

void CRouteListDlg::OnCompute() {
    TakeSelection();
    m_form.OnCompute();
    ShowForm();
}

void CRouteListDlg::OnComputeAll() {
    TakeSelection();
    m_form.OnComputeAll();
    ShowForm();
}

void CRouteListDlg::OnDelete() {
    TakeSelection();
    m_form.OnDelete();
    ShowForm();
}

// The selection is handed over here too, so the form holds what the user sees before it acts.
void CRouteListDlg::OnDeleteAll() {
    TakeSelection();
    m_form.OnDeleteAll();
    ShowForm();
}

void CRouteListDlg::OnView() {
    TakeSelection();
    m_form.OnView();
    ShowForm();
}

void RunRouteListDialog(QWidget* parent, int16_t kind) {
    // Declared before the dialog, so it is destroyed after the dialog that refers to it.
    RouteListForm form(kind);
    CRouteListDlg dialog(form, parent);
    dialog.exec();
}
