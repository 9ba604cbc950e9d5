#pragma once
// The setting of the DXF tests: a workspace with job particulars, a job
// store of its own, recording message and frame services, a recording
// drawing window and a temporary folder. Drawings A and B give the writer
// every kind of entity it writes; the reader's tests write small DXF files
// by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Angle.h"
#include "model/Area.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/StoneNum.h"
#include "model/StringList.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Fakes.h"
#include "support/DrawingBuilder.h"
#include "support/RecordingDrawingView.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

// Python with ezdxf: `baseline(e, width)` gives where ezdxf puts the
// baseline of a TEXT or MTEXT entity whose text is `width` wide at its
// height, as its ends and "fit" or "ends" (a fitted text's ends depend on
// its width, only their middle does not). Its layout of a text line: the
// justification's point, the alignment, the rotation (of an aligned or
// fitted text the direction of its two points), the stretch of aligned
// and fitted texts.
inline const char* const kEzdxfBaselineScript =
    "import math, ezdxf\n"
    "from ezdxf.enums import TextEntityAlignment as A\n"
    "from ezdxf.tools.text import TextLine, unified_alignment\n"
    "from ezdxf.tools.fonts import MonospaceFont\n"
    "def baseline(e, width):\n"
    "    if e.dxftype() == 'TEXT':\n"
    "        s, h = e.dxf.text, e.dxf.height\n"
    "        line = TextLine(s, MonospaceFont(h, width / (len(s) * h)))\n"
    "        align, p1, p2 = e.get_placement()\n"
    "        p2 = p1 if p2 is None else p2\n"
    "        fit = align in (A.FIT, A.ALIGNED)\n"
    "        if e.dxf.halign > 2:\n"
    "            line.stretch(align, p1, p2)\n"
    "        angle = (p2 - p1).angle if fit and not p1.isclose(p2) else "
    "math.radians(e.dxf.rotation)\n"
    "        at = p1.lerp(p2, 0.5) if fit else p1\n"
    "        kind = 'fit' if align == A.FIT else 'ends'\n"
    "    else:\n"
    "        s, h = e.text, e.dxf.char_height\n"
    "        line = TextLine(s, MonospaceFont(h, width / (len(s) * h)))\n"
    "        angle, at, kind = math.radians(e.get_rotation()), e.dxf.insert, 'ends'\n"
    "    ha, va = unified_alignment(e)\n"
    "    a, b = line.baseline_vertices(at, ha, va, angle)\n"
    "    return kind, a, b\n";

class DxfTest : public ::testing::Test {
protected:
    DxfTest() {
        SetWorkspace(&m_ws);
        m_ws.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&m_store);
        SetOutputDevice(nullptr);
    }
    ~DxfTest() override {
        m_view.reset();
        SetOutputDevice(nullptr);
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    // A drawing entered in the job store.
    GraphicContainer& AddDrawing(const std::string& name, uint16_t scale = 1000) {
        auto* drawing = new GraphicContainer(name);
        drawing->SetScale(scale);
        m_store.AddGraphicContainer(drawing);
        return *drawing;
    }

    // Drawing A (scale 1000, shown in the window): points of several
    // symbol shapes, a dashed line, a polyline across cells, a wide line, a
    // wide polyline, a plain, an area (centred), an angle and a stone-number
    // text. Drawing B (scale 500): a line and a text.
    void BuildDrawingsAB() {
        GraphicContainer& a = AddDrawing("A");
        a.SetExtent(1000.0, 2000.0, 4000.0, 4000.0);
        DrawingBuilder build(a);
        const uint8_t codes[] = {0, 1, 3, 81, 88, 120};
        for (size_t i = 0; i < std::size(codes); ++i)
            build.Point(1100.0 + 50.0 * i, 2100.0)->SetTypeCode(codes[i]);
        Linear* dashed =
            build.Line({build.Point(1200.0, 2200.0), build.Point(1250.0, 2250.0)});
        dashed->SetTypeCode('4');
        build.Line({build.Point(1900.0, 2300.0), build.Point(2100.0, 2300.0),
                    build.Point(3100.0, 2350.0)});
        Linear* wide = build.Line({build.Point(1300.0, 2400.0), build.Point(1350.0, 2400.0)});
        wide->SetWidth(5);
        Linear* widePoly = build.Line({build.Point(1400.0, 2500.0),
                                       build.Point(1450.0, 2550.0),
                                       build.Point(1500.0, 2500.0)});
        widePoly->SetWidth(5);
        build.Text("MARK", 1500.0, 2600.0, 2.5f);
        auto* area = new GraphicText;
        auto areaValue = std::make_unique<Area>();
        areaValue->SetValue(1234.5, kSquareMetre);
        area->SetAttribute(std::move(areaValue));
        area->SetHeight(2.0f);
        area->SetAlignment(kAlignTopCentre);
        area->SetPosition(1600.0, 2600.0);
        a.AddText(area);
        auto* bearing = new GraphicText;
        bearing->SetAttribute(std::make_unique<Angle>(45.3015, kAnglePacked));
        bearing->SetHeight(2.0f);
        bearing->SetAngle(0.5);
        bearing->SetPosition(1700.0, 2600.0);
        a.AddText(bearing);
        auto* stone = new GraphicText;
        auto stoneValue = std::make_unique<StoneNum>();
        stoneValue->SetNumbers("12", "34");
        stone->SetAttribute(std::move(stoneValue));
        stone->SetHeight(2.0f);
        stone->SetPosition(1800.0, 2600.0);
        a.AddText(stone);

        GraphicContainer& b = AddDrawing("B", 500);
        b.SetExtent(0.0, 0.0, 500.0, 500.0);
        DrawingBuilder buildB(b);
        buildB.Line({buildB.Point(100.0, 100.0), buildB.Point(200.0, 150.0)});
        buildB.Text("B TEXT", 120.0, 130.0, 3.0f);

        m_view = std::make_unique<RecordingDrawingView>();
        m_view->ShowDrawing(&a);
    }

    static void Choose(StringList& list, std::initializer_list<const char*> names) {
        for (const char* name : names) list.Add(name);
    }

    // The boxes shown, as "caption|text".
    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        for (const RecordedMessage& call : m_messages.m_calls)
            if (call.kind == RecordedMessage::Kind::Box)
                boxes.push_back(call.caption + "|" + call.text);
        return boxes;
    }

    std::filesystem::path PathOf(const std::string& name) const { return m_temp.path() / name; }

    Workspace m_ws;
    MapObj m_store;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    std::unique_ptr<RecordingDrawingView> m_view;
    TempFolder m_temp{"vlx-dxf"};
};
