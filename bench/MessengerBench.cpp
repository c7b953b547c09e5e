// A dispatch on the message bus against the floor it is held to: ten listeners called directly. The dispatch to ten
// observers must take at most five times as long as TenDirectCalls.
#include "Figures.h"
#include "vantor/messaging/Messenger.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr int observerCount = 10;

struct Observer : Vantor::IMessageObserver
{};

void TenDirectCalls(benchmark::State& state)
{
    int calls = 0;
    std::vector<std::function<void()>> listeners(observerCount, [&calls] { ++calls; });
    for (auto _ : state)
    {
        for (const auto& listener : listeners)
            listener();
        benchmark::DoNotOptimize(calls);
    }
}

void DispatchToTenObservers(benchmark::State& state)
{
    const Vantor::HashedString name("benchMessage");
    std::array<Observer, observerCount> observers;
    int calls = 0;
    for (auto& observer : observers)
        Vantor::Messenger::RegisterObserver(name, observer, [&calls] { ++calls; });
    for (auto _ : state)
    {
        Vantor::Messenger::Dispatch(name);
        benchmark::DoNotOptimize(calls);
    }
    Vantor::Messenger::RemoveAllObservers();
}

// Observers that are shared objects, as components are: each is held in memory while the dispatch calls it.
void DispatchToTenSharedObservers(benchmark::State& state)
{
    struct SharedObserver : Base::Object, Vantor::IMessageObserver
    {};
    const Vantor::HashedString name("benchMessage");
    std::vector<std::shared_ptr<SharedObserver>> observers;
    int calls = 0;
    for (int i = 0; i < observerCount; ++i)
    {
        observers.push_back(std::make_shared<SharedObserver>());
        Vantor::Messenger::RegisterObserver(name, *observers.back(), [&calls] { ++calls; });
    }
    for (auto _ : state)
    {
        Vantor::Messenger::Dispatch(name);
        benchmark::DoNotOptimize(calls);
    }
    Vantor::Messenger::RemoveAllObservers();
}

// Listeners that read the parameters get one dictionary, made for the dispatch.
void DispatchWithParametersToTenObservers(benchmark::State& state)
{
    const Vantor::HashedString name("benchMessage");
    std::array<Observer, observerCount> observers;
    int sum = 0;
    for (auto& observer : observers)
        Vantor::Messenger::RegisterObserver(name, observer,
                                            [&](Vantor::SmartDictionary& parameters) { sum += parameters.Count(); });
    for (auto _ : state)
    {
        Vantor::Messenger::Dispatch(name);
        benchmark::DoNotOptimize(sum);
    }
    Vantor::Messenger::RemoveAllObservers();
}

} // namespace

BENCHMARK(TenDirectCalls);
BENCHMARK(DispatchToTenObservers);
BENCHMARK(DispatchToTenSharedObservers);
BENCHMARK(DispatchWithParametersToTenObservers);

namespace
{
const Bench::Figures figures{
    {"message dispatch to ten observers vs ten std::function calls", "DispatchToTenObservers", "TenDirectCalls", 5.0},
};
} // namespace
