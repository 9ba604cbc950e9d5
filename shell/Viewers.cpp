/*
 * Starts outside viewers through the launcher: text files by role, PDF files by the reader path
 * set in the workspace.
 */
#include "shell/Viewers.h"

#include "model/Workspace.h"
#include "platform/Launcher.h"

bool ShowTextFile(const std::string& path) {
    return TheLauncher().StartRole(LaunchRole::TextEditor, {path}, false);
}

bool ShowPdfFile(const std::string& path) {
    const std::string& reader = theWorkspace().GetPdfReaderPath();
    if (reader.empty()) return false;
    return TheLauncher().Start(reader, {path}, false, nullptr);
}
