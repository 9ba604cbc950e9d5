#pragma once
// The Qt drawing window: holds a CCadView on a Qt canvas, shows its window
// surface, forwards size, activation, mouse and key events to it, and is
// the first target of the frame's command chain while it is active.

#include <QWidget>
#include <memory>

#include "cad/CadView.h"
#include "cad/ViewWindowPort.h"
#include "shell/CommandRouting.h"

class CChildFrame;
class QEventLoop;
class QtCanvas;

class CadViewWidget : public QWidget, public CommandTarget, public ViewWindowPort {
public:
    explicit CadViewWidget(CChildFrame* child);
    ~CadViewWidget() override;

    CCadView& View() { return *m_view; }
    // The window surface as the user sees it.
    QImage WindowImage() const;

    // ---- Window port
    void GetClientSize(int32_t& width, int32_t& height) const override;
    void GetScreenSize(int32_t& width, int32_t& height) const override;
    PickPoint ScreenToClient(PickPoint point) const override;
    PickPoint ClientToScreen(PickPoint point) const override;
    PickPoint GetCursorPosition() const override;
    void RequestRepaint() override;
    void SetTitle(const std::string& title) override;
    void SetDrawingName(const std::string& name) override;
    void CloseWindow() override;
    void SetCursorPosition(PickPoint point) override;
    int TakePendingKey() override;
    bool IsClosing() const override { return m_closing; }
    // Key presses and the right button of this window only; the frame's
    // other mouse and key input is held back meanwhile (no command starts
    // under the prompt), everything else runs as usual.
    int WaitPromptInput() override;

    // A command of this window first ends a text being typed or stepped.
    bool OnCommand(int id) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MapCommands();
    // The view drawn again at its scale over the new client, once no
    // command runs and the view is the active one.
    void RedrawAfterResize();
    // This window became the active one: its view is the one drawn on.
    void OnWindowActivated();
    static constexpr int kResizeRedrawRetryMs = 100;

    CChildFrame* m_child;
    QtCanvas* m_canvas = nullptr;  // the view owns it
    std::unique_ptr<CCadView> m_view;
    bool m_closing = false;  // a close waits for the running command
    QEventLoop* m_promptLoop = nullptr;  // while WaitPromptInput waits
    bool m_resizeRedrawPending = false;
};

// Windows virtual-key code of a Qt key; 0 for keys the view does not know.
int VirtualKeyOf(int qtKey, bool keypad);

// Registers the drawing view for window kinds 2, 5, 7 and 14 with their
// menus, and installs the drawing window's seams.
void RegisterDrawingWindows();
