#pragma once

#include "corvane/assets/Archiver.h"
#include "runtime/scene/Component.h"

#include <map>
#include <optional>
#include <string>

namespace Sample
{

/// Tells the player how the data folder was filled at this start: one plain line "sample: extraction: ...", with
/// the number of files unpacked from the package's archives on a first start, or that an earlier start had already
/// done it.
class ExtractionReport : public Runtime::Component
{
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnExtract(CorvaneEngine::Archiver::EXTRACT_TYPE type, int index, const std::optional<std::string>& archive,
                   int size);

    // The entries of each archive, as the last report of its unpacking counted them.
    std::map<std::string, int> m_unpacked;
    bool m_told = false;
};

} // namespace Sample
