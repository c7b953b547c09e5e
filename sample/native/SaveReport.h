#pragma once

#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/save/IPersistentDataSource.h"

#include <cstdint>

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

    void SaveData(Vantor::PersistentData& persistentData) override;
    Vantor::PersistentLoadResolution LoadData(Vantor::PersistentData& persistentData) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Report(Vantor::SmartDictionary& parameters);
    void ReportSaved(Vantor::SmartDictionary& parameters);

    std::int64_t m_launches = 0;
    bool m_toldSaved = false;
};

} // namespace Sample
