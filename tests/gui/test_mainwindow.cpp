#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "platform/qt/QtText.h"
#include "shell/MainWindow.h"

namespace {

TEST(MainWindow, OpensTitledWithTheProgramName) {
    auto window = CreateMainWindow();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("vlxwin32"));
    EXPECT_TRUE(window->isVisible());
    // Kept beside the test binary for a look by eye.
    const QPixmap shot = window->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QDir::current().filePath(QStringLiteral("mainwindow.png"))));
}

TEST(QtText, ConvertsWindows1252BytesAtTheEdge) {
    const std::string bytes = "45\xB0" "06'09\" 12 m\xB2 \x80";
    const QString text = ToQString(bytes);
    EXPECT_EQ(text, QString::fromUtf8("45\u00B006'09\" 12 m\u00B2 \u20AC"));
    EXPECT_EQ(FromQString(text), bytes);
}

}  // namespace
