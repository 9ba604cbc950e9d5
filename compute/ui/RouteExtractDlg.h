#pragma once
// "Search Route " (dialog 245): a station edit, Search and a list of the
// definitions through the station, over RouteExtractForm. The dialog
// stays open across searches; Exit closes it.

#include "compute/RouteSearch.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CRouteExtractDlg : public EnterDialog {
public:
    explicit CRouteExtractDlg(QWidget* parent = nullptr);

    QLineEdit* StationEdit() const { return m_station; }
    QListWidget* List() const { return m_list; }
    QPushButton* SearchButton() const { return m_search; }
    QPushButton* ExitButton() const { return m_exit; }

    void OnSearch();

protected:
    // Enter searches only from the station edit.
    void OnEnterKey(QWidget* focused) override;
    void showEvent(QShowEvent* event) override;

private:
    RouteExtractForm m_form;
    QLineEdit* m_station = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_exit = nullptr;
};
