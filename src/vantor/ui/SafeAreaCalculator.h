#pragma once

#include "base/Event.h"
#include "runtime/ui/RectTransform.h"
#include "vantor/core/BaseBehaviour.h"

#include <boost/describe/class.hpp>

namespace Vantor
{

/// Insets from each edge.
struct Bounds
{
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    Bounds Max(const Bounds& other) const;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};
BOOST_DESCRIBE_STRUCT(Bounds, (), (left, right, top, bottom))

/// Works out the screen's safe area as insets in the units of its canvas (it sits on the canvas, so its rect is the
/// canvas's area and its scale the canvas's), never below `minSafeArea`. It calculates when it starts, again a second
/// later, and, where asked to, whenever the screen's safe area or its rect changes; the editor may supply its own
/// insets instead. Every calculation tells `onSafeAreaChanged`.
class SafeAreaCalculator : public BaseBehaviour
{
public:
    using SafeAreaChanged = Base::Event<SafeAreaCalculator&>;

    static void RegisterType();
    /// The nearest calculator on the object or above it.
    static SafeAreaCalculator* FindInParents(const Runtime::SceneObject& object);

    void Recalculate();
    SafeAreaChanged& onSafeAreaChanged() { return m_onSafeAreaChanged; }

    bool inEditMode = false;
    bool recalculateOnUpdateEditor = true;
    bool recalculateOnUpdateDevice = false;
    bool useEditorOverride = false;
    Bounds editorSafeArea;
    Bounds minSafeArea;
    Bounds safeArea;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    virtual Runtime::Routine FirstFrames();

private:
    Runtime::UiRect ScreenSafeArea() const;
    Runtime::UiRect OwnRect() const;

    Runtime::UiRect _lastSafeArea;
    Runtime::UiRect _lastMyRect;
    SafeAreaChanged m_onSafeAreaChanged;

    BOOST_DESCRIBE_CLASS(SafeAreaCalculator, (),
                         (inEditMode, recalculateOnUpdateEditor, recalculateOnUpdateDevice, useEditorOverride,
                          editorSafeArea, minSafeArea),
                         (), ())
};

} // namespace Vantor
