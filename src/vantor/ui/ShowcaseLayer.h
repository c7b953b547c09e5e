#pragma once

#include "base/Event.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/Messenger.h"
#include "vantor/ui/ShowcasePlaceholder.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Vantor
{

/// Lifts UI objects out of their layout onto itself (above a dimming overlay, say) and puts them back later, leaving
/// a placeholder that keeps each one's place meanwhile. An object is on at most one layer at a time. A layer with an
/// id answers the showcase messages addressed to it; the objects are named by their scene tags.
class ShowcaseLayer : public BaseBehaviour, public IMessageObserver
{
public:
    using ObjectEvent = Base::Event<Runtime::SceneObject&>;

    static inline const HashedString MESSAGE_SHOWCASE_OBJECT{"showcaseObject"};
    static inline const HashedString MESSAGE_SHOWCASE_OBJECTS{"showcaseObjects"};
    static inline const HashedString MESSAGE_RESTORE_OBJECT{"restoreShowcasedObject"};
    static inline const HashedString MESSAGE_RESTORE_OBJECTS{"restoreShowcasedObjects"};
    static inline const HashedString MESSAGE_RESTORE_ALL_OBJECTS{"restoreAllShowcasedObjects"};
    static inline const HashedString PARAM_LAYER{"layer"};
    static inline const HashedString PARAM_TAG{"tag"};
    static inline const HashedString PARAM_INDEX{"index"};

    static void RegisterType();

    static ObjectEvent& onObjectShowcased();
    static ObjectEvent& onObjectRestored();
    /// The objects showcased by any layer that still exist.
    static std::vector<std::shared_ptr<Runtime::SceneObject>> allShowcasedObjects();

    virtual void ShowcaseObject(Runtime::SceneObject* obj);
    virtual void ShowcaseObject(Runtime::SceneObject* obj, const SmartDictionary& arguments);
    /// Restores the first placeholder of the object; nothing when it has none.
    virtual void RestoreObject(Runtime::SceneObject* obj);
    virtual void RestoreObject(const std::shared_ptr<ShowcasePlaceholder>& placeholder);
    /// The editor's command "Restore All" too.
    virtual void RestoreAllObjects();

    const std::vector<std::shared_ptr<ShowcasePlaceholder>>& placeholders() const { return m_placeholders; }

    std::string layerID;

protected:
    void Awake() override;
    void OnDestroy() override;

    virtual std::shared_ptr<ShowcasePlaceholder> InstantiatePlaceholder(Runtime::SceneObject& obj,
                                                                        const SmartDictionary& arguments);
    virtual void MoveObjectIntoShowcase(Runtime::SceneObject& obj, ShowcasePlaceholder& placeholder,
                                        const SmartDictionary& arguments);
    virtual void OnShowcaseObject(SmartDictionary& parameters);
    virtual void OnShowcaseObjects(SmartDictionary& parameters);
    virtual void OnRestoreShowcasedObject(SmartDictionary& parameters);
    virtual void OnRestoreShowcasedObjects(SmartDictionary& parameters);
    virtual void OnRestoreAllShowcasedObjects(SmartDictionary& parameters);

private:
    bool IsForThisLayer(const SmartDictionary& parameters) const;

    std::vector<std::shared_ptr<ShowcasePlaceholder>> m_placeholders;

    BOOST_DESCRIBE_CLASS(ShowcaseLayer, (), (layerID), (), ())
};

} // namespace Vantor
