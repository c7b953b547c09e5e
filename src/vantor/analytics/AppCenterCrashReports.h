#pragma once

// The two components that connect the crash reporter: one switches the reporting of unhandled exceptions, the other
// also attaches the device log and the save files to every report and keeps the reporter's user id current.

#include "runtime/scene/Component.h"
#include "services/CrashReports.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/Messenger.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Vantor
{

class AppCenterUnhandledExceptions : public Runtime::Component
{
public:
    bool sendUnhandledExceptions = true;

protected:
    void Start() override;

    BOOST_DESCRIBE_CLASS(AppCenterUnhandledExceptions, (), (sendUnhandledExceptions), (), ())
};

/// When both components are in a scene, the one started last decides what is reported.
class AppCenterLogAttacher : public BaseBehaviour, public IMessageObserver
{
public:
    /// The identity kind whose id becomes the reporter's user id.
    std::string userIDKey = "cloudUserID";

    /// The device log, the save file on disk and the data loaded last, each when it can be read; nothing once this
    /// component is destroyed or while there is no log writer.
    std::vector<Services::ErrorAttachmentLog> GetErrorAttachments(const Services::ErrorReport& report);

protected:
    void Start() override;
    /// Takes its attachment builder off the reporter, unless another attacher has put its own there since.
    void OnDestroy() override;

private:
    void UpdateUserID();

    static inline std::weak_ptr<const AppCenterLogAttacher> s_installed;

    BOOST_DESCRIBE_CLASS(AppCenterLogAttacher, (), (userIDKey), (), ())
};

} // namespace Vantor
