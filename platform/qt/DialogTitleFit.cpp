#include "platform/qt/DialogTitleFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QLayout>
#include <QWidget>
#include <algorithm>

namespace {

// The bar's icon, its close and help buttons and the margins around them,
// as the window managers of the desktops the program runs on draw them.
constexpr int kTitleBarAllowance = 120;

}  // namespace

int DialogTitleFit::TitleWidth(const QWidget& window) {
    const QString title = window.windowTitle();
    if (title.isEmpty()) return 0;
    // Bars draw their titles in a bold face of about the application's size.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarAllowance;
}

void DialogTitleFit::Fit(QWidget& dialog) {
    const int needed = TitleWidth(dialog);
    // A message box sizes itself to its layout as it is shown: a strut as
    // wide as the title goes into the layout, once.
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        if (grid && !box->property("vlxTitleStrut").toBool()) {
            box->setProperty("vlxTitleStrut", true);
            grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    if (needed <= dialog.width()) return;
    if (dialog.maximumWidth() < needed) dialog.setMaximumWidth(needed);
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), needed));
    dialog.resize(needed, dialog.height());
    if (QLayout* layout = dialog.layout()) layout->activate();
}

bool DialogTitleFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // Before the dialog shows itself: nothing moves under the user's
        // pointer afterwards.
        if (dialog && dialog->isWindow()) Fit(*dialog);
    }
    return QObject::eventFilter(watched, event);
}
