/*
 * Echoes typed characters on an off-screen image and copies the exposed part of it to the widget
 * at each repaint. A key press hands its text to AddChar one character at a time; AddChar appends
 * it to the stored text, and DrawText redraws the whole line into the image and requests a
 * repaint.
 */
#include "shell/Vlxwin32View.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "model/Workspace.h"
#include "platform/qt/QtText.h"

CVlxwin32View::CVlxwin32View(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSize size(1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) size = screen->size();
    m_bitmap = QImage(size, QImage::Format_RGB32);
    m_bitmap.fill(Qt::white);
    theWorkspace().SetDefaultView(this);
}

CVlxwin32View::~CVlxwin32View() {
    // The workspace must not keep pointing at a view that is gone.
    if (theWorkspace().GetDefaultView() == this) theWorkspace().SetDefaultView(nullptr);
}

void CVlxwin32View::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect rect = event->rect();
    painter.drawImage(rect.topLeft(), m_bitmap, rect);
}

void CVlxwin32View::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    m_controlDown = modifiers & Qt::ControlModifier;
    m_shiftDown = modifiers & Qt::ShiftModifier;
    if (event->key() == Qt::Key_CapsLock) m_capsLock = !m_capsLock;
    // Escape carries text of its own, so without this test it would be consumed here; the base
    // class ignores the event, which lets the parent widget have it.
    if (event->key() == Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // toUcs4 joins surrogate pairs, so a character beyond 16 bits arrives as one value, not two
    // halves.
    for (char32_t c : text.toUcs4()) AddChar(c);
}

void CVlxwin32View::AddChar(char32_t c) {
    // Backspace, Tab, Enter and every other control character add nothing.
    if (c < 32 || c == 127) return;
    m_text += FromQString(QString::fromUcs4(&c, 1));
    DrawText();
}

void CVlxwin32View::DrawText() {
    // Drawn into the off-screen copy, which every repaint shows.
    QPainter painter(&m_bitmap);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    const QString text = ToQString(m_text);
    const QRect box = painter.fontMetrics().boundingRect(text).translated(0, 0);
    painter.fillRect(QRect(0, 0, box.width() + 8, painter.fontMetrics().height()), Qt::white);
    // The point is the baseline, not the top: with an ascent of 12 the text starts at row 0.
    painter.drawText(QPoint(0, painter.fontMetrics().ascent()), text);
    painter.end();
    update();
}
