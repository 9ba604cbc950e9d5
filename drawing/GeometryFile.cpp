#include "drawing/GeometryFile.h"

#include "model/Workspace.h"
#include "platform/Paths.h"

std::filesystem::path GeometryFilePath(const std::string& drawingName) {
    const std::string& folder = theWorkspace().GetJobFolder();
    const std::string fileName = drawingName + kGeometryFileExtension;
    if (folder.empty() || !SafeFileName(drawingName) || !SafeFileName(fileName)) return {};
    return FsPath(folder) / FsPath(fileName);
}
