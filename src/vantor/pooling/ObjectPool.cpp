/*
 * Recycles copies of a template so that they need not be created anew for each use. Start lists
 * the pool and fills it through Push; Pop hands the last copy out and ReturnToPool brings it back.
 * Each copy holds a weak pointer to its pool and an isInPool flag, which decide what its return or
 * destruction does. The static list of pools serves the lookup by type and name.
 */
#include "vantor/pooling/ObjectPool.h"

#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "runtime/scene/World.h"
#include "runtime/types/TypeRegistry.h"

#include <algorithm>

namespace Vantor
{

void PoolableObject::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<PoolableObject, BaseBehaviour>("Vantor");
}

void PoolableObject::OnEnterPool()
{
    // The flag changes whether or not the object is deactivated; ReturnToPool and OnDestroy rely
    // on it, so an override must still call this version.
    isInPool = true;
    if (deactivateInPool)
        Owner().SetActive(false);
}

void PoolableObject::OnExitPool()
{
    isInPool = false;
    if (deactivateInPool)
        Owner().SetActive(true);
}

void PoolableObject::ReturnToPool()
{
    if (isInPool)
    {
        Report("ReturnToPool: Tried to pool an object that is already pooled");
        return;
    }
    // The pool may be gone, or destroyed while something still holds it; in both cases the object
    // stays where it is.
    const auto owner = pool.lock();
    if (owner && owner->IsAlive() && IsAlive())
        owner->Push(std::static_pointer_cast<PoolableObject>(shared_from_this()));
}

void PoolableObject::OnApplicationQuit()
{
    // Dropping the pool here makes OnDestroy return early, so objects destroyed after the quit
    // notice log nothing.
    pool.reset();
}

void PoolableObject::OnDestroy()
{
    BaseBehaviour::OnDestroy();
    const auto owner = pool.lock();
    if (!owner || !owner->IsAlive())
        return;
    if (isInPool)
    {
        Report("Object inside pool destroyed");
        // Handing out a destroyed object would break its next user.
        owner->Forget(*this);
    }
    else
        Report("Poolable object destroyed outside of pool");
}

void PoolableObject::Report(const std::string& message) const
{
    std::string name;
    // Owner may fail here; the message then goes out with an empty name instead of the error
    // leaving a destruction.
    try
    {
        name = Owner().Name();
    }
    catch (const Base::Error&)
    {}
    const auto text = "[" + Base::ClassName(typeid(*this)) + ", " + name + "] " + message;
    const bool editor =
        Runtime::Application::Exists() && Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor;
    editor ? Runtime::Log::Error(text) : Runtime::Log::Warning(text);
}

void ObjectPool::RegisterType()
{
    auto& info = Runtime::TypeRegistry::Instance().Register<ObjectPool, BaseBehaviour>("Vantor");
    // The described members leave out templateObject, so its field is added by hand.
    info.fields.push_back(Runtime::SceneTemplate::Field("templateObject", &ObjectPool::templateObject));
}

void ObjectPool::Start()
{
    // GetPool finds a pool only from here on. The list owns a shared pointer, which OnDestroy must
    // remove.
    pools.push_back(std::static_pointer_cast<ObjectPool>(shared_from_this()));
    if (initialSize > 0)
        StartRoutine(Fill());
}

Runtime::Routine ObjectPool::Fill()
{
    int created = 0;
    while (created < initialSize)
    {
        // With an initialSize of 25 and batches of 10, this creates 10, 10 and 5 copies, with a
        // wait after each batch.
        for (int inBatch = 0; inBatch < batchCreateSize && created < initialSize; ++inBatch, ++created)
            Push(InstantiatePoolableObject());
        co_await Runtime::WaitSeconds(batchCreateDelay);
    }
}

void ObjectPool::Push(const std::shared_ptr<PoolableObject>& object)
{
    pooledObjects.push_back(object);
    object->Owner().SetParent(&Owner());
    // Adopts the object even if another pool made it. The pointer is set before OnEnterPool, so an
    // override already sees its new pool.
    object->pool = std::static_pointer_cast<ObjectPool>(shared_from_this());
    object->OnEnterPool();
}

std::shared_ptr<PoolableObject> ObjectPool::Pop()
{
    // Objects destroyed in the pool leave it at their destruction; one destroyed in this frame is skipped here.
    while (!pooledObjects.empty() && !pooledObjects.back()->IsAlive())
        pooledObjects.pop_back();
    // A new copy has never entered the pool, so OnExitPool is not called for it.
    if (pooledObjects.empty())
        return InstantiatePoolableObject();
    auto object = std::move(pooledObjects.back());
    // The slot holds a null pointer after the move, so it must go before OnExitPool can run code
    // that looks at the pool.
    pooledObjects.pop_back();
    object->OnExitPool();
    return object;
}

std::shared_ptr<PoolableObject> ObjectPool::InstantiatePoolableObject()
{
    const auto copy = templateObject.Instantiate(GetWorld());
    auto poolable = copy->GetComponent<PoolableObject>();
    if (!poolable)
        throw Base::InvalidStateError("The template " + templateObject.Name() + " carries no PoolableObject");
    poolable->pool = std::static_pointer_cast<ObjectPool>(shared_from_this());
    return poolable;
}

void ObjectPool::OnDestroy()
{
    // Pooled objects forget the pool first, so their own later destruction neither reports nor
    // calls Forget.
    for (const auto& object : pooledObjects)
        object->pool.reset();
    std::erase(pools, shared_from_this());
    BaseBehaviour::OnDestroy();
}

// Reads the class names in the template's data and looks them up in the registry, so no copy is
// made to answer. One component must derive from both PoolableObject and the wanted type; an
// unregistered type gives false.
bool ObjectPool::TemplateIs(const std::type_info& type) const
{
    if (templateObject.IsNone())
        return false;
    const auto& registry = Runtime::TypeRegistry::Instance();
    const auto* wanted = registry.Find(std::type_index(type));
    const auto* components = templateObject.Data().as_object().if_contains("components");
    if (!wanted || !components || !components->is_array())
        return false;
    for (const auto& component : components->get_array())
        if (const auto* name = component.is_object() ? component.as_object().if_contains("class") : nullptr)
            if (const auto* info = name->is_string() ? registry.Find(std::string_view(name->get_string())) : nullptr)
                if (info->IsA(*registry.Find<PoolableObject>()) && info->IsA(*wanted))
                    return true;
    return false;
}

void ObjectPool::Forget(const PoolableObject& object)
{
    // Compares addresses, since OnDestroy passes a reference and the pool holds shared pointers.
    std::erase_if(pooledObjects, [&](const auto& pooled) { return pooled.get() == &object; });
}

} // namespace Vantor
