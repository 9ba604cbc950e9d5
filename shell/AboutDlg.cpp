/*
 * Builds the About box once in the constructor, as nested layouts that hand their widgets to the
 * dialog, which then deletes them.
 */
#include "shell/AboutDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/StatusPanes.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About vlxwin32"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    top->addWidget(icon);
    top->addWidget(new QLabel(QString::fromLatin1(kIdleStatusText)));
    top->addStretch();
    // The labels were made without a parent; joining the dialog's layout makes them its children.
    layout->addLayout(top);
    auto* support = new QGroupBox(QStringLiteral("Support"));
    auto* supportLayout = new QVBoxLayout(support);
    supportLayout->addWidget(
        new QLabel(QStringLiteral("Cadastral survey computations, reports and plans.\n"
                                  "Report problems to the office that installed the program.")));
    layout->addWidget(support);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // Closes the dialog with the accepted result; the button box only emits the signal.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
