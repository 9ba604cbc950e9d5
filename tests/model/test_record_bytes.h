#pragma once
// Storing and reading inline records of older file versions.

#include <cstdint>
#include <cstring>
#include <string>

#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Object.h"
#include "support/RecordBytes.h"


// The inline record of a value, as its owner writes it. Serialize is not
// const in the object model; storing does not change the value.
inline std::string StoreRecord(const CObject& value) {
    Archive ar;
    const_cast<CObject&>(value).Serialize(ar);
    return ar.Buffer();
}

// Reads an inline record as a file of `version` holds it; true when the
// record used every byte.
inline bool LoadRecord(Workspace& workspace, CObject& value, const std::string& bytes,
                       uint8_t version) {
    workspace.SetVersionRead(version);
    Archive ar(bytes);
    value.Serialize(ar);
    return ar.AtEnd();
}
