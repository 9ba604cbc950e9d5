#pragma once
// "Azimuth Line" (dialog 188): the widgets over AzimuthLineForm.

#include "compute/ui/IdControls.h"
#include "platform/qt/EnterDialog.h"
#include "solar/AzimuthLineForm.h"

class QListWidget;

class CAzimuthLineDlg : public EnterDialog {
public:
    CAzimuthLineDlg(AzimuthLineForm& form, QWidget* parent = nullptr);

    QLineEdit* Edit(int id) const { return m_controls.Edit(id); }
    QPushButton* SearchButton() const { return m_controls.Button(AzimuthLineForm::kSearch); }
    QListWidget* List() const { return m_list; }

protected:
    void OnEnterKey(QWidget* focused) override;

private:
    void TakeView();
    void ShowForm();

    AzimuthLineForm& m_form;
    IdControls m_controls;
    QListWidget* m_list = nullptr;
};

// Runs the dialog modally on the open job's solar records: true on OK,
// with the station and mark chosen.
bool RunAzimuthLineDialog(QWidget* parent, std::string& station, std::string& reference);
