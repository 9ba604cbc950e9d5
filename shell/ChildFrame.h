#pragma once
// The MDI child window of every kind: it owns its document and holds the
// kind's view.

#include <QMdiSubWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/CommandRouting.h"
#include "shell/Vlxwin32Doc.h"

class ActiveDrawingView;

class CChildFrame : public QMdiSubWindow, public CommandTarget {
public:
    CChildFrame(int16_t kind, int resource, const std::string& title);
    ~CChildFrame() override;

    CVlxwin32Doc& Document() { return m_document; }
    // The view, a command target when it handles commands.
    QWidget* View() const { return widget(); }
    CommandTarget* ViewTarget() const;
    int16_t Kind() const { return m_kind; }
    int Resource() const { return m_resource; }
    // The drawing a drawing window shows; empty for other windows.
    const std::string& DrawingName() const { return m_drawingName; }
    void SetDrawingName(const std::string& name) { m_drawingName = name; }
    // The view of a drawing window, null for other windows.
    ActiveDrawingView* DrawingView() const { return m_drawingView; }
    void SetDrawingView(ActiveDrawingView* view) { m_drawingView = view; }
    // Asked before the window closes: false keeps it open. Unset, the
    // window closes without asking.
    std::function<bool()> m_queryClose;
    bool QueryClose() { return !m_queryClose || m_queryClose(); }
    // The rows its grid holds typed and not yet stored (counted from 1),
    // asking nothing. Unset: none.
    std::function<std::vector<int>()> m_unstoredRows;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int16_t m_kind;
    int m_resource;
    CVlxwin32Doc m_document;
    std::string m_drawingName;
    ActiveDrawingView* m_drawingView = nullptr;
};
