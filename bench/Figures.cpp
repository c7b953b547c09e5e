/*
 * Collects the rows that the benchmarks record, judges each against its target and prints them as
 * a table, which can also be appended to a file as tab-separated text. `Holds` decides the verdict
 * from the raw numbers; the rounded text of `Format` is for display only.
 */
#include "Figures.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Bench
{

namespace
{

std::vector<Row>& Rows()
{
    // Built at first use, so a row can be recorded from any file without regard to the order in
    // which static objects are initialised.
    static std::vector<Row> rows;
    return rows;
}

// Whole numbers and large ones without decimals; others with three significant digits.
std::string Number(double value)
{
    // 3 gives "3", 250.4 gives "250", 12.34 gives "12.3" and 1.234 gives "1.23".
    if (value == std::floor(value) || std::fabs(value) >= 100)
        return fmt::format("{:.0f}", value);
    if (std::fabs(value) >= 10)
        return fmt::format("{:.1f}", value);
    return fmt::format("{:.2f}", value);
}

std::string WithUnit(double value, const std::string& unit)
{
    return unit.empty() ? Number(value) : Number(value) + " " + unit;
}

bool IsRatio(Held held)
{
    return held == Held::RatioAtMost || held == Held::RatioUnder;
}

struct Columns
{
    std::string name, ours, floor, ratio, target, holds;
};

Columns Format(const Row& row)
{
    // Without a positive floor the ratio column shows a dash, which also avoids a division by
    // zero.
    const bool ratio = IsRatio(row.held) && row.floor && *row.floor > 0;
    const bool under = row.held == Held::RatioUnder || row.held == Held::Under;
    return {row.name,
            WithUnit(row.ours, row.unit),
            row.floor ? WithUnit(*row.floor, row.unit) : "-",
            ratio ? fmt::format("{:.2f}x", row.ours / *row.floor) : "-",
            fmt::format("{} {}", under ? "<" : "<=",
                        IsRatio(row.held) ? Number(row.target) + "x" : WithUnit(row.target, row.unit)),
            row.Holds() ? "yes" : "NO"};
}

} // namespace

bool Row::Holds() const
{
    double value = ours;
    if (IsRatio(held))
    {
        // A ratio that cannot be formed fails, so a missing floor does not pass unnoticed. With 30
        // against a floor of 20 and a target of 1.5, `RatioAtMost` holds and `RatioUnder` does
        // not.
        if (!floor || *floor <= 0)
            return false;
        value = ours / *floor;
    }
    if (held == Held::RatioUnder || held == Held::Under)
        return value < target;
    return value <= target;
}

void Record(Row row)
{
    Rows().push_back(std::move(row));
}

const std::vector<Row>& Recorded()
{
    return Rows();
}

// Removes the flag from `argv` by moving the other arguments down: "bench --figures out.tsv --x"
// becomes "bench --x", with `argc` going from 4 to 2. If the flag is repeated the last one wins; a
// final "--figures" without a value stays in place.
std::string TakeFiguresFlag(int& argc, char** argv)
{
    std::string file;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--figures") == 0 && i + 1 < argc)
            file = argv[++i];
        else if (std::strncmp(argument, "--figures=", 10) == 0)
            file = argument + 10;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return file;
}

bool Report(const std::vector<Row>& rows, const std::string& file)
{
    fmt::print("\n{:<64} {:>12} {:>12} {:>8} {:>12} {}\n", "figure", "ours", "floor", "ratio", "target", "holds");
    for (const Row& row : rows)
    {
        const Columns c = Format(row);
        fmt::print("{:<64} {:>12} {:>12} {:>8} {:>12} {}\n", c.name, c.ours, c.floor, c.ratio, c.target, c.holds);
    }
    if (file.empty())
        return true;
    // Opened for appending, so rows of earlier runs stay. The pointer closes the file on every way
    // out.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "a"), std::fclose);
    if (!out)
        return false;
    for (const Row& row : rows)
    {
        const Columns c = Format(row);
        fmt::print(out.get(), "{}\t{}\t{}\t{}\t{}\t{}\n", c.name, c.ours, c.floor, c.ratio, c.target, c.holds);
    }
    // Output is buffered, so a full disk may show only at the flush; without it the function could
    // answer true for rows that were not written.
    return std::fflush(out.get()) == 0 && !std::ferror(out.get());
}

} // namespace Bench
