#pragma once

// The figures that `./dev bench` ends with: each beside its floor, both measured in the same run, or beside a plain
// limit. Every bench program prints its own rows and, given `--figures FILE`, appends them to that file, from which
// `./dev bench` prints one table of the whole run.

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Bench
{

/// A measured benchmark set beside the floor that it is held to: the ratio of their median times must stay at or
/// under `target`.
struct Figure
{
    const char* name;
    const char* measured;
    const char* floor;
    double target;
};

/// The median real time of each benchmark that ran, in its own unit an iteration, by function name.
using Medians = std::map<std::string, double>;

/// Each bench file declares its figures, and any other lines of its own, with one static object of these.
struct Figures
{
    Figures(std::initializer_list<Figure> figures);
};
struct Note
{
    explicit Note(std::function<void(const Medians&)> print);
};

/// How a row's figure is held to its target.
enum class Held
{
    RatioAtMost, ///< ours / floor <= target
    RatioUnder,  ///< ours / floor < target
    AtMost,      ///< ours <= target, in ours' unit
    Under,       ///< ours < target, in ours' unit
};

/// One row of the table: ours, its floor in the same unit (none for a plain limit), and the target it is held to.
struct Row
{
    std::string name;
    double ours;
    std::optional<double> floor;
    std::string unit;
    Held held;
    double target;

    bool Holds() const;
};

/// Adds a row whose sides a benchmark measured itself, or a figure held to a plain limit; a note may call it.
void Record(Row row);
/// The rows recorded so far, in order.
const std::vector<Row>& Recorded();

/// Takes `--figures FILE` (or `--figures=FILE`) out of the arguments, answering the file or an empty text.
std::string TakeFiguresFlag(int& argc, char** argv);
/// Prints the rows as the program's own summary, and appends them to `file` when it is named, a line each: name,
/// ours, floor, ratio, target and whether it holds, separated by tabs. Answers false when the file cannot be written.
bool Report(const std::vector<Row>& rows, const std::string& file);

} // namespace Bench
