#pragma once
// The About box of the Support command: icon, version line, support group
// and OK.

#include <QDialog>

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
