#pragma once
// The verify dialogs and Pack And Go: "Verify Dialog" (284), "Verify
// Multiple Files" (289) and "Pack And Go" (288), over the forms that hold
// their lists, records and steps. Object names carry the resource ids.

#include <memory>
#include <string>
#include <vector>

#include "certsrc/src/VerifyForms.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// The eight boxes both verify dialogs show, read only.
class VerifyBoxesView {
public:
    VerifyBoxesView(QWidget* dialog, QVBoxLayout* layout);
    void Show(const VerifyBoxes& boxes);
    QLineEdit* Status() const { return m_status; }
    QLineEdit* Box(int id) const;

private:
    QWidget* m_dialog;
    QLineEdit* m_status = nullptr;
};

// "Verify Dialog" (284).
class CVerifyDlg : public EnterDialog {
public:
    explicit CVerifyDlg(QWidget* parent = nullptr);

    VerifyForm& Form() { return m_form; }
    VerifyBoxesView& Boxes() { return *m_boxes; }
    QLineEdit* FileBox() const { return m_fileBox; }
    QLineEdit* ViewerBox() const { return m_viewerBox; }
    QPushButton* VerifyButton() const { return m_verify; }
    void OnBrowse();
    void OnBrowseViewer();
    void OnVerify();
    // Shows the form's file and boxes.
    void Refresh();

private:
    VerifyForm m_form;
    std::unique_ptr<VerifyBoxesView> m_boxes;
    QLineEdit* m_fileBox = nullptr;
    QLineEdit* m_viewerBox = nullptr;
    QPushButton* m_verify = nullptr;
};

// "Verify Multiple Files" (289).
class CVerifyFilesDlg : public EnterDialog {
public:
    explicit CVerifyFilesDlg(QWidget* parent = nullptr);

    VerifyFilesForm& Form() { return m_form; }
    VerifyBoxesView& Boxes() { return *m_boxes; }
    QListWidget* FileList() const { return m_list; }
    QLineEdit* ViewerBox() const { return m_viewerBox; }
    QPushButton* VerifyButton() const { return m_verify; }
    void OnBrowse();
    void OnVerify();
    void OnDoubleClick(int row);
    void OnViewCertificate();
    void OnViewFile();
    void OnBrowseViewer();
    // Shows the form's list.
    void RefreshList();

private:
    VerifyFilesForm m_form;
    std::unique_ptr<VerifyBoxesView> m_boxes;
    QListWidget* m_list = nullptr;
    QLineEdit* m_viewerBox = nullptr;
    QPushButton* m_verify = nullptr;
};

// "Pack And Go" (288): opening prepares the folders.
class CPackDlg : public EnterDialog {
public:
    explicit CPackDlg(const std::vector<std::string>& names, QWidget* parent = nullptr);
    QListWidget* FileList() const { return m_list; }
    QPushButton* PackButton() const { return m_pack; }
    void OnPack();

private:
    PackForm m_form;
    QListWidget* m_list = nullptr;
    QPushButton* m_pack = nullptr;
};

// The dialogs as the commands open them, owned by the frame.
class QtVerifyDialogs : public VerifyDialogService {
public:
    explicit QtVerifyDialogs(QWidget* parent) : m_parent(parent) {}
    void RunVerifyDialog() override;
    void RunVerifyFilesDialog() override;
    void RunPackDialog(const std::vector<std::string>& names) override;

private:
    QWidget* m_parent;
};
