/*
 * Counts play time every frame and keeps the counters in the player preferences. Start offers the
 * component as a service and then loads; Update counts; focus changes and quitting save. The
 * loaded flag ties these together, since saving does nothing until a load has finished.
 */
#include "vantor/time/ContinuousTimeTrackerPreferences.h"

#include "base/TextFormat.h"
#include "runtime/Application.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/time/DateTimeTools.h"

namespace Vantor
{

void ContinuousTimeTrackerPreferences::RegisterType()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    if (!registry.Find<IContinuousTimeTracker>())
        registry.Register<IContinuousTimeTracker>("Vantor");
    ImportMarks::MarkImportable(
        registry.Register<ContinuousTimeTrackerPreferences, Runtime::Component, IContinuousTimeTracker>("Vantor"),
        ImportableTypeMethod::findInScene);
}

void ContinuousTimeTrackerPreferences::Start()
{
    // The service comes before the load: if adding it throws, Load is not reached, the flag stays
    // false, and this component cannot overwrite the stored counters.
    ServiceProvider::DefaultProvider()->AddService<IContinuousTimeTracker>(
        std::static_pointer_cast<ContinuousTimeTrackerPreferences>(
            Base::Share(static_cast<Runtime::Component&>(*this))));
    Load();
}

void ContinuousTimeTrackerPreferences::Update()
{
    m_counters.Count(DateTimeTools::LocalToday(), static_cast<float>(GetWorld().GetClock().DeltaTime()));
}

void ContinuousTimeTrackerPreferences::OnApplicationFocus(bool /*focused*/)
{
    Save();
}

void ContinuousTimeTrackerPreferences::OnApplicationQuit()
{
    Save();
}

void ContinuousTimeTrackerPreferences::Load()
{
    const auto& preferences = Runtime::Application::Current().GetPreferences();
    // A missing or unreadable span counts as zero, so one bad entry does not stop the others from
    // loading.
    const auto span = [&](std::string_view key) {
        return Base::TryParseSpan(preferences.GetString(key)).value_or(Base::TimeSpan{});
    };
    m_counters.inGameTime = span(SAVE_KEY_IN_GAME_TIME);
    m_counters.inGameTimeToday = span(SAVE_KEY_IN_GAME_TIME_TODAY);
    m_counters.uniqueDaysPlayed = preferences.GetInt(SAVE_KEY_UNIQUE_DAYS_PLAYED, 0);
    // Stored in UTC; a text without a zone is taken as UTC too.
    if (auto date = DateTimeTools::ParseUtc(preferences.GetString(SAVE_KEY_LAST_DATE_PLAYED)))
    {
        date->kind = Base::DateTimeKind::Utc;
        m_counters.lastDatePlayed = DateTimeTools::ToLocalTime(*date);
    }
    else
        m_counters.lastDatePlayed = {};
    _hasLoaded = true;
}

void ContinuousTimeTrackerPreferences::Save()
{
    // A focus change or quit before Start has finished would otherwise write zeros over the stored
    // counters.
    if (!_hasLoaded)
        return;
    auto& preferences = Runtime::Application::Current().GetPreferences();
    preferences.SetString(SAVE_KEY_IN_GAME_TIME, Base::FormatSpan(m_counters.inGameTime, "G"));
    preferences.SetString(SAVE_KEY_IN_GAME_TIME_TODAY, Base::FormatSpan(m_counters.inGameTimeToday, "G"));
    preferences.SetInt(SAVE_KEY_UNIQUE_DAYS_PLAYED, m_counters.uniqueDaysPlayed);
    auto lastDate = m_counters.lastDatePlayed;
    // A date without a kind is marked as local before the conversion, as the counters hold local
    // dates.
    if (lastDate.kind == Base::DateTimeKind::Unspecified)
        lastDate.kind = Base::DateTimeKind::Local;
    // At two hours ahead of UTC, local midnight of the 10th is stored as 22:00 on the 9th, and
    // Load turns it back into midnight of the 10th, which matches LocalToday again.
    preferences.SetString(SAVE_KEY_LAST_DATE_PLAYED, Base::FormatDate(DateTimeTools::ToUniversalTime(lastDate), "G"));
    preferences.Save();
}

} // namespace Vantor
