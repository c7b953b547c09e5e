#pragma once

#include "runtime/assets/Asset.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Runtime
{

/// How a texture is sampled outside 0..1.
BOOST_DEFINE_ENUM_CLASS(TextureWrapMode, Repeat, Clamp, Mirror, MirrorOnce)

/// A ".png" or ".jpg" image. Its size is read from the file's header when it is made; the pixels are decoded when
/// first asked for.
class Texture : public Asset
{
public:
    /// Raises `FormatError` for bytes that are no image.
    Texture(std::string name, std::string bytes);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& EncodedBytes() const { return m_bytes; }

    /// Red, green, blue and alpha, a byte each, row by row from the image's top. Raises `FormatError` when the image
    /// cannot be decoded after all (a header that reads but a body that does not).
    const std::vector<std::uint8_t>& Pixels() const;

    TextureWrapMode WrapMode() const { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }

private:
    std::string m_bytes;
    int m_width = 0;
    int m_height = 0;
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
    mutable std::vector<std::uint8_t> m_pixels;
};

} // namespace Runtime
