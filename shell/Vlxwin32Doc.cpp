/*
 * Stores a new title before notifying, so the callback already reads the new one.
 */
#include "shell/Vlxwin32Doc.h"

void CVlxwin32Doc::SetTitle(const std::string& title) {
    m_title = title;
    if (m_onTitleChanged) m_onTitleChanged();
}
