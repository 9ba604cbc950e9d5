/*
 * Routes Enter away from Qt's own dialog handling. WatchEnter puts this dialog as an event filter
 * on its child widgets, and keyPressEvent catches an Enter that reaches the dialog itself. Both
 * lead to Enter, which clicks a button or hands over to the virtual OnEnterKey.
 */
#include "platform/qt/EnterDialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

bool IsEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

EnterDialog::EnterDialog(QWidget* parent) : QDialog(parent) {}

void EnterDialog::SetDefaultButton(QPushButton* button) { m_default = button; }

QPushButton* EnterDialog::AddOkRow(QBoxLayout* layout, bool withCancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    row->addWidget(ok);
    if (withCancel) {
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(cancel);
    }
    layout->addLayout(row);
    // Returned unconnected: the caller decides what OK does.
    return ok;
}

void EnterDialog::WatchEnter() {
    // Sees only the children that exist now, and reads m_default, so name the default button
    // first.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QPushButton*>(child)) {
            button->setAutoDefault(false);
            button->setDefault(button == m_default);
        }
        child->installEventFilter(this);
    }
}

void EnterDialog::OnEnterKey(QWidget* focused) {
    if (auto* button = qobject_cast<QPushButton*>(focused)) button->click();
}

void EnterDialog::Enter(QWidget* focused) {
    auto* button = qobject_cast<QPushButton*>(focused);
    if (m_default && !button) {
        // A disabled default button still uses up the key: nothing happens.
        if (m_default->isEnabled()) m_default->click();
        return;
    }
    if (m_default) {
        // Not null here: the branch above took every other case with a default button.
        button->click();
        return;
    }
    OnEnterKey(focused);
}

bool EnterDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        IsEnterKey(*static_cast<QKeyEvent*>(event))) {
        Enter(static_cast<QWidget*>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void EnterDialog::keyPressEvent(QKeyEvent* event) {
    if (IsEnterKey(*event)) {
        // May be null when nothing has the focus; the casts then yield null, and an OnEnterKey
        // override must expect it.
        Enter(QApplication::focusWidget());
        return;
    }
    QDialog::keyPressEvent(event);
}
