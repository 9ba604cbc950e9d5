/*
 * Parses ELF shared objects and the loader's cache from their bytes, checking sizes and offsets
 * before they are used. ReadElfDynamic matches a file against this process's own ELF header, then
 * hands it to ReadDynamic in the 32-bit or 64-bit layout, which goes from program headers to
 * dynamic entries to the string table. LibraryCacheEntries is separate: it keeps the last cache
 * read in static storage under a mutex and searches it for a name.
 */
#include "certsrc/src/ElfDynamic.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace {

// Reads exactly `size` bytes at `offset`.
bool ReadAt(int fd, void* into, size_t size, uint64_t offset) {
    // pread may return fewer bytes than asked, hence the loop. End of file before `size` bytes
    // counts as failure, like an error.
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, off_t(offset));
        if (got <= 0) return false;
        bytes += got;
        size -= size_t(got);
        offset += uint64_t(got);
    }
    return true;
}

std::vector<std::string> SplitFolders(const std::string& list) {
    // "a::b" gives "a", "" and "b"; an empty list gives one empty entry, so the result is never
    // empty.
    std::vector<std::string> folders;
    size_t at = 0;
    for (;;) {
        const size_t colon = list.find(':', at);
        folders.push_back(list.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
        if (colon == std::string::npos) return folders;
        at = colon + 1;
    }
}

// The identification bytes and machine of this process's own objects.
struct Native {
    unsigned char elfClass;
    unsigned char data;
    uint16_t machine;
};

const Native& ThisProcess() {
    // Worked out once, at the first call. The walk stops at the first object with a loadable
    // segment at file offset 0, since the ELF header lies at the start of the file; the loader
    // reports the program itself first.
    static const Native native = [] {
        const ElfW(Ehdr)* header = nullptr;
        // The program's own header, as the loader mapped it.
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                for (int i = 0; i < info->dlpi_phnum; ++i)
                    if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_offset == 0) {
                        *static_cast<const ElfW(Ehdr)**>(out) =
                            reinterpret_cast<const ElfW(Ehdr)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                        return 1;
                    }
                return 0;
            },
            &header);
        Native n{};
        if (header) {
            n.elfClass = header->e_ident[EI_CLASS];
            n.data = header->e_ident[EI_DATA];
            n.machine = header->e_machine;
        }
        return n;
    }();
    return native;
}

template <typename Ehdr, typename Phdr, typename Dyn>
ElfDynamic ReadDynamic(int fd, const Ehdr& header, off_t fileSize) {
    ElfDynamic out;
    // The table is read straight into an array of Phdr, so its entry size must be exactly that.
    // The limit of 4096 bounds the allocation below.
    if (header.e_type != ET_DYN || header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0 ||
        header.e_phnum > 4096)
        return out;
    std::vector<Phdr> segments(header.e_phnum);
    if (!ReadAt(fd, segments.data(), segments.size() * sizeof(Phdr), header.e_phoff)) return out;
    const Phdr* dynamic = nullptr;
    for (const Phdr& segment : segments)
        if (segment.p_type == PT_DYNAMIC) dynamic = &segment;
    // A size beyond the file's own is caught here, before it can set the size of the allocation.
    if (!dynamic || dynamic->p_filesz == 0 || dynamic->p_filesz > uint64_t(fileSize)) {
        // A shared object that needs nothing (none is made without one).
        out.usable = true;
        return out;
    }
    std::vector<Dyn> entries(dynamic->p_filesz / sizeof(Dyn));
    if (!ReadAt(fd, entries.data(), entries.size() * sizeof(Dyn), dynamic->p_offset)) return out;
    uint64_t strtab = 0, strsz = 0, soname = 0, rpath = 0, runpath = 0;
    bool hasSoname = false;
    // Names are kept as offsets until the loop ends, because DT_STRTAB may come after the entries
    // that refer to it.
    std::vector<uint64_t> needed;
    for (const Dyn& entry : entries) {
        if (entry.d_tag == DT_NULL) break;
        switch (entry.d_tag) {
            case DT_STRTAB: strtab = entry.d_un.d_ptr; break;
            case DT_STRSZ: strsz = entry.d_un.d_val; break;
            case DT_NEEDED: needed.push_back(entry.d_un.d_val); break;
            case DT_SONAME: soname = entry.d_un.d_val; hasSoname = true; break;
            case DT_RPATH: rpath = entry.d_un.d_val; out.hasRpath = true; break;
            case DT_RUNPATH: runpath = entry.d_un.d_val; out.hasRunpath = true; break;
            case DT_FLAGS_1: out.noDefaultLibraries = (entry.d_un.d_val & DF_1_NODEFLIB) != 0; break;
            default: break;
        }
    }
    // The string table's address, as a place in the file.
    uint64_t strOffset = 0;
    bool placed = false;
    for (const Phdr& segment : segments)
        if (segment.p_type == PT_LOAD && strtab >= segment.p_vaddr && strtab < segment.p_vaddr + segment.p_filesz) {
            // With p_vaddr 0x1000, p_offset 0x800 and strtab 0x1234, the table lies at 0x800 +
            // 0x234 = 0xA34 in the file.
            strOffset = segment.p_offset + (strtab - segment.p_vaddr);
            placed = true;
        }
    if (!placed || strsz == 0 || strOffset + strsz > uint64_t(fileSize)) return out;
    std::string strings(strsz, '\0');
    if (!ReadAt(fd, strings.data(), strsz, strOffset)) return out;
    bool whole = true;
    // An offset outside the table yields an empty string and clears `whole`, so one bad name makes
    // the whole result unusable. strnlen stops at the table's end when the last string has no
    // terminator.
    auto text = [&](uint64_t at) {
        if (at >= strings.size()) {
            whole = false;
            return std::string();
        }
        return std::string(strings.c_str() + at, strnlen(strings.c_str() + at, strings.size() - at));
    };
    for (uint64_t at : needed) out.needed.push_back(text(at));
    if (hasSoname) out.soname = text(soname);
    if (out.hasRpath) out.rpath = SplitFolders(text(rpath));
    if (out.hasRunpath) out.runpath = SplitFolders(text(runpath));
    out.usable = whole;
    return out;
}

}  // namespace

ElfDynamic ReadElfDynamic(int fd) {
    struct stat info {};
    unsigned char ident[EI_NIDENT] = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ReadAt(fd, ident, sizeof ident, 0) ||
        std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return {};
    const Native& native = ThisProcess();
    // Equal byte order lets the fields be used without swapping, and the class must be known
    // before a header layout is chosen. The machine is compared after that, once the full header
    // is read.
    if (ident[EI_CLASS] != native.elfClass || ident[EI_DATA] != native.data) return {};
    if (ident[EI_CLASS] == ELFCLASS64) {
        Elf64_Ehdr header{};
        if (!ReadAt(fd, &header, sizeof header, 0) || header.e_machine != native.machine) return {};
        return ReadDynamic<Elf64_Ehdr, Elf64_Phdr, Elf64_Dyn>(fd, header, info.st_size);
    }
    Elf32_Ehdr header{};
    if (!ReadAt(fd, &header, sizeof header, 0) || header.e_machine != native.machine) return {};
    return ReadDynamic<Elf32_Ehdr, Elf32_Phdr, Elf32_Dyn>(fd, header, info.st_size);
}

std::vector<std::string> LibraryCacheEntries(const std::string& name, const std::string& cache) {
    // The cache is read once a run (ldconfig writes a new file and renames
    // it over the old, so a new one is a new inode).
    struct Read {
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
        std::string bytes;
    };
    static std::mutex mutex;
    static Read read;
    // Held to the end of the call, since `bytes` below refers into the shared copy, which another
    // thread could otherwise replace.
    std::lock_guard<std::mutex> lock(mutex);
    const int fd = ::open(cache.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size > (64 << 20)) {
        ::close(fd);
        return {};
    }
    if (read.path != cache || read.device != info.st_dev || read.inode != info.st_ino) {
        read = Read{cache, info.st_dev, info.st_ino, std::string(size_t(info.st_size), '\0')};
        // A failed read leaves no bytes, which the size test below turns into an empty result.
        if (!ReadAt(fd, read.bytes.data(), read.bytes.size(), 0)) read.bytes.clear();
    }
    ::close(fd);
    const std::string& bytes = read.bytes;
    // The new format, alone or after the old one's entries.
    static constexpr char kNew[] = "glibc-ld.so.cache1.1";
    static constexpr char kOld[] = "ld.so-1.7.0";
    size_t start = 0;
    if (bytes.compare(0, sizeof kOld - 1, kOld) == 0 && bytes.size() >= 16) {
        uint32_t oldCount = 0;
        std::memcpy(&oldCount, bytes.data() + 12, 4);
        // The old part is a 16-byte header and 12 bytes an entry, and the new one starts at the
        // next multiple of 8: 3 entries end at 16 + 36 = 52, so it starts at 56.
        start = 16 + size_t(oldCount) * 12;
        start = (start + 7) & ~size_t(7);
    }
    if (bytes.size() < start + 48 || bytes.compare(start, sizeof kNew - 1, kNew) != 0) return {};
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + start + 20, 4);
    constexpr size_t kEntry = 24;
    // Dividing the space left after the 48-byte header keeps the test free of overflow: 2400 bytes
    // allow at most 100 entries.
    if (count > (bytes.size() - start - 48) / kEntry) return {};
    auto text = [&](uint32_t at) {
        // String offsets count from the start of the new format's header, not from the start of
        // the file, so `start` is added.
        const size_t from = start + at;
        if (from >= bytes.size()) return std::string();
        return std::string(bytes.c_str() + from, strnlen(bytes.c_str() + from, bytes.size() - from));
    };
    std::vector<std::string> files;
    // The name's offset is at byte 4 of an entry and the path's at byte 8. Every match is kept, so
    // one name can give several files.
    for (uint32_t i = 0; i < count; ++i) {
        const char* entry = bytes.data() + start + 48 + size_t(i) * kEntry;
        uint32_t key = 0, value = 0;
        std::memcpy(&key, entry + 4, 4);
        std::memcpy(&value, entry + 8, 4);
        if (text(key) == name) files.push_back(text(value));
    }
    return files;
}
