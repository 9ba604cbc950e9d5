/*
 * Shows the adjusted PO values in a list and lets the user print or reset them. The dialog keeps
 * no values of its own: the rows come from AdjustedPOValues, once when the dialog is built and
 * again after a reset. OK and Cancel differ only in the result code they give exec.
 */
#include "compute/ui/AdjPODlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "compute/POAdjustment.h"
#include "compute/ui/IdControls.h"
#include "compute/ui/RouteListDlg.h"

namespace {

// The object name carries the control id, and Button(id) finds its button by that name, so the two
// patterns must stay the same.
QPushButton* MakeButton(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    return button;
}

}  // namespace

CAdjPODlg::CAdjPODlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Adjusted PO Values"));
    auto* layout = new QVBoxLayout(this);
    // Two-line labels over the list's columns, in the list's face so that
    // they line up with the rows.
    auto* labels = new QLabel(QStringLiteral(
        "From    To      CP       CP           Adjusted Adjusted\n"
        "Station Station Bearing  Distance     Bearing  Distance"));
    labels->setFont(RouteListFont());
    layout->addWidget(labels);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    m_list->setFont(RouteListFont());
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setMinimumSize(520, 260);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    m_ok = MakeButton("&OK", 1);
    m_cancel = MakeButton("&Cancel", 2);
    m_print = MakeButton("&Print", 3119);
    m_reset = MakeButton("&Reset", 3242);
    for (QPushButton* button : {m_ok, m_cancel, m_print, m_reset}) buttons->addWidget(button);
    layout->addLayout(buttons);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { OnReset(); });
    // The first fill comes last, when the list has its font and its place in the layout. Nothing
    // but OnReset fills it again.
    ShowListRows(m_list, AdjustedPOValues::FillList(), AdjustedPOValues::kListExtent);
}

// Compares names, so 3119 finds the button named "button3119", which is Print. An id other than 1,
// 2, 3119 or 3242 gives nullptr.
QPushButton* CAdjPODlg::Button(int id) const {
    for (QPushButton* button : {m_ok, m_cancel, m_print, m_reset})
        if (button->objectName() == QStringLiteral("button%1").arg(id)) return button;
    return nullptr;
}

void CAdjPODlg::OnPrint() { AdjustedPOValues::Print(); }

// Reset hands back the rows to show, so the list needs no separate FillList call afterwards.
void CAdjPODlg::OnReset() {
    ShowListRows(m_list, AdjustedPOValues::Reset(), AdjustedPOValues::kListExtent);
}
