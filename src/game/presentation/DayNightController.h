#pragma once

#include "runtime/graphics/Geometry.h"
#include "runtime/scene/Component.h"
#include "runtime/tween/Sequence.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <string>

namespace Game
{

/// Tints the whole scene through a global shader colour: day, then dusk and night, then dawn and day again, one half
/// of the cycle each time the scripts ask. The half under way is stopped where it stands when another is asked for
/// or the component goes away; `isDay` turns only when a half completes.
class DayNightController final : public Runtime::Component
{
public:
    /// Tweens the colour from where it stands: to dusk and night while it is day, to dawn and day otherwise.
    void ChangeDayNight();

    std::string shaderGlobalColorPropertyName = "_GlobalDayNightTint";
    Runtime::Color dayColor{1, 1, 1, 1};
    Runtime::Color duskColor{1, 0.7f, 0.3f, 1};
    Runtime::Color nightColor{0.1f, 0.1f, 0.3f, 1};
    Runtime::Color dawnColor{1, 0.5f, 0.5f, 1};
    float dayToDuskDuration = 0.2f;
    float duskToNightDuration = 0.3f;
    float nightToDawnDuration = 0.2f;
    float dawnToDayDuration = 0.3f;
    bool isDay = true;
    BOOST_DESCRIBE_CLASS(DayNightController, (Runtime::Component),
                         (shaderGlobalColorPropertyName, dayColor, duskColor, nightColor, dawnColor, dayToDuskDuration,
                          duskToNightDuration, nightToDawnDuration, dawnToDayDuration, isDay),
                         (), ())

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Runtime::Sequence> m_sequence;
};

} // namespace Game
