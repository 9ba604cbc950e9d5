#pragma once
// The "Tarikh" dialog: the four dates of the job particulars, in rows of
// day, month and year edits.

#include <array>

#include "model/SurveyDate.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;

class CJobDateDlg : public EnterDialog {
public:
    // Rows of the dialog, top to bottom.
    enum Row { kComputed = 0, kChecked = 1, kApproved = 2, kCompleted = 3 };
    // The dates are copied back only on OK; years up to `currentYear`.
    CJobDateDlg(std::array<SurveyDate*, 4> dates, int currentYear, QWidget* parent = nullptr);

    QLineEdit* Edit(Row row, int part) const { return m_edits[row][part]; }
    QPushButton* OkButton() const { return m_ok; }
    // OK: every non-empty edit must hold a valid part.
    void OnOk();

protected:
    void OnEnterKey(QWidget* focused) override;

private:
    bool ReadEdit(int row, int part, int16_t& value) const;
    // Says that the edit holds no part of a date and puts the focus on it,
    // its text selected.
    void RefuseEdit(int row, int part);

    std::array<SurveyDate*, 4> m_dates;
    int m_currentYear;
    QLineEdit* m_edits[4][3];
    QPushButton* m_ok;
};
