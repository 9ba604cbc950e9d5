#pragma once
// "Input Cal Vol For Main Sheet" (dialog 190): the widgets over
// CalVolSheetForm, which holds what the dialog shows and decides.

#include "platform/qt/EnterDialog.h"

#include <cstdint>

#include "output/CalVolSheet.h"

class JobInfo;
class QLabel;
class QLineEdit;
class QPushButton;

class CCalVolSheetDlg : public EnterDialog {
public:
    // The form's volume and start page are the preset; OK changes `job`.
    CCalVolSheetDlg(CalVolSheetForm& form, JobInfo& job, QWidget* parent = nullptr);

    QLineEdit* VolumeEdit() const { return m_volume; }
    QLineEdit* StartEdit() const { return m_start; }
    QLineEdit* EndEdit() const { return m_end; }
    QLabel* Line1000() const { return m_line1000; }
    QLabel* Line1001() const { return m_line1001; }
    QPushButton* OkButton() const { return m_ok; }

    // OK: ends the dialog when the form takes the numbers.
    void OnOk();

protected:
    // Enter in an edit moves the focus on; on "OK" it runs OK.
    void OnEnterKey(QWidget* focused) override;

private:
    // Enter moves the focus on rather than closing.
    void OnEnter(CalVolSheetForm::Field from);
    void ShowForm();
    QLineEdit* EditOf(CalVolSheetForm::Field field) const;

    CalVolSheetForm& m_form;
    JobInfo& m_job;
    QLineEdit* m_volume = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QLabel* m_line1000 = nullptr;
    QLabel* m_line1001 = nullptr;
    QPushButton* m_ok = nullptr;
};

// The main frame's question before a main sheet: preset from the current
// volume slot of the open job's particulars; 1 when the dialog ends with OK,
// 0 on "Skip" or without particulars.
int16_t RunCalVolSheetDialog(QWidget* parent);
