// The HP-GL painter: what a plotter receives for each drawing call, pens
// handed out by colour, fills drawn as outlines, and labels that no text
// can break out of; the plotter target's file under the document name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/FileSystem.h"
#include "platform/HpglPainter.h"
#include "platform/HpglTarget.h"
#include "platform/Paths.h"
#include "support/TempPaths.h"

namespace {

TEST(HpglPainter, WritesMovesCirclesAndOutlinesInPlotterUnits) {
    std::string out;
    HpglPainter hpgl(out);
    hpgl.SetPen(0x0000ff, 3, PainterPenStyle::Solid);
    hpgl.DrawLine({10, 20}, {30, 40});
    hpgl.SetPen(0x00ff00, 1, PainterPenStyle::Dotted);
    hpgl.DrawCircle({100, 100}, 25);
    hpgl.SetPen(0x0000ff, 1, PainterPenStyle::Solid);
    hpgl.SetSolidBrush(0x0000ff);
    hpgl.DrawRectangle({0, 0}, {5, 10});
    const PainterPoint triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    hpgl.DrawPolygon(triangle);
    // A filled path of a move, a line and a Bezier back to the start.
    const PainterPoint path[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}};
    const uint8_t types[] = {kPathMoveTo, kPathLineTo, kPathBezierTo, kPathBezierTo,
                             kPathBezierToClose};
    hpgl.FillPath(path, types, 0xff0000);
    HpglPainter::FinishText(out);

    const std::string expected =
        "IN;PA;"
        "SP1;PU40,80;PD120,160;"
        "LT1;SP2;PU400,400;CI100;"
        "LT;SP1;PU0,0;PD0,40,20,40,20,0,0,0;"
        "PU0,0;PD40,0,0,40,0,0;";
    ASSERT_EQ(out.substr(0, expected.size()), expected);
    // The path: its own pen, one closed stroke with the curve in short
    // strokes, ending where it began.
    const std::string rest = out.substr(expected.size());
    EXPECT_EQ(rest.rfind("SP3;PU0,0;PD32,0,", 0), 0u) << rest;
    EXPECT_NE(rest.find(",0,0;PU;SP0;\n"), std::string::npos) << rest;
}

TEST(HpglPainter, PensAreSharedOnceTheCarouselIsFull) {
    std::string out;
    HpglPainter hpgl(out);
    for (uint32_t colour = 0; colour < 10; ++colour)
        EXPECT_EQ(hpgl.PenOf(colour), std::min<int>(colour + 1, kHpglPenCount));
    EXPECT_EQ(hpgl.PenOf(3), 4);
}

TEST(HpglPainter, LabelsTakeSizeDirectionOriginAndNoControlBytes) {
    struct Case {
        int32_t align;
        int32_t escapement;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, "LOT 12", "SI0.180,0.300;DI1.0000,0.0000;LO3;LBLOT 12\x03;"},
        {kPainterAlignBottom, 900, "A", "SI0.180,0.300;DI0.0000,1.0000;LO1;LBA\x03;"},
        {kPainterAlignCentre | kPainterAlignBottom, 0, "C", "SI0.180,0.300;DI1.0000,0.0000;LO4;LBC\x03;"},
        {kPainterAlignRight, 0, "R", "SI0.180,0.300;DI1.0000,0.0000;LO9;LBR\x03;"},
        // An end-of-label byte inside the text would end it early.
        {0, 0, "A\x03" "B\nC", "SI0.180,0.300;DI1.0000,0.0000;LO3;LBA B C\x03;"},
        // Windows-1252 bytes pass as they stand.
        {0, 0, "90\xb0", "SI0.180,0.300;DI1.0000,0.0000;LO3;LB90\xb0\x03;"},
    };
    for (const Case& c : cases) {
        std::string out;
        HpglPainter hpgl(out);
        PainterFont font;
        font.height = 30;
        font.escapement = c.escapement;
        hpgl.SetFont(font);
        hpgl.SetTextAlign(c.align);
        hpgl.SetTextColour(0);
        hpgl.DrawText({5, 6}, c.text);
        EXPECT_EQ(out, std::string("IN;PA;SP1;PU20,24;") + c.expected) << c.text;
    }
    std::string out;
    HpglPainter hpgl(out);
    int32_t width = 0, height = 0;
    hpgl.MeasureText("ABCD", width, height);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(width, 108);
}

TEST(HpglPlotter, WritesTheDocumentUnderItsNameIntoTheOutputFolder) {
    ScopedTempPaths paths;
    HpglPlotterTarget plotter;
    EXPECT_EQ(plotter.PlotterMode(), 0);
    auto painter = plotter.StartPage("12345", {});
    ASSERT_TRUE(painter);
    painter->DrawLine({0, 0}, {1, 1});
    painter.reset();
    ASSERT_TRUE(plotter.EndDocument());
    const std::filesystem::path file = paths.Settings().dataDir / "Program~1" / "12345";
    EXPECT_EQ(plotter.GetOutputPath(), file);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "IN;PA;SP1;PU0,0;PD4,4;PU;SP0;\n");

    // A disk that fills: the plot from before stays whole and the failure
    // names the file.
    {
        FailingFileOps ops;
        ops.failWriteNumber = 1;
        const ScopedFileOps useOps(&ops);
        auto again = plotter.StartPage("12345", {});
        ASSERT_TRUE(again);
        again->DrawLine({0, 0}, {9, 9});
        again.reset();
        EXPECT_FALSE(plotter.EndDocument());
    }
    std::ifstream kept(file, std::ios::binary);
    std::stringstream keptText;
    keptText << kept.rdbuf();
    EXPECT_EQ(keptText.str(), "IN;PA;SP1;PU0,0;PD4,4;PU;SP0;\n");
    EXPECT_EQ(plotter.FileFailure().file, file.string());
    EXPECT_EQ(plotter.FileFailure().reason, "write failed: Input/output error");

    // A name that is no file name gets no page and no file.
    for (const char* name : {"../x", "a/b", ""}) {
        EXPECT_FALSE(plotter.StartPage(name, {})) << name;
        EXPECT_FALSE(plotter.EndDocument()) << name;
    }
}

}  // namespace
