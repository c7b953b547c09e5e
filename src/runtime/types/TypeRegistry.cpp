/*
 * Holds the run-time type table and answers questions about it: lookup by name or C++ type,
 * kinship, fields and creation. Register in the header builds a TypeInfo, resolving its bases
 * through BaseInfo, and hands it to Add, which refuses duplicates and stores it. Because bases
 * must already be present, the links between types cannot form a cycle, and the recursive walks in
 * IsA and FindField end. Lookups are linear scans in registration order.
 */
#include "runtime/types/TypeRegistry.h"

#include <algorithm>

namespace Runtime
{

bool TypeInfo::IsA(const TypeInfo& other) const
{
    if (this == &other)
        return true;
    // Climbs through each base in turn, so indirect bases count too. Types are compared by
    // address, which works because the registry keeps one TypeInfo per type.
    return std::any_of(bases.begin(), bases.end(), [&](const TypeInfo* base) { return base->IsA(other); });
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const
{
    // Own fields are searched first, so a field hides one of the same name in a base.
    for (const auto& own : fields)
        if (own.name == field)
            return &own;
    for (const TypeInfo* base : bases)
        if (const FieldInfo* inherited = base->FindField(field))
            return inherited;
    return nullptr;
}

TypeInfo& TypeInfo::CheckField(std::string_view field, std::function<void(const Base::Object&)> check)
{
    for (auto& own : fields)
        if (own.name == field)
        {
            // Wraps the present setter rather than replacing it, so several checks on one field
            // stack and run in the order they were added.
            own.set = [set = std::move(own.set), check = std::move(check)](Base::Object& object,
                                                                           const boost::json::value& json) {
                set(object, json);
                // Runs after the assignment, so the check reads the new value from the object and
                // can compare it with other fields. What it throws passes to the caller of `set`.
                check(object);
            };
            return *this;
        }
    throw Base::ArgumentError(name + " has no field " + std::string(field) + " to check");
}

TypeRegistry& TypeRegistry::Instance()
{
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::BaseInfo(std::type_index type) const
{
    const TypeInfo* info = Find(type);
    if (!info)
        throw Base::InvalidStateError("A base class must be registered before its derived classes");
    return info;
}

TypeInfo& TypeRegistry::Add(TypeInfo info)
{
    if (Find(info.type))
        throw Base::InvalidStateError(info.FullName() + " is registered already");
    // The same bare name may occur in two modules; only the pair of module and name must be
    // unique.
    for (const auto& type : m_types)
        if (type->name == info.name && type->module == info.module)
            throw Base::InvalidStateError(info.FullName() + " is registered already");
    // Each TypeInfo has its own heap allocation, so the base pointers held by derived types and
    // the reference returned here stay valid when the vector grows.
    m_types.push_back(std::make_unique<TypeInfo>(std::move(info)));
    return *m_types.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    const TypeInfo* found = nullptr;
    for (const auto& type : m_types)
    {
        // A full name matches one type at most and ends the search at once. A bare match is only
        // remembered, since the scan must go on to learn whether another module has the same name.
        if (type->FullName() == name)
            return type.get();
        if (type->name == name)
        {
            if (found)
                throw Base::ArgumentError("The class name " + std::string(name) +
                                          " is ambiguous: give it with its module");
            found = type.get();
        }
    }
    return found;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const
{
    for (const auto& info : m_types)
        if (info->type == type)
            return info.get();
    return nullptr;
}

std::shared_ptr<Base::Object> TypeRegistry::Create(std::string_view name) const
{
    const TypeInfo* info = Find(name);
    if (!info)
        throw Base::ArgumentError("Unknown class " + std::string(name));
    // Register leaves `create` empty for types that are abstract or have no default constructor.
    if (!info->create)
        throw Base::ArgumentError("The class " + info->FullName() + " cannot be created");
    return info->create();
}

} // namespace Runtime
