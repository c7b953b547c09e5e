// Tables from messages, by reflection.

#include "script/PbCodec.h"
#include "script/Stack.h"

#include <google/protobuf/descriptor.h>

#include <string>

namespace Script::Detail
{

namespace
{

namespace pb = google::protobuf;

void PushEnum(lua_State* L, const pb::EnumDescriptor& type, int number)
{
    // If several enumerators share a number, the one defined first gives the name.
    if (const pb::EnumValueDescriptor* value = type.FindValueByNumber(number))
        lua_pushstring(L, value->name().c_str());
    else
        lua_pushnumber(L, number);
}

// Pushes a singular field's value, or element `at` of a repeated one.
void PushValue(lua_State* L, const pb::Message& message, const pb::FieldDescriptor* field, int at)
{
    const pb::Reflection& r = *message.GetReflection();
    // A negative `at` means a singular field; PushMessage passes -1 for those and for the two
    // halves of a map entry.
    const bool repeated = at >= 0;
    using Cpp = pb::FieldDescriptor::CppType;
    switch (field->cpp_type())
    {
    case Cpp::CPPTYPE_INT32:
        // Lua numbers are doubles with 53 bits of precision, so 32-bit integers are pushed
        // directly. The 64-bit cases go through helpers, because a value such as 9007199254740993
        // (2^53 + 1) has no exact double.
        lua_pushnumber(L, repeated ? r.GetRepeatedInt32(message, field, at) : r.GetInt32(message, field));
        return;
    case Cpp::CPPTYPE_INT64:
        PushSigned(L, repeated ? r.GetRepeatedInt64(message, field, at) : r.GetInt64(message, field));
        return;
    case Cpp::CPPTYPE_UINT32:
        lua_pushnumber(L, repeated ? r.GetRepeatedUInt32(message, field, at) : r.GetUInt32(message, field));
        return;
    case Cpp::CPPTYPE_UINT64:
        PushUnsigned(L, repeated ? r.GetRepeatedUInt64(message, field, at) : r.GetUInt64(message, field));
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
        // The enumerator is read as a plain integer, so a number unknown to the descriptor still
        // reaches PushEnum.
        PushEnum(L, *field->enum_type(),
                 repeated ? r.GetRepeatedEnumValue(message, field, at) : r.GetEnumValue(message, field));
        return;
    case Cpp::CPPTYPE_STRING:
    {
        // The returned reference may point into `scratch`, which must therefore live until the
        // push. Pushing with an explicit size keeps zero bytes, which matters for bytes fields,
        // handled here as well.
        std::string scratch;
        const std::string& value = repeated ? r.GetRepeatedStringReference(message, field, at, &scratch)
                                            : r.GetStringReference(message, field, &scratch);
        lua_pushlstring(L, value.data(), value.size());
        return;
    }
    case Cpp::CPPTYPE_MESSAGE:
        // Recurses for the nested message. An unset map value gives the default instance here, and
        // so a table instead of nil.
        PushMessage(L, repeated ? r.GetRepeatedMessage(message, field, at) : r.GetMessage(message, field));
        return;
    }
}

} // namespace

void PushMessage(lua_State* L, const pb::Message& message)
{
    // Parsing bounds the nesting, so this recursion is bounded too.
    if (!lua_checkstack(L, 8))
        luaL_error(L, "pb.decode: out of stack space");
    const pb::Descriptor& type = *message.GetDescriptor();
    const pb::Reflection& reflection = *message.GetReflection();
    // The field count is just a size hint; unset fields with presence leave the table smaller.
    lua_createtable(L, 0, type.field_count());
    for (int at = 0; at < type.field_count(); ++at)
    {
        const pb::FieldDescriptor* field = type.field(at);
        // Map fields also count as repeated, so this test must come first, or they would turn into
        // arrays of entries.
        if (field->is_map())
        {
            const int size = reflection.FieldSize(message, field);
            lua_createtable(L, 0, size);
            for (int entry = 0; entry < size; ++entry)
            {
                const pb::Message& pair = reflection.GetRepeatedMessage(message, field, entry);
                PushValue(L, pair, pair.GetDescriptor()->map_key(), -1);
                PushValue(L, pair, pair.GetDescriptor()->map_value(), -1);
                // The map's table lies below the key and the value, at -3, and the store removes
                // both.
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
                // Protobuf counts elements from 0 and Lua from 1, so element 0 becomes t[1]. An
                // empty field leaves an empty table.
                lua_rawseti(L, -2, entry + 1);
            }
        }
        else if (field->has_presence() && !reflection.HasField(message, field))
            continue;
        else
            PushValue(L, message, field, -1);
        // Each branch that gets here has left exactly one value above the message's table, and
        // this takes it. The `continue` above has pushed nothing, so the stack stays even.
        lua_setfield(L, -2, field->name().c_str());
    }
}

} // namespace Script::Detail
