/*
 * Builds keys from text, moves them in and out of generic values, and computes the three hashes. A
 * constructor hashes once and stores text and hash in one shared constant block; copies, ToValue
 * and FromValue pass that block on without hashing again. The null key is simply the absence of a
 * block, which each accessor checks first. DJB2 and Jenkins run over UTF-16 units supplied by
 * ForEachUnit, while MD5 reads the raw bytes.
 */
#include "vantor/messaging/HashedString.h"

#include "base/Errors.h"
#include "base/TextFormat.h"

#include <openssl/evp.h>
#include <utf8.h>

#include <array>

namespace Vantor
{

namespace
{

// Calls `visit` with each UTF-16 code unit of the UTF-8 text. Bytes that are no UTF-8 count as U+FFFD, as a decoder
// on the platform would read them.
template <class Visit>
void ForEachUnit(std::string_view text, Visit visit)
{
    // Declared outside the branch because the view is pointed at it and must stay valid through
    // the loop.
    std::string repaired;
    if (!utf8::is_valid(text.begin(), text.end()))
    {
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired));
        text = repaired;
    }
    for (auto at = text.begin(); at != text.end();)
    {
        const auto c = static_cast<unsigned char>(*at);
        if (c < 0x80)
        {
            visit(static_cast<std::uint32_t>(c));
            ++at;
            continue;
        }
        // The unchecked decoder is enough here, since the text is valid UTF-8 by now; it also
        // advances the iterator past the whole sequence.
        const std::uint32_t point = utf8::unchecked::next(at);
        if (point >= 0x10000)
        {
            // Points above the 16-bit range become a surrogate pair: U+1F600 gives 0xD83D, then
            // 0xDE00.
            visit(0xD800 + ((point - 0x10000) >> 10));
            visit(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
        else
        {
            visit(point);
        }
    }
}

} // namespace

HashedString::HashedString(std::string_view text, Algorithm algorithm)
    : m_data(std::make_shared<const Data>(std::string(text), Hash(text, algorithm)))
{}

HashedString::HashedString(const char* text)
{
    // A null pointer leaves the key null, whereas "" makes a present key with an empty text.
    if (text)
        *this = HashedString(std::string_view(text));
}

HashedString::HashedString(const std::optional<std::string>& text)
{
    if (text)
        *this = HashedString(std::string_view(*text));
}

const std::string& HashedString::ToString() const noexcept
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    return m_data ? m_data->text : empty;
}

std::optional<std::string> HashedString::Text() const
{
    if (!m_data)
        return std::nullopt;
    return m_data->text;
}

bool HashedString::Equals(const Base::Value& other) const
{
    // Unlike operator==, a null key equals nothing here, not even a none value.
    if (!m_data || other.IsNone())
        return false;
    if (const auto key = FromValue(other))
        return Equals(*key);
    if (other.Is<std::string>())
        return Hash(other.Get<std::string>()) == m_data->hash;
    return false;
}

Base::Value HashedString::ToValue() const
{
    if (!m_data)
        return {};
    // The data never changes after construction, so sharing it without const is safe.
    return Base::Value(std::const_pointer_cast<Data>(m_data));
}

std::optional<HashedString> HashedString::FromValue(const Base::Value& value)
{
    if (value.Kind() != Base::ValueKind::Object || !value.Is<Data>())
        return std::nullopt;
    // Takes over the carried block, so a key hashed with another algorithm keeps that hash.
    return HashedString(std::shared_ptr<const Data>(value.AsObject<Data>()));
}

std::int32_t HashedString::Hash(std::string_view text, Algorithm algorithm)
{
    switch (algorithm)
    {
    case Algorithm::djb2:
        return DJB2Hash(text);
    case Algorithm::jenkins:
        return JenkinsHash(text);
    case Algorithm::md5:
        return MD5Hash(text);
    }
    throw Base::ArgumentError(Base::Format("Unsupported algorithm \"{0}\"", static_cast<int>(algorithm)));
}

std::int32_t HashedString::DJB2Hash(std::string_view text)
{
    // Unsigned, so that overflow wraps instead of being undefined. For "a" the result is 5381 * 33
    // + 97 = 177670.
    std::uint32_t hash = 5381;
    ForEachUnit(text, [&](std::uint32_t unit) { hash = hash * 33 + unit; });
    return static_cast<std::int32_t>(hash);
}

std::int32_t HashedString::JenkinsHash(std::string_view text)
{
    // The right shifts sign-extend: the stored hashes were made that way, so a logical shift would rename keys.
    const auto shiftRight = [](std::uint32_t value, int bits) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(value) >> bits);
    };
    std::uint32_t hash = 0;
    ForEachUnit(text, [&](std::uint32_t unit) {
        hash += unit;
        hash += hash << 10;
        hash ^= shiftRight(hash, 6);
    });
    hash += hash << 3;
    hash ^= shiftRight(hash, 11);
    hash += hash << 15;
    return static_cast<std::int32_t>(hash);
}

std::int32_t HashedString::MD5Hash(std::string_view text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 || size < 4)
        throw Base::InvalidStateError("The MD5 digest could not be made");
    // Digest bytes 01 02 03 04 give 0x04030201. The last byte is widened to unsigned first,
    // because shifting a promoted int by 24 could reach its sign bit.
    const std::uint32_t hash =
        digest[0] | (digest[1] << 8) | (digest[2] << 16) | (static_cast<std::uint32_t>(digest[3]) << 24);
    return static_cast<std::int32_t>(hash);
}

} // namespace Vantor
