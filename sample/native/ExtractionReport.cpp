#include "native/ExtractionReport.h"

#include "base/Object.h"
#include "corvane/core/Resource.h"
#include "runtime/io/Log.h"

namespace Sample
{

using ExtractType = CorvaneEngine::Archiver::EXTRACT_TYPE;

void ExtractionReport::Awake()
{
    // Before the game controller asks for the extraction, which it does from its own start at the earliest.
    CorvaneEngine::Archiver::Instance()->AddExtractResourceHandler(
        this, Base::WhileAlive(*this, [this](ExtractType type, int index, std::optional<std::string> archive,
                                             int size) { OnExtract(type, index, archive, size); }));
}

void ExtractionReport::OnDestroy()
{
    CorvaneEngine::Archiver::Instance()->RemoveExtractResourceHandler(this);
}

void ExtractionReport::OnExtract(ExtractType type, int /*index*/, const std::optional<std::string>& archive, int size)
{
    if (type == ExtractType::UNZIP && archive)
    {
        m_unpacked[*archive] = size;
        return;
    }
    // A restart of the scripts asks again, and finds the folder as this start left it.
    if (type != ExtractType::COMPLETED || m_told)
        return;
    m_told = true;
    const std::string folder = CorvaneEngine::Resource::DATA_PATH();
    if (m_unpacked.empty())
    {
        Runtime::Log::Plain("sample: extraction: nothing to unpack: an earlier start filled " + folder +
                            " and left assets.txt there as the mark of a finished extraction");
        return;
    }
    int files = 0;
    std::string archives;
    for (const auto& [name, entries] : m_unpacked)
    {
        files += entries;
        archives += (archives.empty() ? "" : ", ") + name;
    }
    Runtime::Log::Plain("sample: extraction: unpacked " + std::to_string(files) + " files of the package's " +
                        archives + " into " + folder + " (first start)");
}

} // namespace Sample
