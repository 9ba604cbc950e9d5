#pragma once
// The two outside viewers of the files the program writes: the text editor
// and the PDF reader. Each is started with the file as its one argument,
// never through a shell, and left to run: no wait, no result read. A viewer
// that cannot be started is ignored by the callers. No Qt here.

#include <string>

// The launcher's text-editor program with the file.
bool ShowTextFile(const std::string& path);
// The workspace's PDF reader with the file. Callers look for a reader first
// (Workspace::FindPdfReader) when the path is empty; without one nothing is
// started: false.
bool ShowPdfFile(const std::string& path);
