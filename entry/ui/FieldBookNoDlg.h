#pragma once
// "Field Book Number" (dialog 175) and "Change Field Book Number" (dialog
// 189): the widgets over FieldBookNoForm and ChangeFieldBookNoForm, which
// hold what the dialogs show and decide; and the Qt form of EntryDialogs
// that the main frame installs.

#include "entry/FieldBookDialogs.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CFieldBookNoDlg : public EnterDialog {
public:
    CFieldBookNoDlg(FieldBookNoForm& form, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* SurveyFileEdit() const { return m_surveyFile; }
    QLineEdit* AssistantEdit() const { return m_assistant; }
    QPushButton* OpenButton() const { return m_open; }
    QPushButton* DeleteButton() const { return m_delete; }

    void OnOpen();
    void OnDelete();

private:
    void OnListEntry(int row);
    void ShowForm();
    void ReadEdits();

    FieldBookNoForm& m_form;
    QListWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_surveyFile = nullptr;
    QLineEdit* m_assistant = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_delete = nullptr;
};

class CChangeFBNoDlg : public EnterDialog {
public:
    CChangeFBNoDlg(ChangeFieldBookNoForm& form, QWidget* parent = nullptr);

    QLineEdit* FromRowEdit() const { return m_from; }
    QLineEdit* ToRowEdit() const { return m_to; }
    QLineEdit* FieldBookEdit() const { return m_fieldBook; }
    QPushButton* OkButton() const { return m_ok; }

    void OnOk();

protected:
    // Enter in an edit moves the focus on; on "OK" it runs OK.
    void OnEnterKey(QWidget* focused) override;

private:
    // Enter moves the focus on rather than closing.
    void OnEnter(ChangeFieldBookNoForm::Field from);
    void ReadEdits();
    QLineEdit* EditOf(ChangeFieldBookNoForm::Field field) const;

    ChangeFieldBookNoForm& m_form;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_fieldBook = nullptr;
    QPushButton* m_ok = nullptr;
};

class QtEntryDialogs : public EntryDialogs {
public:
    explicit QtEntryDialogs(QWidget* parent) : m_parent(parent) {}
    bool RunFieldBookNo(LineFieldBook*& chosen) override;
    bool RunChangeFieldBookNo(ChangeFieldBookChoice& choice) override;

private:
    QWidget* m_parent;
};
