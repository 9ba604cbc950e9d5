/*
 * Lists the given check rows in a fixed-pitch list and turns the user's OK or Cancel into a yes or
 * no for the caller. The rows are loaded at construction, and the dialog lives for one question.
 */
#include "varlo/ui/VarloDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "compute/ui/IdControls.h"

namespace {

// Courier New 8 of the template, in pixels.
constexpr int kListFontPixels = 11;

}  // namespace

VarloDlg::VarloDlg(const std::vector<std::string>& rows, QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("VARLO Format "));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(
        "Please check the following details before proceed to generate VARLO file.")));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    m_list->setFont(MonospacedFont(kListFontPixels));
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list starts at no less than 540 pixels wide while its rows get an extent of 1000, so
    // sideways scrolling is the normal case.
    m_list->setMinimumSize(540, 340);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("&OK"));
    m_ok->setObjectName(QStringLiteral("button1"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("button2"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(m_ok);
    WatchEnter();
    ShowListRows(m_list, rows, kListExtent);
}

bool QtSubmissionDialogs::RunVarloCheck(const std::vector<std::string>& rows) {
    // A new dialog for each call, so no rows remain from an earlier check. Only OK gives true;
    // Cancel or the close box gives false.
    VarloDlg dialog(rows, m_parent);
    return dialog.exec() == QDialog::Accepted;
}
