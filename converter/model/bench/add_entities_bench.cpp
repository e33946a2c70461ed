// Adding entities to a drawing, all on one layer and one line type, the way the DWG reader does it:
// the entity joins model space first (it lands on layer "0" and line type "ByLayer"), then its
// layer and line type are set. The time per entity must not grow with the drawing.
#include <benchmark/benchmark.h>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "draftel/CadDocument.h"
#include "draftel/Entities/Line.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Layer.h"
#include "draftel/Tables/LineType.h"

namespace {

// Every run makes and drops a drawing of megabytes. Whether glibc hands that memory back to the kernel
// between runs depends only on where unrelated long-lived blocks happen to lie, and faulting it in
// again costs more than the adds themselves: the heap is kept, so that the times are the model's.
#ifdef __GLIBC__
const bool heapKept = [] {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
}();
#endif

using Draftel::CadDocument;
using Draftel::Entities::Line;
using Draftel::Tables::Layer;
using Draftel::Tables::LineType;

void AddThenSetReferences(benchmark::State& state) {
    const auto count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CadDocument>();
        auto layer = std::make_shared<Layer>("WALLS");
        auto lineType = std::make_shared<LineType>("DASHED");
        auto& entities = document->ModelSpace()->Entities();
        state.ResumeTiming();
        for (std::int64_t i = 0; i < count; ++i) {
            auto line = std::make_shared<Line>();
            entities.Add(line);
            line->SetLayer(layer);
            line->SetLineType(lineType);
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void SetReferencesThenAdd(benchmark::State& state) {
    const auto count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CadDocument>();
        auto layer = std::make_shared<Layer>("WALLS");
        auto lineType = std::make_shared<LineType>("DASHED");
        document->Layers()->Add(layer);
        document->LineTypes()->Add(lineType);
        auto& entities = document->ModelSpace()->Entities();
        state.ResumeTiming();
        for (std::int64_t i = 0; i < count; ++i) {
            auto line = std::make_shared<Line>();
            line->SetLayer(layer);
            line->SetLineType(lineType);
            entities.Add(line);
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(AddThenSetReferences)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(SetReferencesThenAdd)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
