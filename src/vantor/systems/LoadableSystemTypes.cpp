/*
 * Keeps a process-wide list of the loadable system classes and finds any registered class by name
 * without regard to letter case.
 */
#include "vantor/systems/LoadableSystemTypes.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Vantor
{

namespace
{

std::vector<const Runtime::TypeInfo*>& Types()
{
    // Created on first use, so classes may be added from static initializers of other sources.
    static std::vector<const Runtime::TypeInfo*> types;
    return types;
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right)
{
    // The casts are needed because tolower has undefined behaviour for a negative char other than
    // EOF.
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

void LoadableSystemTypes::Add(const Runtime::TypeInfo& type)
{
    if (!Contains(type))
        Types().push_back(&type);
}

bool LoadableSystemTypes::Contains(const Runtime::TypeInfo& type)
{
    return std::find(Types().begin(), Types().end(), &type) != Types().end();
}

const Runtime::TypeInfo* LoadableSystemTypes::FindClass(std::string_view fullName)
{
    for (const auto& type : Runtime::TypeRegistry::Instance().Types())
        if (EqualsIgnoringCase(type->FullName(), fullName))
            return type.get();
    return nullptr;
}

} // namespace Vantor
