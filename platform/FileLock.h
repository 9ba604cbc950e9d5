#pragma once
// A lock that keeps a file to one writing process: an advisory lock
// (flock) on a small lock file beside it, named "." + the file's name +
// ".lock", which holds the holder's process id and host. The system drops
// the lock when the process ends, however it ends, so a crash never leaves
// the file locked; the lock file a crash left is taken over by the next
// process, and a release removes it.
//
// The lock belongs to the file itself, not to the name it was reached by:
// a path through a symbolic link (to the file or to a folder above it)
// finds the lock of the real file, and an existing file is locked itself
// as well, so every path to one job, through any of its hard links too,
// meets one lock.

#include <filesystem>
#include <string>

// Who holds a lock, as its lock file says.
struct LockHolder {
    long pid = 0;      // 0 when the holder has not written it (yet)
    std::string host;  // printable characters only; empty when unknown
};

class FileLock {
public:
    enum class Outcome {
        kTaken,        // this object holds the lock
        kHeld,         // another holder has it
        kUnavailable,  // no lock can be had here (a read-only folder, a
                       // file system without locks); nobody holds it
        kBlocked,      // the lock file's name is taken by something that is
                       // no regular file (a folder, a link, a device): who
                       // holds the file cannot be told
    };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock of `target` (the file need not exist), dropping any
    // other lock this object holds; taking the lock it holds already keeps
    // it. Another holder in this process or another one refuses it: kHeld
    // with `holder` filled. `reason` gets the system's reason of
    // kUnavailable and kBlocked.
    Outcome Take(const std::filesystem::path& target, LockHolder* holder = nullptr,
                 std::string* reason = nullptr);
    // Drops the lock and removes its lock file; nothing when none is held.
    void Release();
    bool Holds() const { return m_fd >= 0; }
    // Whether the lock file this object holds is still the one under the
    // lock's name (same device and inode): this copy's own lock, whatever
    // its holder line says. False when none is held or the file has gone.
    bool OwnsLockFile() const;
    // Why the holder line could not be written when the lock was taken (a
    // full disk); empty when it was, or when the folder is only read.
    const std::string& HolderError() const { return m_holderError; }
    // Writes the holder line again after it could not be; true once
    // written.
    bool WriteHolderAgain();
    // Makes every holder line written fail with `err` (0: written again as
    // usual), as a full disk does.
    static void FailHolderWritesForTesting(int err);
    // The file whose lock is held, its links resolved; empty when none.
    const std::filesystem::path& Target() const { return m_target; }

    // The lock file of `target`, beside the real file (links resolved).
    static std::filesystem::path LockPath(const std::filesystem::path& target);
    // `target` with every symbolic link on its way resolved: the folder's
    // and the file's own, also one whose end does not exist (yet).
    static std::filesystem::path RealFile(const std::filesystem::path& target);
    // This machine's name as the lock files write it.
    static std::string HostName();

private:
    int m_fd = -1;
    int m_fileFd = -1;  // the file itself, locked too (so every name of it meets one lock)
    std::filesystem::path m_target;
    std::filesystem::path m_lockPath;
    std::string m_holderError;
};
