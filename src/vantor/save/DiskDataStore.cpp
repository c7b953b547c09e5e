#include "vantor/save/DiskDataStore.h"

#include "base/Files.h"
#include "runtime/Application.h"

#include <filesystem>
#include <system_error>

namespace Vantor
{

std::string DiskDataStore::path() const
{
    return Runtime::Application::Current().PersistentDataPath() + "/" + fileName;
}

void DiskDataStore::ClearStoredData()
{
    Base::DeleteFile(path());
}

void DiskDataStore::StoreEncodedData(const std::string& encodedData)
{
    Base::WriteFileAtomically(path(), encodedData);
}

std::optional<std::string> DiskDataStore::GetEncodedData()
{
    const auto file = path();
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return std::nullopt;
    return Base::ReadFile(file);
}

} // namespace Vantor
