/*
 * Puts the save interfaces and their implementations into the shared type registry in one pass,
 * bases ahead of the classes that name them, and ends with the versioned source that carries an
 * import mark.
 */
#include "vantor/save/SaveTypes.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/save/AESEncryptor.h"
#include "vantor/save/BaseDataStore.h"
#include "vantor/save/DataStoreReasonLimiter.h"
#include "vantor/save/DefaultDataResolver.h"
#include "vantor/save/DiskDataStore.h"
#include "vantor/save/IPersistentDataResolver.h"
#include "vantor/save/IPersistentDataSource.h"
#include "vantor/save/IPersistentDataStore.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/save/VersionedDataSource.h"

namespace Vantor
{

void RegisterSaveTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    // The first interface registered below doubles as the marker for the whole set. A new type
    // therefore belongs after this check, and registering this interface alone elsewhere would
    // make the rest of the list be skipped.
    if (registry.Find<IPersistentDataSource>())
        return;
    registry.Register<IPersistentDataSource>("Vantor");
    registry.Register<IPersistentDataStore>("Vantor");
    registry.Register<IDataStoreLimiter>("Vantor");
    registry.Register<IPersistentDataResolver>("Vantor");
    registry.Register<ISymmetricEncryptor>("Vantor");
    // Names the interface registered above as its base, and is itself the base named by the next
    // line.
    registry.Register<BaseDataStore, IPersistentDataStore>("Vantor");
    registry.Register<DiskDataStore, BaseDataStore>("Vantor");
    registry.Register<DataStoreReasonLimiter, IDataStoreLimiter>("Vantor");
    registry.Register<AESEncryptor, ISymmetricEncryptor>("Vantor");
    registry.Register<DefaultDataResolver, IPersistentDataResolver>("Vantor");
    SaveSystem::RegisterType();
    // Every concrete versioned source is made by the save system's import.
    ImportMarks::MarkImportable(registry.Register<VersionedDataSource, IPersistentDataSource>("Vantor"),
                                ImportableTypeMethod::instantiate);
}

} // namespace Vantor
