/*
 * Shows a file from the signing and verifying dialogs in two steps. ChooseFileViewer only decides,
 * from the button and the name, and starts nothing; ShowFileWith takes that choice, turns the name
 * into the one on disk and starts the program. The FileViewerChoice between them carries
 * everything the second step needs, and an empty name travels through as kNone and ends as 0.
 */
#include "certsrc/src/FileViewing.h"

#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/SigningTypes.h"
#include "model/Workspace.h"
#include "output/ReportViewers.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

std::string TrimmedBlanksOf(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // A text of spaces and tabs alone comes back empty, which ChooseFileViewer treats as no viewer
    // path given.
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

void ViewerMessage(const char* text, const char* caption, MsgIcon icon) {
    Messages().MessageBox(text, caption, MsgButtons::Ok, icon);
}

}  // namespace

FileViewerChoice ChooseFileViewer(ViewButton button, const std::string& name,
                                  const std::string& viewerPath) {
    FileViewerChoice choice;
    if (name.empty()) return choice;
    choice.argument = name;
    const bool verifying = button == ViewButton::kVerifyView || button == ViewButton::kVerifyFilesView;
    // A signature's viewer shows the signed file: "x.tif.p7s" shows x.tif,
    // "mainsht.pdf.p7m" the PDF it signs.
    if (verifying && IsSignatureFileName(name)) {
        choice.argument = name.substr(0, name.size() - 4);
        choice.kind = NameHolds(choice.argument, ".pdf")   ? ViewerKind::kPdfReader
                      : NameHolds(choice.argument, ".tif") ? ViewerKind::kImageViewer
                                                           : ViewerKind::kTextEditor;
        return choice;
    }
    if (NameHolds(name, ".pdf")) {
        choice.kind = ViewerKind::kPdfReader;
        // The viewer path counts only for a PDF opened with this button; a blank one leaves the
        // PDF reader chosen above in place.
        if (button == ViewButton::kVerifyFilesView) {
            const std::string given = TrimmedBlanksOf(viewerPath);
            if (!given.empty()) {
                choice.kind = ViewerKind::kGivenProgram;
                choice.program = given;
            }
        }
        return choice;
    }
    if (verifying)
        choice.argument = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    // The confirmation's button takes the image viewer for every name that gets this far:
    // "mainsht.txt" goes there from kConfirmView, but to the text editor from kSignView.
    if (NameHolds(name, ".tif") || button == ViewButton::kConfirmView)
        choice.kind = ViewerKind::kImageViewer;
    else
        choice.kind = ViewerKind::kTextEditor;
    return choice;
}

int16_t ShowFileWith(const FileViewerChoice& choice) {
    // The dialogs hold names as the program's texts do (Windows-1252); an
    // outside program gets the file's name as it is on disk.
    const std::string argument = FsPath(choice.argument).string();
    switch (choice.kind) {
        case ViewerKind::kNone:
            return 0;
        case ViewerKind::kGivenProgram:
            return TheLauncher().Start(FsPath(choice.program).string(), {argument}, false, nullptr) ? 1 : 0;
        case ViewerKind::kPdfReader: {
            Workspace& workspace = theWorkspace();
            // The search runs only when the workspace holds no path yet. The path is then read
            // again below, since the search may have set it, and FindProgram also catches a stored
            // path whose program is gone.
            const bool found = !workspace.GetPdfReaderPath().empty() || workspace.FindPdfReader() == 1;
            if (!found || !FindProgram(workspace.GetPdfReaderPath())) {
                ViewerMessage("The Acrobat Reader is not installed !", "Info", MsgIcon::Information);
                return 0;
            }
            return ShowPdfFile(argument) ? 1 : 0;
        }
        case ViewerKind::kImageViewer: {
            // The exit code is received but not looked at: 1 means the viewer started, however it
            // ended.
            int exitCode = -1;
            if (!TheLauncher().StartRole(LaunchRole::ImageViewer, {argument}, true, &exitCode)) {
                ViewerMessage("Error", "Error", MsgIcon::Error);
                return 0;
            }
            return 1;
        }
        case ViewerKind::kTextEditor:
            return ShowTextFile(argument) ? 1 : 0;
    }
    // Every enumerator returns inside the switch, so only a value outside ViewerKind comes here.
    return 0;
}

int16_t ViewFile(ViewButton button, const std::string& name, const std::string& viewerPath) {
    return ShowFileWith(ChooseFileViewer(button, name, viewerPath));
}
