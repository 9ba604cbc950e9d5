#pragma once
// The route picking dialog (267, modeless) beside the drawing window, and
// "Define New Lot" (124), over the forms of compute/RouteDefineForm.h. The
// drawing window owns its route picking dialog and replaces it when a new
// route picking starts.

#include <cstdint>
#include <string>

#include "compute/RouteDefineForm.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class RouteBuilder;

class CRouteDefineDlg : public EnterDialog {
public:
    explicit CRouteDefineDlg(RouteBuilder& builder, QWidget* parent = nullptr);

    RouteDefineForm& Form() { return m_form; }
    QLineEdit* IdEdit() const { return m_id; }
    QListWidget* StationList() const { return m_list; }
    QLineEdit* RangeEdit() const { return m_range; }
    QPushButton* AddRangeButton() const { return m_addRange; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* CancelButton() const { return m_cancel; }

    // The form's caption, identifier and stations into the widgets; the
    // dialog is shown.
    void ShowForm();
    // Cancel: the drawn route is erased and the builder reset.
    void reject() override;

protected:
    // Enter lists a traverse's route from the ID edit; the dialog stays.
    void OnEnterKey(QWidget* focused) override;

private:
    RouteDefineForm m_form;
    QLineEdit* m_id = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_range = nullptr;
    QPushButton* m_addRange = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

class CNewLotDlg : public EnterDialog {
public:
    explicit CNewLotDlg(QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    // The number entered, once the dialog ended with OK.
    const std::string& LotNumber() const { return m_form.m_lotNumber; }
    void OnOK();

protected:
    void showEvent(QShowEvent* event) override;

private:
    NewLotForm m_form;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// "Define New Lot" run modally: 1 with the number, 0 on Cancel.
int16_t AskNewLotNumber(QWidget* parent, std::string& number);
