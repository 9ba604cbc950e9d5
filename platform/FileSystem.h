#pragma once
// File helpers over std::filesystem paths. None of them throws: each answers
// false (or nullopt) and, where asked, an error text.
//
// Every writer of a user's file goes through ReplaceFileContents or
// AtomicFileWriter, so a failed or interrupted save never leaves a half
// written file in place of the old one.

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
// or digits), and nothing else: not the new bytes of a write in place
// that was cut off (see CutOffWritesOf). Only for a target no save is
// writing now. Answers how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& target);

// What a write in place of `target` that was cut off (a crash, a kill)
// left beside it: the whole old bytes (".<name>.old-" and eight letters)
// and, when the write over the file may have begun, the whole new bytes
// (".<name>.tmp-" and the same letters). The file itself may then hold
// part of each. A kept copy without new bytes is one a failed write could
// not put back. Only for a target no save is writing now.
struct CutOffWrite {
    std::filesystem::path oldBytes;
    std::filesystem::path newBytes;  // empty when there is none
};
std::vector<CutOffWrite> CutOffWritesOf(const std::filesystem::path& target);
// A replace cut off (a crash, a kill, a lost power) is recorded beside its
// first file before any file it replaces is touched: every new file is
// whole and on disk by then. The next writer of any of its files, and the
// next open of a job in its folder, finishes it: each file gets its new
// bytes (by its own name or by any other name of the same file), and
// nothing of the replace stays. A file changed since by someone else is
// left as it is. Finishing it again after a second cut-off gives the same
// files.
// A write in place whose record is no longer where the index says: the
// folder of the name that wrote it was renamed, moved or removed since.
// The file may hold only part of that write.
struct LostReplace {
    std::filesystem::path file;    // the name it was found by
    std::filesystem::path record;  // where its record was
    std::filesystem::path pointer;  // the index's note of it
};
struct FinishedReplaces {
    std::vector<std::filesystem::path> finished;   // given their new bytes now
    std::vector<std::filesystem::path> completed;  // had them already (only the tidying was cut off)
    std::vector<std::filesystem::path> unchanged;  // changed since: left as they are
    std::string failure;  // why a replace could not be finished (it stays, for the next try)
    // Written over in place when finishing it failed: maybe not whole.
    std::vector<std::filesystem::path> notWhole;
    std::vector<LostReplace> lost;
    bool Empty() const {
        return finished.empty() && completed.empty() && unchanged.empty() && failure.empty() &&
               lost.empty();
    }
    void Add(const FinishedReplaces& other);
    // Whether `file` (by any of its names) is one the replace gave or had
    // given its new bytes.
    bool Covers(const std::filesystem::path& file) const;
    // Whether `file` (by any of its names) is one a lost write may have
    // left in part.
    bool Lost(const std::filesystem::path& file) const;
};
// The replaces cut off that concern `file` (by any of its names), or every
// one recorded in `folder`. A replace another process is doing now is left
// alone.
FinishedReplaces FinishCutOffReplaces(const std::filesystem::path& file);
FinishedReplaces FinishCutOffReplacesIn(const std::filesystem::path& folder);
// The one message that names what finishing did; empty when there is
// nothing to tell (only tidying was done).
std::string FinishedReplacesText(const FinishedReplaces& done);
// For a reader of a file no writer has opened yet in this run (the
// settings, the profile at start): finishes the replaces of `file` cut
// off before and removes what writers killed before their record left
// beside it, as a writer's Open does, and tells the user what was done.
FinishedReplaces FinishCutOffReplacesAndTell(const std::filesystem::path& file);
// Drops the index's notes of the lost writes in `done`, once the user has
// chosen to take their files as they stand, or they have been written
// whole since.
void ForgetLostReplaces(const FinishedReplaces& done);

// The other names `file` has in its own folder (hard links of it), by
// which earlier saves may have left their files beside it. Reached through
// a symbolic link, its own name in its folder is one of them.
std::vector<std::filesystem::path> OtherNamesInItsFolder(const std::filesystem::path& file);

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
    // touching the target's bytes yet: a writer of several files prepares
    // them all before it commits any, so that a full disk changes none of
    // them. A file to be written in place also gets its copy of the old
    // bytes and the room for the new ones here. Commit does this itself
    // when it was not done. Nothing more may be written once it is
    // prepared, and it holds no descriptor while it waits (unless it is to
    // be written over in place).
    bool Prepare(std::string* error = nullptr);
    bool Commit(std::string* error = nullptr);
    // Replaces the targets of several writers as one: each is prepared,
    // then one record of the whole set is put on disk, then every target
    // is replaced. A cut-off replace is finished from that record as a
    // whole (FinishCutOffReplaces). False with the failure; `failedAt`
    // gets the index of the writer that failed (those before it are
    // replaced when it failed at its commit, none when at its Prepare or
    // at the record: `replacedBefore` tells which).
    static bool CommitAll(std::span<AtomicFileWriter* const> writers, std::string* error = nullptr,
                          size_t* failedAt = nullptr, bool* replacedBefore = nullptr);
    // What the writer's Open finished of a replace of its file cut off
    // before (and told the user of).
    const FinishedReplaces& Finished() const { return m_finished; }

    // For a library that writes a whole file by itself (an archive): a
    // free name beside the file replaced, for the library to write to, and
    // the commit that takes that file's bytes as the new ones under the
    // same rule (links, other names, owner, group and mode kept). The file
    // written is gone afterwards, committed or not.
    std::filesystem::path StagingPath() const;
    bool CommitFrom(const std::filesystem::path& written, std::string* error = nullptr);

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
    bool KeepOldBytes();
    bool CommitInPlace();
    bool CommitPrepared();
    void DropNewBytes();
    void DropKeptCopy();
    void DropWriterMark(int markFd = -1);
    void Discard();

    std::filesystem::path m_target;  // the file renamed over (links followed)
    std::filesystem::path m_temp;
    int m_fd = -1;
    bool m_inPlace = false;  // the target is written over, not renamed over
    bool m_prepared = false;  // all bytes are in the temporary file, on disk
    std::filesystem::path m_kept;  // the whole old bytes of an in-place write
    dev_t m_dev = 0;               // the target's device and inode at Open (0: new file)
    ino_t m_oldIno = 0;
    ino_t m_newIno = 0;            // the temporary file's inode
    bool m_leftForRecovery = false;  // its new bytes and record stay for the next writer
    FinishedReplaces m_finished;
    std::filesystem::path m_mark;  // the index's mark of this writer (a file with other names)
    off_t m_reservedFrom = -1;     // the target's length before room was taken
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
    // Takes room on disk for a file (fallocate(2)).
    virtual int Fallocate(int fd, int mode, off_t offset, off_t length);
    // RenameNoReplace (platform/NoReplace.h): 0 or the error number.
    virtual int MoveNoReplace(const char* from, const char* to);
    virtual int Ftruncate(int fd, off_t length);
    virtual int Unlink(const char* path);
    virtual int Fchmod(int fd, mode_t mode);
};

// Moves `from` to `to` unless something is there already, through the
// installed FileOps: 0, EEXIST, or the system's error number.
int MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Installs `ops` for every writer; null restores the POSIX calls. The
// caller keeps ownership.
void SetFileOpsForTesting(FileOps* ops);

// FileOps that fails on request, with errno EIO unless told another.
class FailingFileOps : public FileOps {
public:
    int failWriteNumber = 0;       // the nth write call fails (1 is the first); 0 never
    int failWritesFrom = 0;        // every write call from the nth on fails; 0 never
    int failErrno = EIO;           // the error those writes fail with (ENOSPC: a full disk)
    // The process is killed (SIGKILL) at the nth write call, before it
    // writes; 0 never. For a child process of a test.
    int killAtWriteNumber = 0;
    bool failFlush = false;        // fsync of the written file fails
    bool failRename = false;       // the final rename fails
    size_t maxWriteBytes = 0;      // when > 0, each write takes at most this many bytes
    int interruptWriteNumber = 0;  // the nth write call fails with EINTR, writing nothing
    int writeCalls = 0;            // write calls so far
    // Every call that changes a file or a folder (write, cut to length,
    // flush, rename, move, removal, taking room) counts here; the process
    // is killed (SIGKILL) before the nth one; 0 never.
    int killAtCall = 0;
    int calls = 0;
    // Setting permission bits fails with this error (0: it does not), as
    // a file system that cannot keep them answers (EPERM, ENOTSUP).
    int chmodErrno = 0;
    // Permission checks answer from the owner's permission bits (EACCES
    // when a bit asked for is clear), as for the owner of every file who is
    // not root: a file or folder made read-only is refused even when the
    // tests run as root, who may write anything.
    bool ownerBitsOnly = false;
    // Giving a file another owner or group fails with EPERM, as it does
    // for a user who is not root.
    bool failChown = false;
    // A folder without hard links or a renaming that refuses to replace
    // (as a shared folder answers): moving without replacing fails with
    // EPERM.
    bool noHardLinks = false;

    // A disk with this many free bytes (negative: no limit): a write or a
    // taking of room past the free bytes fails with ENOSPC, as on a full
    // disk. Only bytes past a file's end, or past the room taken for it,
    // use free bytes; writing over a file's own bytes does not.
    long long diskRoom = -1;

    ssize_t Write(int fd, const void* data, size_t size) override;
    int Fsync(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Access(const char* path, int mode) override;
    int Fchown(int fd, uid_t owner, gid_t group) override;
    int Fallocate(int fd, int mode, off_t offset, off_t length) override;

    int MoveNoReplace(const char* from, const char* to) override;
    int Ftruncate(int fd, off_t length) override;
    int Unlink(const char* path) override;
    int Fchmod(int fd, mode_t mode) override;

private:
    void Count();
    // The room taken for each file (by inode) beyond what it holds.
    std::map<ino_t, off_t> m_taken;
    // Free bytes left for `fd` to grow to `end`; false with ENOSPC when
    // there are not enough.
    bool TakeRoom(int fd, off_t end, size_t* size, off_t from);
};

// Installs `ops` for its life and then the POSIX calls again.
class ScopedFileOps {
public:
    explicit ScopedFileOps(FileOps* ops) { SetFileOpsForTesting(ops); }
    ~ScopedFileOps() { SetFileOpsForTesting(nullptr); }
    ScopedFileOps(const ScopedFileOps&) = delete;
    ScopedFileOps& operator=(const ScopedFileOps&) = delete;
};
