// Drawing texts of a large drawing, measured with the fixed face metrics and
// no drawing window:
//  - measuring the boxes of 100,000 mixed labels (target: under 200 ms);
//  - hit-testing one pick against the 10,000 texts of one cell (target:
//    under 20 ms);
//  - writing 100,000 texts with their contents at the newest file version
//    and reading them back (target: under 400 ms).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Angle.h"
#include "model/Coordinates.h"
#include "model/Length.h"
#include "model/LotText.h"
#include "model/StoneNum.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Archive.h"

namespace {

// Times measuring, hit-testing and archiving on reproducible sets of drawing texts. A generator
// with a fixed start value feeds MakeTexts, which gives each text its content, place and bearing,
// so repeated runs of one build work on the same data. Each benchmark installs its own Workspace
// before the texts are made and uninstalls it at the end, and builds the texts outside the timed
// loop.
class Lcg {
public:
    uint32_t Next() {
        m_seed = m_seed * 1103515245u + 12345u;
        // Takes bits 8 to 23, giving 0 to 65535, because the lowest bits of a generator modulo
        // 2^32 repeat in short cycles. Callers that divide by 65536 rely on this range.
        return (m_seed >> 8) & 0xFFFF;
    }

private:
    uint32_t m_seed = 4711;
};

// The index, not the random stream, picks the kind, so six labels in a row hold one of each; i = 8
// gives a LotText with number 1008.
std::unique_ptr<Attribute> MixedContent(int i, Lcg& random) {
    switch (i % 6) {
    case 0: return std::make_unique<Angle>(random.Next() % 360 + 0.3015, kAnglePacked);
    case 1: {
        auto length = std::make_unique<Length>();
        length->SetLengthAndUnit(1.0 + random.Next() / 100.0, 0);
        return length;
    }
    case 2: {
        auto lot = std::make_unique<LotText>();
        lot->SetLotNumber(1000 + i);
        return lot;
    }
    case 3: {
        auto stone = std::make_unique<StoneNum>();
        stone->SetNumbers("12", "345");
        return stone;
    }
    case 4: {
        auto coordinates = std::make_unique<Coordinates>();
        coordinates->SetCoordinates(400000.0 + random.Next(), 300000.0 + random.Next());
        return coordinates;
    }
    default: return std::make_unique<Text>("SEMPADAN LOT " + std::to_string(i));
    }
}

// `count` labels spread over a square of `side` metres.
std::vector<std::unique_ptr<GraphicText>> MakeTexts(int count, double side) {
    Lcg random;
    std::vector<std::unique_ptr<GraphicText>> texts;
    texts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto text = std::make_unique<GraphicText>();
        text->SetAttribute(MixedContent(i, random));
        text->SetHeight(2.0f);
        // The fraction stays below 1, so offsets stay below `side`: with side 20000, a draw of
        // 32768 lands 10000 from the corner.
        text->SetPosition(400000.0 + side * random.Next() / 65536.0,
                          300000.0 + side * random.Next() / 65536.0);
        text->SetBearing(random.Next() % 360);
        text->PlaceByKind(static_cast<int8_t>(random.Next() % 40), 400000.0 + random.Next(),
                          300000.0 + random.Next());
        texts.push_back(std::move(text));
    }
    return texts;
}

void BM_UpdateExtent(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    auto texts = MakeTexts(100000, 20000.0);
    for (auto _ : state) {
        int measured = 0;
        for (auto& text : texts) measured += text->UpdateExtent();
        benchmark::DoNotOptimize(measured);
    }
    SetWorkspace(nullptr);
}
BENCHMARK(BM_UpdateExtent)->Unit(benchmark::kMillisecond);

void BM_HitTestCell(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    auto texts = MakeTexts(10000, 1000.0);
    // Done once before the loop, so this pass over the boxes is not counted in the pick times.
    for (auto& text : texts) text->UpdateExtent();
    Lcg random;
    for (auto _ : state) {
        // Dividing by 65.536 maps 0 to 65535 onto 0 to just under 1000, the same square the texts
        // were spread over.
        const double x = 400000.0 + random.Next() / 65.536;
        const double y = 300000.0 + random.Next() / 65.536;
        int hits = 0;
        for (auto& text : texts) hits += text->HitTest(x, y) == kHit;
        benchmark::DoNotOptimize(hits);
    }
    SetWorkspace(nullptr);
}
BENCHMARK(BM_HitTestCell)->Unit(benchmark::kMillisecond);

void BM_StoreAndLoad(benchmark::State& state) {
    Workspace workspace;
    SetWorkspace(&workspace);
    workspace.SetVersionRead(kJobFileVersion);
    auto texts = MakeTexts(100000, 20000.0);
    for (auto _ : state) {
        Archive out;
        for (auto& text : texts) out.WriteObject(text.get());
        const std::string bytes = out.TakeBuffer();
        Archive in(bytes);
        std::vector<std::unique_ptr<GraphicText>> back;
        back.reserve(texts.size());
        // The number of reads comes from `texts`, as the loop above writes no count ahead of the
        // objects.
        for (size_t i = 0; i < texts.size(); ++i) back.push_back(in.ReadOwned<GraphicText>());
        // The loaded texts are destroyed at the end of each pass, so freeing them is part of the
        // measured time.
        benchmark::DoNotOptimize(back.back().get());
    }
    SetWorkspace(nullptr);
}
BENCHMARK(BM_StoreAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace
