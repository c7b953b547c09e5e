/*
 * Reads the state of one content id and raises its events, first at Start and then on state-change
 * messages.
 */
#include "vantor/unlocks/ContentLock.h"

#include "vantor/unlocks/LockedContentSystem.h"

namespace Vantor
{

bool ContentLock::IsUnlocked() const
{
    const auto system = LockedContentSystem::instance();
    return system && LockedContentSystem::exists() && system->IsContentUnlocked(HashedString(contentID));
}

void ContentLock::Start()
{
    // Registered before the first refresh, so changes its callbacks cause are heard.
    Messenger::RegisterObserver(LockedContentSystem::MESSAGE_CONTENT_STATE_CHANGED, *this, [this] { Refresh(); });
    Refresh();
}

void ContentLock::Refresh()
{
    const bool unlocked = IsUnlocked();
    (unlocked ? onUnlocked : onLocked).Raise();
    onStateChanged.Raise(unlocked);
}

} // namespace Vantor
