#pragma once
// Where a drawing's construction geometry is saved: the file named after
// the drawing in the job folder. The only place that builds that name.

#include <cstdint>
#include <filesystem>
#include <string>

// Extension of construction-geometry files.
constexpr const char* kGeometryFileExtension = ".geo";

// <job folder>/<drawing name>.geo. Empty without a job folder, and for a
// drawing name that is not a plain file name (a name from an imported
// layer may hold anything): nothing may then be written.
std::filesystem::path GeometryFilePath(const std::string& drawingName);

class GraphicContainer;

// Save Geometry File: the drawing's construction geometry replaces its
// file, or, when it cannot, the old file stays and the user is told. 1 when
// saved.
int16_t SaveGeometryFile(GraphicContainer& drawing);

// Read Geometry File: asks for a file and appends its elements to the
// drawing's, then shows them fitted to the view. 1 when read; 0 on Cancel,
// for a file that cannot be read, and for one that is no geometry file (the
// drawing then unchanged).
int16_t ReadGeometryFile(GraphicContainer& drawing);
// The same for a file already chosen.
int16_t ReadGeometryFileAt(GraphicContainer& drawing, const std::string& path);
