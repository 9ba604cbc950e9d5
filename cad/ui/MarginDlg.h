#pragma once
// "Paper Margin" (dialog 237): the printable area's minimum margins and how
// to set a plotting origin, for reading only; closed with the window's
// close box or Esc.

#include <QDialog>

class CMarginDlg : public QDialog {
public:
    explicit CMarginDlg(QWidget* parent = nullptr);
};
