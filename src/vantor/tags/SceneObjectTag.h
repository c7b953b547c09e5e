#pragma once

#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/SmartDictionary.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantor
{

/// Registers its scene object under a tag name, with a priority (lower first) and optional arguments, so that other
/// code finds objects by name or by a query over the arguments: "slot?row=2" finds every "slot" whose argument "row"
/// is 2. A tag text that holds both '?' and '=' is a query; its name is the part before the first '?'.
///
/// The registry lives for the process. Entries whose object died without the destruction hook are pruned on the next
/// lookup of their name, with a warning. Main thread only.
class SceneObjectTag : public BaseBehaviour
{
public:
    using TagList = std::vector<std::shared_ptr<SceneObjectTag>>;

    static void RegisterType();

    void AddTag();
    void RemoveTag();
    static std::shared_ptr<SceneObjectTag> AddTag(Runtime::SceneObject& sceneObject, std::string tag,
                                                  std::int32_t priority,
                                                  std::shared_ptr<SmartDictionary> arguments = nullptr);

    /// For a plain name the registry's own list, none when the name was never used; for a query a new list of the
    /// matches.
    static std::shared_ptr<const TagList> GetObjectsByTag(std::string_view tag);
    /// None when the list is none or the index is outside it.
    static std::shared_ptr<SceneObjectTag> GetObjectByTag(std::string_view tag, int index = 0);

    static bool IsQuery(std::string_view tag);
    static std::string_view NameOf(std::string_view tag);

    std::string tag;
    std::int32_t priority = 0;
    std::shared_ptr<SmartDictionary> arguments;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::shared_ptr<TagList> GetTagList(std::string_view tag, bool createIfNew);
    static std::shared_ptr<TagList> FindObjectsMatchingQuery(std::string_view tag);
    bool IsDead() const;

    static inline std::unordered_map<HashedString, std::shared_ptr<TagList>, HashedString::Hasher> tags;

    BOOST_DESCRIBE_CLASS(SceneObjectTag, (), (tag, priority), (), ())
};

} // namespace Vantor
