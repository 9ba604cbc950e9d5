#pragma once
// The document of every window kind: a title and nothing of the job, which
// lives in the job store. No Qt here.

#include <functional>
#include <string>

#include "shell/CommandRouting.h"

class CVlxwin32Doc : public CommandTarget {
public:
    const std::string& GetTitle() const { return m_title; }
    // Sets the title and lets the views update.
    void SetTitle(const std::string& title);
    // Run after each title change (the child frame shows the title).
    std::function<void()> m_onTitleChanged;

private:
    std::string m_title;
};
