/*
 * Moves a scene object under the layer's own object and later back to the slot that a placeholder
 * has held in its old parent. Showcasing turns away an object that is null, dead or already
 * lifted, then creates the placeholder, reparents the object and raises an event; restoring
 * reverses the move and destroys the placeholder. One process-wide list of weak references tells
 * all layers what is lifted, while each layer holds the placeholders it made. Messages end in the
 * same public methods once layer id and tag are resolved.
 */
#include "vantor/ui/ShowcaseLayer.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/RectTransform.h"
#include "vantor/tags/SceneObjectTag.h"

#include <algorithm>

namespace Vantor
{

namespace
{

const SmartDictionary& EmptyArguments()
{
    // One lasting instance, so the overload without arguments can pass a reference without
    // building a dictionary for each call.
    static const SmartDictionary empty;
    return empty;
}

// Every object showcased by any layer, for the life of the process.
std::vector<std::weak_ptr<Runtime::SceneObject>>& GlobalShowcasedObjects()
{
    // Weak references: being listed here must not keep a destroyed object in memory.
    static std::vector<std::weak_ptr<Runtime::SceneObject>> objects;
    return objects;
}

bool IsShowcased(const Runtime::SceneObject& object)
{
    const auto& objects = GlobalShowcasedObjects();
    // An expired entry locks to null, which can't equal the address of a live reference, so stale
    // entries never match.
    return std::any_of(objects.begin(), objects.end(), [&](const auto& held) { return held.lock().get() == &object; });
}

void Forget(const Runtime::SceneObject& object)
{
    std::erase_if(GlobalShowcasedObjects(), [&](const auto& held) { return held.lock().get() == &object; });
}

void MoveKeepingWorldPlace(Runtime::SceneObject& object, Runtime::SceneObject* parent)
{
    // A UI rect is moved by its own SetParent, with the flag that keeps its place; for a plain
    // object the position is read before the change of parent and written back after it.
    if (auto* rect = Runtime::RectTransform::Of(object))
        rect->SetParent(parent, true);
    else
    {
        const auto position = object.Position();
        object.SetParent(parent);
        object.SetPosition(position);
    }
}

std::string Tag(const SmartDictionary& parameters)
{
    return parameters.GetValue<std::string>(ShowcaseLayer::PARAM_TAG, "");
}

int Index(const SmartDictionary& parameters)
{
    // Without an index in the message the first object with the tag is meant.
    return parameters.GetValue<std::int32_t>(ShowcaseLayer::PARAM_INDEX, 0);
}

} // namespace

void ShowcaseLayer::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<ShowcaseLayer, BaseBehaviour>("Vantor");
}

ShowcaseLayer::ObjectEvent& ShowcaseLayer::onObjectShowcased()
{
    // Shared by all layers: a listener hears of every showcased object, whichever layer took it.
    static ObjectEvent event;
    return event;
}

ShowcaseLayer::ObjectEvent& ShowcaseLayer::onObjectRestored()
{
    static ObjectEvent event;
    return event;
}

std::vector<std::shared_ptr<Runtime::SceneObject>> ShowcaseLayer::allShowcasedObjects()
{
    std::vector<std::shared_ptr<Runtime::SceneObject>> objects;
    // Two tests, because an object that is no longer alive in the world can still be held by a
    // shared pointer somewhere.
    for (const auto& held : GlobalShowcasedObjects())
        if (auto object = held.lock(); object && object->IsAlive())
            objects.push_back(std::move(object));
    return objects;
}

void ShowcaseLayer::Awake()
{
    BaseBehaviour::Awake();
    // A layer without an id registers no observer, so even a message to restore all objects passes
    // it by; direct calls still work.
    if (layerID.empty())
        return;
    Messenger::RegisterObserver(MESSAGE_SHOWCASE_OBJECT, *this, [this](SmartDictionary& sd) { OnShowcaseObject(sd); });
    Messenger::RegisterObserver(MESSAGE_SHOWCASE_OBJECTS, *this,
                                [this](SmartDictionary& sd) { OnShowcaseObjects(sd); });
    Messenger::RegisterObserver(MESSAGE_RESTORE_OBJECT, *this,
                                [this](SmartDictionary& sd) { OnRestoreShowcasedObject(sd); });
    Messenger::RegisterObserver(MESSAGE_RESTORE_OBJECTS, *this,
                                [this](SmartDictionary& sd) { OnRestoreShowcasedObjects(sd); });
    Messenger::RegisterObserver(MESSAGE_RESTORE_ALL_OBJECTS, *this,
                                [this](SmartDictionary& sd) { OnRestoreAllShowcasedObjects(sd); });
}

void ShowcaseLayer::ShowcaseObject(Runtime::SceneObject* obj)
{
    ShowcaseObject(obj, EmptyArguments());
}

void ShowcaseLayer::ShowcaseObject(Runtime::SceneObject* obj, const SmartDictionary& arguments)
{
    if (!obj || !obj->IsAlive())
    {
        Runtime::Log::Error("Object is null");
        return;
    }
    // This has to come before the placeholder is made. A second placeholder would record the layer
    // as the object's parent, and the first place would no longer be the one to return to.
    if (IsShowcased(*obj))
    {
        Runtime::Log::Error(Base::Format(
            "[ShowcaseLayer] Could not showcase object \"{0}\" because it's already being showcased", obj->Name()));
        return;
    }
    // The placeholder comes first: it reads parent, sibling index and rect from the object, which
    // the move then changes.
    const auto placeholder = InstantiatePlaceholder(*obj, arguments);
    MoveObjectIntoShowcase(*obj, *placeholder, arguments);
    // Raised last, so listeners find the object already on the layer.
    onObjectShowcased().Raise(*obj);
}

std::shared_ptr<ShowcasePlaceholder> ShowcaseLayer::InstantiatePlaceholder(Runtime::SceneObject& obj,
                                                                           const SmartDictionary&)
{
    auto object = GetWorld().CreateObject(obj.Name() + " Placeholder");
    // Initialize throws for an owner without a UI rect, so the rect must be there before it runs.
    object->AddComponent<Runtime::RectTransform>();
    auto placeholder = object->AddComponent<ShowcasePlaceholder>();
    placeholder->Initialize(obj);
    m_placeholders.push_back(placeholder);
    return placeholder;
}

void ShowcaseLayer::MoveObjectIntoShowcase(Runtime::SceneObject& obj, ShowcasePlaceholder&, const SmartDictionary&)
{
    MoveKeepingWorldPlace(obj, &Owner());
    // IsShowcased relies on this entry. An override that neither calls this method nor adds the
    // entry lets the object be showcased twice.
    GlobalShowcasedObjects().push_back(Base::Share(obj));
}

void ShowcaseLayer::RestoreObject(const std::shared_ptr<ShowcasePlaceholder>& placeholder)
{
    const auto original = placeholder ? placeholder->original.Lock() : nullptr;
    if (original)
        Forget(*original);
    // A placeholder is removed also when its object is gone, so that no dead entry lingers.
    std::erase(m_placeholders, placeholder);
    if (placeholder && placeholder->IsAlive())
    {
        auto& holder = placeholder->Owner();
        if (original)
        {
            // Read before the object comes back, since a new sibling can shift the indices. With
            // the holder at index 2, the object takes 2 and the siblings after it keep their order
            // once the holder is gone.
            const int index = holder.SiblingIndex();
            MoveKeepingWorldPlace(*original, holder.Parent());
            if (holder.Parent())
                original->SetSiblingIndex(index);
            auto* from = Runtime::RectTransform::Of(holder);
            auto* to = Runtime::RectTransform::Of(*original);
            // Done after the move, because anchors are relative to the parent. It replaces the
            // kept world place by the holder's present rect, so the object lands where the layout
            // has put its slot by now.
            if (from && to)
                ShowcasePlaceholder::CopyUiRect(*from, *to);
        }
        GetWorld().Destroy(holder);
    }
    else
        Runtime::Log::Error("[ShowcaseLayer] Could not restore showcased object because the placeholder has been "
                            "destroyed");
    if (original)
        onObjectRestored().Raise(*original);
}

void ShowcaseLayer::RestoreObject(Runtime::SceneObject* obj)
{
    if (!obj)
        return;
    const auto found = std::find_if(m_placeholders.begin(), m_placeholders.end(),
                                    [&](const auto& placeholder) { return placeholder->original.Get() == obj; });
    // The pointer is copied because the other overload erases it from m_placeholders; a reference
    // into that vector would change under it during the erase.
    if (found != m_placeholders.end())
        RestoreObject(std::shared_ptr(*found));
}

void ShowcaseLayer::RestoreAllObjects()
{
    // Iterates over a copy, since each call erases an entry from m_placeholders.
    for (const auto& placeholder : std::vector(m_placeholders))
        RestoreObject(placeholder);
}

bool ShowcaseLayer::IsForThisLayer(const SmartDictionary& parameters) const
{
    // A message without a layer yields no value, which equals no id, so it is ignored here; only
    // the message that restores all treats a missing layer as a match.
    return parameters.GetValue<std::optional<std::string>>(PARAM_LAYER, std::nullopt) == layerID;
}

void ShowcaseLayer::OnShowcaseObject(SmartDictionary& parameters)
{
    if (!IsForThisLayer(parameters))
        return;
    const auto tag = Tag(parameters);
    const auto index = Index(parameters);
    const auto tagged = SceneObjectTag::GetObjectByTag(tag, index);
    if (!tagged)
    {
        Runtime::Log::Error(
            Base::Format("[ShowcaseLayer] Could not find object with tag \"{0}\" at index {1}", tag, index));
        return;
    }
    // The whole message goes along as the arguments, so overrides of InstantiatePlaceholder and
    // MoveObjectIntoShowcase can read further keys from it.
    ShowcaseObject(&tagged->Owner(), parameters);
}

void ShowcaseLayer::OnShowcaseObjects(SmartDictionary& parameters)
{
    if (!IsForThisLayer(parameters))
        return;
    const auto tag = Tag(parameters);
    const auto tagged = SceneObjectTag::GetObjectsByTag(tag);
    if (!tagged)
    {
        Runtime::Log::Error(Base::Format("[ShowcaseLayer] Could not find any objects with the tag \"{0}\"", tag));
        return;
    }
    // An object that is already showcased only logs an error; the loop goes on with the rest.
    for (const auto& entry : *tagged)
        if (entry && entry->IsAlive())
            ShowcaseObject(&entry->Owner(), parameters);
}

void ShowcaseLayer::OnRestoreShowcasedObject(SmartDictionary& parameters)
{
    if (!IsForThisLayer(parameters))
        return;
    const auto tag = Tag(parameters);
    const auto tagged = SceneObjectTag::GetObjectByTag(tag, Index(parameters));
    if (!tagged)
    {
        Runtime::Log::Error(Base::Format("[ShowcaseLayer] Could not find any objects with the tag \"{0}\"", tag));
        return;
    }
    // Only this layer's placeholders are searched, so an object lifted by another layer stays
    // where it is.
    RestoreObject(&tagged->Owner());
}

void ShowcaseLayer::OnRestoreShowcasedObjects(SmartDictionary& parameters)
{
    if (!IsForThisLayer(parameters))
        return;
    const auto tag = Tag(parameters);
    const auto tagged = SceneObjectTag::GetObjectsByTag(tag);
    if (!tagged)
    {
        Runtime::Log::Error(Base::Format("[ShowcaseLayer] Could not find any objects with the tag \"{0}\"", tag));
        return;
    }
    for (const auto& entry : *tagged)
        if (entry && entry->IsAlive())
            RestoreObject(&entry->Owner());
}

void ShowcaseLayer::OnRestoreAllShowcasedObjects(SmartDictionary& parameters)
{
    const auto layer = parameters.GetValue<std::optional<std::string>>(PARAM_LAYER, std::nullopt);
    // With no layer or an empty one, every layer that listens restores its objects; with "shop",
    // only the layers whose id is "shop" do.
    if (!layer || layer->empty() || HashedString(*layer) == HashedString(layerID))
        RestoreAllObjects();
}

void ShowcaseLayer::OnDestroy()
{
    BaseBehaviour::OnDestroy();
    // Nothing is moved back here. The entries are dropped so that an object which outlives the
    // layer can be showcased again.
    for (const auto& placeholder : m_placeholders)
        if (placeholder->IsAlive())
            if (const auto original = placeholder->original.Lock())
                Forget(*original);
    // Sweeps out dead entries of all layers, not just this one's.
    std::erase_if(GlobalShowcasedObjects(), [](const auto& held) {
        const auto object = held.lock();
        return !object || !object->IsAlive();
    });
    m_placeholders.clear();
}

} // namespace Vantor
