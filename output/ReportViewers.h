#pragma once
// Showing the finished sheets and lists: the text editor or the PDF reader
// is started on the file with an argument list, without waiting. The main
// frame's report viewer commands forward here. Each answers 1 when a viewer
// was started, 0 when it was not (the user has been told why).

#include <cstdint>
#include <string>

// The launcher's text-editor program with the file as its one argument,
// never through a shell and not waited for. False when it could not start
// or failed at once; the user is then told which program could not show
// which file, and the file stays. A viewer that fails later (xdg-open
// without a program for the file gives up after some seconds) is told the
// same way when it ends. The status bar names the file in every case.
bool ShowTextFile(const std::string& path);
// The workspace's PDF reader with the file, as ShowTextFile; false, and
// nothing said, without a reader (callers look for one first,
// Workspace::FindPdfReader).
bool ShowPdfFile(const std::string& path);
// The launcher's help-viewer program (the desktop's browser) with the
// page, watched as ShowTextFile: a browser that cannot be had is told the
// same way, naming the page's file.
bool ShowHelpPage(const std::string& path);
// The message of a viewer that could not show a file.
std::string ViewerFailedText(const std::string& program, const std::string& path);
// The status bar's text for a file given to its viewer, or that the viewer
// could not show.
std::string ViewerStatusText(const std::string& path, bool shown);

// How a sheet viewer chooses its form.
enum class SheetForm {
    ByJK,      // the PDF form when "JK" is 1 and the report has one, else text
    TextOnly,  // always the text file, in the editor
};
// The sheet of a numbered report code, as ChooseReportFile names it: a
// missing file says "This Sheet Is Not Generated Yet !"; a PDF needs a
// reader (Workspace::FindPdfReader, else the warning).
int16_t ViewReportSheet(int16_t code, SheetForm form);

// Main Sheet: mainsht.pdf in the PDF reader when "JK" is 1, else
// mainsht.txt in the editor.
int16_t ViewMainSheet();
// Sub Sheet: subsht.pdf or subsht.txt, as ViewMainSheet.
int16_t ViewSubSheet();
// Base: base.txt in the editor.
int16_t ViewBaseReport();
// Coordinates: writes the station coordinate list, then shows it.
int16_t ViewCoordinates();
// All Line: writes the list of all lines of the job, then shows it.
int16_t ViewAllLines();
