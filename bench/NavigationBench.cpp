// A walk of the movement helpers tests the navigation mesh once a step, so that ten times the steps must cost at most
// twelve times as much; beside it, the mesh's build and a path query around a block on it.

#include "BootedGame.h"
#include "Figures.h"
#include "game/helpers/ExpressionHelper.h"
#include "runtime/navigation/NavigationSurface.h"

#include <benchmark/benchmark.h>

namespace
{

// A 40 m square of ground with a block on it.
Runtime::NavigationGeometry Field()
{
    Runtime::NavigationGeometry geometry;
    geometry.Add({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}, {0, 2, 1, 0, 3, 2});
    geometry.Add({{-1, 0, -3}, {1, 0, -3}, {1, 0, 3}, {-1, 0, 3}, {-1, 2, -3}, {1, 2, -3}, {1, 2, 3}, {-1, 2, 3}},
                 {4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0});
    return geometry;
}

// The field in the booted game's world, built once.
void EnsureField()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    auto geometry = Field();
    auto surface =
        Bench::Game().application->GetWorld().CreateObject("bench field")->AddComponent<Runtime::NavigationSurface>();
    surface->SetGeometry(std::move(geometry));
    surface->Mesh();
}

// Recast at cells of 10 cm: 400 by 400 of them.
void BuildField(benchmark::State& state)
{
    const auto geometry = Field();
    for (auto _ : state)
    {
        auto mesh = Runtime::NavigationMesh::Build(geometry);
        benchmark::DoNotOptimize(mesh);
    }
}

void Walk(benchmark::State& state, float factor)
{
    EnsureField();
    for (auto _ : state)
    {
        // From x = 2 to the map's edge at 12: 10 m in steps of `factor`.
        auto end =
            Game::ExpressionHelper::GetCanMoveMaxDistancePositionByDir({2, 0, 10}, 1, 0, 12, 19, factor, -19, -19);
        benchmark::DoNotOptimize(end);
    }
}

void WalkOf10Steps(benchmark::State& state)
{
    Walk(state, 1);
}

void WalkOf100Steps(benchmark::State& state)
{
    Walk(state, 0.1f);
}

void PathAroundABlock(benchmark::State& state)
{
    EnsureField();
    for (auto _ : state)
    {
        auto corners = Game::ExpressionHelper::FindPathFromNaveMesh({-10, 0, 0}, {10, 0, 0});
        benchmark::DoNotOptimize(corners);
    }
}

} // namespace

BENCHMARK(BuildField)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkOf10Steps)->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkOf100Steps)->Unit(benchmark::kMicrosecond);
BENCHMARK(PathAroundABlock)->Unit(benchmark::kMicrosecond);

namespace
{
const Bench::Figures figures{
    {"a walk of 100 steps vs 10", "WalkOf100Steps", "WalkOf10Steps", 12.0},
};
} // namespace
