#pragma once
// A folder made read-only for the length of a test, as a job's folder
// becomes when a disk is write-protected or its rights change. Root may
// write anything, so while it lives every permission check answers from
// the owner's bits (through the file-operations seam).

#include <filesystem>
#include <utility>

#include "platform/FileSystem.h"

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {
        m_ops.ownerBitsOnly = true;
        SetFileOpsForTesting(&m_ops);
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    }
    ~ReadOnlyFolder() {
        std::error_code ec;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
        SetFileOpsForTesting(nullptr);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::filesystem::path m_folder;
    FailingFileOps m_ops;
};
