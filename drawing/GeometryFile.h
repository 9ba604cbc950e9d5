#pragma once
// Where a drawing's construction geometry is saved: the file named after
// the drawing in the job folder. The only place that builds that name.

#include <filesystem>
#include <string>

// Extension of construction-geometry files.
constexpr const char* kGeometryFileExtension = ".geo";

// <job folder>/<drawing name>.geo. Empty without a job folder, and for a
// drawing name that is not a plain file name (a name from an imported
// layer may hold anything): nothing may then be written.
std::filesystem::path GeometryFilePath(const std::string& drawingName);
