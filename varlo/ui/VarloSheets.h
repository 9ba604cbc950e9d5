#pragma once
// The submission-file sheets as tabbed dialogs over the page models of
// varlo/VarloPages.h: the data sheet (six pages of the loaded records), the
// check sheet (Process Route and Varlo Check Lot) and the Varlo Check Line
// dialog of one lot. Each page is filled the first time its tab shows.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "shell/VarloCommands.h"
#include "varlo/VarloPages.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QtGrid;
class VarloRecordLists;

// A sheet without a title: its tabs over OK and Cancel.
class CVarloSheet : public QDialog {
public:
    explicit CVarloSheet(QWidget* parent);
    ~CVarloSheet() override;

    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    // The grids of a page, top to bottom.
    const std::vector<QtGrid*>& PageGrids(int page) const { return m_pages.at(page).grids; }
    // Whether the page has been filled (its tab shown once).
    bool PageFilled(int page) const { return m_pages.at(page).filled; }

protected:
    // A page of `grids` grids under `caption`; `fill` gets their adapters.
    void AddPage(const QString& caption, int grids,
                 std::function<void(std::vector<CGridCtrl*>&)> fill);
    void FillPage(int page);

private:
    struct Page {
        std::vector<QtGrid*> grids;
        std::vector<std::unique_ptr<CGridCtrl>> controls;
        std::function<void(std::vector<CGridCtrl*>&)> fill;
        bool filled = false;
    };
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::vector<Page> m_pages;
};

// View Data: "Job  Details ( JOB)" to "Route info (TPS)".
class CVarloDataSheet : public CVarloSheet {
public:
    CVarloDataSheet(const VarloRecordLists& records, int16_t regionMode, QWidget* parent = nullptr);
    ~CVarloDataSheet() override;

private:
    std::vector<std::shared_ptr<void>> m_models;
};

// Process Data: "Process Route" and "Varlo Check Lot". A double click on
// a lot's row opens its Check Line dialog; Enter and Esc stay with the
// Check Lot page's grid.
class CVarloCheckSheet : public CVarloSheet {
public:
    CVarloCheckSheet(const VarloRecordLists& records, QWidget* parent = nullptr);
    ~CVarloCheckSheet() override;

    CGridControlDlg* CheckLot() const { return m_checkLot.get(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<VarloRouteDlg> m_route;
    std::shared_ptr<CGridControlDlg> m_checkLot;
    const VarloRecordLists& m_records;
};

// "Varlo Check Line": the lot's summary above and below its grid,
// "Print..." and "Cancel". Enter and Esc close nothing.
class CVarloCheckLineDlg : public QDialog {
public:
    CVarloCheckLineDlg(const VarloRecordLists& records, int32_t lotIndex, QWidget* parent = nullptr);
    ~CVarloCheckLineDlg() override;

    QtGrid* Grid() const { return m_grid; }
    CGridCtrl& Control() { return *m_control; }
    // The summary box of that control id (1001 "PA No." ... 1022), or null.
    QLineEdit* SummaryEdit(int id) const;
    QPushButton* PrintButton() const { return m_print; }
    QPushButton* CancelButton() const { return m_cancel; }
    void OnPrint();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QtGrid* m_grid = nullptr;
    std::unique_ptr<CGridCtrl> m_control;
    std::unique_ptr<CGridControlDlgNext> m_page;
    QPushButton* m_print = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The Varlo utility of the main frame: the loader and processing, and the
// two sheets. View Graphic is not built: it stays unavailable.
class QtVarloUtility : public VarloFileSetUtility {
public:
    explicit QtVarloUtility(QWidget* parent = nullptr) : m_parent(parent) {}
    bool Available(int id) const override;
    bool RunViewData() override;
    bool RunProcessData() override;

private:
    QWidget* m_parent;
};
