#pragma once

#include "base/Files.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/messaging/CommonMessages.h"
#include "vantor/save/BaseDataStore.h"
#include "vantor/save/SaveSystem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SaveTesting
{

/// A data source holding a coin count under "coins". It answers loads as told and notes every copy it is given.
class Coins : public Base::Object, public Vantor::IPersistentDataSource
{
public:
    std::int64_t coins = 0;
    /// Answers for the copies it is given, by their coin count; anything else is successful.
    std::function<Vantor::PersistentLoadResolution(std::int64_t)> answer;
    std::vector<std::int64_t> given;

    void SaveData(Vantor::PersistentData& data) override { data.SaveObject("coins", coins); }
    Vantor::PersistentLoadResolution LoadData(Vantor::PersistentData& data) override
    {
        const auto stored = data.LoadObject<std::int64_t>("coins", 0);
        given.push_back(stored);
        if (answer)
            if (const auto resolution = answer(stored); resolution != Vantor::PersistentLoadResolution::successful)
                return resolution;
        coins = stored;
        return Vantor::PersistentLoadResolution::successful;
    }
};

/// A cloud store in memory: the text it was last given, and a switch that makes its writes fail.
class MemoryStore : public Vantor::BaseDataStore
{
public:
    std::optional<std::string> text;
    bool failWrites = false;

protected:
    void StoreEncodedData(const std::string& encodedData) override
    {
        if (failWrites)
            throw Base::FileError("The back end refused the save");
        text = encodedData;
    }
    std::optional<std::string> GetEncodedData() override { return text; }
};

/// Notes the save system's messages.
class Recorder : public Vantor::IMessageObserver
{
public:
    Recorder()
    {
        for (const auto& name :
             {Vantor::SaveSystem::MESSAGE_GAME_SAVED, Vantor::SaveSystem::MESSAGE_GAME_LOADED,
              Vantor::SaveSystem::MESSAGE_GAME_STORED_NOWHERE, Vantor::CommonMessages::MESSAGE_NOTABLE_ERROR})
            Vantor::Messenger::RegisterObserver(name, *this, [this, name](Vantor::SmartDictionary& parameters) {
                messages.push_back({name.ToString(), std::make_shared<Vantor::SmartDictionary>(parameters)});
            });
    }
    ~Recorder() override { Vantor::Messenger::RemoveObserver(*this); }

    std::size_t Count(std::string_view name) const
    {
        std::size_t count = 0;
        for (const auto& [message, parameters] : messages)
            count += message == name;
        return count;
    }
    /// The "data" of the last message of the name.
    std::shared_ptr<Vantor::PersistentData> LastData(std::string_view name) const
    {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->first == name)
                return it->second->At(Vantor::SaveSystem::PARAM_DATA).AsObject<Vantor::PersistentData>();
        return nullptr;
    }

    std::vector<std::pair<std::string, std::shared_ptr<Vantor::SmartDictionary>>> messages;
};

/// A scene with a system loader, a save system and one coin source, over a home folder that outlives a run.
class SaveFixture : public VantorTesting::SystemFixture
{
protected:
    void TearDown() override
    {
        Base::FileFaults::Clear();
        recorder.reset();
        VantorTesting::SystemFixture::TearDown();
    }

    /// Starts a run and lets the loader initialize the system. `configure` runs before the system's first frame.
    void Run(std::function<void(Vantor::SaveSystem&)> configure = {}, Runtime::ApplicationSettings settings = {})
    {
        Start(std::move(settings));
        recorder.emplace();
        system = Add<Vantor::SaveSystem>();
        source = std::make_shared<Coins>();
        system->RegisterDataSource(source);
        if (configure)
            configure(*system);
        Frames(4);
    }

    /// Ends the run as the player does, with the save at destruction.
    void EndRun()
    {
        recorder.reset();
        application.reset();
        Vantor::Messenger::RemoveAllObservers();
        Vantor::ServiceProvider::ResetDefaultProvider();
    }

    std::string SaveFile() const { return folder / "home/files/saveData.dat"; }

    std::shared_ptr<Vantor::SaveSystem> system;
    std::shared_ptr<Coins> source;
    std::optional<Recorder> recorder;
};

} // namespace SaveTesting
