#pragma once

#include "runtime/types/TypeRegistry.h"
#include "vantor/messaging/HashedString.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor
{

/// How the type importer obtains what a marked class offers.
enum class ImportableTypeMethod : std::int32_t
{
    /// A new instance, made with the parameterless constructor.
    instantiate = 0,
    /// The live components of that class on active scene objects.
    findInScene = 1,
    /// Only the type, for creation by id.
    typeOnly = 2,
};
BOOST_DESCRIBE_ENUM(ImportableTypeMethod, instantiate, findInScene, typeOnly)

/// The import mark of a class. A class without its own mark has that of its nearest marked base.
struct ImportableTypeAttribute
{
    ImportableTypeMethod method = ImportableTypeMethod::instantiate;
};

/// The marks that classes and modules carry for import and creation by id. A class receives its marks where it
/// registers with the type registry; a module is marked once, by the function that registers its classes.
class ImportMarks
{
public:
    /// Marks the module as one whose classes the importer scans.
    static void MarkAssembly(std::string_view module);
    static bool IsAssemblyMarked(std::string_view module);

    /// One mark a class; a second replaces the first.
    static void MarkImportable(const Runtime::TypeInfo& type, ImportableTypeMethod method);
    static std::optional<ImportableTypeAttribute> OwnMark(const Runtime::TypeInfo& type);
    /// Its own mark, else that of the nearest marked base.
    static std::optional<ImportableTypeAttribute> FindMark(const Runtime::TypeInfo& type);

    /// The id under which a type activator creates the class; not inherited. None gives the class no id of its own.
    static void MarkActivatorID(const Runtime::TypeInfo& type, const std::optional<std::string>& id);
    static HashedString ActivatorID(const Runtime::TypeInfo& type);
};

} // namespace Vantor
