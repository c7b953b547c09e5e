/*
 * Runs the scene tint as two-step tweens on one global shader colour. The colour lives in the
 * shader global, not in the component: starting writes the day colour there, and each later change
 * reads its starting point back from it.
 */
#include "game/presentation/DayNightController.h"

#include "runtime/graphics/Shader.h"
#include "runtime/io/Log.h"
#include "runtime/tween/TweenPlayer.h"

namespace Game
{

void DayNightController::Start()
{
    if (shaderGlobalColorPropertyName.empty())
    {
        Runtime::Log::Error("DayNightController: Shader Global Color Property Name 未指定!");
        SetEnabled(false);
        return;
    }
    Runtime::Shader::SetGlobalColor(shaderGlobalColorPropertyName, dayColor);
    Runtime::Log::Info("DayNightController initialized. Global shader property '" + shaderGlobalColorPropertyName +
                       "' set to day color.");
}

void DayNightController::ChangeDayNight()
{
    if (shaderGlobalColorPropertyName.empty())
    {
        Runtime::Log::Error("DayNightController:无法切换日夜，因为 Shader Global Color Property Name 未指定!");
        return;
    }
    // Two live sequences would both write the same property, so the old one ends before its
    // successor is built.
    if (m_sequence)
        m_sequence->Kill();

    // The tween functions hold their own copies of the name and need nothing from the component.
    const std::string name = shaderGlobalColorPropertyName;
    const auto step = [&name](const Runtime::Color& to, float duration) {
        return Runtime::TweenTo<Runtime::Color>(
            [name] { return Runtime::Shader::GetGlobalColor(name); },
            [name](const Runtime::Color& c) { Runtime::Shader::SetGlobalColor(name, c); }, to, duration);
    };
    m_sequence = std::make_shared<Runtime::Sequence>();
    // With the default durations either half takes 0.5 seconds, 0.2 and then 0.3.
    if (isDay)
        m_sequence->Append(step(duskColor, dayToDuskDuration)).Append(step(nightColor, duskToNightDuration));
    else
        m_sequence->Append(step(dawnColor, nightToDawnDuration)).Append(step(dayColor, dawnToDayDuration));
    // The completion touches a member, so it is guarded against the component having gone.
    m_sequence->OnComplete(Base::WhileAlive(*this, [this] { isDay = !isDay; }));
    Runtime::TweenPlayer::Of(GetWorld()).Play(m_sequence);
}

void DayNightController::OnDestroy()
{
    if (m_sequence)
        m_sequence->Kill();
}

} // namespace Game
