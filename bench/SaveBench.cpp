// Saving the player's data as the save system does (the dictionary written as JSON, compressed, encrypted and synced
// to its file) must take at most one and a half times as long as compressing, encrypting and syncing the same JSON
// text alone: the dictionary and its packaging add little to the work that every save must do.
#include "BootedGame.h"
#include "Figures.h"
#include "base/Files.h"
#include "base/Json.h"
#include "vantor/io/CompressionTools.h"
#include "vantor/save/AESEncryptor.h"
#include "vantor/save/Base64.h"
#include "vantor/save/DiskDataStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// About 1 MiB of JSON, in the proportions of a save: numbers, texts, dates and small trees.
std::shared_ptr<Vantor::PersistentData> Save()
{
    auto data = std::make_shared<Vantor::PersistentData>();
    for (int i = 0; data->Count() < 24'000; ++i)
    {
        const std::string key = "entry" + std::to_string(i);
        switch (i % 4)
        {
        case 0:
            data->SaveObject(key, std::int64_t{i} * 7919);
            break;
        case 1:
            data->SaveObject(key, "purchasable " + std::to_string(i) + " of the spring sale");
            break;
        case 2:
            data->SaveObject(
                key, Base::DateTime{Base::DateTime::UnixEpochTicks + i * 10'000'000LL, Base::DateTimeKind::Utc});
            break;
        default:
            data->SaveObject(key, boost::json::value{{"count", i}, {"claimed", i % 2 == 0}});
            break;
        }
    }
    return data;
}

// The cipher library cleans up at exit in the reverse order of its first use. Started before `main`, it outlives the
// shared game, whose shutdown still reaches it through the HTTP client.
const auto cipherKey = Vantor::AESEncryptor::CreateKeyAndIV();

struct Fixture
{
    Fixture()
    {
        Bench::Game();
        encryptor = std::make_shared<Vantor::AESEncryptor>(cipherKey.first, cipherKey.second);
        store = std::make_shared<Vantor::DiskDataStore>("benchSaveData.dat");
        store->compressData = true;
        store->encryptor = encryptor;
        data = Save();
        json = Base::WriteJson(data->ToJson(), Base::JsonStyle::Indented(2));
        floorPath = Runtime::Application::Current().PersistentDataPath() + "/benchFloor.dat";
    }

    std::shared_ptr<Vantor::AESEncryptor> encryptor;
    std::shared_ptr<Vantor::DiskDataStore> store;
    std::shared_ptr<Vantor::PersistentData> data;
    std::string json;
    std::string floorPath;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void SaveOneMebibyteOfJson(benchmark::State& state)
{
    auto& fixture = Shared();
    for (auto _ : state)
        if (!fixture.store->StoreData(fixture.data))
            state.SkipWithError("The save failed");
    state.counters["bytes"] = static_cast<double>(fixture.json.size());
}

void CompressEncryptAndSyncTheSameText(benchmark::State& state)
{
    auto& fixture = Shared();
    for (auto _ : state)
    {
        const auto packed =
            fixture.encryptor->Encrypt(Vantor::Base64::Encode(Vantor::CompressionTools::CompressText(fixture.json)));
        Base::WriteFileAtomically(fixture.floorPath, packed);
    }
}

} // namespace

BENCHMARK(SaveOneMebibyteOfJson)->Unit(benchmark::kMillisecond);
BENCHMARK(CompressEncryptAndSyncTheSameText)->Unit(benchmark::kMillisecond);

namespace
{
const Bench::Figures figures{
    {"saving 1 MiB of JSON vs compressing, encrypting and syncing it", "SaveOneMebibyteOfJson",
     "CompressEncryptAndSyncTheSameText", 1.5},
};
} // namespace
