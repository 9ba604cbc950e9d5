#pragma once
// What the dynamic loader reads from a shared library before it maps it:
// the libraries it needs, the folders it names to find them in (RPATH,
// RUNPATH), its own name (SONAME) and whether it forbids the system's
// folders; and the system's list of libraries (/etc/ld.so.cache). Read
// from the file's bytes alone: nothing is loaded or run.

#include <string>
#include <vector>

struct ElfDynamic {
    // An ELF shared object of this process's class, byte order and machine
    // (the loader passes over any other file of the name it looks for).
    bool usable = false;
    std::string soname;
    std::vector<std::string> needed;
    // The folders of DT_RPATH and DT_RUNPATH, split at ':' (an empty
    // entry is kept: the loader takes it for the current folder).
    bool hasRpath = false;
    bool hasRunpath = false;
    std::vector<std::string> rpath;
    std::vector<std::string> runpath;
    // DF_1_NODEFLIB: neither the cache nor the system's folders are searched.
    bool noDefaultLibraries = false;
};

// The dynamic section of the file open at `fd` (read with pread; the
// offset is left alone). A file that is no usable shared object gives
// `usable` false.
ElfDynamic ReadElfDynamic(int fd);

// The files /etc/ld.so.cache (or `cache`) lists for the library `name`,
// in the order listed; none when the cache cannot be read.
std::vector<std::string> LibraryCacheEntries(const std::string& name,
                                             const std::string& cache = "/etc/ld.so.cache");
