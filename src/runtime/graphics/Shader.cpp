/*
 * Keeps one table of shaders, property numbers and global colours for the whole process, which the
 * static methods reach through State. The table owns the built-in shaders but only watches those
 * from Create and FromJson, so their holders decide how long Find can return them.
 */
#include "runtime/graphics/Shader.h"

#include "base/Errors.h"
#include "base/Json.h"

#include <algorithm>
#include <map>

namespace Runtime
{

namespace
{

struct Shaders
{
    std::vector<std::shared_ptr<Shader>> builtIn;
    std::vector<std::weak_ptr<Shader>> all; // creation order
    std::map<std::string, int, std::less<>> ids;
    std::map<std::string, Color, std::less<>> globalColors;
};

Shaders& State()
{
    // Built on the first call, so code that runs during static initialisation can use it too.
    static Shaders shaders;
    return shaders;
}

} // namespace

Shader::Shader(std::string name, std::vector<std::string> properties)
    : Asset(std::move(name)), m_properties(std::move(properties))
{}

Shader::~Shader() = default;

std::shared_ptr<Shader> Shader::FromJson(std::string_view json)
{
    const auto parsed = Base::ParseJson(json);
    const auto* object = parsed.if_object();
    // The name is null both when the text is no object and when the member is missing, so the one
    // check below covers both.
    const auto* name = object ? object->if_contains("name") : nullptr;
    if (!name || !name->is_string())
        throw Base::FormatError("A shader is an object with a \"name\" text");
    std::vector<std::string> properties;
    if (const auto* list = object->if_contains("properties"))
    {
        if (!list->is_array())
            throw Base::FormatError("The properties of a shader are a list of texts");
        for (const auto& property : list->get_array())
        {
            if (!property.is_string())
                throw Base::FormatError("The properties of a shader are a list of texts");
            properties.emplace_back(property.get_string());
        }
    }
    // The shader is registered only once the whole text has passed, so a bad file leaves no entry
    // for Find.
    return Create(std::string(name->get_string()), std::move(properties));
}

std::shared_ptr<Shader> Shader::Create(std::string name, std::vector<std::string> properties)
{
    auto shader = std::make_shared<Shader>(std::move(name), std::move(properties));
    // The constructor does not do this, so a shader made without Create stays unknown to Find
    // unless it is put among the built-in ones.
    State().all.push_back(shader);
    return shader;
}

int Shader::FindPropertyIndex(std::string_view name) const
{
    const auto found = std::find(m_properties.begin(), m_properties.end(), name);
    return found == m_properties.end() ? -1 : static_cast<int>(found - m_properties.begin());
}

std::shared_ptr<Shader> Shader::Find(std::string_view name)
{
    auto& state = State();
    for (const auto& shader : state.builtIn)
        if (shader->Name() == name)
            return shader;
    // Entries of destroyed shaders are dropped here. A shader that is unloaded but still held
    // keeps its entry, and the IsAlive test below passes it over.
    std::erase_if(state.all, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : state.all)
        if (auto shader = weak.lock(); shader && shader->IsAlive() && shader->Name() == name)
            return shader;
    return nullptr;
}

int Shader::PropertyToID(std::string_view name)
{
    auto& ids = State().ids;
    if (const auto found = ids.find(name); found != ids.end())
        return found->second;
    // Names are not removed, so the count gives a fresh number: the first name gets 1, the second
    // 2.
    const int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

void Shader::SetGlobalColor(std::string_view name, const Color& color)
{
    auto& colors = State().globalColors;
    if (const auto found = colors.find(name); found != colors.end())
        found->second = color;
    else
        colors.emplace(std::string(name), color);
}

Color Shader::GetGlobalColor(std::string_view name)
{
    const auto& colors = State().globalColors;
    const auto found = colors.find(name);
    return found == colors.end() ? Color(0.0f) : found->second;
}

void Shader::RegisterBuiltIns()
{
    auto& builtIn = State().builtIn;
    // A repeated call must not add the shaders again; those already handed out stay the ones that
    // Find returns.
    if (!builtIn.empty())
        return;
    // The order of the properties decides what FindPropertyIndex returns: "_Color" is 0 here and 1
    // in "Sprites/Default".
    builtIn.push_back(std::make_shared<Shader>("Standard", std::vector<std::string>{"_Color", "_MainTex"}));
    builtIn.push_back(std::make_shared<Shader>("Unlit/Texture", std::vector<std::string>{"_MainTex"}));
    builtIn.push_back(std::make_shared<Shader>("Sprites/Default", std::vector<std::string>{"_MainTex", "_Color"}));
}

} // namespace Runtime
