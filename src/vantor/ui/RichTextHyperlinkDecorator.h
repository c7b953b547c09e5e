#pragma once

#include "runtime/graphics/Camera.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/PointerEvents.h"
#include "runtime/ui/RichTextLabel.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/device/NativeDevice.h"

#include <optional>
#include <string>

namespace Vantor
{

/// Opens the link under a click on its rich-text label. A link's id is an address, or pairs of platform name and
/// address joined by '|' ("Android|market://...|iOS|itms://...||https://..."), of which the running platform's entry
/// is opened when the device can open it, else the "fallback" one (an empty name). A plain address goes to the
/// device's web view, else to the platform's viewer. It brings a rich-text label to its object when there is none.
class RichTextHyperlinkDecorator : public BaseBehaviour, public Runtime::IPointerClickHandler
{
public:
    static void RegisterType();

    /// The pairs of the text, a later name replacing an earlier one and an empty name meaning "fallback"; none for a
    /// text of an odd number of parts, a plain address among them.
    static std::optional<NativeDevice::PlatformURLs> ParsePlatformSpecificURLs(const std::string& pseudoURL);

    /// The click: the link under the pointer's current position.
    void OnPointerClick(const Runtime::PointerEventData& eventData) override;
    /// The editor's reset step: the label on the same object.
    void Reset();

    Runtime::Ref<Runtime::RichTextLabel> label;
    /// The camera of the enclosing canvas when it is not an overlay, fixed when the component starts.
    Runtime::Ref<Runtime::Camera> camera;

protected:
    void Awake() override;
    void Start() override;
};

} // namespace Vantor
