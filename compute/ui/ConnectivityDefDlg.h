#pragma once
// "Coordinates Connectivity Definition" (dialog 718): the widgets over
// ConnectivityDefForm, which holds what the dialog shows and decides.

#include "compute/ConnectivityDef.h"
#include "platform/qt/EnterDialog.h"

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

class CConnectivityDefDlg : public EnterDialog {
public:
    CConnectivityDefDlg(ConnectivityDefForm& form, QWidget* parent = nullptr);

    QLineEdit* IdEdit() const { return m_id; }
    QLineEdit* EntryEdit() const { return m_entry; }
    QPlainTextEdit* RouteEdit() const { return m_route; }
    QListWidget* List() const { return m_list; }
    QPushButton* Button(int id) const;

    // Esc and the close button run Exit.
    void reject() override;

protected:
    void OnEnterKey(QWidget* focused) override;
    // For the dialogs built on this one: a form operation between taking
    // the widgets' texts and showing the form again, and their own labels
    // and buttons.
    void RunFormOperation(const std::function<void()>& op);
    void SetIdLabel(const char* text);
    // What a derived dialog shows beyond the base, after every operation.
    virtual void ShowExtras() {}
    // What a derived dialog's own boxes hold, into the form.
    virtual void TakeExtras() {}
    // A derived dialog's widget for a focus the base does not know, and
    // back.
    virtual QWidget* ExtraFocusWidget(ConnectivityDefForm::Control) const { return nullptr; }
    virtual ConnectivityDefForm::Control ExtraControl(QWidget*) const {
        return ConnectivityDefForm::Control::Other;
    }
    // Shows the form again, once a derived dialog's widgets exist.
    void ShowAgain() { ShowForm(); }
    // The id row and the column under the route group, for derived
    // dialogs' own rows.
    QVBoxLayout* LeftColumn() const { return m_left; }
    // A widget added after the id row's buttons.
    void AddBesideId(QWidget* widget);
    // A button added after Delete All.
    QPushButton* AddListButton(const char* text, int id);

private:
    // The widgets' texts and selections into the form, and back.
    void TakeView();
    void ShowForm();
    void ShowList();
    // Runs a form operation between the two.
    template <class Op>
    void Run(Op op);
    QPushButton* AddButton(const char* text, int id);

    ConnectivityDefForm& m_form;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_entry = nullptr;
    QPlainTextEdit* m_route = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_done = nullptr;
    QLabel* m_idLabel = nullptr;
    QHBoxLayout* m_listButtons = nullptr;
    QHBoxLayout* m_idRow = nullptr;
    QVBoxLayout* m_left = nullptr;
    std::vector<QPushButton*> m_buttons;
};

// Runs the dialog modally on the open job.
void RunConnectivityDialog(QWidget* parent);
