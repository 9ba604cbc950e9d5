#pragma once
// "Level" (template OPENDIALOG): chooses a drawing or overlay by name from
// the "Map" and "Plan" lists, in the mode its form was given.

#include <memory>

#include "cad/LevelForm.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CLevelDlg : public EnterDialog {
public:
    // Shows `form`, which the caller has opened (LevelForm::Open).
    explicit CLevelDlg(LevelForm& form, QWidget* parent = nullptr);

    QLineEdit* LayerEdit() const { return m_edit; }
    QListWidget* MapList() const { return m_map; }
    QListWidget* PlanList() const { return m_plan; }
    QPushButton* OpenButton() const { return m_open; }
    QPushButton* RemoveButton() const { return m_remove; }

    void OnOpen();
    void OnRemove();

protected:
    void OnEnterKey(QWidget* focused) override;
    void showEvent(QShowEvent* event) override;

private:
    LevelForm& m_form;
    QLineEdit* m_edit = nullptr;
    QListWidget* m_map = nullptr;
    QListWidget* m_plan = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_remove = nullptr;
};
