#pragma once
// What the verify dialogs and Pack And Go hold and do, apart from their
// windows: "Verify Dialog", "Verify Multiple Files" and "Pack And Go", and
// the service through which the commands open them. No Qt here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "certsrc/src/FileVerification.h"

// Verify with no file chosen or typed.
inline constexpr const char* kNoFileChosenText = "No File Selected !\n Please select a file before proceed !";

// The boxes both verify dialogs fill from a record.
struct VerifyBoxes {
    std::string status;
    std::string signingTime;
    std::string revocation;
    std::string trust;
    std::string country;
    std::string organisation;
    std::string name;
    std::string email;
};
// The status always; the rest once the signature held.
VerifyBoxes BoxesOf(const VerifyRecord& record);

inline constexpr const char* kVerifyFileFilter =
    "Signed Files (*.p7m)|*.p7m|Signed Files (*.p7s)|*.p7s|Signed PDF Files (*.pdf )|*.pdf|ALL Files (*.*)|*.*||";
inline constexpr const char* kVerifyFilesFilter =
    "Signed Files (*.p7s)|*.p7s|Signed PDF Files (*.pdf )|*.pdf|Signed File (*.p7m)|*.p7m|Zip File "
    "(*.zip)|*.zip|ALL Files (*.*)|*.*||";

// Shows the record's certificate in the certificate dialog; "Error" when
// there is none.
void ShowRecordCertificate(const VerifyRecord& record);

// "Verify Dialog".
class VerifyForm {
public:
    VerifyForm();

    std::string m_file;
    std::string m_viewerPath;  // the PDF reader program at start
    bool m_viewerEnabled = false;
    int m_valid = 0;
    VerifyRecord m_record;
    VerifyBoxes m_boxes;

    // Browse: a chosen file clears the validity and enables the viewer
    // path for a PDF. True when a file was chosen.
    bool Browse();
    // A file chosen or typed (blanks around it dropped): clears the
    // validity and enables the viewer path for a PDF.
    void ChooseFile(std::string_view path);
    // Browse beside Viewer Path.
    bool BrowseViewer();
    // Empties the earlier result: every box, the record and the validity.
    void ClearResult();
    // Verify: the earlier result is emptied first, so that a failure told
    // in a message is never shown beside an earlier file's signer. With no
    // file chosen or typed it says so.
    void Verify();
    // View File: nothing while no file is chosen.
    void ViewFile() const;
    void ViewCertificate() const;
};

// The file of a list entry: its text before "-->".
std::string EntryFile(std::string_view entry);

// "Verify Multiple Files".
class VerifyFilesForm {
public:
    std::vector<std::string> m_entries;  // the sorted list
    std::vector<std::optional<VerifyRecord>> m_records;  // by list place
    std::string m_viewerPath;
    VerifyBoxes m_boxes;

    // Browse: several files; an archive is unpacked and its files listed.
    void Browse();
    void AddPaths(const std::vector<std::string>& paths);
    // Takes the entries of files in the verify folders off the list, with
    // their outcomes (unpacking an archive empties those folders).
    void DropVerifyFolderEntries();
    // Inserts in the list's order (letter case ignored).
    void AddEntry(const std::string& entry);
    void Verify();
    // Double click on the entry at `index`.
    void Show(int index);
    void ViewCertificate(int index) const;
    void ViewFile(int index) const;
    bool BrowseViewer();
};

// "Pack And Go".
class PackForm {
public:
    explicit PackForm(std::vector<std::string> names);
    std::vector<std::string> m_names;
    // "Pack && Go": 1 when the archive was written.
    int PackAndGo() const;
};

// The dialogs the commands open. The program installs the Qt ones; without
// them every dialog is cancelled at once.
class VerifyDialogService {
public:
    virtual ~VerifyDialogService() = default;
    virtual void RunVerifyDialog() = 0;
    virtual void RunVerifyFilesDialog() = 0;
    // "Pack And Go" on the signed files' names.
    virtual void RunPackDialog(const std::vector<std::string>& names) = 0;
};

VerifyDialogService& VerifyDialogs();
// Null restores the default. The caller keeps ownership.
void SetVerifyDialogService(VerifyDialogService* service);

// For tests: records what was opened; Pack And Go is opened (its folders
// prepared) and then packed or cancelled as scripted. Installs itself for
// its life.
class FakeVerifyDialogService : public VerifyDialogService {
public:
    FakeVerifyDialogService();
    ~FakeVerifyDialogService() override;
    FakeVerifyDialogService(const FakeVerifyDialogService&) = delete;
    FakeVerifyDialogService& operator=(const FakeVerifyDialogService&) = delete;

    void RunVerifyDialog() override { ++m_verifyDialogs; }
    void RunVerifyFilesDialog() override { ++m_verifyFilesDialogs; }
    void RunPackDialog(const std::vector<std::string>& names) override;

    int m_verifyDialogs = 0;
    int m_verifyFilesDialogs = 0;
    std::vector<std::vector<std::string>> m_packLists;
    bool m_pack = true;  // "Pack && Go", else Cancel

private:
    VerifyDialogService* m_previous;
};
