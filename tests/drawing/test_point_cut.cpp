// A point taken out by a cut hands its lines to the clipboard: each line
// once per drawing pass, copied, and either moved into the clipboard (a
// move) or let go by its other points (a copy).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "support/FeatureFixture.h"
#include "support/RecordingClipboard.h"

namespace {

class PointCutTest : public DrawingFeatureTest {
protected:
    // P and Q inside the cut, F outside; lines P-F, P-Q and Q-F.
    PointCutTest() {
        m_p = m_build.Point(50, 50);
        m_q = m_build.Point(60, 60);
        m_f = m_build.Point(1500, 50);
        m_pf = m_build.Line({m_p, m_f});
        m_pq = m_build.Line({m_p, m_q});
        m_qf = m_build.Line({m_q, m_f});
    }
    RecordingClipboard& UseClipboard(int16_t mode) {
        auto clipboard = std::make_unique<RecordingClipboard>(mode);
        RecordingClipboard& out = *clipboard;
        m_ws.SetClipboard(std::move(clipboard));
        m_ws.NextDrawPass();
        return out;
    }
    bool Filed(const Linear* line) const {
        for (const auto& [key, cell] : m_drawing.GetCells())
            if (cell->Lines().Contains(line)) return true;
        return false;
    }
    static std::vector<const Linear*> CopiedLines(const RecordingClipboard& clipboard) {
        std::vector<const Linear*> out;
        for (const auto& copy : clipboard.m_copied) out.push_back(copy.line);
        return out;
    }
    static bool Attached(const Discrete* point, const Linear* line) {
        const auto& lines = point->GetAttachedLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    Discrete* m_p = nullptr;
    Discrete* m_q = nullptr;
    Discrete* m_f = nullptr;
    Linear* m_pf = nullptr;
    Linear* m_pq = nullptr;
    Linear* m_qf = nullptr;
};

// A move takes the lines out of the drawing into the clipboard's cut cell;
// their other points keep them, so the cut can be put back.
TEST_F(PointCutTest, MoveTakesTheLinesIntoTheClipboard) {
    RecordingClipboard& clipboard = UseClipboard(kClipboardMove);
    ASSERT_EQ(m_p->CollectAttachedLinesForCut(m_drawing), 1);
    ASSERT_EQ(m_q->CollectAttachedLinesForCut(m_drawing), 1);

    // P-Q was handled from P: Q does not hand it over again.
    EXPECT_EQ(CopiedLines(clipboard), (std::vector<const Linear*>{m_pf, m_pq, m_qf}));
    ASSERT_EQ(clipboard.m_copied.front().vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(clipboard.m_copied.front().vertices.back().x, 1500.0);
    for (const Linear* line : {m_pf, m_pq, m_qf}) {
        EXPECT_FALSE(Filed(line));
        EXPECT_TRUE(clipboard.GetCutCell().Lines().Contains(line));
        EXPECT_EQ(line->GetVertices().size(), 2u);
    }
    EXPECT_EQ(m_p->GetLocation()->GetState(), kLocationLeftByCut);
    EXPECT_EQ(m_q->GetLocation()->GetState(), kLocationLeftByCut);
    EXPECT_TRUE(m_p->GetAttachedLines().empty());
    EXPECT_FALSE(Attached(m_q, m_qf));
    EXPECT_TRUE(Attached(m_f, m_pf));
    EXPECT_TRUE(Attached(m_f, m_qf));
    EXPECT_NE(m_f->GetLocation()->GetState(), kLocationLeftByCut);
    // The cut then takes the points out: the drawing left behind is sound.
    for (Discrete* cut : {m_p, m_q}) {
        GridCode::RemovePointFromIndex(m_drawing, cut);
        m_drawing.RememberDeleted(cut, kDeletedPointKind);
    }
    ExpectSound();
}

// A copy leaves the lines in the drawing and lets every point that is not
// cut let go of them.
TEST_F(PointCutTest, CopyLetsTheOtherPointsGo) {
    RecordingClipboard& clipboard = UseClipboard(kClipboardCopy);
    ASSERT_EQ(m_p->CollectAttachedLinesForCut(m_drawing), 1);
    EXPECT_EQ(CopiedLines(clipboard), (std::vector<const Linear*>{m_pf, m_pq}));
    EXPECT_TRUE(m_p->GetAttachedLines().empty());
    EXPECT_EQ(m_p->GetLocation()->GetState(), kLocationLeftByCut);
    EXPECT_FALSE(Attached(m_f, m_pf));
    EXPECT_FALSE(Attached(m_q, m_pq));
    EXPECT_TRUE(Attached(m_f, m_qf));
    for (const Linear* line : {m_pf, m_pq, m_qf}) EXPECT_TRUE(Filed(line));
    EXPECT_EQ(clipboard.GetCutCell().Lines().Count(), 0u);

    ASSERT_EQ(m_q->CollectAttachedLinesForCut(m_drawing), 1);
    EXPECT_EQ(CopiedLines(clipboard), (std::vector<const Linear*>{m_pf, m_pq, m_qf}));
    EXPECT_TRUE(m_q->GetAttachedLines().empty());
    EXPECT_TRUE(m_f->GetAttachedLines().empty());
}

// A line handled in an earlier pass is handed over again in a new one.
TEST_F(PointCutTest, EachPassHandsALineOverOnce) {
    RecordingClipboard& clipboard = UseClipboard(kClipboardCopy);
    m_pq->SetDrawStamp(m_ws.GetDrawPass());
    ASSERT_EQ(m_p->CollectAttachedLinesForCut(m_drawing), 1);
    EXPECT_EQ(CopiedLines(clipboard), (std::vector<const Linear*>{m_pf}));
    // Skipped, but the copy's list is emptied all the same.
    EXPECT_TRUE(m_p->GetAttachedLines().empty());
    EXPECT_TRUE(Attached(m_q, m_pq));
}

TEST_F(PointCutTest, RefusedWithoutClipboardOrEndPoints) {
    EXPECT_EQ(m_p->CollectAttachedLinesForCut(m_drawing), 0);
    EXPECT_EQ(m_p->GetAttachedLines().size(), 2u);
    EXPECT_NE(m_p->GetLocation()->GetState(), kLocationLeftByCut);

    RecordingClipboard& clipboard = UseClipboard(kClipboardMove);
    auto* stub = new Linear;
    m_drawing.RememberDeleted(stub, kDeletedLineKind);
    Discrete* lone = m_build.Point(70, 70);
    lone->AttachLine(stub);
    EXPECT_EQ(lone->CollectAttachedLinesForCut(m_drawing), 0);
    EXPECT_TRUE(clipboard.m_copied.empty());
    lone->ClearAttachedLines();
}

}  // namespace
