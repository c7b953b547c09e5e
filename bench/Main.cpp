// Runs every benchmark, each figure and its floor in turns, and prints the figures at the end.

#include "Figures.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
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

// Keeps the median time of each benchmark (or its only time, without repetitions).
class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    Medians medians;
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

    // The times are in each benchmark's own unit: nanoseconds unless it says otherwise.
    fmt::print("\n{:<56} {:>12} {:>12} {:>8} {:>8}\n", "figure (median)", "time", "floor", "ratio", "target");
    for (const auto& figure : Bench::AllFigures())
    {
        const auto measured = medians.find(figure.measured);
        const auto floor = medians.find(figure.floor);
        if (measured == medians.end() || floor == medians.end())
            continue;
        const double ratio = measured->second / floor->second;
        fmt::print("{:<56} {:>12.1f} {:>12.1f} {:>7.2f}x {:>7.1f}x {}\n", figure.name, measured->second, floor->second,
                   ratio, figure.target, ratio <= figure.target ? "ok" : "OVER");
    }
    for (const auto& note : Bench::AllNotes())
        note(medians);
    benchmark::Shutdown();
}
