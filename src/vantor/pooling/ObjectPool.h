#pragma once

#include "runtime/scene/SceneTemplate.h"
#include "vantor/core/BaseBehaviour.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

class ObjectPool;

/// A copy that a pool hands out and takes back. It knows its pool and whether it is inside it.
class PoolableObject : public BaseBehaviour
{
public:
    static void RegisterType();

    virtual void OnEnterPool();
    virtual void OnExitPool();
    /// Back into its pool; reported and ignored when it is in its pool already.
    void ReturnToPool();

    bool deactivateInPool = false;
    bool isInPool = false;
    std::weak_ptr<ObjectPool> pool;

protected:
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    friend class ObjectPool;
    void Report(const std::string& message) const;

    BOOST_DESCRIBE_CLASS(PoolableObject, (), (deactivateInPool), (), ())
};

/// Keeps a stack of spare copies of a template that carries a `PoolableObject`, fills itself in batches from its first
/// frame and hands copies out, the last in first. An object destroyed while inside the pool leaves it.
class ObjectPool : public BaseBehaviour
{
public:
    static void RegisterType();

    void Push(const std::shared_ptr<PoolableObject>& object);
    /// A pooled copy, or a new one when the pool is empty. It stays a child of the pool; placing it is the caller's.
    std::shared_ptr<PoolableObject> Pop();
    /// A new copy of the template, outside the pool and shown.
    virtual std::shared_ptr<PoolableObject> InstantiatePoolableObject();
    std::size_t Count() const { return pooledObjects.size(); }

    /// The first pool named `poolName` (any with none) whose template's poolable class is T or derived from it.
    template <class T>
    static std::shared_ptr<ObjectPool> GetPool(const std::optional<std::string>& poolName = std::nullopt)
    {
        for (const auto& candidate : pools)
            if (candidate->IsAlive() && (!poolName || candidate->Owner().Name() == *poolName) &&
                candidate->TemplateIs(typeid(T)))
                return candidate;
        return nullptr;
    }
    template <class T>
    static std::shared_ptr<T> Pop(const std::optional<std::string>& poolName = std::nullopt)
    {
        const auto found = GetPool<T>(poolName);
        return found ? std::dynamic_pointer_cast<T>(found->Pop()) : nullptr;
    }
    template <class T>
    static void Push(const std::shared_ptr<T>& object, const std::optional<std::string>& poolName = std::nullopt)
    {
        if (const auto found = GetPool<T>(poolName))
            found->Push(object);
    }

    /// Every live pool, in the order of their first frames.
    static inline std::vector<std::shared_ptr<ObjectPool>> pools;

    Runtime::SceneTemplate templateObject;
    std::int32_t initialSize = 0;
    /// Must be positive: with none the fill waits for ever between empty batches.
    std::int32_t batchCreateSize = 10;
    float batchCreateDelay = 0.1f;
    std::vector<std::shared_ptr<PoolableObject>> pooledObjects;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend class PoolableObject;
    Runtime::Routine Fill();
    bool TemplateIs(const std::type_info& type) const;
    void Forget(const PoolableObject& object);

    BOOST_DESCRIBE_CLASS(ObjectPool, (), (initialSize, batchCreateSize, batchCreateDelay), (), ())
};

} // namespace Vantor
