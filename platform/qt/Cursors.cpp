/*
 * Turns cursor codes into Qt shapes and shows them through at most one override entry of its own,
 * while the scoped wait cursor pushes and pops a separate one.
 */
#include "platform/qt/Cursors.h"

#include <QCursor>
#include <QGuiApplication>

CursorSlots::~CursorSlots() {
    if (m_overriding && QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

void CursorSlots::SetCursorByCode(int code) {
    Qt::CursorShape shape;
    switch (code) {
        case kCursorWait: shape = Qt::WaitCursor; break;
        case kCursorCross: shape = Qt::CrossCursor; break;
        case kCursorSize: shape = Qt::SizeAllCursor; break;
        // Leaves m_previous alone, so repeating such a code changes nothing: after 203, 204, 0 the
        // wait cursor shows, and another 0 keeps it.
        default: Show(m_previous); return;
    }
    m_previous = m_current;
    Show(shape);
}

void CursorSlots::Show(Qt::CursorShape shape) {
    m_current = shape;
    // The program-wide cursor, as the system's SetCursor is: one entry of
    // Qt's override stack while it differs from the normal arrow.
    if (shape == Qt::ArrowCursor) {
        if (m_overriding) QGuiApplication::restoreOverrideCursor();
        m_overriding = false;
        return;
    }
    if (!m_overriding) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        m_overriding = true;
    } else if (!QGuiApplication::overrideCursor() ||
               QGuiApplication::overrideCursor()->shape() != shape) {
        // Replaces the entry instead of pushing a second, so a single restore is still enough.
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    }
}

ScopedWaitCursor::ScopedWaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

ScopedWaitCursor::~ScopedWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
