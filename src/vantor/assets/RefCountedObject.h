#pragma once

#include "runtime/assets/AssetBundle.h"
#include "vantor/messaging/HashedString.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace Vantor
{

using ReferenceSet = std::unordered_set<HashedString, HashedString::Hasher>;

/// A counted engine resource: the set of named referencers that use it. Releasing never unloads by itself.
class IRefCountedObject
{
public:
    virtual ~IRefCountedObject() = default;
    virtual int referenceCount() const = 0;
    virtual void AddReference(const HashedString& reference) = 0;
    virtual bool RemoveReference(const HashedString& reference) = 0;
    virtual const ReferenceSet* GetReferences() const = 0;
    /// Without `forceUnload` nothing happens while a referencer is left. True when it unloaded.
    virtual bool Unload(bool forceUnload) = 0;
};

template <class T>
class RefCountedObject : public IRefCountedObject
{
public:
    explicit RefCountedObject(T held) : m_value(std::move(held)) {}

    const T& value() const { return m_value; }
    int referenceCount() const override { return m_references ? static_cast<int>(m_references->size()) : 0; }
    /// A null or empty name is ignored; a referencer counts once.
    void AddReference(const HashedString& reference) override
    {
        if (!HashedString::IsNullOrEmpty(reference) && m_references)
            m_references->insert(reference);
    }
    bool RemoveReference(const HashedString& reference) override
    {
        return !HashedString::IsNullOrEmpty(reference) && m_references && m_references->erase(reference) > 0;
    }
    /// None once unloaded.
    const ReferenceSet* GetReferences() const override { return m_references ? &*m_references : nullptr; }
    bool Unload(bool forceUnload) override
    {
        if (!forceUnload && referenceCount() > 0)
            return false;
        Unload();
        m_value = T();
        m_references.reset();
        return true;
    }

protected:
    virtual void Unload() = 0;

private:
    T m_value;
    std::optional<ReferenceSet> m_references = ReferenceSet();
};

/// A bundle; unloading it keeps the assets already taken from it.
class RefCountedAssetBundle : public RefCountedObject<std::shared_ptr<Runtime::AssetBundle>>
{
public:
    using RefCountedObject::RefCountedObject;
    using RefCountedObject::Unload;

protected:
    void Unload() override
    {
        if (value())
            value()->Unload(false);
    }
};

/// The objects loaded for one asset: the asset and its sub-assets.
class RefCountedAssetArray : public RefCountedObject<std::vector<std::shared_ptr<Runtime::Asset>>>
{
public:
    using RefCountedObject::RefCountedObject;
    using RefCountedObject::Unload;

    /// The first live object of that name (compared exactly) that `isWanted` accepts.
    std::shared_ptr<Runtime::Asset> GetAsset(std::string_view assetName,
                                             const std::function<bool(const Runtime::Asset&)>& isWanted) const;
    template <class T>
    std::shared_ptr<T> GetAsset(std::string_view assetName) const
    {
        return std::static_pointer_cast<T>(
            GetAsset(assetName, [](const Runtime::Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; }));
    }
    /// Whether any of its objects is still loaded.
    bool HasLiveObjects() const;

protected:
    void Unload() override;
};

class RefCountedAsset : public RefCountedObject<std::shared_ptr<Runtime::Asset>>
{
public:
    using RefCountedObject::RefCountedObject;
    using RefCountedObject::Unload;

protected:
    void Unload() override
    {
        if (value())
            value()->Unload();
    }
};

} // namespace Vantor
