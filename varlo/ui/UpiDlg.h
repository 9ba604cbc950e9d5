#pragma once
// "Set UPI Code" (template 274): a code built from a state, a district, a
// town and a section, given to the lots of the selection list by "&Save"
// and taken back from every coded lot by "&Reset All". Both change the job
// at once and keep the dialog open; "Cancel", the default button, closes it.

#include <string>

#include "platform/qt/EnterDialog.h"
#include "varlo/UpiForm.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CUpiDlg : public EnterDialog {
public:
    // The form is opened at once: the code list read from `codeListPath`,
    // the job's codes preselected and the lots listed.
    CUpiDlg(MapObj& store, const JobInfo& job, const std::string& codeListPath, QWidget* parent = nullptr);

    UpiForm& Form() { return m_form; }
    QListWidget* UpiList() const { return m_upiList; }
    QListWidget* SelectionList() const { return m_selection; }
    QListWidget* LotNumberList() const { return m_lotNumbers; }
    QComboBox* StateBox() const { return m_state; }
    QComboBox* DistrictBox() const { return m_district; }
    QComboBox* TownBox() const { return m_town; }
    QLineEdit* SectionEdit() const { return m_section; }
    QPushButton* SaveButton() const { return m_save; }

private:
    // Shows what the form holds, then gives the focus a message asked for.
    void ShowForm();
    void Step(void (UpiForm::*step)(const std::vector<int>&), QListWidget* list);

    UpiForm m_form;
    QListWidget* m_upiList = nullptr;
    QListWidget* m_selection = nullptr;
    QListWidget* m_lotNumbers = nullptr;
    QComboBox* m_state = nullptr;
    QComboBox* m_district = nullptr;
    QComboBox* m_town = nullptr;
    QButtonGroup* m_kinds = nullptr;
    QLineEdit* m_section = nullptr;
    QPushButton* m_save = nullptr;
};

// Lets Multiple UPI open CUpiDlg on the open job, with the code list the
// Job Information dialog reads.
void InstallUpiDialog();
