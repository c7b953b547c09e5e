#pragma once

#include "base/Event.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/Messenger.h"

#include <boost/describe/class.hpp>

#include <string>

namespace Vantor
{

/// Calls its callbacks by the state of one content id: at its first frame and after every "contentStateChanged",
/// whichever id the change was about. Without a content-unlock system every id reads as locked.
class ContentLock : public BaseBehaviour, public IMessageObserver
{
public:
    using StatusEvent = Base::Event<bool>;

    virtual bool IsUnlocked() const;
    /// `onUnlocked` or `onLocked`, then `onStateChanged` with the state.
    virtual void Refresh();

    std::string contentID;
    Base::Event<> onLocked;
    Base::Event<> onUnlocked;
    StatusEvent onStateChanged;

protected:
    void Start() override;

private:
    BOOST_DESCRIBE_CLASS(ContentLock, (), (contentID), (), ())
};

} // namespace Vantor
