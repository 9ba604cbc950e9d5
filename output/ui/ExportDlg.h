#pragma once
// "Export": the open job's drawings on the left, the ones chosen for export
// on the right, the target job file below. The form does the work; the
// dialog ends only through "&Cancel" or its close box.

#include <QDialog>

#include "output/JobExport.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CExportDlg : public QDialog {
public:
    explicit CExportDlg(QWidget* parent = nullptr);

    QListWidget* SourceList() const { return m_sources; }
    QListWidget* ExportList() const { return m_exports; }
    QLineEdit* SaveAsEdit() const { return m_saveAs; }
    QPushButton* ExportButton() const { return m_export; }
    JobExportForm& Form() { return m_form; }

    void OnBrowse();
    void OnExport();

private:
    void FillExports();

    JobExportForm m_form;
    QListWidget* m_sources;
    QListWidget* m_exports;
    QLineEdit* m_saveAs;
    QPushButton* m_export;
};
