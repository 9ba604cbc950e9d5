#pragma once
// "Traverse Definition" (dialog 116): the route definition dialog over
// TraverseDefForm, with its Check button and its own Delete.

#include "compute/TraverseDef.h"
#include "compute/ui/ConnectivityDefDlg.h"

class CTraverseDefDlg : public CConnectivityDefDlg {
public:
    CTraverseDefDlg(TraverseDefForm& form, QWidget* parent = nullptr);

private:
    TraverseDefForm& m_traverseForm;
};

// Runs the dialog modally on the open job.
void RunTraverseDialog(QWidget* parent);
