/*
 * Checks an encoded image by its header when the texture is made, and decodes the pixels once, at
 * the first call for them, into a cache that later calls return.
 */
#include "runtime/graphics/Texture.h"

#include "base/Errors.h"

#include <stb/stb_image.h>

#include <limits>
#include <memory>

namespace Runtime
{

Texture::Texture(std::string name, std::string bytes) : Asset(std::move(name)), m_bytes(std::move(bytes))
{
    int channels = 0;
    // The size is tested first because the library takes an `int` length, which the cast must not
    // change.
    if (m_bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(m_bytes.data()), static_cast<int>(m_bytes.size()),
                               &m_width, &m_height, &channels))
        throw Base::FormatError("The texture " + Name() + " is no image that can be read");
}

const std::vector<std::uint8_t>& Texture::Pixels() const
{
    // An empty vector means not decoded yet.
    if (!m_pixels.empty() || m_width == 0 || m_height == 0)
        return m_pixels;
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(m_bytes.data()), static_cast<int>(m_bytes.size()),
                              &width, &height, &channels, 4),
        stbi_image_free);
    if (!decoded || width != m_width || height != m_height)
        throw Base::FormatError("The texture " + Name() + " cannot be decoded");
    // Four channels were asked for, so a 2 by 3 image gives 2 * 3 * 4 = 24 bytes.
    m_pixels.assign(decoded.get(),
                    decoded.get() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return m_pixels;
}

} // namespace Runtime
