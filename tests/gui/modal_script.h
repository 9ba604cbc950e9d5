#pragma once
// Scripting a modal dialog from a window test: the script runs once the
// dialog is up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

// Runs `script` on the modal dialog once DoModal has put it up. A dialog the
// script leaves open is rejected after a while so a failing test ends.
class ModalScript {
public:
    explicit ModalScript(std::function<void(QDialog&)> script) : m_script(std::move(script)) {
        QTimer::singleShot(0, [this] { Run(); });
    }
    bool m_ran = false;
    bool m_rescued = false;

private:
    void Run() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (++m_tries < 400) QTimer::singleShot(5, [this] { Run(); });
            return;
        }
        m_ran = true;
        // Keys and mnemonics reach the active window only.
        QApplication::setActiveWindow(dialog);
        QApplication::processEvents();
        QPointer<QDialog> guard(dialog);
        m_script(*dialog);
        QTimer::singleShot(3000, [this, guard] {
            if (guard && guard->isVisible()) {
                m_rescued = true;
                guard->reject();
            }
        });
    }
    std::function<void(QDialog&)> m_script;
    int m_tries = 0;
};

