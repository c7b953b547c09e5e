/*
 * Turns a click on a rich-text label into opening the link under the pointer. Awake sees to the
 * label and Start picks the camera; a click then hit-tests the label with that camera. The id of
 * the link found is parsed first, and its form decides between the per-platform route and the
 * plain address route.
 */
#include "vantor/ui/RichTextHyperlinkDecorator.h"

#include "runtime/device/DeviceServices.h"
#include "runtime/io/Input.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/Canvas.h"

namespace Vantor
{

void RichTextHyperlinkDecorator::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<RichTextHyperlinkDecorator, BaseBehaviour>("Vantor");
}

std::optional<NativeDevice::PlatformURLs>
RichTextHyperlinkDecorator::ParsePlatformSpecificURLs(const std::string& pseudoURL)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Two bars in a row leave an empty part between them: "iOS|a||b" splits into "iOS", "a", ""
    // and "b", so the second pair gets the empty name.
    for (std::size_t bar; (bar = pseudoURL.find('|', start)) != std::string::npos; start = bar + 1)
        parts.push_back(pseudoURL.substr(start, bar - start));
    // The text after the last bar is a part even when empty, so a text without bars gives one part
    // and fails the even test.
    parts.push_back(pseudoURL.substr(start));
    if (parts.size() % 2 != 0)
        return std::nullopt;
    NativeDevice::PlatformURLs urls;
    for (std::size_t i = 0; i < parts.size(); i += 2)
        urls[HashedString(parts[i].empty() ? std::string("fallback") : parts[i])] = parts[i + 1];
    if (urls.empty())
        return std::nullopt;
    return urls;
}

void RichTextHyperlinkDecorator::Reset()
{
    label = Owner().GetComponent<Runtime::RichTextLabel>();
}

void RichTextHyperlinkDecorator::Awake()
{
    // The label it works on comes with it.
    if (!Owner().GetComponent<Runtime::RichTextLabel>())
        Owner().AddComponent<Runtime::RichTextLabel>();
    // A label that was assigned beforehand is kept, even one on another object.
    if (!label.Get())
        Reset();
}

void RichTextHyperlinkDecorator::Start()
{
    const auto* canvas = Runtime::Canvas::FindInParents(Owner());
    // Under an overlay canvas, or none, `camera` keeps the value it had.
    if (canvas && canvas->renderMode != Runtime::Canvas::RenderMode::ScreenSpaceOverlay)
        camera = canvas->worldCamera;
}

void RichTextHyperlinkDecorator::OnPointerClick(const Runtime::PointerEventData& /*eventData*/)
{
    const auto* target = label.Get();
    if (!target)
        return;
    const auto link = target->FindIntersectingLink(Runtime::Input::MousePosition(), camera.Get());
    if (!link)
        return;
    if (const auto urls = ParsePlatformSpecificURLs(link->id))
    {
        NativeDevice::OpenPlatformSpecificURL(*urls, "fallback");
        return;
    }
    if (!NativeDevice::OpenWebView(link->id))
        Runtime::DeviceServices::OpenURL(link->id);
}

} // namespace Vantor
