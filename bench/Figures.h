#pragma once

// The summary that `./dev bench` ends with: each figure beside its floor, both measured in the same run.

#include <functional>
#include <initializer_list>
#include <map>
#include <string>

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

/// The median real time of each benchmark that ran, in nanoseconds an iteration, by function name.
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

} // namespace Bench
