#pragma once
// The frame's cursors: wait, cross-hair and size, over the whole program.
// SetCursorByCode keeps two slots, the shown cursor and the one it
// replaced, not a stack: 204, 204, 0 leaves the cross-hair.

#include <Qt>

#include "platform/Services.h"

class CursorSlots {
public:
    CursorSlots() = default;
    // Takes the program's cursor back to normal.
    ~CursorSlots();
    CursorSlots(const CursorSlots&) = delete;
    CursorSlots& operator=(const CursorSlots&) = delete;

    // 203 wait, 204 cross-hair, 206 size: remembers the shown cursor as
    // the previous one and shows the new one. Other codes show the previous
    // cursor again.
    void SetCursorByCode(int code);

    Qt::CursorShape Current() const { return m_current; }
    Qt::CursorShape Previous() const { return m_previous; }

private:
    void Show(Qt::CursorShape shape);

    Qt::CursorShape m_current = Qt::ArrowCursor;
    Qt::CursorShape m_previous = Qt::ArrowCursor;
    bool m_overriding = false;  // we hold one entry of Qt's override cursor
};

// The wait cursor for the length of a scope.
class ScopedWaitCursor {
public:
    ScopedWaitCursor();
    ~ScopedWaitCursor();
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};
