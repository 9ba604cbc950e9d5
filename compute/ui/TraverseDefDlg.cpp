#include "compute/ui/TraverseDefDlg.h"

#include <QPushButton>

#include "model/AutoSave.h"

CTraverseDefDlg::CTraverseDefDlg(TraverseDefForm& form, QWidget* parent)
    : CConnectivityDefDlg(form, parent), m_traverseForm(form) {
    SetIdLabel("Traverse ID :");
    Button(573)->setText(QStringLiteral("Clear"));
    QPushButton* check = AddListButton("Chec&k", 3051);
    connect(check, &QPushButton::clicked, this,
            [this] { RunFormOperation([this] { m_traverseForm.OnCheck(); }); });
    // Deleting a traverse shows no wait cursor.
    QPushButton* deleteOne = Button(3007);
    deleteOne->disconnect(this);
    connect(deleteOne, &QPushButton::clicked, this,
            [this] { RunFormOperation([this] { m_traverseForm.OnDelete(); }); });
}

void RunTraverseDialog(QWidget* parent) {
    TraverseDefForm form;
    CTraverseDefDlg dialog(form, parent);
    // Each record is stored whole by its own button: an hourly save while
    // the form waits writes what it has stored.
    const WaitBetweenSteps betweenSteps;
    dialog.exec();
}
