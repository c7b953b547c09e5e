// Reading a JSON object with the framework's facade, as the save file and the balance files are read: 50,000 members
// must take at most twelve times as long as 5,000, so that reading stays linear in the size of the document.
#include "Figures.h"
#include "vantor/collections/OrphanVariables.h"
#include "vantor/serialization/JsonSerializer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

std::string Document(int members)
{
    std::string json = "{";
    for (int i = 0; i < members; ++i)
    {
        if (i > 0)
            json += ',';
        // Texts, whole numbers and doubles, in the proportions of a save.
        json += "\"key" + std::to_string(i) + "\":";
        switch (i % 3)
        {
        case 0:
            json += std::to_string(i * 7);
            break;
        case 1:
            json += std::to_string(i) + ".25";
            break;
        default:
            json += "\"value " + std::to_string(i) + "\"";
            break;
        }
    }
    return json + "}";
}

void ReadObject(benchmark::State& state, int members)
{
    const auto json = Document(members);
    for (auto _ : state)
    {
        auto values = Vantor::JsonSerializer::DeserializeObject<Vantor::OrphanVariables::Values>(json);
        benchmark::DoNotOptimize(values);
    }
}

void ReadObjectOf5000Members(benchmark::State& state)
{
    ReadObject(state, 5'000);
}

void ReadObjectOf50000Members(benchmark::State& state)
{
    ReadObject(state, 50'000);
}

} // namespace

BENCHMARK(ReadObjectOf5000Members)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadObjectOf50000Members)->Unit(benchmark::kMillisecond);

namespace
{
const Bench::Figures figures{
    {"JSON object of 50,000 members vs 5,000", "ReadObjectOf50000Members", "ReadObjectOf5000Members", 12.0},
};
} // namespace
