/*
 * Ties a document, its view and the window together: titles flow from document to window, and
 * closing asks QueryClose first.
 */
#include "shell/ChildFrame.h"

#include <QCloseEvent>

#include "platform/qt/QtText.h"

CChildFrame::CChildFrame(int16_t kind, int resource, const std::string& title)
    : m_kind(kind), m_resource(resource) {
    // An accepted close deletes the window, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    m_document.m_onTitleChanged = [this] { setWindowTitle(ToQString(m_document.GetTitle())); };
    m_document.SetTitle(title);
}

CChildFrame::~CChildFrame() {
    // The view goes first, while its document still exists.
    delete widget();
    m_document.m_onTitleChanged = nullptr;
}

CommandTarget* CChildFrame::ViewTarget() const { return dynamic_cast<CommandTarget*>(widget()); }

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
