/*
 * Counts play time every frame and carries the counters through the save. Update passes the local
 * day and the frame's time to the shared counting step, SaveData writes four counters, and
 * LoadData overwrites the same four under the same keys while the session time runs on.
 */
#include "vantor/time/ContinuousTimeTracker.h"

#include "runtime/scene/World.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/time/DateTimeTools.h"

namespace Vantor
{

void ContinuousTimeTracker::RegisterType()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    // The other tracker registers this interface under the same check, so either may be registered
    // first.
    if (!registry.Find<IContinuousTimeTracker>())
        registry.Register<IContinuousTimeTracker>("Vantor");
    ImportMarks::MarkImportable(
        registry.Register<ContinuousTimeTracker, BaseBehaviour, IPersistentDataSource, IContinuousTimeTracker>(
            "Vantor"),
        ImportableTypeMethod::findInScene);
}

void ContinuousTimeTracker::Update()
{
    // The day is given as local midnight, so it compares equal in all frames of one day and
    // differs once the date changes.
    m_counters.Count(DateTimeTools::LocalToday(), static_cast<float>(GetWorld().GetClock().DeltaTime()));
}

void ContinuousTimeTracker::SaveData(PersistentData& persistentData)
{
    persistentData.SaveObject(SAVE_KEY_IN_GAME_TIME, m_counters.inGameTime);
    persistentData.SaveObject(SAVE_KEY_IN_GAME_TIME_TODAY, m_counters.inGameTimeToday);
    persistentData.SaveObject(SAVE_KEY_UNIQUE_DAYS_PLAYED, m_counters.uniqueDaysPlayed);
    persistentData.SaveObject(SAVE_KEY_LAST_DATE_PLAYED, m_counters.lastDatePlayed);
}

PersistentLoadResolution ContinuousTimeTracker::LoadData(PersistentData& persistentData)
{
    // Loading replaces the counters, so stored time counted before it is dropped, not added.
    m_counters.inGameTime = persistentData.LoadTimeSpan(SAVE_KEY_IN_GAME_TIME);
    m_counters.inGameTimeToday = persistentData.LoadTimeSpan(SAVE_KEY_IN_GAME_TIME_TODAY);
    m_counters.uniqueDaysPlayed = persistentData.LoadObject<std::int32_t>(SAVE_KEY_UNIQUE_DAYS_PLAYED, 0);
    m_counters.lastDatePlayed = persistentData.LoadDateTime(SAVE_KEY_LAST_DATE_PLAYED);
    return PersistentLoadResolution::successful;
}

} // namespace Vantor
