#pragma once
// The route-list dialog "View" (dialog 707): the widgets over
// RouteListForm, which fills the list and runs the buttons.

#include <QDialog>

#include <cstdint>

#include "compute/RouteList.h"

class QFont;
class QListWidget;
class QPushButton;

class CRouteListDlg : public QDialog {
public:
    CRouteListDlg(RouteListForm& form, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QPushButton* Button(int id) const;

    // The buttons: the widget's selection goes to the form, the form's
    // list comes back.
    void OnCompute();
    void OnComputeAll();
    void OnDelete();
    void OnDeleteAll();
    void OnView();

private:
    void TakeSelection();
    void ShowForm();

    RouteListForm& m_form;
    QListWidget* m_list = nullptr;
    QPushButton* m_compute = nullptr;
    QPushButton* m_computeAll = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_deleteAll = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_exit = nullptr;
};

// The monospaced face of route lists and route boxes: entries are padded
// into columns.
QFont RouteListFont();
// The form's entries, selection and top index into the list widget.
void ShowRouteEntries(QListWidget* list, const RouteListForm& form);

// Runs the dialog modally on the route kind.
void RunRouteListDialog(QWidget* parent, int16_t kind);
