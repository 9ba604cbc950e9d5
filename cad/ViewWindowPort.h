#pragma once
// What the drawing view needs of the window it lives in: the client area's
// size, the largest screen's size, conversions between screen and client
// pixels, the cursor, and a repaint request. The Qt window gives the real
// form; FakeViewWindowPort serves the tests and benchmarks.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Services.h"

// The right button's answer of WaitPromptInput.
constexpr int kPromptRightButton = -1;
// Its answer to a press elsewhere in the frame (a menu, a tool bar): the
// user left the drawing.
constexpr int kPromptLeft = -2;

class ViewWindowPort {
public:
    virtual ~ViewWindowPort() = default;
    // 0 x 0 before the window has a size.
    virtual void GetClientSize(int32_t& width, int32_t& height) const = 0;
    // The largest monitor's size: the surfaces are made at least this big.
    virtual void GetScreenSize(int32_t& width, int32_t& height) const = 0;
    virtual PickPoint ScreenToClient(PickPoint point) const = 0;
    virtual PickPoint ClientToScreen(PickPoint point) const = 0;
    // In screen pixels.
    virtual PickPoint GetCursorPosition() const = 0;
    // The window shows its surface anew at the next turn of the event loop.
    virtual void RequestRepaint() = 0;
    // The window's document title (Windows-1252).
    virtual void SetTitle(const std::string& title) { (void)title; }
    // The drawing the window shows, so that Layer finds the window.
    virtual void SetDrawingName(const std::string& name) { (void)name; }
    // Closes the window (later, when a command of the view is running).
    virtual void CloseWindow() {}
    // Puts the mouse cursor at a screen point (where the desktop lets it).
    virtual void SetCursorPosition(PickPoint point) { (void)point; }
    // Takes one key press the window holds back (a virtual-key code), or
    // 0 when none waits.
    virtual int TakePendingKey() { return 0; }
    // True once the window is being closed under a running command.
    virtual bool IsClosing() const { return false; }
    // The selection prompt's next input of this window: the key code of a
    // key press (letters as capitals, Esc 27), kPromptRightButton for the
    // right button, kPromptLeft for a press elsewhere in the frame (which
    // then does what it is for), 0 when the window closes or the program
    // ends. Other events are handled as usual meanwhile.
    virtual int WaitPromptInput() { return 0; }
};

// A window at a fixed place of a fixed screen; counts the repaint requests.
class FakeViewWindowPort : public ViewWindowPort {
public:
    void GetClientSize(int32_t& width, int32_t& height) const override {
        width = m_clientWidth;
        height = m_clientHeight;
    }
    void GetScreenSize(int32_t& width, int32_t& height) const override {
        width = m_screenWidth;
        height = m_screenHeight;
    }
    PickPoint ScreenToClient(PickPoint point) const override {
        return {point.x - m_originX, point.y - m_originY};
    }
    PickPoint ClientToScreen(PickPoint point) const override {
        return {point.x + m_originX, point.y + m_originY};
    }
    PickPoint GetCursorPosition() const override { return m_cursor; }
    void RequestRepaint() override { ++m_repaints; }
    void SetTitle(const std::string& title) override { m_title = title; }
    void SetDrawingName(const std::string& name) override { m_drawingName = name; }
    void CloseWindow() override { ++m_closes; }
    // The cursor moves only when m_cursorMoves is set, as on a desktop
    // that lets programs place it; every request is recorded.
    void SetCursorPosition(PickPoint point) override {
        m_cursorSets.push_back(point);
        if (m_cursorMoves) m_cursor = point;
    }
    int TakePendingKey() override {
        if (m_pendingKeys.empty()) return 0;
        const int key = m_pendingKeys.front();
        m_pendingKeys.erase(m_pendingKeys.begin());
        return key;
    }
    bool IsClosing() const override { return m_closing; }
    // The scripted prompt inputs in turn, then 0 (as a closing window).
    int WaitPromptInput() override {
        if (m_promptInputs.empty()) return 0;
        const int input = m_promptInputs.front();
        m_promptInputs.erase(m_promptInputs.begin());
        return input;
    }

    int32_t m_clientWidth = 0;
    int32_t m_clientHeight = 0;
    int32_t m_screenWidth = 1920;
    int32_t m_screenHeight = 1080;
    int32_t m_originX = 0;  // the client's top-left corner on the screen
    int32_t m_originY = 0;
    PickPoint m_cursor{};
    int m_repaints = 0;
    std::string m_title;
    std::string m_drawingName;
    int m_closes = 0;
    std::vector<PickPoint> m_cursorSets;
    bool m_cursorMoves = true;
    std::vector<int> m_pendingKeys;
    bool m_closing = false;
    std::vector<int> m_promptInputs;
};
