#pragma once
// The drawing window's display and option dialogs over their forms
// (cad/DisplayForms.h): "Extent", "Workspace", "Scale", "Grid Size", "Pen
// Option" and "Export Lots Within This range", and the seams that open
// them for the view's commands and the transfer-file export.

#include <array>

#include "cad/DisplayForms.h"
#include "output/TransferFile.h"
#include "platform/qt/EnterDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CExtentDlg : public EnterDialog {
public:
    CExtentDlg(ExtentForm& form, QWidget* parent = nullptr);
    // Left, bottom, right, top.
    QLineEdit* Edit(int i) const { return m_edits[static_cast<size_t>(i)]; }
    void OnOk();

private:
    ExtentForm& m_form;
    std::array<QLineEdit*, 4> m_edits{};
};

class CShowObjDlg : public EnterDialog {
public:
    CShowObjDlg(ShowObjForm& form, QWidget* parent = nullptr);
    // "Point", "Line", "Text", "Geometry Line".
    QCheckBox* Box(int i) const { return m_boxes[static_cast<size_t>(i)]; }
    void OnOk();

private:
    ShowObjForm& m_form;
    std::array<QCheckBox*, 4> m_boxes{};
};

class CTextScaleDlg : public EnterDialog {
public:
    CTextScaleDlg(TextScaleForm& form, QWidget* parent = nullptr);
    QLineEdit* ScaleEdit() const { return m_edit; }
    QCheckBox* ApplyBox() const { return m_apply; }
    void OnOk();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TextScaleForm& m_form;
    QLineEdit* m_edit = nullptr;
    QCheckBox* m_apply = nullptr;
};

class CGridDlg : public EnterDialog {
public:
    CGridDlg(GridSizeForm& form, QWidget* parent = nullptr);
    QLineEdit* IntervalEdit() const { return m_edit; }
    QCheckBox* OnBox() const { return m_on; }
    void OnOk();

protected:
    void showEvent(QShowEvent* event) override;

private:
    GridSizeForm& m_form;
    QLineEdit* m_edit = nullptr;
    QCheckBox* m_on = nullptr;
};

class CPenDlg : public EnterDialog {
public:
    CPenDlg(PenOptionForm& form, QWidget* parent = nullptr);
    QListWidget* PenList() const { return m_list; }
    QComboBox* PenColor() const { return m_choice; }
    QLineEdit* ColourBox() const { return m_colour; }
    QLineEdit* SizeBox() const { return m_size; }
    QPushButton* SetButton() const { return m_set; }
    void OnRowDoubleClicked(int row);
    void OnSet();
    void OnOk();

private:
    void Refill();

    // The caller's copy of the table; it takes it back only on OK.
    PenOptionForm& m_form;
    QListWidget* m_list = nullptr;
    QComboBox* m_choice = nullptr;
    QLineEdit* m_colour = nullptr;
    QLineEdit* m_size = nullptr;
    QPushButton* m_set = nullptr;
};

class CRangeDlg : public EnterDialog {
public:
    CRangeDlg(LotRangeForm& form, QWidget* parent = nullptr);
    QLineEdit* LotsEdit() const { return m_lots; }
    QLineEdit* SaveAsEdit() const { return m_saveAs; }
    void OnOk();

protected:
    void showEvent(QShowEvent* event) override;

private:
    LotRangeForm& m_form;
    QLineEdit* m_lots = nullptr;
    QLineEdit* m_saveAs = nullptr;
};

// The dialogs of the view's commands, over `parent` (the frame).
class QtDisplayDialogs : public DisplayDialogs {
public:
    explicit QtDisplayDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    bool RunExtent(ExtentForm& form) override;
    bool RunShowObj(ShowObjForm& form) override;
    bool RunTextScale(TextScaleForm& form) override;
    bool RunGridSize(GridSizeForm& form) override;
    bool RunPenOption(PenOptionForm& form) override;

private:
    QWidget* m_parent;
};

// The transfer-file export's lot range through CRangeDlg.
class QtLotRangeDialog : public LotRangeDialog {
public:
    explicit QtLotRangeDialog(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    int16_t AskLotRange(std::string& lots) override;

private:
    QWidget* m_parent;
};
