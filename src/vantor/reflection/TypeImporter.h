#pragma once

#include "runtime/scene/World.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/reflection/ImportMarks.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantor
{

/// Finds the pluggable parts of the framework without a central list: every concrete class of a marked module that
/// carries an import mark (its own or a base's) is offered to whoever asks for a type it derives from.
///
/// The scan runs once, on the first import, and is kept until `ClearCache`. Every import starts again from the first
/// class: `instantiate` classes give a fresh object each time and `findInScene` classes search the scene each time,
/// so a consumer that needs stable objects keeps its first result. Main thread only.
class TypeImporter
{
public:
    using Entry = std::pair<const Runtime::TypeInfo*, ImportableTypeAttribute>;

    /// What `ImportType` gives for one class: an object, or for `typeOnly` the type alone.
    struct Imported
    {
        std::shared_ptr<Base::Object> object;
        const Runtime::TypeInfo* type = nullptr;
    };

    /// The classes of the framework in the order in which the importer offers them, whichever order they register in.
    /// Classes that are not listed follow in registration order.
    static std::span<const std::string_view> ScanOrder();

    virtual ~TypeImporter() = default;

    virtual void ClearCache();

    /// What each importable class assignable to `desired` gives, keeping the objects; `typeOnly` classes give none.
    virtual std::vector<std::shared_ptr<Base::Object>> ImportObjects(const Runtime::TypeInfo& desired);
    /// The importable classes assignable to `desired`. A class among them that gives objects raises `CastError`, once
    /// its objects were made or the scene searched.
    virtual std::vector<const Runtime::TypeInfo*> ImportTypes(const Runtime::TypeInfo& desired);

    template <class T>
    std::vector<std::shared_ptr<T>> ImportObjects()
    {
        std::vector<std::shared_ptr<T>> typed;
        for (auto& object : ImportObjects(ServiceProvider::TypeOf<T>()))
            if (auto cast = std::dynamic_pointer_cast<T>(object))
                typed.push_back(std::move(cast));
        return typed;
    }
    template <class T>
    std::vector<const Runtime::TypeInfo*> ImportTypes()
    {
        return ImportTypes(ServiceProvider::TypeOf<T>());
    }

    virtual bool IsAssemblyImportable(std::string_view module) const;
    virtual bool IsTypeImportable(const Runtime::TypeInfo& type,
                                  const std::optional<ImportableTypeAttribute>& mark) const;
    /// The cached list, scanned on first use.
    virtual const std::vector<Entry>& GetImportableTypes();
    /// Scans anew. A module whose examination fails stops the scan with an error that wraps the cause; the classes
    /// found before it stay listed.
    virtual const std::vector<Entry>& FindImportableTypes();
    virtual void FindImportableTypesInAssembly(std::string_view module);
    virtual bool CanImportAsType(const Runtime::TypeInfo& candidate, const Runtime::TypeInfo& desired) const;
    virtual std::shared_ptr<Base::Object> InstantiateType(const Runtime::TypeInfo& type) const;
    /// The live components of the class on active scene objects of the world.
    virtual std::vector<std::shared_ptr<Base::Object>> FindTypeInScene(const Runtime::TypeInfo& type) const;
    virtual std::vector<Imported> ImportType(const Runtime::TypeInfo& type, const ImportableTypeAttribute& mark);

    /// The world searched by `findInScene`; without one, the running application's.
    void SetWorld(Runtime::World* world) { m_world = world; }

private:
    std::optional<std::vector<Entry>> m_importableTypes;
    Runtime::World* m_world = nullptr;
};

/// True when the type is given and can be made: not abstract, not an interface.
bool IsTypeConcrete(const Runtime::TypeInfo* type);

/// The importer that every framework consumer uses.
class ReflectionTools
{
public:
    static TypeImporter& typeImporter();
};

} // namespace Vantor
