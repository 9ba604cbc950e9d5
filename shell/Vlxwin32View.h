#pragma once
// The default view: a white off-screen canvas the size of the screen on
// which typed characters appear. The workspace points at it while it
// exists.

#include <QImage>
#include <QWidget>
#include <string>

#include "platform/WindowService.h"
#include "shell/CommandRouting.h"

class CVlxwin32View : public QWidget, public DefaultView, public CommandTarget {
public:
    explicit CVlxwin32View(QWidget* parent = nullptr);
    // Clears the workspace's pointer when it is this view.
    ~CVlxwin32View() override;

    // The typed text, Windows-1252 bytes.
    const std::string& TypedText() const { return m_text; }
    const QImage& OffScreen() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddChar(char32_t c);
    void DrawText();

    QImage m_bitmap;
    std::string m_text;
    bool m_controlDown = false;
    bool m_shiftDown = false;
    bool m_capsLock = false;
};
