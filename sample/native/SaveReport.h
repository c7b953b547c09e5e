#pragma once

#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/save/IPersistentDataSource.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Sample
{

/// Tells the player, once the save has loaded, which save this is and how long they have played: one plain line,
/// "save number N, play time T" (T the tracker's "inGameTime", 0 before it has counted any), and what the save made
/// on quitting holds: one line "sample: save: ...". It also keeps the number of times the sample was started in the
/// save, so that the sample's save holds state of its own.
class SaveReport : public Vantor::BaseBehaviour, public Vantor::IPersistentDataSource, public Vantor::IMessageObserver
{
public:
    static inline const Vantor::HashedString LAUNCHES_KEY{"sampleLaunches"};
    /// Set in the global settings to "1" once the save system has loaded the game and every system has started, or
    /// to "0" once the cloud login that it waits for has failed, so that it will not load.
    static constexpr std::string_view LOADED_FLAG = "SampleSaveLoaded";

    void SaveData(Vantor::PersistentData& persistentData) override;
    Vantor::PersistentLoadResolution LoadData(Vantor::PersistentData& persistentData) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Report(Vantor::SmartDictionary& parameters);
    void ReportSaved(Vantor::SmartDictionary& parameters);

    std::int64_t m_launches = 0;
    bool m_toldSaved = false;
    std::string m_loaded; // what LOADED_FLAG says, once it is known
};

} // namespace Sample
