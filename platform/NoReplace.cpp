#include "platform/NoReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace fs = std::filesystem;

int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // A file system that cannot refuse in the rename itself falls back on
    // a link, which fails when the name is taken.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) != 0) {
        const int err = errno;
        // Both names on one file: the new one goes, the file stays where it was.
        ::unlink(to.c_str());
        return err;
    }
    return 0;
}

fs::path NumberedName(const fs::path& first, int n) {
    if (n <= 1) return first;
    const std::string name = first.filename().string();
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    return first.parent_path() / (stem + "-" + std::to_string(n) + ext);
}
