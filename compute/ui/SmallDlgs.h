#pragma once
// The one-field dialogs: "Modify Stations " (713), "Modify Lot Element"
// (710), "Go To" (123), "Search Station" (1370) and "Select Lot" (222),
// over the forms of compute/SmallDialogs.h. OK is the default button of
// each.

#include <cstdint>
#include <string>

#include "compute/SmallDialogs.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

// 713 and 710: one edit, an OK button and no Cancel; Esc cancels.
class CModifyTextDlg : public EnterDialog {
public:
    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }
    const std::string& Text() const { return m_form.m_text; }
    void SetText(const std::string& text) { m_form.m_text = text; }
    // Shows the text, all of it selected, with the focus.
    void showEvent(QShowEvent* event) override;

protected:
    CModifyTextDlg(const char* title, const char* label, int labelId, int editId,
                   QWidget* parent);

private:
    void OnOk();

    ModifyTextForm m_form;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
};

class CModifyStationsDlg : public CModifyTextDlg {
public:
    explicit CModifyStationsDlg(QWidget* parent = nullptr);
};

class CModifyLotElementDlg : public CModifyTextDlg {
public:
    explicit CModifyLotElementDlg(QWidget* parent = nullptr);
};

class CGoToDlg : public EnterDialog {
public:
    // The page number goes into `page`.
    CGoToDlg(int16_t& page, QWidget* parent = nullptr);
    QLineEdit* BookEdit() const { return m_book; }
    QLineEdit* PageEdit() const { return m_page; }
    QPushButton* OkButton() const { return m_ok; }
    void OnOk();

private:
    GoToForm m_form;
    QLineEdit* m_book = nullptr;
    QLineEdit* m_page = nullptr;
    QPushButton* m_ok = nullptr;
};

class CSearchStationDlg : public EnterDialog {
public:
    explicit CSearchStationDlg(QWidget* parent = nullptr);
    QLineEdit* StationEdit() const { return m_station; }
    QPushButton* OkButton() const { return m_ok; }

private:
    QLineEdit* m_station = nullptr;
    QPushButton* m_ok = nullptr;
};

class CSelectLotDlg : public EnterDialog {
public:
    explicit CSelectLotDlg(QWidget* parent = nullptr);
    QLineEdit* Edit() const { return m_edit; }
    QListWidget* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    const std::string& Text() const { return m_form.m_text; }
    void OnListDoubleClick(int row);
    void OnOk();

private:
    SelectLotForm m_form;
    QLineEdit* m_edit = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
};

// Runs "Modify Stations " on `text`: true with the new text on OK.
bool RunModifyStationsDialog(QWidget* parent, std::string& text);
// Runs "Modify Lot Element" on `text`: true with the new text on OK.
bool RunModifyLotElementDialog(QWidget* parent, std::string& text);
