#include "vantor/VantorMoreTypes.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/collections/OrphanVariablesBootstrap.h"
#include "vantor/io/LogWriter.h"
#include "vantor/pooling/ObjectPool.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/tags/SceneObjectTag.h"

namespace Vantor
{

void RegisterMoreTypes()
{
    if (Runtime::TypeRegistry::Instance().Find<LogWriter>())
        return;
    ImportMarks::MarkAssembly("Vantor");
    LocalAssetLoader::RegisterType();
    OrphanVariablesBootstrap::RegisterType();
    LogWriter::RegisterType();
    SceneObjectTag::RegisterType();
    PoolableObject::RegisterType();
    ObjectPool::RegisterType();
}

} // namespace Vantor
