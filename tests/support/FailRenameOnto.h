#pragma once
// File operations that fail the rename putting a file in place of one whose
// name ends with a given suffix: a save cut off just before that rename, or
// a disk that filled up for that file.

#include <cerrno>
#include <string>
#include <utility>

#include "platform/FileSystem.h"

class FailRenameOnto : public FileOps {
public:
    explicit FailRenameOnto(std::string suffix, int error = EIO)
        : m_suffix(std::move(suffix)), m_error(error) {}
    int Rename(const char* from, const char* to) override {
        const std::string target = to;
        if (target.size() >= m_suffix.size() &&
            target.compare(target.size() - m_suffix.size(), m_suffix.size(), m_suffix) == 0) {
            errno = m_error;
            return -1;
        }
        return FileOps::Rename(from, to);
    }

private:
    std::string m_suffix;
    int m_error;
};
