#pragma once
// Saving the window tests' pictures into the build tree's pictures folder
// (support/TestPictures.h); a picture that cannot be made or saved fails
// its test.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QString>

#include "support/TestPictures.h"

inline QString PicturePath(const QString& name) {
    return QString::fromStdString(TestPicturePath(name.toStdString()).string());
}
inline QString PicturePath(const char* name) { return PicturePath(QString::fromLatin1(name)); }

inline void SaveShotAs(const QPixmap& shot, const char* name) {
    EXPECT_FALSE(shot.isNull()) << name;
    EXPECT_TRUE(shot.save(PicturePath(name))) << name;
}
inline void SaveShotAs(const QImage& shot, const char* name) {
    EXPECT_FALSE(shot.isNull()) << name;
    EXPECT_TRUE(shot.save(PicturePath(name))) << name;
}

#include <QWidget>

inline void SaveWidgetShot(QWidget& widget, const char* name) { SaveShotAs(widget.grab(), name); }
