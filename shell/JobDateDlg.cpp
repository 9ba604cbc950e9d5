/*
 * Lets the user edit four dates in separate day, month and year edits, a zero part showing as
 * blank. The constructor fills a table of edits from the dates it gets by pointer, Enter walks
 * through that table, and OK reads it back. Typed parts are checked one at a time, then each
 * merged date against the calendar, and the caller's dates are written only when all four pass.
 * The pointers must stay valid while the dialog is in use.
 */
#include "shell/JobDateDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Services.h"
#include "platform/qt/QtText.h"
#include "shell/JobInfoForm.h"

namespace {

const char* const kRowLabels[4] = {"Tarikh dihitung (dd/mm/yyyy)", "Tarikh disemak (dd/mm/yyyy)",
                                   "Tarikh dilulus (dd/mm/yyyy)", "Tarikh disiap (dd/mm/yyyy)"};
// The number of each row's day edit; month and year take the next two, so the first row holds
// edit806, edit807 and edit808.
const int kRowIds[4] = {806, 809, 803, 812};

int16_t DatePart(const SurveyDate& date, int part) {
    return part == 0 ? date.m_day : part == 1 ? date.m_month : date.m_year;
}

}  // namespace

CJobDateDlg::CJobDateDlg(std::array<SurveyDate*, 4> dates, int currentYear, QWidget* parent)
    : EnterDialog(parent), m_dates(dates), m_currentYear(currentYear) {
    setWindowTitle(QStringLiteral("Tarikh"));
    auto* grid = new QGridLayout(this);
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(new QLabel(QString::fromLatin1(kRowLabels[row])), row, 0);
        for (int part = 0; part < 3; ++part) {
            auto* edit = new QLineEdit;
            edit->setObjectName(QStringLiteral("edit%1").arg(kRowIds[row] + part));
            edit->setMaxLength(part == 2 ? 4 : 2);
            const int16_t value = DatePart(*m_dates[row], part);
            if (value != 0) edit->setText(QString::number(value));
            grid->addWidget(edit, row, part + 1);
            m_edits[row][part] = edit;
        }
    }
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("button1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("button2"));
    grid->addWidget(m_ok, 4, 2);
    grid->addWidget(cancel, 4, 3);
    connect(m_ok, &QPushButton::clicked, this, &CJobDateDlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    WatchEnter();
    // The first empty edit, rows computed, approved, checked, completed.
    for (int row : {kComputed, kApproved, kChecked, kCompleted}) {
        for (int part = 0; part < 3; ++part) {
            if (m_edits[row][part]->text().isEmpty()) {
                m_edits[row][part]->setFocus();
                return;
            }
        }
    }
}

// Part 0 to 2 becomes stage 1 to 3, so the column of the edit picks the range that ReadDatePart
// allows.
bool CJobDateDlg::ReadEdit(int row, int part, int16_t& value) const {
    return ReadDatePart(FromQString(m_edits[row][part]->text()), static_cast<DateStage>(part + 1), m_currentYear,
                        value);
}

void CJobDateDlg::OnEnterKey(QWidget* focused) {
    if (focused == m_ok) {
        OnOk();
        return;
    }
    for (int row = 0; row < 4; ++row) {
        for (int part = 0; part < 3; ++part) {
            if (focused != m_edits[row][part]) continue;
            int16_t value = 0;
            // An empty edit may be passed over, but a wrong part holds the focus without a
            // message; the message comes from OK.
            if (!m_edits[row][part]->text().isEmpty() && !ReadEdit(row, part, value)) return;
            // Edits are numbered row by row: leaving the year of row 1 gives 1 * 3 + 2 + 1 = 6,
            // the day of row 2. Leaving the last edit gives 12, the OK button.
            const int next = row * 3 + part + 1;
            if (next == 12) {
                m_ok->setFocus();
            } else {
                m_edits[next / 3][next % 3]->setFocus();
            }
            return;
        }
    }
    EnterDialog::OnEnterKey(focused);
}

void CJobDateDlg::RefuseEdit(int row, int part) {
    Messages().MessageBox(kInvalidDatePart, "Warning", MsgButtons::Ok, MsgIcon::Warning);
    m_edits[row][part]->setFocus();
    m_edits[row][part]->selectAll();
}

void CJobDateDlg::OnOk() {
    int16_t values[4][3] = {};
    // Goes through the days of all rows, then the months, then the years; the first wrong part in
    // that order gets the focus.
    for (int part = 0; part < 3; ++part) {
        for (int row = 0; row < 4; ++row) {
            if (m_edits[row][part]->text().isEmpty()) continue;
            if (!ReadEdit(row, part, values[row][part])) {
                RefuseEdit(row, part);
                return;
            }
        }
    }
    // Merged aside, so that a refusal in a later row leaves the caller's earlier dates untouched
    // too.
    SurveyDate dates[4];
    for (int row = 0; row < 4; ++row) {
        // An empty edit leaves its part as it was.
        SurveyDate& date = dates[row];
        date = *m_dates[row];
        if (!m_edits[row][0]->text().isEmpty()) date.m_day = values[row][0];
        if (!m_edits[row][1]->text().isEmpty()) date.m_month = values[row][1];
        if (!m_edits[row][2]->text().isEmpty()) date.m_year = values[row][2];
        // A date is a day of the calendar, or none at all: neither 31/02
        // nor a day without its month goes into the particulars.
        if (!IsDateOrNone(date.m_day, date.m_month, date.m_year)) {
            // The part left out, else the day.
            const int part = date.m_day == 0 ? 0 : date.m_month == 0 ? 1 : date.m_year == 0 ? 2 : 0;
            // A merged 31/02/2024 has no zero part and so points at the day; 5/0/2024 points at
            // the month.
            RefuseEdit(row, part);
            return;
        }
    }
    for (int row = 0; row < 4; ++row) *m_dates[row] = dates[row];
    accept();
}
