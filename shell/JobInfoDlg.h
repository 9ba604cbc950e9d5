#pragma once
// The Job Information dialog: the job particulars, the state, district and
// place picked from the code list.

#include <string>
#include <vector>

#include "model/JobInfo.h"
#include "platform/qt/EnterDialog.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CJobInfoDlg : public EnterDialog {
public:
    // `live` is the job's own particulars: the dialog works on a copy, but
    // the class buttons set its distance decimals at once.
    CJobInfoDlg(JobInfo& live, int regionMode, QWidget* parent = nullptr);

    // The edited particulars into `target` (after OK).
    void ApplyTo(JobInfo& target) const;

    QComboBox* StateBox() const { return m_state; }
    QComboBox* DistrictBox() const { return m_district; }
    QComboBox* PlaceBox() const { return m_place; }
    QLineEdit* SectionEdit() const { return m_section; }
    QPushButton* DoneButton() const { return m_done; }
    QRadioButton* AreaButton(int type) const { return m_area[type]; }
    QRadioButton* ClassButton(int surveyClass) const { return m_class[surveyClass - 1]; }
    const JobInfo& Work() const { return m_work; }

    // "&Done": checks the place, takes every field and ends with OK.
    void OnDone();

protected:
    void OnEnterKey(QWidget* focused) override;

private:
    void LoadCodeList();
    void FillFromParticulars();
    // Selects the entry beginning with `prefix`, else puts it in the box.
    static void SelectOrPut(QComboBox* box, const std::string& prefix, bool firstWhenNone);
    bool StateSelected();
    void FillDistricts();
    void FillPlaces(int areaType);
    int CheckedArea() const;
    void ReloadWhenEdited();

    JobInfo& m_live;
    JobInfo m_work;
    int m_regionMode;
    std::vector<std::string> m_lines;
    std::string m_shownState;
    std::string m_shownDistrict;
    bool m_listEdited = false;

    QComboBox* m_state;
    QComboBox* m_district;
    QRadioButton* m_area[3];
    QComboBox* m_place;
    QLineEdit* m_section;
    QLineEdit* m_surveyFile;
    QLineEdit* m_landFile;
    QComboBox* m_sheetType;
    QLineEdit* m_sheet;
    QLineEdit* m_surveyedBy;
    QLineEdit* m_computedBy;
    QLineEdit* m_checkedBy;
    QLineEdit* m_approvedBy;
    QLineEdit* m_office;
    QRadioButton* m_class[3];
    QComboBox* m_unit;
    QPushButton* m_codeMaintenance;
    QPushButton* m_cv;
    QPushButton* m_date;
    QPushButton* m_done;
};
