/*
 * Builds a list of marked, concrete classes and turns the entries that match a requested type into
 * objects or type descriptions. The scan takes the type registry module by module, sorts each
 * module's finds by a fixed table of names and keeps the list in `m_importableTypes` until
 * `ClearCache`. `ImportObjects` and `ImportTypes` both copy that list, filter it with
 * `CanImportAsType` and pass each match to `ImportType`, where the class's mark decides how the
 * result is made. Only the list is cached; the imported results are not.
 */
#include "vantor/reflection/TypeImporter.h"

#include "runtime/Application.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace Vantor
{

namespace
{

// Module order, then declaration order within the module, as the framework's classes were laid out.
constexpr std::array<std::string_view, 24> scanOrder = {
    "AndroidDeviceBridge",
    "MailSystem",
    "LockedContentSystem",
    "ContinuousTimeTracker",
    "ContinuousTimeTrackerPreferences",
    "EngineTextLabelBridge",
    "CyclingAbsolute",
    "CyclingRelative",
    "NoEarlierThanAbsolute",
    "NoEarlierThanRelative",
    "NoLaterThanAbsolute",
    "NoLaterThanRelative",
    "OwnedPurchasablesNumber",
    "OwnedPurchasableTagNumber",
    "ConstantNumber",
    "MessageNumber",
    "MessageWithArgumentsNumber",
    "UnlockedContentDynamicNumber",
    "FreePurchaseProcessor",
    "RewardedVideoPurchaseProcessor",
    "VirtualCurrencyPurchaseProcessor",
    "PurchaseSystem",
    "StoreIapPurchaseProcessor",
    "RichTextLabelBridge",
};

// The index of the class in the table, by its bare name: "MailSystem" gives 1. A name that is not
// listed gives `end()`, so its position is 24, behind every listed class.
std::size_t ScanPosition(const Runtime::TypeInfo& type)
{
    const auto found = std::find(scanOrder.begin(), scanOrder.end(), type.name);
    return static_cast<std::size_t>(found - scanOrder.begin());
}

} // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const std::string_view> TypeImporter::ScanOrder()
{
    return scanOrder;
}

// The null test comes first, so a null pointer answers false. A class counts as concrete when it
// has a `create` function.
bool IsTypeConcrete(const Runtime::TypeInfo* type)
{
    return type && static_cast<bool>(type->create);
}

// Resets to no value rather than to an empty list, because `GetImportableTypes` must tell "not
// scanned yet" from "scanned and nothing found". References that it returned earlier are invalid
// afterwards.
void TypeImporter::ClearCache()
{
    m_importableTypes.reset();
}

std::vector<std::shared_ptr<Base::Object>> TypeImporter::ImportObjects(const Runtime::TypeInfo& desired)
{
    std::vector<std::shared_ptr<Base::Object>> objects;
    // A copy: an import may scan again.
    const auto entries = GetImportableTypes();
    for (const auto& [type, mark] : entries)
    {
        if (!CanImportAsType(*type, desired))
            continue;
        // The vector belongs to this loop alone, so its pointers can be moved out. A `typeOnly`
        // result has a null object and is skipped.
        for (auto& imported : ImportType(*type, mark))
            if (imported.object)
                objects.push_back(std::move(imported.object));
    }
    return objects;
}

std::vector<const Runtime::TypeInfo*> TypeImporter::ImportTypes(const Runtime::TypeInfo& desired)
{
    std::vector<const Runtime::TypeInfo*> types;
    // Copied for the same reason as in `ImportObjects`: constructors run by `ImportType` may
    // replace the cached list during the loop.
    const auto entries = GetImportableTypes();
    for (const auto& [type, mark] : entries)
    {
        if (!CanImportAsType(*type, desired))
            continue;
        // A `findInScene` class with no component in the scene gives no results, so it adds no
        // type and raises no error either.
        for (const auto& imported : ImportType(*type, mark))
        {
            if (!imported.type)
                throw Base::CastError("Unable to cast an object of " + type->FullName() + " to a type");
            types.push_back(imported.type);
        }
    }
    return types;
}

bool TypeImporter::IsAssemblyImportable(std::string_view module) const
{
    return ImportMarks::IsAssemblyMarked(module);
}

// Both conditions are needed: an abstract base may carry a mark for the sake of its derived
// classes without being offered itself.
bool TypeImporter::IsTypeImportable(const Runtime::TypeInfo& type,
                                    const std::optional<ImportableTypeAttribute>& mark) const
{
    return IsTypeConcrete(&type) && mark.has_value();
}

const std::vector<TypeImporter::Entry>& TypeImporter::GetImportableTypes()
{
    if (!m_importableTypes)
        FindImportableTypes();
    return *m_importableTypes;
}

const std::vector<TypeImporter::Entry>& TypeImporter::FindImportableTypes()
{
    // Drops any earlier list and puts an empty one in place, to which the scan of each module then
    // appends.
    m_importableTypes.emplace();
    // Modules are visited in the order in which their first type was registered. The name table
    // sorts within one module only, so it never moves a class ahead of an earlier module's
    // classes.
    std::vector<std::string> modules;
    for (const auto& type : Runtime::TypeRegistry::Instance().Types())
        if (std::find(modules.begin(), modules.end(), type->module) == modules.end())
            modules.push_back(type->module);
    for (const auto& module : modules)
    {
        if (!IsAssemblyImportable(module))
            continue;
        try
        {
            FindImportableTypesInAssembly(module);
        }
        catch (const std::exception& error)
        {
            throw Base::InvalidStateError("Encounter exception while trying to examine assembly `" + module +
                                          "`: " + error.what());
        }
    }
    return *m_importableTypes;
}

void TypeImporter::FindImportableTypesInAssembly(std::string_view module)
{
    std::vector<const Runtime::TypeInfo*> found;
    for (const auto& type : Runtime::TypeRegistry::Instance().Types())
        if (type->module == module && IsTypeImportable(*type, ImportMarks::FindMark(*type)))
            found.push_back(type.get());
    // Unlisted classes all share position 24 and compare equal, so the sort must be stable to
    // leave them in registration order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto* left, const auto* right) { return ScanPosition(*left) < ScanPosition(*right); });
    // Needed for a direct call made before `FindImportableTypes` has created the list.
    if (!m_importableTypes)
        m_importableTypes.emplace();
    // The dereference relies on `IsTypeImportable` having accepted only types with a mark; an
    // override has to keep that condition.
    for (const auto* type : found)
        m_importableTypes->emplace_back(type, *ImportMarks::FindMark(*type));
}

bool TypeImporter::CanImportAsType(const Runtime::TypeInfo& candidate, const Runtime::TypeInfo& desired) const
{
    return candidate.IsA(desired);
}

std::shared_ptr<Base::Object> TypeImporter::InstantiateType(const Runtime::TypeInfo& type) const
{
    if (!type.create)
        throw Base::ArgumentError(type.FullName() + " has no parameterless constructor");
    return type.create();
}

std::vector<std::shared_ptr<Base::Object>> TypeImporter::FindTypeInScene(const Runtime::TypeInfo& type) const
{
    // A world given through `SetWorld` takes precedence. `Exists` is asked before `Current`, and
    // with neither a world nor an application the search finds nothing instead of failing.
    Runtime::World* world = m_world;
    if (!world && Runtime::Application::Exists())
        world = &Runtime::Application::Current().GetWorld();
    std::vector<std::shared_ptr<Base::Object>> found;
    if (!world)
        return found;
    const auto& registry = Runtime::TypeRegistry::Instance();
    for (auto& component : world->FindObjectsOfType<Runtime::Component>())
    {
        // Applying `typeid` to a reference gives the component's dynamic class, so it is looked up
        // as what it really is and not as `Component`. Classes unknown to the registry are passed
        // over.
        const Runtime::Component& each = *component;
        const auto* info = registry.Find(std::type_index(typeid(each)));
        if (info && info->IsA(type))
            found.push_back(std::move(component));
    }
    return found;
}

std::vector<TypeImporter::Imported> TypeImporter::ImportType(const Runtime::TypeInfo& type,
                                                             const ImportableTypeAttribute& mark)
{
    std::vector<Imported> imported;
    switch (mark.method)
    {
    case ImportableTypeMethod::instantiate:
        imported.push_back({InstantiateType(type), nullptr});
        break;
    case ImportableTypeMethod::findInScene:
        for (auto& object : FindTypeInScene(type))
            imported.push_back({std::move(object), nullptr});
        break;
    case ImportableTypeMethod::typeOnly:
        // Hands on the address of the caller's `TypeInfo`, not a copy, so the result is valid only
        // as long as that object.
        imported.push_back({nullptr, &type});
        break;
    }
    return imported;
}

TypeImporter& ReflectionTools::typeImporter()
{
    // Created on the first call and then shared, so its cached list and the world set on it apply
    // to every caller.
    static TypeImporter importer;
    return importer;
}

} // namespace Vantor
