// Saving and loading the purchase counters and the mail ids, through the save dictionary's JSON text, at two sizes.
// Ten times the records must take at most twelve times as long: the save grows linearly.
#include "Figures.h"
#include "base/Json.h"
#include "runtime/random/Random.h"
#include "vantor/economy/PurchaseSystem.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/save/PersistentData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// The data that both systems save. A count of 1,000 makes 1,000 purchase counters, 1,000 deleted
// mail ids and 500 read ones, as only even indices add a read id.
struct Sources
{
    std::shared_ptr<Vantor::PurchaseSystem> purchases = std::make_shared<Vantor::PurchaseSystem>();
    std::shared_ptr<Vantor::MailSystem> mail = std::make_shared<Vantor::MailSystem>();

    explicit Sources(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto statistics = purchases->GetPurchasableStatistics("purchasable_" + std::to_string(i), true);
            statistics->timesPurchased = i;
            // Adding `i` gives each counter a different time, so the saved records are not all
            // alike.
            statistics->lastTimePurchased = Base::DateTime{638'000'000'000'000'000 + i, Base::DateTimeKind::Utc};
            mail->deletedGUIDs.insert(Runtime::Random::NewGuid());
            if (i % 2 == 0)
                mail->readGUIDs.insert(Runtime::Random::NewGuid());
        }
    }
};

// Building the sources stays outside the timed loop. Each pass starts from an empty dictionary and
// goes the whole way: save, write the text, parse it, load. The data is loaded back into the same
// systems that the next pass saves.
void SaveAndLoad(benchmark::State& state)
{
    const Sources sources(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        Vantor::PersistentData saved;
        sources.purchases->SaveData(saved);
        sources.mail->SaveData(saved);
        const auto text = Base::WriteJson(saved.ToJson());
        const auto loaded = Vantor::PersistentData::FromJson(Base::ParseJson(text));
        sources.purchases->LoadData(*loaded);
        sources.mail->LoadData(*loaded);
        benchmark::DoNotOptimize(sources.mail->deletedGUIDs.size());
    }
}

// One function for each size gives each its own name, by which the figure below finds the two
// times.
void SaveAndLoad1000(benchmark::State& state)
{
    state.SetLabel("1,000 counters and ids");
    SaveAndLoad(state);
}

void SaveAndLoad10000(benchmark::State& state)
{
    state.SetLabel("10,000 counters and ids");
    SaveAndLoad(state);
}

BENCHMARK(SaveAndLoad1000)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAndLoad10000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Linear growth would give a ratio of 10; the limit of 12 leaves a fifth for noise. If 1,000
// records take 2 ms, 10,000 may take up to 24 ms.
const Bench::Figures figures{
    {"economy save and load of 10,000 counters and mail ids vs 1,000", "SaveAndLoad10000", "SaveAndLoad1000", 12.0},
};

} // namespace
