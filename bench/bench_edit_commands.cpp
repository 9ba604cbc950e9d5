// Editing commands on the large drawing (targets in brackets): the size of
// one label kind changed over the 40,000 texts, half of them of the kind,
// each filed again by its new box (under 300 ms); Delete Table of a
// 200-row table picked in its corner, its id texts taken out of the
// drawing and the other tables renumbered (under 50 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/LargeDrawing.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/MapTable.h"
#include "model/ActiveView.h"
#include "model/JobInfo.h"
#include "model/LotText.h"
#include "platform/Fakes.h"
#include "plan/GraphicText.h"

namespace {

void BM_TextHeightByKind(benchmark::State& state) {
    large_drawing::Fixture fixture;
    GraphicContainer& drawing = *fixture.drawing;
    // Every other text becomes a lot number, filed by its new box.
    for (size_t i = 0; i < fixture.features.texts.size(); i += 2) {
        GraphicText* text = fixture.features.texts[i];
        std::vector<int32_t> keys;
        drawing.GetTextCells(*text, keys);
        GridCode::RemoveTextFromCells(drawing, text, keys);
        auto number = std::make_unique<LotText>();
        number->SetLotNumber(static_cast<int32_t>(i));
        text->SetAttribute(std::move(number));
        drawing.AddText(text);
    }
    float height = 2.0f;
    for (auto _ : state) {
        height = height == 2.0f ? 2.5f : 2.0f;
        drawing.SetTextHeightByKind(kAttributeLotText, height);
    }
    benchmark::DoNotOptimize(fixture.features.texts[0]->GetHeight());
}
BENCHMARK(BM_TextHeightByKind)->Unit(benchmark::kMillisecond);

// Shows the drawing and answers every pick with the table's corner.
class TablePickView : public ActiveDrawingView {
public:
    explicit TablePickView(GraphicContainer* drawing) : m_drawing(drawing) {}
    GraphicContainer* GetGraphicContainer() const override { return m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }
    int16_t PickPoint(double& x, double& y) override {
        x = kCorner;
        y = kCorner;
        return 1;
    }
    static constexpr double kCorner = 300500.0;

private:
    GraphicContainer* m_drawing;
};

void BM_DeleteTableOf200Rows(benchmark::State& state) {
    large_drawing::Fixture fixture;
    GraphicContainer& drawing = *fixture.drawing;
    FakeMessageService messages;
    TablePickView view(&drawing);
    fixture.workspace.SetJobInfo(std::make_unique<JobInfo>());
    fixture.workspace.SetActiveCadView(&view);
    std::vector<Linear*> rows(fixture.features.lines.begin(), fixture.features.lines.begin() + 200);
    for (auto _ : state) {
        state.PauseTiming();
        drawing.AddTable(TablePickView::kCorner, TablePickView::kCorner, 0.0, 0.0);
        drawing.AddTable(TablePickView::kCorner + 1000.0, TablePickView::kCorner, 0.0, 0.0);
        for (const Linear* line : rows) drawing.GetTables().front()->AddRowFromLine(*line);
        messages.m_answers.clear();
        state.ResumeTiming();
        if (drawing.DeleteTable() != 1) state.SkipWithError("table not deleted");
        state.PauseTiming();
        drawing.DeleteTables();
        state.ResumeTiming();
    }
    fixture.workspace.SetActiveCadView(nullptr);
}
BENCHMARK(BM_DeleteTableOf200Rows)->Unit(benchmark::kMillisecond);

}  // namespace
