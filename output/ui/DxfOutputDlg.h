#pragma once
// "DXF Layer Setting": the drawings to write, how texts are layered, the
// DXF version, the square-metre format and the file name, over
// DxfOutputForm.

#include <array>

#include "output/DxfOutputForm.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;
class QRadioButton;

class CDxfOutputDlg : public EnterDialog {
public:
    // Shows `form`, which the caller has opened.
    explicit CDxfOutputDlg(DxfOutputForm& form, QWidget* parent = nullptr);

    QListWidget* LayerList() const { return m_list; }
    QLineEdit* FileNameEdit() const { return m_fileName; }
    QRadioButton* CurrentLayer() const { return m_current; }
    QRadioButton* AllLayers() const { return m_all; }
    QRadioButton* SameLayer() const { return m_same; }
    QRadioButton* DifferentLayers() const { return m_different; }
    // Version 12, Version 14, MapInfo.
    QRadioButton* Version(int i) const { return m_versions[static_cast<size_t>(i)]; }
    QRadioButton* Format(int i) const { return m_formats[static_cast<size_t>(i)]; }

    void OnOk();
    void OnBrowse();

private:
    void ShowSelection();

    DxfOutputForm& m_form;
    QListWidget* m_list = nullptr;
    QLineEdit* m_fileName = nullptr;
    QRadioButton* m_current = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_same = nullptr;
    QRadioButton* m_different = nullptr;
    std::array<QRadioButton*, 3> m_versions{};
    std::array<QRadioButton*, 5> m_formats{};
};
