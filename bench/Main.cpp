// Runs every benchmark, each figure and its floor in turns, and reports the figures at the end. The status is non-zero
// only when a benchmark failed or the figures could not be written; a figure that misses is the table's to say.

#include "Figures.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Bench
{

namespace
{

std::vector<Figure>& AllFigures()
{
    static std::vector<Figure> figures;
    return figures;
}

std::vector<std::function<void(const Medians&)>>& AllNotes()
{
    static std::vector<std::function<void(const Medians&)>> notes;
    return notes;
}

// The largest unit that keeps a time in nanoseconds at one or more.
std::pair<double, const char*> Readable(double nanoseconds)
{
    constexpr std::pair<double, const char*> units[] = {{1e9, "s"}, {1e6, "ms"}, {1e3, "us"}};
    for (const auto& [size, name] : units)
        if (nanoseconds >= size)
            return {size, name};
    return {1, "ns"};
}

// Keeps the median time of each benchmark (or its only time, without repetitions), its unit, and those that failed.
class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred)
                failed.insert(name);
            else if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
            {
                medians[name] = run.GetAdjustedRealTime();
                units[name] = run.time_unit;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    Medians medians;
    std::map<std::string, benchmark::TimeUnit> units;
    std::set<std::string> failed;
};

} // namespace

Figures::Figures(std::initializer_list<Figure> figures)
{
    AllFigures().insert(AllFigures().end(), figures);
}

Note::Note(std::function<void(const Medians&)> print)
{
    AllNotes().push_back(std::move(print));
}

} // namespace Bench

int main(int argc, char** argv)
{
    const std::string figuresFile = Bench::TakeFiguresFlag(argc, argv);
    // A figure and its floor run in turns, several times each, and each is taken at its median: on a shared machine a
    // single run of either can be off by half.
    std::vector<char*> arguments{argv[0]};
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.end(), {repetitions.data(), interleaving.data(), aggregates.data()});
    arguments.insert(arguments.end(), argv + 1, argv + argc); // later flags win
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    Bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& medians = reporter.medians;

    // Both times of a figure in one unit, whatever the units of their benchmarks.
    std::vector<Bench::Row> rows;
    const auto Nanoseconds = [&](const std::string& name) {
        return medians.at(name) * 1e9 / benchmark::GetTimeUnitMultiplier(reporter.units[name]);
    };
    for (const auto& figure : Bench::AllFigures())
    {
        if (!medians.contains(figure.measured) || !medians.contains(figure.floor))
            continue;
        const double measured = Nanoseconds(figure.measured);
        const double floor = Nanoseconds(figure.floor);
        const auto [size, unit] = Bench::Readable(std::min(measured, floor));
        rows.push_back({figure.name, measured / size, floor / size, unit, Bench::Held::RatioAtMost, figure.target});
    }
    for (const auto& note : Bench::AllNotes())
        note(medians);
    rows.insert(rows.end(), Bench::Recorded().begin(), Bench::Recorded().end());
    const bool written = Bench::Report(rows, figuresFile);
    benchmark::Shutdown();

    if (!written)
        fmt::print(stderr, "The figures could not be written to {}\n", figuresFile);
    for (const auto& name : reporter.failed)
        fmt::print(stderr, "The benchmark {} failed\n", name);
    return written && reporter.failed.empty() ? 0 : 1;
}
