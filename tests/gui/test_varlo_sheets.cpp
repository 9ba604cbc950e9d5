// The submission-file sheets on the sample job's set, as a user meets them:
// station 4 moved 0.6 m with Define > Coordinates..., the set written and
// loaded with Varlo > Open Job, then the data sheet, the check sheet, Check
// Line with its print, and Process Data alone. Pictures of every page go
// to the pictures folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "compute/ui/CalVolMenus.h"
#include "compute/ui/CoordinateDlg.h"
#include "entry/ui/EntryMenus.h"
#include "gui/entry_windows.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "platform/FileDialog.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/QtPrintService.h"
#include "shell/ChildFrame.h"
#include "shell/JobCommands.h"
#include "shell/MainFrame.h"
#include "shell/VarloCommands.h"
#include "support/ExternalTool.h"
#include "varlo/SubmissionFiles.h"
#include "varlo/VarloRecords.h"
#include "varlo/ui/VarloSheets.h"

namespace fs = std::filesystem;

namespace {

void DoubleClickCell(QtGrid& grid, int col, int row) {
    const QPoint at = grid.CellRect(col, row).center();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Every page of a sheet shown in turn and pictured.
void ShootPages(CVarloSheet& sheet, const char* prefix) {
    sheet.resize(1000, 560);
    for (int page = 0; page < sheet.Tabs()->count(); ++page) {
        sheet.Tabs()->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_TRUE(sheet.PageFilled(page)) << page;
        SaveShotAs(sheet.grab(), (std::string(prefix) + std::to_string(page + 1) + ".png").c_str());
    }
}

// Every text of the grid shown whole: no title and no line of a cell cut
// short, as the cells and the headings decide it when they draw: a text is
// cut when it is wider than the room its cell leaves it (the column less
// the grid line and the text margins, or the heading's margins) by any
// fraction of a pixel.
void ExpectTextsWhole(QtGrid& grid, const std::string& where) {
    const GridEngine& engine = grid.Engine();
    const QFontMetrics cells(grid.font());
    const QFontMetrics heads(grid.horizontalHeader()->font());
    const int cellMargins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) +
                            (grid.showGrid() ? 1 : 0);
    const int headMargins = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &grid);
    auto whole = [](const QFontMetrics& metrics, const QString& text, int room) {
        return metrics.elidedText(text, Qt::ElideRight, room) == text;
    };
    for (int col = 0; col < engine.GetNumberCols(); ++col) {
        if (engine.IsColHidden(col)) continue;
        std::string title;
        engine.GetCellText(col, -1, title);
        EXPECT_TRUE(whole(heads, QString::fromStdString(title), grid.columnWidth(col) - headMargins))
            << where << " title of column " << col << " \"" << title << "\"";
        for (int row = 0; row < engine.GetNumberRows(); ++row) {
            std::string text;
            engine.GetCellText(col, row, text);
            for (const QString& line : QString::fromStdString(text).split('\n'))
                EXPECT_TRUE(whole(cells, line, grid.columnWidth(col) - cellMargins))
                    << where << " column " << col << " row " << row << " \"" << line.toStdString() << "\"";
        }
    }
}

// The engine row of the lot of that UPI on the Check Lot grid, -1 if none.
int LotRow(QtGrid& grid, const std::string& upi) {
    for (int row = 0; row < grid.Engine().GetNumberRows(); ++row) {
        std::string text;
        grid.Engine().GetCellText(0, row, text);
        if (text == upi) return row;
    }
    return -1;
}

}  // namespace

TEST(VarloSheets, SampleSetWithAMovedStationShowsItsFailedLot) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        const fs::path folder = workspace.JobFolderPath();
        const std::string job = workspace.GetJobName();
        frame.UpdateCommandStates();
        frame.MenuAction(kCmdCalVolTraverse)->trigger();
        QApplication::processEvents();

        // Define > Coordinates...: fixed station 4 moved 0.6 m north.
        frame.UpdateCommandStates();
        QAction* coordinates = frame.MenuAction(kCmdDefineCoordinates);
        ASSERT_NE(coordinates, nullptr);
        ASSERT_TRUE(coordinates->isEnabled());
        ModalScript move([](QDialog& dialog) {
            auto& shown = static_cast<CCoordinateDlg&>(dialog);
            shown.StationEdit()->setText(QStringLiteral("4"));
            QTest::keyClick(shown.StationEdit(), Qt::Key_Return);
            EXPECT_EQ(shown.NorthingEdit()->text(), QStringLiteral("37522.6600"));
            shown.NorthingEdit()->setText(QStringLiteral("37523.2600"));
            shown.SaveButton()->click();
            shown.reject();
        });
        coordinates->trigger();
        ASSERT_TRUE(move.m_ran);
        double e = 0.0, n = 0.0;
        theMapObj()->FindStation("4")->GetCoordinates(e, n);
        ASSERT_NEAR(n, 37523.26, 1e-6);

        ASSERT_TRUE(WriteVarloFileSet());
        frame.RunCommand(kCmdCloseAll);
        QApplication::processEvents();
        const int32_t screenColour = workspace.GetScreenColour();

        // Varlo > Open Job: the data sheet opens on its own; Cancel.
        frame.UpdateCommandStates();
        QAction* open = frame.MenuAction(kCmdVarloOpenJob);
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(open->isEnabled());
        FakeFileDialogService files;
        files.m_answers = {(folder / "VARLO" / (job + ".job")).string()};
        ModalScript firstSheet([](QDialog& dialog) {
            auto* sheet = dynamic_cast<CVarloDataSheet*>(&dialog);
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->windowTitle(), QString());
            ASSERT_EQ(sheet->Tabs()->count(), 6);
            EXPECT_EQ(sheet->Tabs()->tabText(0), QStringLiteral("Job  Details ( JOB)"));
            EXPECT_EQ(sheet->Tabs()->tabText(5), QStringLiteral("Route info (TPS)"));
            EXPECT_TRUE(sheet->PageFilled(0));
            EXPECT_FALSE(sheet->PageFilled(3));
            // The page the user sees first, as it first shows.
            ExpectTextsWhole(*sheet->PageGrids(0)[0], "first data page");
            sheet->CancelButton()->click();
        });
        open->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(firstSheet.m_ran);
        EXPECT_FALSE(firstSheet.m_rescued);
        const VarloRecordLists& records = workspace.GetVarloRecords();
        ASSERT_EQ(records.Lots().size(), 2u);
        // Lot 1 runs through station 4: its check fails; lot 2 does not.
        EXPECT_EQ(records.Lots()[0]->m_coordinateCheck, 0);
        EXPECT_EQ(records.Lots()[1]->m_coordinateCheck, 1);
        const std::string failedUpi = records.Lots()[0]->m_upi;

        // View Data from menu 219 opens it again; every page filled and
        // pictured, then OK leads to the check sheet.
        frame.UpdateCommandStates();
        QAction* viewData = frame.MenuAction(kCmdVarloViewData);
        ASSERT_NE(viewData, nullptr);
        ASSERT_TRUE(viewData->isEnabled());
        ASSERT_TRUE(frame.MenuAction(kCmdVarloProcessData)->isEnabled());
        ASSERT_TRUE(frame.MenuAction(kCmdVarloViewGraphic)->isEnabled());

        const fs::path pdf = folder / "check_line.pdf";
        std::unique_ptr<ModalScript> checkSheet, checkLine, saveAs;
        std::string checkLineFailure;
        ModalScript dataSheet([&](QDialog& dialog) {
            auto* sheet = dynamic_cast<CVarloDataSheet*>(&dialog);
            ASSERT_NE(sheet, nullptr);
            // No text is cut: the file number, the areas, the titles; the
            // first page as it first shows.
            for (int page = 0; page < sheet->Tabs()->count(); ++page) {
                sheet->Tabs()->setCurrentIndex(page);
                QApplication::processEvents();
                for (QtGrid* grid : sheet->PageGrids(page))
                    ExpectTextsWhole(*grid, "data page " + std::to_string(page + 1));
            }
            ShootPages(*sheet, "varlo_data_page");
            // Lot Boundary: one row per boundary record, under the lot's UPI.
            QtGrid* boundary = sheet->PageGrids(3)[0];
            std::string upi;
            boundary->Engine().GetCellText(0, 0, upi);
            EXPECT_EQ(upi, failedUpi);
            EXPECT_EQ(boundary->Engine().GetNumberRows(), 9);  // 9 records, at least 10 rows
            EXPECT_EQ(sheet->PageGrids(5).size(), 4u);
            checkSheet = std::make_unique<ModalScript>([&](QDialog& next) {
                auto* check = dynamic_cast<CVarloCheckSheet*>(&next);
                ASSERT_NE(check, nullptr);
                ShootPages(*check, "varlo_check_page");
                QtGrid* lots = check->PageGrids(1)[0];
                const int row = LotRow(*lots, failedUpi);
                ASSERT_GE(row, 0);
                GridCell cell;
                lots->Engine().GetCell(3, row, cell);
                EXPECT_EQ(cell.m_text, "FAILED");
                EXPECT_EQ(cell.m_textColour, kVarloRed);
                EXPECT_EQ(cell.m_backColour, kVarloLightYellow);
                // A double click on the lot's row opens its Check Line.
                checkLine = std::make_unique<ModalScript>([&](QDialog& third) {
                    auto* line = dynamic_cast<CVarloCheckLineDlg*>(&third);
                    ASSERT_NE(line, nullptr);
                    EXPECT_EQ(line->windowTitle(), QStringLiteral("Varlo Check Line"));
                    EXPECT_EQ(line->SummaryEdit(1003)->text().toStdString(), failedUpi);
                    // The 0.6 m of station 4, in red.
                    GridEngine& grid = line->Grid()->Engine();
                    bool found = false;
                    for (int r = 0; r < grid.GetNumberRows(); ++r) {
                        GridCell diff;
                        grid.GetCell(9, r, diff);
                        if (diff.m_text == "0.600") {
                            found = true;
                            EXPECT_EQ(diff.m_textColour, kVarloRed);
                        }
                    }
                    if (!found) checkLineFailure = "no 0.600 difference";
                    // A dragged selection carries the engine's copy.
                    grid.SelectRange(0, 0, 1, 1);
                    std::unique_ptr<QMimeData> drag(line->Grid()->DragData());
                    EXPECT_EQ(drag->text().toStdString(), grid.CopySelection());
                    EXPECT_FALSE(drag->text().isEmpty());
                    line->resize(900, 520);
                    SaveShotAs(line->grab(), "varlo_check_line.png");
                    ExpectTextsWhole(*line->Grid(), "check line");
                    // Printed, every column is as wide as its widest text at
                    // the font it is printed with, and all fit the page.
                    const GridPrintPage printed = grid.BuildPrintPage(0, grid.GetNumberCols() - 1, 0,
                                                                      grid.GetNumberRows() - 1, true, false);
                    const QSize a4(1240, 1754);
                    const QtPrintService::PageLayout layout = QtPrintService::LayoutPage(printed, a4);
                    const QFontMetrics printFont(QtPrintService::PrintFont(layout.pixelSize));
                    ASSERT_EQ(layout.width.size(), printed.m_topHeadings.size());
                    EXPECT_LE(layout.left.back() + layout.width.back(), a4.width() - layout.margin);
                    EXPECT_GE(layout.pixelSize, 8);
                    for (size_t c = 0; c < printed.m_topHeadings.size(); ++c) {
                        EXPECT_GT(layout.width[c], printFont.horizontalAdvance(QString::fromStdString(printed.m_topHeadings[c])))
                            << printed.m_topHeadings[c];
                        for (const auto& cells : printed.m_rows)
                            EXPECT_GT(layout.width[c], printFont.horizontalAdvance(QString::fromStdString(cells[c])))
                                << cells[c];
                    }
                    // Enter and Esc close nothing.
                    QTest::keyClick(line, Qt::Key_Escape);
                    EXPECT_TRUE(line->isVisible());
                    // Print... writes the PDF named in the print dialog.
                    saveAs = std::make_unique<ModalScript>([&](QDialog& save) {
                        auto* chooser = qobject_cast<QFileDialog*>(&save);
                        ASSERT_NE(chooser, nullptr);
                        // The name typed into the dialog, then Enter.
                        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                        ASSERT_NE(name, nullptr);
                        name->setText(QString::fromStdString(pdf.string()));
                        QTest::keyClick(name, Qt::Key_Return);
                    });
                    line->PrintButton()->click();
                    line->CancelButton()->click();
                });
                DoubleClickCell(*lots, 0, row);
                QApplication::processEvents();
                check->OkButton()->click();
            });
            sheet->OkButton()->click();
        });
        viewData->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(dataSheet.m_ran);
        ASSERT_NE(checkSheet, nullptr);
        EXPECT_TRUE(checkSheet->m_ran);
        EXPECT_FALSE(checkSheet->m_rescued);
        ASSERT_NE(checkLine, nullptr);
        EXPECT_TRUE(checkLine->m_ran);
        EXPECT_FALSE(checkLine->m_rescued);
        EXPECT_EQ(checkLineFailure, "");
        // OK on the check sheet goes on to the drawing, on white.
        EXPECT_NE(screenColour, kVarloScreenColour);
        EXPECT_EQ(workspace.GetScreenColour(), kVarloScreenColour);

        ASSERT_NE(saveAs, nullptr);
        EXPECT_TRUE(saveAs->m_ran);
        EXPECT_FALSE(saveAs->m_rescued);
        ASSERT_TRUE(fs::exists(pdf));
        const ExternalToolRun text = RunExternalTool("pdftotext -layout " + ShellQuoted(pdf) + " -");
        ASSERT_EQ(text.status, 0) << "pdftotext failed or is missing: " << text.output;
        EXPECT_NE(text.output.find("Bearing"), std::string::npos) << text.output;
        EXPECT_NE(text.output.find("0.600"), std::string::npos) << text.output;
        // The page says which lot it checks.
        EXPECT_NE(text.output.find("UPI : " + failedUpi), std::string::npos) << text.output;

        // Process Data alone, once the drawing's window is closed: the
        // check sheet, closed with Cancel.
        frame.RunCommand(kCmdCloseAll);
        QApplication::processEvents();
        frame.UpdateCommandStates();
        QAction* processData = frame.MenuAction(kCmdVarloProcessData);
        ASSERT_NE(processData, nullptr);
        ASSERT_TRUE(processData->isEnabled());
        ModalScript alone([](QDialog& dialog) {
            auto* check = dynamic_cast<CVarloCheckSheet*>(&dialog);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->Tabs()->tabText(0), QStringLiteral("Process Route"));
            EXPECT_EQ(check->Tabs()->tabText(1), QStringLiteral("Varlo Check Lot"));
            std::string first;
            check->PageGrids(0)[0]->Engine().GetCellText(0, 0, first);
            EXPECT_EQ(first, "T 1");
            check->CancelButton()->click();
        });
        processData->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(alone.m_ran);
        EXPECT_FALSE(alone.m_rescued);
    });
}

// Auto-size in the Qt grid: a wrapped cell of two lines makes its row twice
// as tall, and a column is at least as wide as its title at the grid's font.
TEST(VarloSheets, AutoSizedQtGridShowsWrappedRowsAndWholeTitles) {
    QtGrid grid;
    grid.resize(500, 300);
    grid.show();
    CGridCtrl control(grid.Engine());
    control.SetRowCount(4);
    control.SetColumnCount(2);
    control.SetFixedRowCount(1);
    control.SetItemText(0, 0, "    A long column title    ");
    control.SetItemText(2, 1, "first line\nsecond line");
    control.SetItemFormat(2, 1, kGridFormatText);
    control.AutoSize();
    QApplication::processEvents();
    EXPECT_EQ(grid.rowHeight(1), 2 * grid.Engine().DefaultRowHeight());
    EXPECT_EQ(grid.rowHeight(0), grid.Engine().DefaultRowHeight());
    EXPECT_GE(grid.columnWidth(0),
              grid.fontMetrics().horizontalAdvance(QStringLiteral("    A long column title    ")));
    EXPECT_EQ(grid.verticalHeader()->width(), 0);
}
