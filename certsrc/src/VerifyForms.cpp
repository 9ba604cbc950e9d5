/*
 * Keeps the state behind the verify and packing dialogs and turns each user action into calls on
 * the code that chooses, verifies, views and packs files. A verification fills a VerifyRecord, and
 * BoxesOf derives the texts to show from it. The multiple-file form holds its entries and their
 * records as two lists matched by place, so an insertion or removal must touch both. Commands
 * reach the dialogs through one global service pointer, with a stand-by service whose dialogs
 * close at once.
 */
#include "certsrc/src/VerifyForms.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>

#include "certsrc/src/FileViewing.h"
#include "certsrc/src/SignedPack.h"
#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/SigningTypes.h"
#include "certsrc/src/TokenOperations.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

class ClosingVerifyDialogs final : public VerifyDialogService {
public:
    void RunVerifyDialog() override {}
    void RunVerifyFilesDialog() override {}
    void RunPackDialog(const std::vector<std::string>&) override {}
};

// Null while no service is installed; VerifyDialogs then hands out its own fallback. Not owned
// here.
VerifyDialogService* g_verifyDialogs = nullptr;

// Cuts after the last slash of either kind: "in/a.zip" has its slash at 2, giving "a.zip". A path
// without one is returned whole.
std::string EntryNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The list box's order: letter case ignored.
bool ListsBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // above 127 can have.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// View File of a signed file: an attached ".p7m" shows the content it
// carries, written out; any other the file its name gives.
void ViewSignedFile(ViewButton button, const std::string& file, const std::string& viewerPath) {
    // The viewer is chosen by the signed file's own name, before any content is written out, so a
    // file without a viewer leaves nothing behind. Only the argument is replaced afterwards.
    FileViewerChoice choice = ChooseFileViewer(button, file, viewerPath);
    if (choice.kind == ViewerKind::kNone) return;
    if (IsAttachedSignatureName(file)) {
        const std::optional<std::string> written = SignedContentForViewing(file);
        if (!written) return;
        choice.argument = *written;
    }
    ShowFileWith(choice);
}

constexpr const char* kViewerFilter = "Adobe Reader (*.exe)|*.exe|ALL Files (*.*)|*.* ||";

}  // namespace

VerifyBoxes BoxesOf(const VerifyRecord& record) {
    VerifyBoxes boxes;
    boxes.status = record.status;
    // Stopping here leaves the signer's boxes empty, so no name or trust text appears for a
    // signature that did not hold.
    if (!record.signatureHolds) return boxes;
    boxes.signingTime = record.signingTime;
    boxes.revocation = record.revocation;
    boxes.trust = record.trust;
    const SignerNameParts parts = SplitSignerName(record.signerName);
    boxes.country = parts.country;
    boxes.organisation = parts.organisation;
    boxes.name = parts.name;
    boxes.email = parts.email;
    return boxes;
}

void ShowRecordCertificate(const VerifyRecord& record) {
    const std::string description = DescribeCertificateDer(record.certificate);
    if (description.empty()) {
        Messages().MessageBox("Error", "Error", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    TokenDialogs().ShowCertificate(description);
}

// ---- "Verify Dialog" --------------------------------------------------------

VerifyForm::VerifyForm() : m_viewerPath(TheLauncher().RoleProgram(LaunchRole::PdfReader)) {}

bool VerifyForm::Browse() {
    std::string path;
    if (!BrowseForFile(path, 1, "*.p7m", kVerifyFileFilter)) return false;
    ChooseFile(path);
    return true;
}

void VerifyForm::ChooseFile(std::string_view path) {
    const size_t first = path.find_first_not_of(' ');
    const size_t last = path.find_last_not_of(' ');
    m_valid = 0;
    // Only spaces are trimmed. "  a.pdf " gives first 2 and last 6, so 5 characters are kept:
    // "a.pdf". Empty or all-blank input finds no first character and leaves the file empty, which
    // Verify and ViewFile check for.
    m_file = first == std::string_view::npos ? std::string() : std::string(path.substr(first, last - first + 1));
    m_viewerEnabled = NameHolds(m_file, ".pdf");
}

bool VerifyForm::BrowseViewer() {
    const char* filter = NameHolds(m_file, ".tif") ? "Tiff Reader path (*.exe)|*.exe|All Files (*.*)|*.* ||"
                                                   : "PDF Reader Path (*.exe)|*.exe|All Files (*.*)|*.* ||";
    std::string path;
    // A cancelled request returns before the assignment, so the earlier viewer path stays.
    if (!BrowseForFile(path, 1, "*.exe", filter)) return false;
    m_viewerPath = path;
    return true;
}

void VerifyForm::ClearResult() {
    m_record = VerifyRecord{};
    m_boxes = VerifyBoxes{};
    m_valid = 0;
}

void VerifyForm::Verify() {
    ClearResult();
    if (m_file.empty()) {
        m_boxes.status = kNoFileChosenText;
        Messages().MessageBox(kNoFileChosenText, "Warning", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // ClearResult has reset the whole record, so the file name must be set after it and before
    // VerifyFile, which gets its input and leaves its outcome in the same record.
    m_record.file = m_file;
    m_valid = VerifyFile(m_record);
    m_boxes = BoxesOf(m_record);
}

void VerifyForm::ViewFile() const {
    if (m_file.empty()) return;
    ViewSignedFile(ViewButton::kVerifyView, m_file, {});
}

void VerifyForm::ViewCertificate() const { ShowRecordCertificate(m_record); }

// ---- "Verify Multiple Files" ------------------------------------------------

std::string EntryFile(std::string_view entry) {
    // "a.p7s-->Verified Successfully" gives "a.p7s"; an entry not verified yet has no arrow and is
    // returned whole.
    const size_t arrow = entry.find("-->");
    return std::string(arrow == std::string_view::npos ? entry : entry.substr(0, arrow));
}

void VerifyFilesForm::Browse() { AddPaths(BrowseForFiles("*.p7s", kVerifyFilesFilter)); }

void VerifyFilesForm::AddPaths(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // Only the last part of the path is tested, so a folder with ".zip" in its name does not
        // turn its files into archives.
        if (NameHolds(EntryNameOf(path), ".zip")) {
            // Unpacking empties the verify folder: its files' entries and
            // outcomes go with them, whatever the archive brings.
            DropVerifyFolderEntries();
            for (const std::string& file : UnpackForVerifying(path)) AddEntry(file);
        } else {
            AddEntry(path);
        }
    }
}

void VerifyFilesForm::DropVerifyFolderEntries() {
    const fs::path verify = signpack::VerifyFolder().lexically_normal();
    // Runs from the end so that an erase shifts only places already visited. The test reads i
    // before lowering it, which lets an unsigned index stop at 0 and skips an empty list.
    for (size_t i = m_entries.size(); i-- > 0;) {
        const fs::path folder = FsPath(EntryFile(m_entries[i])).parent_path().lexically_normal();
        if (folder == verify || folder == verify / "vlxdata" || folder == verify / "vlxdata" / "sign") {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The boxes may describe an entry just removed, so they are emptied too.
    m_boxes = VerifyBoxes{};
}

void VerifyFilesForm::AddEntry(const std::string& entry) {
    // The list must already be sorted for this search. An equal entry goes after those present, so
    // duplicates are kept. The place is taken as a number before the insert, which invalidates the
    // iterator: "B" into "a", "c" gives 1, and the empty record goes in at 1 as well.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry, ListsBefore);
    const auto index = at - m_entries.begin();
    m_entries.insert(at, entry);
    m_records.insert(m_records.begin() + index, std::nullopt);
}

void VerifyFilesForm::Verify() {
    // Outcomes of an earlier run are dropped first, leaving one empty record per entry.
    m_records.assign(m_entries.size(), std::nullopt);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        VerifyRecord record;
        record.file = EntryFile(m_entries[i]);
        const int result = VerifyFile(record);
        // The text is rebuilt from the bare file name, so a second run replaces the earlier
        // outcome instead of adding another arrow. It must be built before the record is moved
        // away below.
        m_entries[i] = result == 1 ? record.file + "-->Verified Successfully" : record.file + "-->" + record.status;
        m_records[i] = std::move(record);
    }
}

void VerifyFilesForm::Show(int index) {
    // An entry has no record until Verify has run; the boxes then stay as they are. The negative
    // test comes first because the cast would turn -1 into a huge number.
    if (index < 0 || static_cast<size_t>(index) >= m_records.size() || !m_records[index]) return;
    m_boxes = BoxesOf(*m_records[index]);
}

void VerifyFilesForm::ViewCertificate(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_records.size() || !m_records[index]) return;
    ShowRecordCertificate(*m_records[index]);
}

void VerifyFilesForm::ViewFile(int index) const {
    // Needs no record, so an entry can be viewed before it is verified.
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return;
    ViewSignedFile(ViewButton::kVerifyFilesView, EntryFile(m_entries[index]), m_viewerPath);
}

bool VerifyFilesForm::BrowseViewer() {
    std::string path;
    if (!BrowseForFile(path, 1, "*.exe", kViewerFilter)) return false;
    m_viewerPath = path;
    return true;
}

// ---- "Pack And Go" ----------------------------------------------------------

PackForm::PackForm(std::vector<std::string> names) : m_names(std::move(names)) { PreparePackFolders(); }

// The leading :: is needed: inside the class the plain name finds this method and hides the free
// function.
int PackForm::PackAndGo() const { return ::PackAndGo(m_names); }

// ---- the service ------------------------------------------------------------

VerifyDialogService& VerifyDialogs() {
    static ClosingVerifyDialogs none;
    return g_verifyDialogs ? *g_verifyDialogs : none;
}

// Whoever installs a service must take it out again before destroying it, since only the bare
// pointer is kept.
void SetVerifyDialogService(VerifyDialogService* service) { g_verifyDialogs = service; }

// The earlier service is saved before this one replaces it. Nested fakes must therefore end in
// reverse order, or a destroyed one would be put back.
FakeVerifyDialogService::FakeVerifyDialogService() : m_previous(g_verifyDialogs) {
    SetVerifyDialogService(this);
}

FakeVerifyDialogService::~FakeVerifyDialogService() { SetVerifyDialogService(m_previous); }

void FakeVerifyDialogService::RunPackDialog(const std::vector<std::string>& names) {
    m_packLists.push_back(names);
    // Built even when the script says cancel, because the constructor is what prepares the
    // folders.
    const PackForm form(names);
    if (m_pack) form.PackAndGo();
}
