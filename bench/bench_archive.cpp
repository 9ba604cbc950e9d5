// Writing and reading a large archive: 1,000,000 objects of three classes,
// a third of the references back-references to objects already written.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/Archive.h"

namespace {

// Times a round trip through Archive: points, edges and tags are built once outside the timed
// loop, then each pass writes them to a buffer and reads them back. Each Serialize serves both
// directions, so its two branches must take the same fields in the same order. Points go out
// before edges, which makes every edge's point a back-reference, and the reading loops must follow
// that order.
class BenchPoint : public CObject {
    DECLARE_SERIAL(BenchPoint)
public:
    double m_x = 0, m_y = 0;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) ar << m_x << m_y;
        else ar >> m_x >> m_y;
    }
};
IMPLEMENT_SERIAL(BenchPoint, CObject, 1)

class BenchTag : public CObject {
    DECLARE_SERIAL(BenchTag)
public:
    std::string m_text;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) ar << m_text;
        else ar >> m_text;
    }
};
IMPLEMENT_SERIAL(BenchTag, CObject, 1)

// Refers to a point written before (a back-reference) and owns a new tag.
class BenchEdge : public CObject {
    DECLARE_SERIAL(BenchEdge)
public:
    BenchPoint* m_point = nullptr;
    std::unique_ptr<BenchTag> m_tag;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteObject(m_point);
            ar.WriteObject(m_tag.get());
        } else {
            // The point stays owned by the list it was first read into; only the tag belongs to
            // the edge.
            m_point = ar.ReadRef<BenchPoint>();
            m_tag = ar.ReadOwned<BenchTag>();
        }
    }
};
IMPLEMENT_SERIAL(BenchEdge, CObject, 1)

void WriteAndRead(benchmark::State& state) {
    const int edges = 333334;  // each edge: one back-reference, one new tag
    std::vector<std::unique_ptr<BenchPoint>> points;
    std::vector<std::unique_ptr<BenchEdge>> edgeList;
    for (int i = 0; i < edges; ++i) {
        points.push_back(std::make_unique<BenchPoint>());
        points.back()->m_x = i;
        auto e = std::make_unique<BenchEdge>();
        // Growing the vector moves the unique_ptrs, not the points they hold, so this raw pointer
        // stays good.
        e->m_point = points.back().get();
        e->m_tag = std::make_unique<BenchTag>();
        e->m_tag->m_text = "T";
        edgeList.push_back(std::move(e));
    }
    for (auto _ : state) {
        Archive out;
        // One count serves both lists, as there are as many edges as points.
        out.WriteCount(static_cast<uint32_t>(edges));
        for (auto& p : points) out.WriteObject(p.get());
        for (auto& e : edgeList) out.WriteObject(e.get());
        const std::string bytes = out.TakeBuffer();

        Archive in(bytes);
        uint32_t n = in.ReadCount();
        std::vector<std::unique_ptr<BenchPoint>> readPoints;
        readPoints.reserve(n);
        for (uint32_t i = 0; i < n; ++i) readPoints.push_back(in.ReadOwned<BenchPoint>());
        std::vector<std::unique_ptr<BenchEdge>> readEdges;
        readEdges.reserve(n);
        for (uint32_t i = 0; i < n; ++i) readEdges.push_back(in.ReadOwned<BenchEdge>());
        benchmark::DoNotOptimize(readEdges.data());
    }
    // A point, an edge and a tag per set-up step: 333,334 * 3 = 1,000,002 objects a pass,
    // back-references not counted.
    state.SetItemsProcessed(state.iterations() * edges * 3);
}
BENCHMARK(WriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
