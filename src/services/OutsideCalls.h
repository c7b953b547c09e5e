#pragma once

// The record of what the stand-in SDKs were asked: one JSON line a call, {"sdk":…,"method":…,"arguments":[…]}, in
// "outside-calls.jsonl" of the home folder.

#include "base/Value.h"

#include <string>
#include <string_view>

namespace Services
{

/// Appends one call to the home folder's "outside-calls.jsonl"; nothing without a running application. Numbers are
/// written as JSON numbers, none as null, a JSON tree as it is and anything else as its text.
void RecordCall(std::string_view sdk, std::string_view method, const Base::ValueList& arguments);

} // namespace Services
