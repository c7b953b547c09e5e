#pragma once

#include "vantor/save/PersistentData.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <memory>

namespace Vantor
{

/// How the player-support profile may force the choice of copy at the next load.
enum class SaveBehaviour : std::int32_t
{
    default_ = 0,
    /// Load an empty save.
    clearSave = 1,
    preferLocalSource = 2,
    preferCloudSource = 3,
};
BOOST_DESCRIBE_ENUM(SaveBehaviour, default_, clearSave, preferLocalSource, preferCloudSource)

/// Chooses between the local and the cloud copy of the save.
class IPersistentDataResolver
{
public:
    virtual ~IPersistentDataResolver() = default;

    /// The copy to load (one of the two, by identity), or none for an empty save. Either copy may be none.
    virtual std::shared_ptr<PersistentData> PickDataToLoad(const std::shared_ptr<PersistentData>& localData,
                                                           const std::shared_ptr<PersistentData>& cloudData) = 0;
};

} // namespace Vantor
