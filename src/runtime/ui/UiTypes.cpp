/*
 * Registers the UI components with the type registry, along with the fields that scene data can
 * read and write by name, and registers the loader for sprite atlases. Each field becomes a pair
 * of functions that convert between JSON and the component's value. Some go through a getter and
 * setter, others straight to a public member, depending on whether a change has to trigger further
 * work. The registration function has to run before scene data or assets rely on these types.
 */
#include "runtime/ui/UiTypes.h"

#include "runtime/types/JsonFields.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/RichTextLabel.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Sprite.h"
#include "runtime/ui/Text.h"

namespace Runtime
{

namespace
{

// A scene-data field that goes through the component's accessors, so that a change marks what it must.
template <class T, class Getter, class Setter>
void Field(TypeInfo& type, const char* name, Getter get, Setter set)
{
    using Stored = std::decay_t<std::invoke_result_t<Getter, const T&>>;
    // The stored type is the getter's result without reference and const, so a getter returning a
    // const string reference is read from JSON as a string of its own. The lambdas copy the
    // accessors, since they outlive this call.
    type.fields.push_back(
        {name,
         [set](Base::Object& object, const boost::json::value& json) {
             // The cast to a reference throws std::bad_cast if the object is not a T, so a field
             // cannot write into an unrelated component.
             std::invoke(set, dynamic_cast<T&>(object), FromJson<Stored>(json));
         },
         [get](const Base::Object& object) { return ToJson(std::invoke(get, dynamic_cast<const T&>(object))); }});
}

// A plain member as a field.
template <class T, class Member>
void Field(TypeInfo& type, const char* name, Member T::*member)
{
    // Writes the member directly and notifies nobody. A member whose change must mark or move
    // something belongs in the overload with a setter.
    type.fields.push_back(
        {name,
         [member](Base::Object& object, const boost::json::value& json) {
             dynamic_cast<T&>(object).*member = FromJson<Member>(json);
         },
         [member](const Base::Object& object) { return ToJson(dynamic_cast<const T&>(object).*member); }});
}

} // namespace

// Each type's fields are added before the next type is registered, so no returned reference is
// used after a later registration. Graphic comes before the types that name it as their base.
void RegisterUiTypes()
{
    auto& registry = TypeRegistry::Instance();
    auto& rect = registry.Register<RectTransform, Component>("Runtime");
    // Until RectTransform::Awake has run, these setters just store their values, so the order of
    // the fields in the data does not matter; after it, each one updates the transform.
    Field<RectTransform>(rect, "anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    Field<RectTransform>(rect, "anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    Field<RectTransform>(rect, "pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    Field<RectTransform>(rect, "anchoredPosition", &RectTransform::anchoredPosition,
                         &RectTransform::SetAnchoredPosition);
    Field<RectTransform>(rect, "sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    auto& canvas = registry.Register<Canvas, Component>("Runtime");
    Field<Canvas>(canvas, "renderMode", &Canvas::renderMode);
    Field<Canvas>(canvas, "scaleFactor", &Canvas::scaleFactor);
    registry.Register<CanvasRenderer, Component>("Runtime");
    auto& scaler = registry.Register<CanvasScaler, Component>("Runtime");
    Field<CanvasScaler>(scaler, "screenMatchMode", &CanvasScaler::screenMatchMode);
    Field<CanvasScaler>(scaler, "referenceResolution", &CanvasScaler::referenceResolution);
    Field<CanvasScaler>(scaler, "matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    auto& graphic = registry.Register<Graphic, Component>("Runtime");
    Field<Graphic>(graphic, "raycastTarget", &Graphic::raycastTarget);
    // Color has a setter while raycastTarget above is written directly.
    Field<Graphic>(graphic, "color", &Graphic::color, &Graphic::SetColor);
    auto& text = registry.Register<Text, Graphic>("Runtime");
    Field<Text>(text, "text", &Text::text, &Text::SetText);
    // The font size is a whole number here and a float for the rich text label below, and the JSON
    // conversion follows the getter's type in each case.
    Field<Text>(text, "fontSize", &Text::fontSize, &Text::SetFontSize);
    auto& richText = registry.Register<RichTextLabel, Graphic>("Runtime");
    Field<RichTextLabel>(richText, "text", &RichTextLabel::text, &RichTextLabel::SetText);
    Field<RichTextLabel>(richText, "fontSize", &RichTextLabel::fontSize, &RichTextLabel::SetFontSize);
    registry.Register<Image, Graphic>("Runtime");
    auto& layout = registry.Register<LayoutElement, Component>("Runtime");
    Field<LayoutElement>(layout, "minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth);
    Field<LayoutElement>(layout, "preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth);
    Field<LayoutElement>(layout, "flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth);
    Field<LayoutElement>(layout, "minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight);
    Field<LayoutElement>(layout, "preferredHeight", &LayoutElement::preferredHeight,
                         &LayoutElement::SetPreferredHeight);
    Field<LayoutElement>(layout, "flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight);
    Field<LayoutElement>(layout, "layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority);
    Field<LayoutElement>(layout, "ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout);
    // Only the axis switches are fields here. Until content is set, LateUpdate returns early, and
    // without a viewport the view is the component's own rect.
    auto& scroll = registry.Register<ScrollRect, Component>("Runtime");
    Field<ScrollRect>(scroll, "horizontal", &ScrollRect::horizontal);
    Field<ScrollRect>(scroll, "vertical", &ScrollRect::vertical);
    // The loader gets the file's bytes as a string, which stays alive for the whole parse although
    // FromJson takes just a view of it. A FormatError from there passes through to whoever called
    // the loader.
    AssetKinds::Register(".spriteatlas", [](std::string name, std::string bytes) -> std::shared_ptr<Asset> {
        return SpriteAtlas::FromJson(std::move(name), bytes);
    });
}

} // namespace Runtime
