#pragma once

// Job > Save, Exit, and the job opened again: the job's bytes as saved
// read into a new job store, which becomes the open one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Archive.h"

inline std::unique_ptr<MapObj> SavedAndReopened(Workspace& workspace, MapObj& store) {
    workspace.SetVersionRead(workspace.GetVersionWritten());
    Archive out;
    store.Serialize(out);
    const std::string bytes = out.TakeBuffer();
    auto reopened = std::make_unique<MapObj>();
    SetMapObj(reopened.get());
    Archive in(bytes);
    reopened->Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    return reopened;
}
