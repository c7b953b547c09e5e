// Messages from tables, by reflection.

#include "script/PbCodec.h"
#include "script/Stack.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>

#include <climits>
#include <string>
#include <vector>

namespace Script::Detail
{

namespace
{

namespace pb = google::protobuf;

bool IsUtf8(std::string_view text)
{
    // Walks one encoded character at a time; `at` is at a lead byte on each pass. Empty text is
    // valid.
    for (std::size_t at = 0; at < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches none and gets 0, which is refused along with a
        // sequence cut off by the end of the text.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        // The mask strips the length bits from the lead, leaving 0x1F, 0x0F or 0x07 for two, three
        // or four bytes. For C3 A9 the lead gives 3, and 3 << 6 | 0x29 is 0xE9.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int next = 1; next < length; ++next)
        {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            if ((byte >> 6) != 0x2)
                return false;
            code = (code << 6) | (byte & 0x3F);
        }
        // Indexed by length, this is the least code that needs so many bytes. It refuses overlong
        // forms: C0 80 decodes to 0, below 0x80. Surrogates and codes past 0x10FFFF are refused
        // too, for instance ED A0 80, which is 0xD800.
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

/// Fills messages from tables. A failure is thrown with the path of the field at which it happened.
class Encoder
{
public:
    explicit Encoder(lua_State* L) : m_L(L) {}

    // `index` should be absolute, because the pushes made on the way down shift relative indices.
    void Fill(int index, pb::Message& message)
    {
        lua_State* L = m_L;
        if (!lua_istable(L, index))
            Mismatch(L, index, "table");
        // The path holds one field for each level entered, so its size is the depth. The root sees
        // 0, a message 99 fields down still passes, and one at 100 is refused; a table that
        // contains itself ends here.
        if (m_path.size() >= pbDepth)
            throw Base::FormatError(fmt::format("nesting deeper than {} levels (is a table inside itself?)", pbDepth));
        if (!lua_checkstack(L, 8))
            throw Base::FormatError("out of stack space");
        const pb::Descriptor& type = *message.GetDescriptor();
        // The loop follows the message type, not the table, so a key that names no field is passed
        // over without an error. Fields are set in descriptor order, whatever the order of the
        // table.
        for (int at = 0; at < type.field_count(); ++at)
        {
            const pb::FieldDescriptor* field = type.field(at);
            lua_getfield(L, index, field->name().c_str());
            if (!lua_isnil(L, -1))
            {
                // The pop below is skipped when an exception passes through. That is intended: the
                // path must still lead to the failing field when FillMessage asks Where for it.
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
        // For a failure in field `count` of the messages in `items` this gives "Type.items.count";
        // positions in arrays and map keys are not part of it.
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
            Mismatch(L, index, "table");
        // A table with just string keys has length 0 and adds no elements.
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
            Mismatch(L, index, "table");
        const pb::Descriptor& entry = *field->message_type();
        // lua_next takes the key on top and replaces it with the next key and value. The key must
        // remain on the stack unchanged between rounds, so the end of the loop pops just the
        // value.
        lua_pushnil(L);
        while (lua_next(L, index))
        {
            // A map field is filled through its repeated form, one entry message for each pair.
            // Within the entry the key and the value are singular, hence `false` for both.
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
            // The cast relies on the limits handed to CheckSigned; the same holds for the unsigned
            // 32-bit case.
            const auto value = static_cast<std::int32_t>(CheckSigned(L, index, INT32_MIN, INT32_MAX, "int32"));
            add ? reflection.AddInt32(&message, field, value) : reflection.SetInt32(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_INT64:
        {
            const auto value = CheckSigned(L, index, INT64_MIN, INT64_MAX, "int64");
            add ? reflection.AddInt64(&message, field, value) : reflection.SetInt64(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_UINT32:
        {
            const auto value = static_cast<std::uint32_t>(CheckUnsigned(L, index, UINT32_MAX, "uint32"));
            add ? reflection.AddUInt32(&message, field, value) : reflection.SetUInt32(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_UINT64:
        {
            const auto value = CheckUnsigned(L, index, UINT64_MAX, "uint64");
            add ? reflection.AddUInt64(&message, field, value) : reflection.SetUInt64(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_DOUBLE:
        {
            const double value = CheckNumber(L, index);
            add ? reflection.AddDouble(&message, field, value) : reflection.SetDouble(&message, field, value);
            return;
        }
        case Cpp::CPPTYPE_FLOAT:
        {
            // Narrowing rounds to the nearest float: 0.1 comes back from decoding as
            // 0.10000000149011612.
            const auto value = static_cast<float>(CheckNumber(L, index));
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
            std::string value(CheckString(L, index));
            // Bytes fields share this C++ type and may hold anything, so the declared type is
            // tested as well. Text in files of other syntaxes is not checked.
            if (field->type() == pb::FieldDescriptor::TYPE_STRING &&
                field->file()->syntax() == pb::FileDescriptor::SYNTAX_PROTO3 && !IsUtf8(value))
                throw Base::FormatError("the text is not UTF-8");
            add ? reflection.AddString(&message, field, std::move(value))
                : reflection.SetString(&message, field, std::move(value));
            return;
        }
        case Cpp::CPPTYPE_MESSAGE:
            // MutableMessage creates the submessage even if the table is empty, so `{}` marks the
            // field as present, whereas nil leaves it unset.
            Fill(index, add ? *reflection.AddMessage(&message, field) : *reflection.MutableMessage(&message, field));
            return;
        }
    }

    int EnumNumber(int index, const pb::EnumDescriptor& type)
    {
        lua_State* L = m_L;
        // A string is looked up as a name and never read as a number, so "3" fails unless an
        // enumerator has that name. A number is not compared with the known enumerators.
        if (lua_type(L, index) == LUA_TSTRING)
        {
            if (const pb::EnumValueDescriptor* value = type.FindValueByName(lua_tostring(L, index)))
                return value->number();
            throw Base::ArgumentError(fmt::format("{} has no enumerator {}", type.full_name(), lua_tostring(L, index)));
        }
        return static_cast<int>(CheckSigned(L, index, INT32_MIN, INT32_MAX, "an enumerator"));
    }

    lua_State* m_L;
    // The fields from the root down to the one being set, serving both the depth limit and the
    // error text.
    std::vector<const pb::FieldDescriptor*> m_path;
};

} // namespace

void FillMessage(lua_State* L, int index, pb::Message& message)
{
    // The encoder is declared outside the try block so that its path survives into the handler.
    Encoder encoder(L);
    try
    {
        encoder.Fill(index, message);
    }
    catch (const std::exception& error)
    {
        // Whatever standard exception arrived, callers get a FormatError with the path in front,
        // in the form "Type.field: reason".
        throw Base::FormatError(fmt::format("{}: {}", encoder.Where(*message.GetDescriptor()), error.what()));
    }
}

} // namespace Script::Detail
