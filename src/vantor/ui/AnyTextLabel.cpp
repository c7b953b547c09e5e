/*
 * Gives callers one handle for reading and writing the text and font size of different UI text
 * components. Each bridge tells by the graphic's runtime type whether it handles it, and the label
 * goes through the first bridge in the list that accepts its graphic. The choice is cached in the
 * label until its graphic is replaced or disposed of. The bridge list itself is built on first
 * need and then kept, so a bridge type registered after that is not picked up.
 */
#include "vantor/ui/AnyTextLabel.h"

#include "base/Errors.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/RichTextLabel.h"
#include "runtime/ui/Text.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/reflection/TypeImporter.h"
#include "vantor/text/LocalizationSystem.h"

#include <typeinfo>

namespace Vantor
{

bool EngineTextLabelBridge::CanBridgeType(const Runtime::Graphic& graphic) const
{
    return dynamic_cast<const Runtime::Text*>(&graphic) != nullptr;
}

std::string EngineTextLabelBridge::GetText(const Runtime::Graphic& graphic) const
{
    // The reference cast throws `std::bad_cast` for any other type, so `CanBridgeType` must have
    // accepted the graphic first. The other accessors of both bridges rely on the same rule.
    return dynamic_cast<const Runtime::Text&>(graphic).text();
}

void EngineTextLabelBridge::SetText(Runtime::Graphic& graphic, const std::string& text) const
{
    dynamic_cast<Runtime::Text&>(graphic).SetText(text);
}

float EngineTextLabelBridge::GetFontSize(const Runtime::Graphic& graphic) const
{
    return static_cast<float>(dynamic_cast<const Runtime::Text&>(graphic).fontSize());
}

void EngineTextLabelBridge::SetFontSize(Runtime::Graphic& graphic, float size) const
{
    // A size of 14.9 is handed on as 14.
    dynamic_cast<Runtime::Text&>(graphic).SetFontSize(static_cast<int>(size));
}

bool RichTextLabelBridge::CanBridgeType(const Runtime::Graphic& graphic) const
{
    // The casts in the accessors below would also take a derived label; this exact comparison
    // alone keeps such types out.
    return typeid(graphic) == typeid(Runtime::RichTextLabel);
}

std::string RichTextLabelBridge::GetText(const Runtime::Graphic& graphic) const
{
    return dynamic_cast<const Runtime::RichTextLabel&>(graphic).text();
}

void RichTextLabelBridge::SetText(Runtime::Graphic& graphic, const std::string& text) const
{
    dynamic_cast<Runtime::RichTextLabel&>(graphic).SetText(text);
}

float RichTextLabelBridge::GetFontSize(const Runtime::Graphic& graphic) const
{
    return dynamic_cast<const Runtime::RichTextLabel&>(graphic).fontSize();
}

void RichTextLabelBridge::SetFontSize(Runtime::Graphic& graphic, float size) const
{
    dynamic_cast<Runtime::RichTextLabel&>(graphic).SetFontSize(size);
}

void AnyTextLabel::RegisterTypes()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    registry.Register<IAnyTextLabelBridge>("Vantor");
    ImportMarks::MarkImportable(registry.Register<EngineTextLabelBridge, IAnyTextLabelBridge>("Vantor"),
                                ImportableTypeMethod::instantiate);
    ImportMarks::MarkImportable(registry.Register<RichTextLabelBridge, IAnyTextLabelBridge>("Vantor"),
                                ImportableTypeMethod::instantiate);
}

const std::vector<std::shared_ptr<IAnyTextLabelBridge>>& AnyTextLabel::bridges()
{
    // If the import throws, the static stays uninitialized and the next call tries again.
    static const auto all = [] {
        std::vector<std::shared_ptr<IAnyTextLabelBridge>> found;
        for (auto& object : ReflectionTools::typeImporter().ImportObjects<IAnyTextLabelBridge>())
            found.push_back(std::move(object));
        return found;
    }();
    return all;
}

std::optional<AnyTextLabel> AnyTextLabel::TryGetAnyTextLabel(const Runtime::SceneObject& sceneObject)
{
    const auto graphic = sceneObject.GetComponent<Runtime::Graphic>();
    if (!graphic)
        return std::nullopt;
    for (const auto& bridge : bridges())
        if (bridge->CanBridgeType(*graphic))
        {
            AnyTextLabel label(graphic);
            // Storing the match now spares the first access a second search.
            label.m_bridge = bridge;
            return label;
        }
    return std::nullopt;
}

void AnyTextLabel::SetComponent(Runtime::Ref<Runtime::Graphic> graphic)
{
    m_graphic = std::move(graphic);
    // The cached bridge was chosen for the old graphic. Kept for one of another kind, its casts
    // would throw, so the next access must search again.
    m_bridge.reset();
}

Runtime::Graphic& AnyTextLabel::LiveGraphic() const
{
    auto* graphic = m_graphic.Get();
    if (!graphic)
        throw Base::InvalidStateError("The text label has no live component");
    return *graphic;
}

const IAnyTextLabelBridge& AnyTextLabel::bridge() const
{
    // Checked before the cache, so a label whose graphic has died raises even when it already has
    // a bridge.
    const auto& graphic = LiveGraphic();
    if (m_bridge)
        return *m_bridge;
    for (const auto& candidate : bridges())
        if (candidate->CanBridgeType(graphic))
        {
            // The cache is mutable so that const reads such as `text()` can fill it.
            m_bridge = candidate;
            return *m_bridge;
        }
    throw Base::ArgumentError("Unable to IAnyTextLabel bridge for type " + Base::ClassName(typeid(graphic)));
}

std::optional<std::string> AnyTextLabel::text() const
{
    // Only absence gives none; a live graphic that no bridge handles still raises `ArgumentError`
    // below.
    if (!m_graphic.Get())
        return std::nullopt;
    return bridge().GetText(LiveGraphic());
}

void AnyTextLabel::SetText(const std::string& text)
{
    bridge().SetText(LiveGraphic(), text);
}

float AnyTextLabel::fontSize() const
{
    return bridge().GetFontSize(LiveGraphic());
}

void AnyTextLabel::SetFontSize(float size)
{
    bridge().SetFontSize(LiveGraphic(), size);
}

void AnyTextLabel::SetTextIfNotNull(const std::string& text)
{
    // This tests presence only, so a live graphic of an unsupported kind still raises.
    if (*this)
        SetText(text);
}

void AnyTextLabel::LocalizeIfNotNull(const HashedString& key, std::span<ITextFormatter* const> textFormatters)
{
    if (*this)
        SetText(LocalizationSystem::localizer().Localize(key, textFormatters));
}

void AnyTextLabel::Dispose()
{
    // From here on the label counts as absent, until `SetComponent` gives it another graphic.
    m_graphic = nullptr;
    m_bridge.reset();
}

} // namespace Vantor
