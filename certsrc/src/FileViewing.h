#pragma once
// The one rule by which the signing and verifying dialogs show a file: the
// button and the file's name pick the PDF reader, the image viewer
// (waited for) or the text editor, and the one argument handed to it. The
// programs start through the launcher's roles with an argument list.
// No Qt here.

#include <cstdint>
#include <string>

// The viewing buttons.
enum class ViewButton {
    kConfirmView,     // "&View" of "Signing Confirmation" (286): the text shown
    kSignView,        // "&View" of the one-file signing dialog (282)
    kSignFilesView,   // "&View" of the several-files signing dialog (1375)
    kVerifyView,      // "View File" of the verify dialog (284)
    kVerifyFilesView, // "View File" of the several-files verify dialog (289)
};

enum class ViewerKind { kNone, kPdfReader, kImageViewer, kTextEditor, kGivenProgram };

struct FileViewerChoice {
    ViewerKind kind = ViewerKind::kNone;
    std::string argument;  // the file handed to the program
    std::string program;   // kGivenProgram: the Viewer Path text, trimmed
};

// The viewer of `name` for the button. `viewerPath` is the Viewer Path
// text of 289; an empty name (no entry selected) shows nothing.
FileViewerChoice ChooseFileViewer(ViewButton button, const std::string& name,
                                  const std::string& viewerPath = {});

// Starts the chosen viewer: the PDF reader is the workspace's or the one
// Workspace::FindPdfReader finds ("The Acrobat Reader is not installed !"
// without one); the image viewer is waited for ("Error" when it cannot
// start); the text editor as the report viewers start it. The program gets
// the file's name as it is on disk (the choice holds the program's
// Windows-1252 text). 1 when a program started.
int16_t ShowFileWith(const FileViewerChoice& choice);

// ChooseFileViewer, then ShowFileWith.
int16_t ViewFile(ViewButton button, const std::string& name, const std::string& viewerPath = {});
