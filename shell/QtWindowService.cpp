#include "shell/QtWindowService.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "platform/qt/QtText.h"
#include "shell/ChildFrame.h"
#include "shell/Vlxwin32View.h"
#include "shell/WindowRegistry.h"

QtWindowService::QtWindowService(QMainWindow* frame, QMdiArea* area)
    : m_frame(frame), m_area(area) {}

void QtWindowService::OpenWindow(int16_t kind, int resource, const std::string& title) {
    if (!m_area) return;
    auto* child = new CChildFrame(kind, resource, title);
    QWidget* view = nullptr;
    if (const WindowKindViews* views = FindWindowKindViews(kind); views && views->view)
        view = views->view(*child);
    if (!view) view = new CVlxwin32View;
    child->setWidget(view);
    m_area->addSubWindow(child);
    // As the system places a new MDI child: most of the client area, each
    // new one a title bar's height down and right of the one before,
    // starting again at the corner where it would leave the area.
    const QSize client = m_area->viewport()->size();
    const QSize size(std::max(client.width() * 3 / 4, 400), std::max(client.height() * 3 / 4, 300));
    child->resize(size);
    const int step = std::max(child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child), 16);
    const int previous = static_cast<int>(m_area->subWindowList().size()) - 1;
    QPoint at(previous * step, previous * step);
    if (at.x() + size.width() > client.width() || at.y() + size.height() > client.height()) at = QPoint(0, 0);
    child->move(at);
    child->show();
    m_area->setActiveSubWindow(child);
    view->setFocus();
}

void QtWindowService::SetActiveTitle(const std::string& title) {
    if (CChildFrame* child = ActiveChild()) {
        child->Document().SetTitle(title);
        if (child->View()) child->View()->update();
    }
}

void QtWindowService::CloseAllDocuments() {
    if (!m_area) return;
    // Without asking: the windows are destroyed, not asked to close. None is
    // activated while they go: the job's drawings may be gone already, and
    // an activated drawing window would be asked about the one it shows.
    {
        const QSignalBlocker quiet(m_area);
        const QList<QMdiSubWindow*> windows = m_area->subWindowList();
        for (QMdiSubWindow* window : windows) {
            m_area->removeSubWindow(window);
            delete window;
        }
    }
    emit m_area->subWindowActivated(nullptr);
}

bool QtWindowService::QueryCloseWindows() {
    // A window that asks brings itself to the front.
    for (CChildFrame* child : ChildFrames())
        if (!child->QueryClose()) return false;
    return true;
}

std::vector<PendingGridRows> QtWindowService::PendingRows() const {
    std::vector<PendingGridRows> pending;
    for (CChildFrame* child : ChildFrames()) {
        if (!child->m_unstoredRows) continue;
        std::vector<int> rows = child->m_unstoredRows();
        if (!rows.empty()) pending.push_back({FromQString(child->windowTitle()), std::move(rows)});
    }
    return pending;
}

std::vector<CChildFrame*> QtWindowService::ChildFrames() const {
    std::vector<CChildFrame*> children;
    if (!m_area) return children;
    QList<QMdiSubWindow*> stacking = m_area->subWindowList(QMdiArea::StackingOrder);
    std::reverse(stacking.begin(), stacking.end());
    // The active child first, then the next ones down the stack.
    CChildFrame* active = ActiveChild();
    if (active) children.push_back(active);
    for (QMdiSubWindow* window : stacking)
        if (auto* child = dynamic_cast<CChildFrame*>(window); child && child != active)
            children.push_back(child);
    return children;
}

std::vector<ChildWindowInfo> QtWindowService::Children() const {
    std::vector<ChildWindowInfo> infos;
    for (CChildFrame* child : ChildFrames())
        infos.push_back({FromQString(child->windowTitle()), child->DrawingName(), child->DrawingView()});
    return infos;
}

void QtWindowService::ActivateChild(size_t index) {
    const std::vector<CChildFrame*> children = ChildFrames();
    if (index < children.size() && m_area) m_area->setActiveSubWindow(children[index]);
}

CChildFrame* QtWindowService::ActiveChild() const {
    if (!m_area) return nullptr;
    // The active child stays the active one while the frame is not the
    // active window (offscreen, another program in front).
    QMdiSubWindow* window = m_area->activeSubWindow();
    if (!window) window = m_area->currentSubWindow();
    return dynamic_cast<CChildFrame*>(window);
}

void QtWindowService::ShowMainMaximised() {
    if (!m_frame) return;
    m_frame->showMaximized();
    m_frame->repaint();
}

void QtWindowService::MaximiseActiveChild() {
    CChildFrame* child = ActiveChild();
    if (!child) return;
    if (!child->isMaximized()) child->showMaximized();
    // The view's size now, not at the next layout pass: the command that
    // follows maps the drawing onto it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* layout = child->layout()) layout->activate();
}

void QtWindowService::BringMainToFront() {
    if (!m_frame) return;
    m_frame->raise();
    m_frame->activateWindow();
}
