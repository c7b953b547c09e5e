#pragma once

#include "base/Object.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Graphic.h"
#include "vantor/core/IDisposable.h"
#include "vantor/messaging/HashedString.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vantor
{

class ITextFormatter;

/// Reads and writes one kind of UI text component. Bridges are stateless; the type importer makes one of each.
class IAnyTextLabelBridge : public Base::Object
{
public:
    /// Whether the bridge handles a graphic of that type.
    virtual bool CanBridgeType(const Runtime::Graphic& graphic) const = 0;
    virtual std::string GetText(const Runtime::Graphic& graphic) const = 0;
    virtual void SetText(Runtime::Graphic& graphic, const std::string& text) const = 0;
    virtual float GetFontSize(const Runtime::Graphic& graphic) const = 0;
    virtual void SetFontSize(Runtime::Graphic& graphic, float size) const = 0;
};

/// The UI's plain text and every type derived from it. Its font size is a whole number: a size written is cut toward
/// zero.
class EngineTextLabelBridge : public IAnyTextLabelBridge
{
public:
    bool CanBridgeType(const Runtime::Graphic& graphic) const override;
    std::string GetText(const Runtime::Graphic& graphic) const override;
    void SetText(Runtime::Graphic& graphic, const std::string& text) const override;
    float GetFontSize(const Runtime::Graphic& graphic) const override;
    void SetFontSize(Runtime::Graphic& graphic, float size) const override;
};

/// The rich-text label, exactly that type (not the types derived from it).
class RichTextLabelBridge : public IAnyTextLabelBridge
{
public:
    bool CanBridgeType(const Runtime::Graphic& graphic) const override;
    std::string GetText(const Runtime::Graphic& graphic) const override;
    void SetText(Runtime::Graphic& graphic, const std::string& text) const override;
    float GetFontSize(const Runtime::Graphic& graphic) const override;
    void SetFontSize(Runtime::Graphic& graphic, float size) const override;
};

/// A handle on a text label of any supported kind: it finds the bridge for its graphic once and goes through it. A
/// label is present while its graphic is set and alive; reading the text of an absent label gives none, while a write
/// or a font-size access raises `InvalidStateError` (the `...IfNotNull` forms skip instead).
class AnyTextLabel : public IDisposable
{
public:
    AnyTextLabel() = default;
    explicit AnyTextLabel(Runtime::Ref<Runtime::Graphic> graphic) : m_graphic(std::move(graphic)) {}

    static void RegisterTypes();
    /// Every bridge, in the importer's order, built once on first need.
    static const std::vector<std::shared_ptr<IAnyTextLabelBridge>>& bridges();
    /// A label over the object's graphic; none when it has none or no bridge handles it.
    static std::optional<AnyTextLabel> TryGetAnyTextLabel(const Runtime::SceneObject& sceneObject);

    Runtime::Graphic* component() const { return m_graphic.Get(); }
    void SetComponent(Runtime::Ref<Runtime::Graphic> graphic);
    explicit operator bool() const { return m_graphic.Get() != nullptr; }

    std::optional<std::string> text() const;
    void SetText(const std::string& text);
    float fontSize() const;
    void SetFontSize(float size);

    void SetTextIfNotNull(const std::string& text);
    /// The key's localized text, when the label is present and a localizer has been made.
    void LocalizeIfNotNull(const HashedString& key, std::span<ITextFormatter* const> textFormatters = {});

    void Dispose() override;

private:
    /// Raises `InvalidStateError` without a live graphic, `ArgumentError` when no bridge handles it.
    const IAnyTextLabelBridge& bridge() const;
    Runtime::Graphic& LiveGraphic() const;

    Runtime::Ref<Runtime::Graphic> m_graphic;
    mutable std::shared_ptr<IAnyTextLabelBridge> m_bridge;
};

} // namespace Vantor
