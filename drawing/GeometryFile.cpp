/*
 * Saves a drawing's construction geometry and reads it back, both through the same
 * GeometryObj::Serialize on an Archive in memory. Saving fills the archive first and then writes
 * its buffer to the path GeometryFilePath builds; reading loads the whole file into a string
 * before parsing it. File trouble leaves a diagnostic line on stderr, and the callers get kDone or
 * kFailed.
 */
#include "drawing/GeometryFile.h"

#include <iostream>
#include <optional>

#include "drawing/GraphicContainer.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"

std::filesystem::path GeometryFilePath(const std::string& drawingName) {
    const std::string& folder = theWorkspace().GetJobFolder();
    const std::string fileName = drawingName + kGeometryFileExtension;
    // The name is tested before it is joined to the folder; the empty path is the signal on which
    // SaveGeometryFile stops before any file is opened.
    if (folder.empty() || !SafeFileName(drawingName) || !SafeFileName(fileName)) return {};
    return FsPath(folder) / FsPath(fileName);
}

namespace {

// The diagnostic line of a file that could not be opened, made or written.
void ReportFileTrouble(const std::string& reason) {
    std::cerr << "File could not be opened " << reason << '\n';
}

}  // namespace

int16_t SaveGeometryFile(GraphicContainer& drawing) {
    OutputDevice& screen = theOutputDevice();
    const std::filesystem::path path = GeometryFilePath(drawing.GetName());
    if (path.empty()) {
        screen.ShowMessageCaption(Format("The drawing name %s cannot be used as a file name !",
                                         drawing.GetName().c_str()),
                                  "Warning");
        return kFailed;
    }
    Archive ar;
    drawing.GetGeometry().Serialize(ar);
    AtomicFileWriter file;
    std::string error;
    // The order matters: Commit is reached only when opening and writing have succeeded, and the
    // first failure skips the rest.
    if (!file.Open(path, &error) || !file.Write(ar.Buffer()) || !file.Commit(&error)) {
        ReportFileTrouble(file.Error());
        screen.ShowMessageCaption(FileNotWrittenText(path.string(), file.Reason()), "Warning");
        return kFailed;
    }
    return kDone;
}

int16_t ReadGeometryFile(GraphicContainer& drawing) {
    FileOpenRequest request;
    request.fileName = "*.geo";
    request.filter = "Job Files ( *.VLX) | *.db | All Files (*.db) |*.db ||";
    request.initialFolder = ThePaths().DataDir().string();
    const std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request);
    if (!chosen) return kFailed;
    return ReadGeometryFileAt(drawing, *chosen);
}

int16_t ReadGeometryFileAt(GraphicContainer& drawing, const std::string& path) {
    std::string bytes;
    std::string reason;
    if (ReadExistingFile(FsPath(path), bytes, &reason) != ReadStatus::kRead) {
        ReportFileTrouble(reason.empty() ? "No such file" : reason);
        return kFailed;
    }
    GeometryObj& geometry = drawing.GetGeometry();
    // Only an ArchiveError counts as a file of the wrong kind; any other exception passes on to
    // the caller.
    try {
        Archive ar(bytes);
        geometry.Serialize(ar);
    } catch (const ArchiveError&) {
        theOutputDevice().ShowMessageCaption(
            Format("The file %s is not a geometry file !", path.c_str()), "Warning");
        return kFailed;
    }
    // Reached only after a complete read. The search state is cleared because the store's contents
    // have changed, and the fit comes before Draw so that the elements are drawn in the new
    // extent.
    geometry.SetShown(1);
    geometry.SetActive(1);
    geometry.ClearSearchState();
    geometry.FitToViewExtent();
    geometry.Draw(kRasterDraw);
    return kDone;
}
