#pragma once
// A job file as saved, read into a store of its own beside the job that is
// open: its store and workspace are the current ones again afterwards.

#include <filesystem>

#include "model/MapObj.h"
#include "model/Workspace.h"

// True when the file loaded into `store`.
inline bool ReadSavedJob(const std::filesystem::path& file, MapObj& store) {
    MapObj* open = theMapObj();
    Workspace& workspace = theWorkspace();
    Workspace reader;
    SetWorkspace(&reader);
    SetMapObj(&store);
    const bool loaded = store.LoadFile(file) == 1;
    SetMapObj(open);
    SetWorkspace(&workspace);
    return loaded;
}
