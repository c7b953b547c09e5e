#pragma once

#include "runtime/assets/Asset.h"
#include "runtime/ui/RectTransform.h"

#include <cstdint>
#include <memory>

namespace Runtime
{

class Texture;

/// A picture for the UI: an area of a texture, with its pivot (a fraction of the area) and how many of its pixels
/// make one world unit. A sprite of an atlas knows its area of the atlas's sheet; the headless runtime keeps no sheet
/// pixels, so such a sprite has no texture.
class Sprite : public Asset
{
public:
    enum class MeshType
    {
        FullRect,
        Tight,
    };

    /// Raises `ArgumentError` for an area outside the texture, an empty area or pixels per unit of 0 or less.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, UiRect rect, glm::vec2 pivot,
                                          float pixelsPerUnit = 100, std::uint32_t extrude = 0,
                                          MeshType meshType = MeshType::Tight);
    /// A sprite of an atlas: an area of a sheet of `sheetSize` that is not loaded.
    static std::shared_ptr<Sprite> CreateInSheet(std::string name, glm::vec2 sheetSize, UiRect rect, glm::vec2 pivot,
                                                 float pixelsPerUnit = 100);

    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    UiRect rect() const { return m_rect; }
    glm::vec2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    std::uint32_t extrude() const { return m_extrude; }
    MeshType meshType() const { return m_meshType; }
    /// The size in world units.
    glm::vec2 Size() const { return m_rect.Size() / m_pixelsPerUnit; }

private:
    Sprite(std::string name, std::shared_ptr<Texture> texture, UiRect rect, glm::vec2 pivot, float pixelsPerUnit,
           std::uint32_t extrude, MeshType meshType);

    std::shared_ptr<Texture> m_texture;
    UiRect m_rect;
    glm::vec2 m_pivot;
    float m_pixelsPerUnit;
    std::uint32_t m_extrude;
    MeshType m_meshType;
};

/// Sprites packed on one sheet, found by name. A ".spriteatlas" file of a bundle or the resources is its JSON:
/// `{"width": 512, "height": 512, "pixelsPerUnit": 100, "sprites": [{"name": "coin", "rect": [0, 0, 64, 64],
/// "pivot": [0.5, 0.5]}]}` (pixels per unit and pivots optional).
class SpriteAtlas : public Asset
{
public:
    SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites);
    /// Raises `FormatError` for text that is no atlas.
    static std::shared_ptr<SpriteAtlas> FromJson(std::string name, std::string_view json);

    /// The sprite of that name, or none.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    std::size_t spriteCount() const { return m_sprites.size(); }

private:
    std::vector<std::shared_ptr<Sprite>> m_sprites;
};

} // namespace Runtime
