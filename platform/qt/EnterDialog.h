#pragma once
// The base of the dialogs whose Enter key runs the dialog's OK handler with
// the focused control, as the surveyor's keyboard flow expects: Enter and
// keypad Enter never press an auto-default button, never put a line break
// into a box, and never close the dialog by themselves. A dialog may name
// one default button, which Enter then presses.

#include <QDialog>

class QBoxLayout;
class QPushButton;

class EnterDialog : public QDialog {
public:
    explicit EnterDialog(QWidget* parent = nullptr);

    QPushButton* DefaultButton() const { return m_default; }

protected:
    // Enter with `focused` holding the focus, when no default button is
    // named. The base presses a focused push button.
    virtual void OnEnterKey(QWidget* focused);
    // Enter presses this button from anywhere but another push button.
    void SetDefaultButton(QPushButton* button);
    // A row of "OK" and, when asked, "Cancel" (which rejects) at the right
    // of `layout`; the OK button.
    QPushButton* AddOkRow(QBoxLayout* layout, bool withCancel);
    // Call once every control is made: no push button is auto-default and
    // Enter is watched on every control.
    void WatchEnter();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Enter(QWidget* focused);

    QPushButton* m_default = nullptr;
};

// Return or keypad Enter.
bool IsEnterKey(const QKeyEvent& event);
