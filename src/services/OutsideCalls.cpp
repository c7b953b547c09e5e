#include "services/OutsideCalls.h"

#include "base/Json.h"
#include "runtime/Application.h"

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>

namespace Services
{

namespace
{

boost::json::value ToJson(const Base::Value& value)
{
    if (value.IsNone())
        return nullptr;
    if (value.Is<bool>())
        return value.As<bool>();
    if (value.IsNumber())
        return value.As<double>();
    // A record that has a shape of its own (an event's body, say) keeps its order and the kinds of its members.
    if (value.Is<boost::json::value>())
        return value.Get<boost::json::value>();
    return boost::json::string(value.ToString());
}

} // namespace

void RecordCall(std::string_view sdk, std::string_view method, const Base::ValueList& arguments)
{
    if (!Runtime::Application::Exists())
        return;
    boost::json::array list;
    for (const auto& argument : arguments)
        list.push_back(ToJson(argument));
    const boost::json::object line{{"sdk", sdk}, {"method", method}, {"arguments", std::move(list)}};
    const auto path =
        std::filesystem::path(Runtime::Application::Current().Settings().homePath) / "outside-calls.jsonl";
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << Base::WriteJson(line) << '\n';
}

} // namespace Services
