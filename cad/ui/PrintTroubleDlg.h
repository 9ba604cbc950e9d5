#pragma once
// "Printing Trouble Shoot" (dialog 283): moves one sheet format's plotting
// origin by a few millimetres (plan/PrintShift.h).

#include <QDialog>

class QComboBox;
class QLineEdit;
class Workspace;

class CPrintTroubleDlg : public QDialog {
public:
    CPrintTroubleDlg(Workspace& workspace, QWidget* parent = nullptr);

    QComboBox* HorizontalSide() const { return m_horizontalSide; }
    QLineEdit* HorizontalBox() const { return m_horizontal; }
    QComboBox* VerticalSide() const { return m_verticalSide; }
    QLineEdit* VerticalBox() const { return m_vertical; }
    QComboBox* FormatList() const { return m_format; }

    // Both boxes must hold a text, else nothing happens.
    void accept() override;

private:
    Workspace& m_workspace;
    QComboBox* m_horizontalSide = nullptr;
    QLineEdit* m_horizontal = nullptr;
    QComboBox* m_verticalSide = nullptr;
    QLineEdit* m_vertical = nullptr;
    QComboBox* m_format = nullptr;
};
