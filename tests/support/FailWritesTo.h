#pragma once
// File operations whose writes fail for files whose name holds a given
// text, as a disk that fills up while one file is written: the other files
// are written as usual.

#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/FileSystem.h"

class FailWritesTo : public FileOps {
public:
    explicit FailWritesTo(std::string part, int error = ENOSPC)
        : m_part(std::move(part)), m_error(error) {}
    ssize_t Write(int fd, const void* data, size_t size) override {
        char name[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t got = ::readlink(link.c_str(), name, sizeof name - 1);
        const std::string path = got > 0 ? std::string(name, static_cast<size_t>(got)) : std::string();
        const size_t slash = path.rfind('/');
        if (path.find(m_part, slash == std::string::npos ? 0 : slash) != std::string::npos) {
            errno = m_error;
            return -1;
        }
        return FileOps::Write(fd, data, size);
    }

private:
    std::string m_part;
    int m_error;
};
