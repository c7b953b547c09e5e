// The "pb" module: protocol buffers by reflection over the descriptor sets that scripts load.
//
// A message is a table keyed by field name. On decoding, a scalar without presence always appears (its default when
// unset), a field with presence only when set, repeated and map fields always (as an array, or a table keyed like the
// map). Enumerators arrive as their names, or as numbers when the descriptor does not know them; either is taken on
// encoding. 64-bit values are exact: a number when a double holds them, an int64_t or uint64_t cdata otherwise.
// Encoding is deterministic (map entries by key), and matches protoc's bytes for the same message.

#include "base/Files.h"
#include "script/Modules.h"
#include "script/Objects.h"
#include "script/PbCodec.h"
#include "script/Stack.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace Script
{

namespace
{

namespace pb = google::protobuf;

// The descriptors and message prototypes of one interpreter, kept in a userdata that all functions share.
struct Registry
{
    pb::DescriptorPool pool;
    pb::DynamicMessageFactory factory{&pool};
};

// The userdata owns the registry through a pointer that its finaliser empties: while the state closes, another
// finaliser may still call the module, and then meets an error.
using Holder = std::unique_ptr<Registry>;

Registry& RegistryOf(lua_State* L)
{
    const Holder& registry = *static_cast<Holder*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!registry)
        Detail::Raise(L, "pb: the module has been closed");
    return *registry;
}

int CollectRegistry(lua_State* L)
{
    static_cast<Holder*>(lua_touserdata(L, 1))->reset();
    return 0;
}

std::string_view TypeName(lua_State* L, int index)
{
    std::size_t size = 0;
    const char* name = luaL_checklstring(L, index, &size);
    std::string_view view(name, size);
    if (view.starts_with('.'))
        view.remove_prefix(1);
    return view;
}

const pb::Descriptor& MessageType(lua_State* L, const char* function)
{
    const std::string_view name = TypeName(L, 1);
    const pb::Descriptor* type = RegistryOf(L).pool.FindMessageTypeByName(std::string(name));
    if (!type)
        Detail::Raise(L, fmt::format("pb.{}: unknown message type {}", function, name));
    return *type;
}

int Encode(lua_State* L)
{
    const pb::Descriptor& type = MessageType(L, "encode");
    luaL_checktype(L, 2, LUA_TTABLE);
    std::unique_ptr<pb::Message> message(RegistryOf(L).factory.GetPrototype(&type)->New());
    std::string failure;
    try
    {
        Detail::FillMessage(L, 2, *message);
    }
    catch (const std::exception& error)
    {
        failure = fmt::format("pb.encode: {}", error.what());
    }
    if (!failure.empty())
        Detail::Raise(L, failure);

    std::string bytes;
    {
        pb::io::StringOutputStream stream(&bytes);
        pb::io::CodedOutputStream output(&stream);
        output.SetSerializationDeterministic(true);
        message->SerializePartialToCodedStream(&output);
    }
    lua_pushlstring(L, bytes.data(), bytes.size());
    return 1;
}

int Decode(lua_State* L)
{
    const pb::Descriptor& type = MessageType(L, "decode");
    std::size_t size = 0;
    const char* bytes = luaL_checklstring(L, 2, &size);
    std::unique_ptr<pb::Message> message(RegistryOf(L).factory.GetPrototype(&type)->New());
    if (size > INT_MAX || !message->ParsePartialFromArray(bytes, static_cast<int>(size)))
        Detail::Raise(L, fmt::format("pb.decode: the bytes are not a valid {} message", type.full_name()));
    Detail::PushMessage(L, *message);
    return 1;
}

class Errors : public pb::DescriptorPool::ErrorCollector
{
public:
    void AddError(const std::string& file, const std::string& element, const pb::Message*, ErrorLocation,
                  const std::string& message) override
    {
        if (text.empty())
            text = fmt::format("{}: {}: {}", file, element, message);
    }
    std::string text;
};

// Builds the files of a descriptor set in the order of their imports. Answers true, or false and a message.
int Load(lua_State* L, std::string_view bytes)
{
    pb::FileDescriptorSet set;
    if (bytes.size() > INT_MAX || !set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
    {
        lua_pushboolean(L, false);
        lua_pushstring(L, "pb.load: the bytes are not a descriptor set");
        return 2;
    }
    pb::DescriptorPool& pool = RegistryOf(L).pool;
    std::vector<const pb::FileDescriptorProto*> waiting;
    for (const pb::FileDescriptorProto& file : set.file())
        waiting.push_back(&file);
    std::string failure;
    while (!waiting.empty() && failure.empty())
    {
        const auto ready = std::find_if(waiting.begin(), waiting.end(), [&](const pb::FileDescriptorProto* file) {
            for (const std::string& dependency : file->dependency())
                if (!pool.FindFileByName(dependency))
                    return false;
            return true;
        });
        if (ready == waiting.end())
        {
            failure = fmt::format("pb.load: {} imports a file that the set does not hold", waiting.front()->name());
            break;
        }
        Errors errors;
        if (!pool.BuildFileCollectingErrors(**ready, &errors))
            failure = "pb.load: " + errors.text;
        waiting.erase(ready);
    }
    if (!failure.empty())
    {
        lua_pushboolean(L, false);
        lua_pushlstring(L, failure.data(), failure.size());
        return 2;
    }
    lua_pushboolean(L, true);
    return 1;
}

int LoadBytes(lua_State* L)
{
    std::size_t size = 0;
    const char* bytes = luaL_checklstring(L, 1, &size);
    return Load(L, {bytes, size});
}

int LoadFile(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    std::string bytes;
    try
    {
        bytes = Base::ReadFile(path);
    }
    catch (const Base::FileError& error)
    {
        lua_pushboolean(L, false);
        lua_pushfstring(L, "pb.loadfile: %s", error.what());
        return 2;
    }
    return Load(L, bytes);
}

// enum(type, name) answers the number, enum(type, number) the name; nil when there is no such enumerator.
int Enum(lua_State* L)
{
    const std::string_view name = TypeName(L, 1);
    const pb::EnumDescriptor* type = RegistryOf(L).pool.FindEnumTypeByName(std::string(name));
    if (!type)
        Detail::Raise(L, fmt::format("pb.enum: unknown enumeration {}", name));
    if (lua_type(L, 2) == LUA_TSTRING)
    {
        const pb::EnumValueDescriptor* value = type->FindValueByName(lua_tostring(L, 2));
        value ? lua_pushnumber(L, value->number()) : lua_pushnil(L);
        return 1;
    }
    const lua_Number number = luaL_checknumber(L, 2);
    const pb::EnumValueDescriptor* value =
        number >= INT_MIN && number <= INT_MAX ? type->FindValueByNumber(static_cast<int>(number)) : nullptr;
    value ? lua_pushstring(L, value->name().c_str()) : lua_pushnil(L);
    return 1;
}

int ToHex(lua_State* L)
{
    std::size_t size = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(luaL_checklstring(L, 1, &size));
    std::string text;
    text.reserve(size * 3);
    for (std::size_t at = 0; at < size; ++at)
    {
        if (at > 0)
            text += ' ';
        text += fmt::format("{:02X}", bytes[at]);
    }
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

} // namespace

int OpenPb(lua_State* L)
{
    const luaL_Reg functions[] = {
        {"load", LoadBytes}, {"loadfile", LoadFile}, {"encode", Encode},
        {"decode", Decode},  {"enum", Enum},         {"tohex", ToHex},
    };
    new (lua_newuserdata(L, sizeof(Holder))) Holder(std::make_unique<Registry>());
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, CollectRegistry);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    const int registry = lua_gettop(L);
    lua_createtable(L, 0, 6);
    for (const luaL_Reg& function : functions)
    {
        lua_pushvalue(L, registry);
        lua_pushcclosure(L, function.func, 1);
        lua_setfield(L, -2, function.name);
    }
    return 1;
}

} // namespace Script
