/*
 * Turns a resource list line into a checked entry and back. Parse checks the field count, then the
 * name, then the numbers, and throws at the first failure; the MD5 text is taken as it stands.
 */
#include "corvane/update/FileAssetInfo.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "base/Text.h"
#include "corvane/update/ResourceList.h"

#include <charconv>

namespace CorvaneEngine
{

namespace
{

int Number(std::string_view field, std::string_view line)
{
    const std::string_view digits = Base::Trim(field);
    int number = 0;
    // Reading stops at the first character that is no digit, so `end` must reach the end of the
    // text: "12a" yields 12 but is refused. A minus sign is accepted, a plus sign is not, and a
    // value too large for int sets `error`.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw Base::FormatError("A resource list line holds no number where one belongs: " + std::string(line));
    return number;
}

} // namespace

FileAssetInfo FileAssetInfo::Parse(std::string_view line)
{
    const auto fields = Base::Split(line, '|');
    if (fields.size() != 4)
        throw Base::FormatError("A resource list line has " + std::to_string(fields.size()) +
                                " fields, not four: " + std::string(line));
    if (!Base::IsSafeRelativeName(fields[0]))
        throw Base::FormatError("A resource list names a file outside its folder: " + std::string(fields[0]));
    if (ResourceList::NamesOwnFile(fields[0]))
        throw Base::FormatError("A resource list names a file of the updater's own: " + std::string(fields[0]));
    return {std::string(fields[0]), std::string(fields[1]), Number(fields[2], line), Number(fields[3], line)};
}

std::string FileAssetInfo::ToString() const
{
    // Numbers are written without the white space that Parse allows, so the text can differ from
    // the line that was read.
    return name + "|" + md5 + "|" + std::to_string(size) + "|" + std::to_string(lvl);
}

} // namespace CorvaneEngine
