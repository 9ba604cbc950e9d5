#pragma once
// "WorkSpace" (dialog 1372): the widgets over WorkSpaceForm, which holds
// every control's state and decides what OK and the buttons do.

#include <QDialog>
#include <array>
#include <functional>

#include "platform/qt/EnterDialog.h"
#include "shell/WorkSpaceForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CWorkSpaceDlg : public EnterDialog {
public:
    // Opens on the program's workspace and the open job's particulars.
    explicit CWorkSpaceDlg(QWidget* parent = nullptr);

    // "Remove un-wanted Station" runs this at once.
    void SetRemoveStations(std::function<void()> remove) { m_removeStations = std::move(remove); }

    WorkSpaceForm& Form() { return m_form; }
    // Every control is named by its kind and dialog id ("check3091",
    // "edit1000", "radio3258", "list534", "button3122").

    void accept() override;

private:
    // Widgets into the form, and back.
    void TakeView();
    void ShowForm();
    void ApplyFocus();
    // A button's handler between the widgets and the form.
    void Apply(const std::function<void()>& handler);

    WorkSpaceForm m_form;
    std::function<void()> m_removeStations;
    QCheckBox* m_showMarkerType;
    QCheckBox* m_showPageEntry;
    QCheckBox* m_userDefine;
    QRadioButton* m_keepLastEntry;
    QRadioButton* m_keepDefault;
    QComboBox* m_marker;
    QCheckBox* m_autoSearch;
    QCheckBox* m_specialAdjustment;
    QCheckBox* m_pauseBadMisclose;
    QCheckBox* m_ignoreTTMark;
    QCheckBox* m_dlDefine;
    QRadioButton* m_meanDirectLine;
    QRadioButton* m_adjustedCoordinates;
    QCheckBox* m_ignoreAdoptLine;
    QCheckBox* m_ignoreCommonLotBoundary;
    QCheckBox* m_pageShow;
    QCheckBox* m_tikaianShow;
    QCheckBox* m_showCoord;
    QCheckBox* m_showLatDep;
    QCheckBox* m_printIndividualLot;
    QCheckBox* m_showKiOnPlan;
    QLineEdit* m_linesPerPage;
    QComboBox* m_coordinatesDecimal;
    QComboBox* m_distanceDecimal;
    QComboBox* m_areaDecimal;
    QRadioButton* m_textFormat;
    QRadioButton* m_pdfFormat;
    QCheckBox* m_printFullPage;
    QLineEdit* m_readerLocation;
    QCheckBox* m_autoSave;
    QCheckBox* m_autoRestore;
    std::array<QLineEdit*, WorkSpaceForm::kOriginEdits> m_originX{};
    std::array<QLineEdit*, WorkSpaceForm::kOriginEdits> m_originY{};
    QComboBox* m_screen;
    QRadioButton* m_cpOld;
    QRadioButton* m_cpNew;
    QComboBox* m_lineWidth;
    QComboBox* m_textWidth;
};
