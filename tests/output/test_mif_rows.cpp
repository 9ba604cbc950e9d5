// The MapInfo rows of the report device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Workspace.h"
#include "output/ReportDevice.h"
#include "platform/Format.h"
#include "support/ExportDevices.h"

namespace {

// Checks the MapInfo rows of the report device against fixed text and against printf. The device
// collects what it writes in m_text, so the tests call the row writers and compare that string,
// without a file. The fixture makes its own workspace current for the length of a test and takes
// it back before its members are destroyed.
class MifRowTest : public ::testing::Test {
protected:
    MifRowTest() { SetWorkspace(&m_ws); }
    ~MifRowTest() override { SetWorkspace(nullptr); }
    Workspace m_ws;
    CapturedReportDevice m_device;
};

// Everything is gathered in one string, so the order of the calls is the order of the expected
// text. Decimals differ by row: three for Line, Point and ring vertices, four for Pline vertices,
// six for the region centre.
TEST_F(MifRowTest, RowsAsTheFormatsGiveThem) {
    m_device.WriteMifLine(1.0, 2.0, 3.5, -4.25);
    m_device.WriteMifPoint(400100.5, 300200.25);
    const std::vector<WorldPoint> vertices = {{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}};
    m_device.WriteMifPline(vertices);
    m_device.WriteMidRow("45 30 00  20.500", 45.3, 20.5);
    // An empty text is written as an empty field, without quotes.
    m_device.WriteMidRow("", 0.0, 0.0);
    // The quote inside the text is doubled, so 0" becomes 0"" before the closing part of the
    // field.
    m_device.WriteMidRow("45\xB0 30' 0\"  20.500", 45.3, 20.5);
    m_device.WriteMifRegionRow(400100.5, 300200.25);
    // The closing vertex repeats the first and is counted, hence the 4 in the expected ring.
    const std::vector<WorldPoint> ring = {{1.0, 2.0}, {3.0, 2.0}, {3.0, 4.0}, {1.0, 2.0}};
    m_device.WriteMifRegion(ring, 2.25, 2.5);
    m_device.WriteMidRegionRow(12, 1234.5, 2.25, 2.5);
    EXPECT_EQ(m_device.m_text,
              "Line 1.000 2.000 3.500 -4.250\nPen (1,2,0) \n\n"
              "Point 400100.500 300200.250\nSymbol (40,0,12)\n\n"
              "Pline 3\n1.0000 2.0000\n3.0000 4.0000\n5.0000 6.0000\nPen (1,2,0) \n\n"
              "\"45 30 00  20.500\",45.3000,20.5000\n"
              ",0.0000,0.0000\n"
              "\"45\xB0 30' 0\"\"  20.500\",45.3000,20.5000\n"
              "400100.5000 300200.2500,400100.5000,300200.2500\n"
              "Region  1\n  4\n1.000 2.000\n3.000 2.000\n3.000 4.000\n1.000 2.000\n"
              "   Pen (1,2,0)\n\t  Brush (2,16777215,16777215)\nCenter 2.250000 2.500000\n"
              "12,1234.500000,m\xB2,2.250000,2.500000\n");
}

// The rows are formatted without printf; they must round as it does.
TEST_F(MifRowTest, NumbersRoundAsPrintfRounds) {
    // Values near a rounding step, negative zero and a very large one. At three decimals -0.00049
    // must give -0.000 with its sign kept, and at four it gives -0.0005.
    const double values[] = {0.0005, 0.0015, 2.675, -0.0, -0.00049, 1e-7, 123456.78945,
                             400000.00049999, 1e15, -2.5e-4};
    for (double value : values) {
        m_device.m_text.clear();
        m_device.WriteMifPoint(value, value);
        EXPECT_EQ(m_device.m_text, Format("Point %.3lf %.3lf\nSymbol (40,0,12)\n\n", value, value));
        m_device.m_text.clear();
        // The same values again at four decimals, where the rounding step lies elsewhere:
        // 400000.00049999 ends in .000 above and in .0005 here.
        m_device.WriteMifRegionRow(value, value);
        EXPECT_EQ(m_device.m_text, Format("%.4lf %.4lf,%.4lf,%.4lf\n", value, value, value, value));
    }
}

}  // namespace
