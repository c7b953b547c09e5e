/*
 * Builds sprites from a loaded texture or from an area of a sheet given only by its size, and
 * reads atlases of the latter kind from JSON. Both ways of making a sprite run the same area check
 * before construction, so a bad area or scale raises an error and no sprite comes into being. The
 * atlas reader turns such errors into format errors that name the atlas, and hands over its list
 * once every entry has been read.
 */
#include "runtime/ui/Sprite.h"

#include "base/Errors.h"
#include "base/Json.h"
#include "runtime/assets/MediaAssets.h"

namespace Runtime
{

namespace
{

// Touching the far edge is allowed: on a sheet 512 wide, x 448 with width 64 passes and x 449 does
// not. The negated comparisons also refuse a NaN width, height or pixels per unit.
void CheckArea(glm::vec2 sheet, UiRect rect, float pixelsPerUnit, const std::string& what)
{
    if (!(rect.width > 0 && rect.height > 0) || rect.x < 0 || rect.y < 0 || rect.x + rect.width > sheet.x ||
        rect.y + rect.height > sheet.y)
        throw Base::ArgumentError("The area of " + what + " does not lie within its texture");
    if (!(pixelsPerUnit > 0))
        throw Base::ArgumentError("A sprite needs more than 0 pixels per unit");
}

} // namespace

// Checks nothing itself; it is private, and the two factories check the arguments before calling
// it.
Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, UiRect rect, glm::vec2 pivot, float pixelsPerUnit,
               std::uint32_t extrude, MeshType meshType)
    : Asset(std::move(name)),
      m_texture(std::move(texture)),
      m_rect(rect),
      m_pivot(pivot),
      m_pixelsPerUnit(pixelsPerUnit),
      m_extrude(extrude),
      m_meshType(meshType)
{}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, UiRect rect, glm::vec2 pivot,
                                       float pixelsPerUnit, std::uint32_t extrude, MeshType meshType)
{
    if (!texture)
        throw Base::ArgumentError("A sprite needs a texture");
    const glm::vec2 size(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    CheckArea(size, rect, pixelsPerUnit, "the sprite of " + texture->Name());
    // Copied out first, because the constructor call moves the texture and the order in which
    // arguments are evaluated is unspecified.
    auto name = texture->Name();
    return std::shared_ptr<Sprite>(
        new Sprite(std::move(name), std::move(texture), rect, pivot, pixelsPerUnit, extrude, meshType));
}

std::shared_ptr<Sprite> Sprite::CreateInSheet(std::string name, glm::vec2 sheetSize, UiRect rect, glm::vec2 pivot,
                                              float pixelsPerUnit)
{
    CheckArea(sheetSize, rect, pixelsPerUnit, "the sprite " + name);
    // The sheet's pixels are not held, so the texture is null, and callers of texture() must
    // expect that for atlas sprites.
    return std::shared_ptr<Sprite>(
        new Sprite(std::move(name), nullptr, rect, pivot, pixelsPerUnit, 0, MeshType::Tight));
}

SpriteAtlas::SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites)
    : Asset(std::move(name)), m_sprites(std::move(sprites))
{}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string name, std::string_view json)
{
    // Builds the error and leaves the throwing to the caller. It holds the name by reference, so
    // the name may be moved away only after its last use, in the return at the end.
    const auto fail = [&](const std::string& why) -> Base::FormatError {
        return Base::FormatError("The sprite atlas " + name + " " + why);
    };
    const auto tree = Base::ParseJson(json);
    const auto* root = tree.if_object();
    if (!root)
        throw fail("is no JSON object");
    // A missing key gives the fallback, but a key with a value of another type is an error.
    const auto number = [&](const boost::json::object& object, std::string_view key, double fallback) {
        const auto* value = object.if_contains(key);
        if (!value)
            return fallback;
        if (!value->is_number())
            throw fail("has a \"" + std::string(key) + "\" that is no number");
        return value->to_number<double>();
    };
    // Returns the fallback for a missing key. A JSON null is present and no array, so it fails
    // like a list of the wrong length.
    const auto pair = [&](const boost::json::value* value, std::size_t count, std::vector<float> fallback) {
        if (!value)
            return fallback;
        const auto* list = value->if_array();
        if (!list || list->size() != count)
            throw fail("has a list of the wrong length");
        std::vector<float> numbers;
        for (const auto& item : *list)
        {
            if (!item.is_number())
                throw fail("has a list that holds no number");
            numbers.push_back(static_cast<float>(item.to_number<double>()));
        }
        return numbers;
    };
    // A missing width or height becomes 0, and then any sprite in the list fails the area check;
    // an atlas without sprites still loads.
    const glm::vec2 sheet(static_cast<float>(number(*root, "width", 0)),
                          static_cast<float>(number(*root, "height", 0)));
    const auto pixelsPerUnit = static_cast<float>(number(*root, "pixelsPerUnit", 100));
    std::vector<std::shared_ptr<Sprite>> sprites;
    // Without this key the atlas is valid and empty.
    if (const auto* list = root->if_contains("sprites"))
    {
        if (!list->is_array())
            throw fail("has \"sprites\" that are no list");
        for (const auto& entry : list->get_array())
        {
            const auto* sprite = entry.if_object();
            // An entry that is no object takes the same path as one without a name.
            const auto* spriteName = sprite ? sprite->if_contains("name") : nullptr;
            if (!spriteName || !spriteName->is_string())
                throw fail("has a sprite without a name");
            const auto area = pair(sprite->if_contains("rect"), 4, {});
            // Empty can only mean that the key was missing, as a list that is present has passed
            // the check for 4 numbers.
            if (area.empty())
                throw fail("has a sprite without a rect");
            const auto pivot = pair(sprite->if_contains("pivot"), 2, {0.5f, 0.5f});
            // Callers thus see a bad area as a FormatError, like the other faults in the atlas's
            // content.
            try
            {
                sprites.push_back(Sprite::CreateInSheet(std::string(spriteName->get_string()), sheet,
                                                        {area[0], area[1], area[2], area[3]}, {pivot[0], pivot[1]},
                                                        pixelsPerUnit));
            }
            catch (const Base::ArgumentError& error)
            {
                throw fail(std::string("is wrong: ") + error.what());
            }
        }
    }
    return std::make_shared<SpriteAtlas>(std::move(name), std::move(sprites));
}

// Searches in list order, so the first of several sprites with the same name is returned.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const
{
    for (const auto& sprite : m_sprites)
        if (sprite->Name() == name)
            return sprite;
    return nullptr;
}

} // namespace Runtime
