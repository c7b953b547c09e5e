#pragma once

#include "base/Object.h"
#include "base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor
{

/// The name of everything in the framework: messages, parameter keys, settings, identifier kinds, asset ids, tags. It
/// carries its text and a 32-bit hash of it, computed once, and two names are the same name when their hashes are
/// equal, whatever their texts; the text of whichever key a map stored is the one it gives back.
///
/// A default-constructed key is the null key, which is distinct from the key of the empty text. Copies share the
/// text, so a key is cheap to pass around.
class HashedString
{
public:
    enum class Algorithm
    {
        jenkins = 0,
        md5 = 1,
        djb2 = 2,
    };

    /// The algorithm of every key made from a text alone.
    static constexpr Algorithm defaultAlgorithm = Algorithm::djb2;

    /// The null key.
    HashedString() noexcept = default;
    HashedString(std::nullptr_t) noexcept {}
    // Implicit on purpose: the framework writes a text wherever a key is expected.
    HashedString(std::string_view text, Algorithm algorithm = defaultAlgorithm);
    HashedString(const std::string& text) : HashedString(std::string_view(text)) {}
    HashedString(const char* text);
    /// None gives the null key.
    HashedString(const std::optional<std::string>& text);

    bool IsNull() const noexcept { return !m_data; }
    static bool IsNullOrEmpty(const HashedString& key) noexcept { return !key.m_data || key.m_data->text.empty(); }

    /// The text; the null key gives the empty text (use `IsNull` where the difference matters).
    const std::string& ToString() const noexcept;
    /// The text, or none for the null key.
    std::optional<std::string> Text() const;
    std::int32_t GetHashCode() const noexcept { return m_data ? m_data->hash : 0; }

    /// Present and equal in hash.
    bool Equals(const HashedString& other) const noexcept { return m_data && other.m_data && Same(other); }
    /// Another key by its hash, a text by the hash of that text under the default algorithm; anything else is unequal.
    bool Equals(const Base::Value& other) const;

    /// Both null, or both present with equal hashes.
    friend bool operator==(const HashedString& left, const HashedString& right) noexcept
    {
        return left.m_data ? right.m_data && left.Same(right) : !right.m_data;
    }

    /// The key as a message parameter or a dictionary value; `FromValue` reads it back.
    Base::Value ToValue() const;
    /// The key that `value` carries, or nothing when it carries none.
    static std::optional<HashedString> FromValue(const Base::Value& value);

    static std::int32_t Hash(std::string_view text, Algorithm algorithm = defaultAlgorithm);
    /// Over UTF-16 code units; 5381 for the empty text.
    static std::int32_t DJB2Hash(std::string_view text);
    /// One at a time over UTF-16 code units, with sign-extending right shifts; 0 for the empty text.
    static std::int32_t JenkinsHash(std::string_view text);
    /// The first four bytes of the MD5 digest of the UTF-8 text, little-endian.
    static std::int32_t MD5Hash(std::string_view text);

    /// For unordered containers: the hash alone, so that texts are never compared.
    struct Hasher
    {
        std::size_t operator()(const HashedString& key) const noexcept
        {
            return static_cast<std::uint32_t>(key.GetHashCode());
        }
    };

    /// What a dictionary value holds for a key.
    class Data : public Base::Object
    {
    public:
        Data(std::string text, std::int32_t hash) : text(std::move(text)), hash(hash) {}
        std::string ToString() const override { return text; }

        const std::string text;
        const std::int32_t hash;
    };

private:
    explicit HashedString(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}
    bool Same(const HashedString& other) const noexcept { return m_data->hash == other.m_data->hash; }

    std::shared_ptr<const Data> m_data;
};

} // namespace Vantor
