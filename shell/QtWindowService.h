#pragma once
// The window service over the main frame's MDI area: each window is a
// CChildFrame with the view registered for its kind, else the default view.

#include <QMdiArea>
#include <QPointer>

#include "platform/WindowService.h"

class CChildFrame;
class QMainWindow;

class QtWindowService : public WindowService {
public:
    QtWindowService(QMainWindow* frame, QMdiArea* area);

    void OpenWindow(int16_t kind, int resource, const std::string& title) override;
    void SetActiveTitle(const std::string& title) override;
    void CloseAllDocuments() override;
    bool QueryCloseWindows() override;
    std::vector<PendingGridRows> PendingRows() const override;
    std::vector<ChildWindowInfo> Children() const override;
    void ActivateChild(size_t index) override;
    void ShowMainMaximised() override;
    void MaximiseActiveChild() override;
    void BringMainToFront() override;

    CChildFrame* ActiveChild() const;
    // From the active child on, following the stacking order.
    std::vector<CChildFrame*> ChildFrames() const;

private:
    QPointer<QMainWindow> m_frame;
    QPointer<QMdiArea> m_area;
};
