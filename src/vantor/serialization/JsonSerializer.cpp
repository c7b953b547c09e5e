#include "vantor/serialization/JsonSerializer.h"

namespace Vantor
{

boost::json::value JsonSerializer::Parse(std::string_view json)
{
    Base::JsonReadOptions options;
    options.maxDepth = maxDepth;
    // Text after the first value was never examined, and stored files may carry some.
    options.stopAfterValue = true;
    return Base::ParseJson(json, options);
}

} // namespace Vantor
