/*
 * Checks that Windows-1252 bytes survive conversion to QString and back.
 */
#include <gtest/gtest.h>

#include "platform/qt/QtText.h"

namespace {

TEST(QtText, ConvertsWindows1252BytesAtTheEdge) {
    // Split because an unbroken literal would take 06 into the \xB0 escape.
    const std::string bytes =
        "45\xB0"
        "06'09\" 12 m\xB2 \x80";
    const QString text = ToQString(bytes);
    EXPECT_EQ(text, QString::fromUtf8("45\u00B006'09\" 12 m\u00B2 \u20AC"));
    EXPECT_EQ(FromQString(text), bytes);
}

}  // namespace
