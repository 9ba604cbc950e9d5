// The file-open dialog as a route or line file is asked for: its name box,
// its filters, and a picture of it for a look by eye.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <memory>

#include "entry/TextFileReader.h"
#include "gui/test_pictures.h"
#include "platform/qt/QtFileDialog.h"
#include "support/TempFolder.h"

namespace {

FileOpenRequest LineFileRequest() {
    FileOpenRequest request;
    request.defaultExtension = "*.ncp";
    request.fileName = "*.ncp";
    request.filter = TextFileReader::kLineFileFilter;
    return request;
}

void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(FileDialog, NameFiltersComeFromTheFilterEntries) {
    const QStringList filters = QtNameFilters(LineFileRequest());
    EXPECT_EQ(filters, (QStringList{
                           QStringLiteral("*.ncp (*.ncp)"),
                           QStringLiteral("PMX/VLXWIN Files (*.ncp) (*.job *.bkl *.lot *.bdy "
                                          "*.tps *.TXT)"),
                           QStringLiteral("All Files (*.*) (*.*)"),
                       }));

    // No wildcard in the name: no extra filter. Texts are Windows-1252.
    FileOpenRequest plain;
    plain.fileName = "route.tps";
    plain.filter = "Fichier \xE9t\xE9 (*.t)| *.t |";
    EXPECT_EQ(QtNameFilters(plain),
              (QStringList{QString::fromUtf8("Fichier \u00E9t\u00E9 (*.t) (*.t)")}));
}

TEST(FileDialog, TheLineFileDialogShowsItsNameAndEntries) {
    TempFolder temp;
    const QString folder = QString::fromStdString(temp.path().string());
    for (const char* name : {"a.ncp", "B.NCP", "c.tps", "d.TXT", "e.doc"})
        Touch(folder + QLatin1Char('/') + QLatin1String(name));

    std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(LineFileRequest());
    dialog->setDirectory(folder);
    dialog->resize(640, 420);
    dialog->show();
    QApplication::processEvents();

    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("*.ncp"));
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->itemText(0), QStringLiteral("*.ncp"));
    EXPECT_EQ(types->itemText(1), QStringLiteral("PMX/VLXWIN Files (*.ncp)"));
    EXPECT_EQ(types->itemText(2), QStringLiteral("All Files (*.*)"));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("ncp"));

    // "*.ncp" lists both files, whatever their case.
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    const auto rows = [&] { return list->model()->rowCount(list->rootIndex()); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows() == 2; }, 5000)) << rows();

    // The set's patterns find the route file and the text file.
    dialog->selectNameFilter(dialog->nameFilters().at(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows() == 2; }, 5000)) << rows();
    dialog->selectNameFilter(dialog->nameFilters().at(0));
    (void)QTest::qWaitFor([&] { return rows() == 2; }, 2000);

    // Kept in the pictures folder for a look by eye: the dialog, with the
    // open list of file types drawn below its box.
    const QPixmap shot = dialog->grab();
    EXPECT_FALSE(shot.isNull());
    types->showPopup();
    QApplication::processEvents();
    QWidget* popup = types->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QPixmap entries = popup->grab();
    const QPoint at = types->mapTo(dialog.get(), QPoint(0, types->height()));
    QPixmap sheet(shot.width(), std::max(shot.height(), at.y() + entries.height()));
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.drawPixmap(0, 0, shot);
        painter.drawPixmap(at, entries);
    }
    types->hidePopup();
    EXPECT_TRUE(sheet.save(PicturePath("file_dialog.png")));
}

// Several names typed in quotes in the name box: every one is chosen, as
// typed, whatever the list's selection made of the typing.
TEST(FileDialog, EveryNameTypedInQuotesIsChosen) {
    TempFolder temp;
    const QString folder = QString::fromStdString(temp.path().string());
    for (const char* name : {"a.pdf", "b plan.pdf", "c.tif"}) Touch(folder + QLatin1Char('/') + QLatin1String(name));
    FileOpenRequest request;
    request.fileName = "*.*";
    request.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||";
    std::unique_ptr<QFileDialog> dialog = MakeOpenFilesDialog(request);
    dialog->setDirectory(folder);
    dialog->show();
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 3; }, 5000));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, QStringLiteral("\"a.pdf\" \"b plan.pdf\" \"c.tif\" \"missing.pdf\""));
    QApplication::processEvents();
    QStringList chosen = ChosenFiles(*dialog);
    for (QString& path : chosen) path = QFileInfo(path).fileName();
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b plan.pdf"), QStringLiteral("c.tif")}));
}

}  // namespace
