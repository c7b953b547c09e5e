// The "pb" module: protocol buffers by reflection over the descriptor sets that scripts load.
//
// A message is a table keyed by field name. On decoding, a scalar without presence always appears (its default when
// unset), a field with presence only when set, repeated and map fields always (as an array, or a table keyed like the
// map). Enumerators arrive as their names, or as numbers when the descriptor does not know them; either is taken on
// encoding. 64-bit values are exact: a number when a double holds them, an int64_t or uint64_t cdata otherwise.
// Encoding is deterministic (map entries by key), and matches protoc's bytes for the same message.

#include "script/Modules.h"
#include "script/Objects.h"
#include "script/Stack.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <climits>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Script
{

namespace
{

namespace pb = google::protobuf;

// Deeper tables are refused, so that a table inside itself is an error; parsing has the same bound.
constexpr int maximumDepth = 100;

// The descriptors and message prototypes of one interpreter, kept in a userdata that all functions share.
struct Registry
{
    pb::DescriptorPool pool;
    pb::DynamicMessageFactory factory{&pool};
};

Registry& RegistryOf(lua_State* L)
{
    return *static_cast<Registry*>(lua_touserdata(L, lua_upvalueindex(1)));
}

int CollectRegistry(lua_State* L)
{
    std::destroy_at(static_cast<Registry*>(lua_touserdata(L, 1)));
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

bool IsUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int next = 1; next < length; ++next)
        {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            if ((byte >> 6) != 0x2)
                return false;
            code = (code << 6) | (byte & 0x3F);
        }
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

// --- Encoding
// ---------------------------------------------------------------------------------------------------------

/// Fills messages from tables. A failure is thrown with the path of the field at which it happened.
class Encoder
{
public:
    explicit Encoder(lua_State* L) : m_L(L) {}

    void Fill(int index, pb::Message& message)
    {
        lua_State* L = m_L;
        if (!lua_istable(L, index))
            Detail::Mismatch(L, index, "table");
        if (m_path.size() >= maximumDepth)
            throw Base::FormatError(
                fmt::format("nesting deeper than {} levels (is a table inside itself?)", maximumDepth));
        if (!lua_checkstack(L, 8))
            throw Base::FormatError("out of stack space");
        const pb::Descriptor& type = *message.GetDescriptor();
        for (int at = 0; at < type.field_count(); ++at)
        {
            const pb::FieldDescriptor* field = type.field(at);
            lua_getfield(L, index, field->name().c_str());
            if (!lua_isnil(L, -1))
            {
                m_path.push_back(field);
                if (field->is_map())
                    Map(lua_gettop(L), message, field);
                else if (field->is_repeated())
                    Repeated(lua_gettop(L), message, field);
                else
                    Put(lua_gettop(L), message, field, false);
                m_path.pop_back();
            }
            lua_pop(L, 1);
        }
    }

    std::string Where(const pb::Descriptor& root) const
    {
        std::string where = root.full_name();
        for (const pb::FieldDescriptor* field : m_path)
            where += "." + field->name();
        return where;
    }

private:
    void Repeated(int index, pb::Message& message, const pb::FieldDescriptor* field)
    {
        lua_State* L = m_L;
        if (!lua_istable(L, index))
            Detail::Mismatch(L, index, "table");
        const int size = static_cast<int>(lua_objlen(L, index));
        for (int at = 1; at <= size; ++at)
        {
            lua_rawgeti(L, index, at);
            Put(lua_gettop(L), message, field, true);
            lua_pop(L, 1);
        }
    }

    void Map(int index, pb::Message& message, const pb::FieldDescriptor* field)
    {
        lua_State* L = m_L;
        if (!lua_istable(L, index))
            Detail::Mismatch(L, index, "table");
        const pb::Descriptor& entry = *field->message_type();
        lua_pushnil(L);
        while (lua_next(L, index))
        {
            pb::Message& pair = *message.GetReflection()->AddMessage(&message, field);
            Put(lua_gettop(L) - 1, pair, entry.map_key(), false);
            Put(lua_gettop(L), pair, entry.map_value(), false);
            lua_pop(L, 1);
        }
    }

    // Sets a singular field, or adds to a repeated one, from the value at `index`.
    void Put(int index, pb::Message& message, const pb::FieldDescriptor* field, bool add)
    {
        lua_State* L = m_L;
        const pb::Reflection& reflection = *message.GetReflection();
        using Cpp = pb::FieldDescriptor::CppType;
        switch (field->cpp_type())
        {
        case Cpp::CPPTYPE_INT32:
        {
            const auto value = static_cast<std::int32_t>(Detail::CheckSigned(L, index, INT32_MIN, INT32_MAX, "int32"));
            add ? reflection.AddInt32(&message, field, value) : reflection.SetInt32(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_INT64:
        {
            const auto value = Detail::CheckSigned(L, index, INT64_MIN, INT64_MAX, "int64");
            add ? reflection.AddInt64(&message, field, value) : reflection.SetInt64(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_UINT32:
        {
            const auto value = static_cast<std::uint32_t>(Detail::CheckUnsigned(L, index, UINT32_MAX, "uint32"));
            add ? reflection.AddUInt32(&message, field, value) : reflection.SetUInt32(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_UINT64:
        {
            const auto value = Detail::CheckUnsigned(L, index, UINT64_MAX, "uint64");
            add ? reflection.AddUInt64(&message, field, value) : reflection.SetUInt64(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_DOUBLE:
        {
            const double value = Detail::CheckNumber(L, index);
            add ? reflection.AddDouble(&message, field, value) : reflection.SetDouble(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_FLOAT:
        {
            const auto value = static_cast<float>(Detail::CheckNumber(L, index));
            add ? reflection.AddFloat(&message, field, value) : reflection.SetFloat(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_BOOL:
        {
            const bool value = Stack<bool>::Check(L, index);
            add ? reflection.AddBool(&message, field, value) : reflection.SetBool(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_ENUM:
        {
            const int value = EnumNumber(index, *field->enum_type());
            add ? reflection.AddEnumValue(&message, field, value) : reflection.SetEnumValue(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_STRING:
        {
            std::string value(Detail::CheckString(L, index));
            if (field->type() == pb::FieldDescriptor::TYPE_STRING &&
                field->file()->syntax() == pb::FileDescriptor::SYNTAX_PROTO3 && !IsUtf8(value))
                throw Base::FormatError("the text is not UTF-8");
            add ? reflection.AddString(&message, field, std::move(value))
                : reflection.SetString(&message, field, std::move(value));
            return;
        }
        case Cpp::CPPTYPE_MESSAGE:
            Fill(index, add ? *reflection.AddMessage(&message, field) : *reflection.MutableMessage(&message, field));
            return;
        }
    }

    int EnumNumber(int index, const pb::EnumDescriptor& type)
    {
        lua_State* L = m_L;
        if (lua_type(L, index) == LUA_TSTRING)
        {
            if (const pb::EnumValueDescriptor* value = type.FindValueByName(lua_tostring(L, index)))
                return value->number();
            throw Base::ArgumentError(fmt::format("{} has no enumerator {}", type.full_name(), lua_tostring(L, index)));
        }
        return static_cast<int>(Detail::CheckSigned(L, index, INT32_MIN, INT32_MAX, "an enumerator"));
    }

    lua_State* m_L;
    std::vector<const pb::FieldDescriptor*> m_path;
};

int Encode(lua_State* L)
{
    const pb::Descriptor& type = MessageType(L, "encode");
    luaL_checktype(L, 2, LUA_TTABLE);
    std::unique_ptr<pb::Message> message(RegistryOf(L).factory.GetPrototype(&type)->New());
    Encoder encoder(L);
    std::string failure;
    try
    {
        encoder.Fill(2, *message);
    }
    catch (const std::exception& error)
    {
        failure = fmt::format("pb.encode: {}: {}", encoder.Where(type), error.what());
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

// --- Decoding
// ---------------------------------------------------------------------------------------------------------

void PushMessage(lua_State* L, const pb::Message& message);

void PushEnum(lua_State* L, const pb::EnumDescriptor& type, int number)
{
    if (const pb::EnumValueDescriptor* value = type.FindValueByNumber(number))
        lua_pushstring(L, value->name().c_str());
    else
        lua_pushnumber(L, number);
}

// Pushes a singular field's value, or element `at` of a repeated one.
void PushValue(lua_State* L, const pb::Message& message, const pb::FieldDescriptor* field, int at)
{
    const pb::Reflection& r = *message.GetReflection();
    const bool repeated = at >= 0;
    using Cpp = pb::FieldDescriptor::CppType;
    switch (field->cpp_type())
    {
    case Cpp::CPPTYPE_INT32:
        lua_pushnumber(L, repeated ? r.GetRepeatedInt32(message, field, at) : r.GetInt32(message, field));
        return;
    case Cpp::CPPTYPE_INT64:
        Detail::PushSigned(L, repeated ? r.GetRepeatedInt64(message, field, at) : r.GetInt64(message, field));
        return;
    case Cpp::CPPTYPE_UINT32:
        lua_pushnumber(L, repeated ? r.GetRepeatedUInt32(message, field, at) : r.GetUInt32(message, field));
        return;
    case Cpp::CPPTYPE_UINT64:
        Detail::PushUnsigned(L, repeated ? r.GetRepeatedUInt64(message, field, at) : r.GetUInt64(message, field));
        return;
    case Cpp::CPPTYPE_DOUBLE:
        lua_pushnumber(L, repeated ? r.GetRepeatedDouble(message, field, at) : r.GetDouble(message, field));
        return;
    case Cpp::CPPTYPE_FLOAT:
        lua_pushnumber(L, repeated ? r.GetRepeatedFloat(message, field, at) : r.GetFloat(message, field));
        return;
    case Cpp::CPPTYPE_BOOL:
        lua_pushboolean(L, repeated ? r.GetRepeatedBool(message, field, at) : r.GetBool(message, field));
        return;
    case Cpp::CPPTYPE_ENUM:
        PushEnum(L, *field->enum_type(),
                 repeated ? r.GetRepeatedEnumValue(message, field, at) : r.GetEnumValue(message, field));
        return;
    case Cpp::CPPTYPE_STRING:
    {
        std::string scratch;
        const std::string& value = repeated ? r.GetRepeatedStringReference(message, field, at, &scratch)
                                            : r.GetStringReference(message, field, &scratch);
        lua_pushlstring(L, value.data(), value.size());
        return;
    }
    case Cpp::CPPTYPE_MESSAGE:
        PushMessage(L, repeated ? r.GetRepeatedMessage(message, field, at) : r.GetMessage(message, field));
        return;
    }
}

void PushMessage(lua_State* L, const pb::Message& message)
{
    // Parsing bounds the nesting, so this recursion is bounded too.
    if (!lua_checkstack(L, 8))
        luaL_error(L, "pb.decode: out of stack space");
    const pb::Descriptor& type = *message.GetDescriptor();
    const pb::Reflection& reflection = *message.GetReflection();
    lua_createtable(L, 0, type.field_count());
    for (int at = 0; at < type.field_count(); ++at)
    {
        const pb::FieldDescriptor* field = type.field(at);
        if (field->is_map())
        {
            const int size = reflection.FieldSize(message, field);
            lua_createtable(L, 0, size);
            for (int entry = 0; entry < size; ++entry)
            {
                const pb::Message& pair = reflection.GetRepeatedMessage(message, field, entry);
                PushValue(L, pair, pair.GetDescriptor()->map_key(), -1);
                PushValue(L, pair, pair.GetDescriptor()->map_value(), -1);
                lua_rawset(L, -3);
            }
        }
        else if (field->is_repeated())
        {
            const int size = reflection.FieldSize(message, field);
            lua_createtable(L, size, 0);
            for (int entry = 0; entry < size; ++entry)
            {
                PushValue(L, message, field, entry);
                lua_rawseti(L, -2, entry + 1);
            }
        }
        else if (field->has_presence() && !reflection.HasField(message, field))
            continue;
        else
            PushValue(L, message, field, -1);
        lua_setfield(L, -2, field->name().c_str());
    }
}

int Decode(lua_State* L)
{
    const pb::Descriptor& type = MessageType(L, "decode");
    std::size_t size = 0;
    const char* bytes = luaL_checklstring(L, 2, &size);
    std::unique_ptr<pb::Message> message(RegistryOf(L).factory.GetPrototype(&type)->New());
    if (size > INT_MAX || !message->ParsePartialFromArray(bytes, static_cast<int>(size)))
        Detail::Raise(L, fmt::format("pb.decode: the bytes are not a valid {} message", type.full_name()));
    PushMessage(L, *message);
    return 1;
}

// --- Descriptors
// -------------------------------------------------------------------------------------------------------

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
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        lua_pushboolean(L, false);
        lua_pushfstring(L, "pb.loadfile: %s cannot be read", path);
        return 2;
    }
    std::stringstream content;
    content << file.rdbuf();
    return Load(L, content.str());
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
    new (lua_newuserdata(L, sizeof(Registry))) Registry();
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
