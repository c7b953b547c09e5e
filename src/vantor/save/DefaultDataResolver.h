#pragma once

#include "base/Object.h"
#include "vantor/save/IPersistentDataResolver.h"

#include <string_view>

namespace Vantor
{

/// Chooses between the local and the cloud copy by their headers alone: the higher save format first; then, for
/// copies of different devices and different lineages, the cloud one; otherwise the higher save number, the local
/// copy on a tie. The timestamps and the game version are logged but play no part.
class DefaultDataResolver : public Base::Object, public IPersistentDataResolver
{
public:
    std::shared_ptr<PersistentData> PickDataToLoad(const std::shared_ptr<PersistentData>& localData,
                                                   const std::shared_ptr<PersistentData>& cloudData) override;
    /// Whether the copy exists and holds more than its "saveGUID".
    virtual bool CanUseData(const std::shared_ptr<PersistentData>& data) const;

    /// The lines that the resolver logs for a copy.
    static std::string Summary(std::string_view title, const std::shared_ptr<PersistentData>& data);
};

} // namespace Vantor
