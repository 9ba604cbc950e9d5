#pragma once
// Pack And Go and its counterpart: the signed files and their contents are
// gathered in the data folder's sign/ folder and written into
// signedfiles.zip under the entry folder "vlxdata/sign/"; a receiver's
// archive is unpacked into the data folder's verify/ folder, where the
// files of "vlxdata/sign" are listed for verifying. Archives are written
// and read with libzip, never through a command line. No Qt here.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SignedBytes;

namespace signpack {

std::filesystem::path SignFolder();    // <data>/sign
std::filesystem::path VerifyFolder();  // <data>/verify
std::filesystem::path ArchivePath();   // <data>/signedfiles.zip

// The folder in the archive that holds the signed files.
inline constexpr const char* kEntryFolder = "vlxdata/sign/";

// Removes the files (not the folders) directly in `folder`.
void RemoveFilesIn(const std::filesystem::path& folder);

// A file as it stood at one moment: a write to it, or another file put in
// its place, changes one of these.
struct FileState {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // ns
    std::int64_t changed = 0;   // ns, the inode's change time (no one can set it back)
    bool operator==(const FileState& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified == other.modified && changed == other.changed;
    }
    bool operator!=(const FileState& other) const { return !(*this == other); }
};
std::optional<FileState> StateOf(const std::filesystem::path& file);

// One file of an archive: where its bytes are, and its name there.
struct ArchiveEntry {
    std::filesystem::path source;
    std::string name;
    // Whether the file is worth deflating, when the caller has judged it
    // already (as WriteArchive would: by its first 64 KB).
    std::optional<bool> worthDeflating = std::nullopt;
    // The file as it was checked: its bytes go into the archive only while
    // it is still that file, unchanged, from the first byte read to the last.
    std::optional<FileState> checked = std::nullopt;
    // What its signature vouches for (the digest of the content it signs):
    // the bytes read into the archive must be those, or it is taken for a
    // file that changed. A file can change with its times as they were
    // (written through a shared memory map), so its state alone cannot say.
    std::shared_ptr<const SignedBytes> signedBytes = nullptr;
    // Bytes already read and verified (a signature): packed as they are,
    // `source` only naming them.
    std::shared_ptr<const std::string> bytes = nullptr;
};

// Writes `archive` holding the entries in order, at the strongest
// compression (a file that does not shrink is stored). The archive is written beside its target and renamed when
// complete, so a failure leaves none. False with a reason; when the reason
// is an entry's file that is no longer as it was checked, `changed` (when
// given) names that file. A long write shows the progress bar.
bool WriteArchive(const std::vector<ArchiveEntry>& entries, const std::filesystem::path& archive,
                  std::string& error, std::filesystem::path* changed = nullptr);

// True for an entry name that may be extracted: relative, "/"-separated,
// with no "..", no "." or empty part, no leading "/", no drive letter and
// no backslash.
bool IsSafeEntryName(std::string_view name);

// Bounds of unpacking, checked on the sizes an archive records before
// anything is written: the entries together at most 2 GiB (the largest
// file the program signs, with room to spare), and an entry above 1 MiB
// compressed no more than 1000 to 1.
inline constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t(2) << 30;
inline constexpr std::uint64_t kMaxCompressionRatio = 1000;
inline constexpr std::uint64_t kRatioCheckedFrom = std::uint64_t(1) << 20;

// What ExtractArchive did.
struct Extraction {
    bool opened = false;
    std::string error;                // why the archive could not be read
    std::vector<std::string> refused;  // entries left out, in archive order (a reason after some)
};
// Extracts the plain files of `archive` with safe names under `into`;
// every other entry (a link, a device, an unsafe name) is left out and
// named. Nothing is written outside `into`.
Extraction ExtractArchive(const std::filesystem::path& archive, const std::filesystem::path& into);

}  // namespace signpack

// "Pack And Go" opened: makes the data folder and its sign/ folder and
// empties the sign folder. An earlier archive stays: it goes only when a
// new one is written in its place (then under any spelling of its name).
void PreparePackFolders();

// "Pack && Go": writes signedfiles.zip holding each listed file (a PDF; or
// a .p7s and its content file) under "vlxdata/sign/", and empties the sign
// folder. Files of one name from different folders go under
// "vlxdata/sign/<folder>/" (as many of the folder's parts as tell them
// apart). A signature whose content file is missing, a pair or PDF whose
// signature no longer verifies, and a name not found, are left out and
// named. The user is told whether the archive was written. 1 when it was
// written with every listed file.
int16_t PackAndGo(const std::vector<std::string>& signedNames);

// Verify Multiple File's unpacking of `archive` (core path): empties the
// verify folders, extracts, names the entries left out, asks "Extract the
// Zip File ? " and then copies the files of verify/vlxdata/sign into
// verify/; the files of its folders (files of one name) stay where they
// lie. Answers the core paths to list: each once for every one of ".pdf",
// ".p7m" and ".p7s" its name holds.
std::vector<std::string> UnpackForVerifying(const std::string& archive);
