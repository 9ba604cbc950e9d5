#pragma once
// File helpers over std::filesystem paths. None of them throws: each answers
// false (or nullopt) and, where asked, an error text.
//
// Every writer of a user's file goes through ReplaceFileContents or
// AtomicFileWriter, so a failed or interrupted save never leaves a half
// written file in place of the old one.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// True when `path` is a regular file (after following links).
bool FileExists(const std::filesystem::path& path);
// Size of a regular file; nullopt when there is none.
std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path);
// Copies the bytes of the regular file `from`. Without `overwrite` it fails
// when `to` exists; with it, `to` is replaced atomically as by
// ReplaceFileContents (keeping its permission bits). A new file gets 0644
// less the umask. On failure nothing is left at `to` that was not there.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite,
              std::string* error = nullptr);
// Removes a file (not a folder). False when there was none or it stays.
bool RemoveFile(const std::filesystem::path& path);
// Removes the temporary files that saves of `target` left beside it when
// they were cut off before their rename (".<name>.tmp-" and eight letters
// or digits), and nothing else. Only for a target no save is writing now.
// Answers how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& target);
// True when the existing file can be written, or files can be made in the
// existing folder.
bool IsWritable(const std::filesystem::path& path);
// Reads all bytes of a file. On failure `out` is empty.
bool ReadFile(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);

// Reads all bytes of a file, telling a file that is not there from one that
// is there but cannot be read. `reason` gets the system's reason alone
// ("Permission denied"). On failure `out` is empty.
enum class ReadStatus { kRead, kMissing, kUnreadable };
ReadStatus ReadExistingFile(const std::filesystem::path& path, std::string& out,
                            std::string* reason = nullptr);

// Replaces `target` with `bytes` atomically: the bytes go to a new temporary
// file in the same folder, are flushed to disk, and the temporary file is
// renamed over the target. The old file's permission bits, owner and group
// are kept; a new file gets 0644 less the umask. A link is followed, so the
// file it points to is replaced and the link stays; a link whose target is
// missing makes that target. An existing file that we may not write is left
// alone (a file the user made read-only is not silently replaced).
// A file with more than one name (hard links), or whose owner or group a
// new file of ours cannot take, is written over in place instead, once the
// new bytes are whole on disk beside it, with a copy of the old bytes kept
// until the write is done: its other names, owner and group stay.
// On failure the old file stays byte for byte, no temporary file is left,
// and the answer is false with an error text. (Only when an in-place write
// failed and even putting the old bytes back failed does the copy stay; the
// error names it.)
bool ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error = nullptr);

// The same replace for writers that produce their bytes piece by piece.
// Writes are buffered; the first failure sticks, later writes do nothing,
// and Commit answers false with that failure. Destroying the writer without
// a successful Commit removes the temporary file and leaves the target as
// it was.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Open(const std::filesystem::path& target, std::string* error = nullptr);
    bool Write(std::string_view bytes);
    // Puts every byte written into the temporary file and on disk, without
    // touching the target yet: a writer of several files prepares them all
    // before it commits any, so that a full disk changes none of them.
    // Commit does this itself when it was not done. Nothing more may be
    // written once it is prepared, and it holds no descriptor while it
    // waits (unless it is to be written over in place).
    bool Prepare(std::string* error = nullptr);
    bool Commit(std::string* error = nullptr);

    bool IsOpen() const { return m_fd >= 0; }
    // Text of the first failure; empty while all is well.
    const std::string& Error() const { return m_error; }
    // The same failure without the file's name ("write failed: No space
    // left on device"), for messages that name the file themselves.
    const std::string& Reason() const { return m_reason; }

private:
    // Keeps the first failure only.
    void NoteFailure(const std::string& what, int err);
    bool Fail(const std::string& what, int err);
    bool FlushBuffer();
    bool CommitInPlace();
    void Discard();

    std::filesystem::path m_target;  // the file renamed over (links followed)
    std::filesystem::path m_temp;
    int m_fd = -1;
    bool m_inPlace = false;  // the target is written over, not renamed over
    bool m_prepared = false;  // all bytes are in the temporary file, on disk
    std::string m_buffer;
    std::string m_error;
    std::string m_reason;
};

// The system calls the writers above and IsWritable use, so tests can make
// them fail. The default does the plain POSIX calls.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Rename(const char* from, const char* to);
    // The permission check of access(2): every "may this be written" asks
    // here, for files and for folders new files are made in.
    virtual int Access(const char* path, int mode);
    // Gives a new file the owner and group of the file it replaces.
    virtual int Fchown(int fd, uid_t owner, gid_t group);
};

// Installs `ops` for every writer; null restores the POSIX calls. The
// caller keeps ownership.
void SetFileOpsForTesting(FileOps* ops);

// FileOps that fails on request, with errno EIO.
class FailingFileOps : public FileOps {
public:
    int failWriteNumber = 0;       // the nth write call fails (1 is the first); 0 never
    int failWritesFrom = 0;        // every write call from the nth on fails; 0 never
    bool failFlush = false;        // fsync of the written file fails
    bool failRename = false;       // the final rename fails
    size_t maxWriteBytes = 0;      // when > 0, each write takes at most this many bytes
    int interruptWriteNumber = 0;  // the nth write call fails with EINTR, writing nothing
    int writeCalls = 0;            // write calls so far
    // Permission checks answer from the owner's permission bits (EACCES
    // when a bit asked for is clear), as for the owner of every file who is
    // not root: a file or folder made read-only is refused even when the
    // tests run as root, who may write anything.
    bool ownerBitsOnly = false;
    // Giving a file another owner or group fails with EPERM, as it does
    // for a user who is not root.
    bool failChown = false;

    ssize_t Write(int fd, const void* data, size_t size) override;
    int Fsync(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Access(const char* path, int mode) override;
    int Fchown(int fd, uid_t owner, gid_t group) override;
};

// Installs `ops` for its life and then the POSIX calls again.
class ScopedFileOps {
public:
    explicit ScopedFileOps(FileOps* ops) { SetFileOpsForTesting(ops); }
    ~ScopedFileOps() { SetFileOpsForTesting(nullptr); }
    ScopedFileOps(const ScopedFileOps&) = delete;
    ScopedFileOps& operator=(const ScopedFileOps&) = delete;
};
