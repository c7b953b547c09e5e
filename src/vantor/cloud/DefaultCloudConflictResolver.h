#pragma once

#include "vantor/cloud/ICloudConflictResolver.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/save/PersistentData.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <string>

namespace Vantor
{

/// The conflict resolver of a scene that offers linking: it downloads the other account's cloud save and decides on
/// its own when one of the two saves is empty; otherwise a subclass asks the player and reports the pick through
/// `ResolveConflictWithResolution`, once. When that save cannot be downloaded, or the resolver is gone before it
/// came, the conflict is aborted unasked, so that save is never overwritten unseen. It attaches itself to the
/// scene's cloud login before its first frame.
class DefaultCloudConflictResolver : public BaseBehaviour, public ICloudConflictResolver
{
public:
    std::string resetScene = "Reset";

    void ResolveCloudConflict(CloudConflictResolutionCallback callback) override;
    /// Loads `resetScene` in place of every open scene.
    void ResetGame() override;

protected:
    void Start() override;

    virtual void PromptUserToPickSave(std::shared_ptr<PersistentData> localSave,
                                      std::shared_ptr<PersistentData> cloudSave) = 0;
    virtual void OnRefreshedCloudDataStore(bool isSuccessful);
    virtual std::shared_ptr<PersistentData> GetPersistentLocalData() const;
    virtual std::shared_ptr<PersistentData> GetPersistentCloudData() const;
    virtual bool IsPersistentDataEmpty(const std::shared_ptr<PersistentData>& persistentData) const;

    /// Reports the decision of the pending conflict; without one it logs the error and calls nothing.
    void ResolveConflictWithResolution(CloudConflictResolution resolution, bool isUserInvoked);

    CloudConflictResolutionCallback cloudConflictResolutionCallback;

private:
    std::string ClassTag() const;

    BOOST_DESCRIBE_CLASS(DefaultCloudConflictResolver, (), (resetScene), (), ())
};

} // namespace Vantor
