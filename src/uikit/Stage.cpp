#include "uikit/Stage.h"

#include "runtime/Application.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/scene/SceneLoading.h"

#include <algorithm>

namespace UiKit
{

std::shared_ptr<Stage> Stage::inst()
{
    static std::weak_ptr<Stage> current;
    if (auto stage = current.lock(); stage && stage->IsAlive())
        return stage;
    auto& world = Runtime::Application::Current().GetWorld();
    const auto object = world.CreateObject("Stage");
    Runtime::SceneLoading::DontDestroyOnLoad(*object);
    object->AddComponent<Runtime::AudioSource>();
    auto stage = object->AddComponent<Stage>();
    current = stage;
    return stage;
}

void Stage::Add(std::shared_ptr<Ticker> ticker)
{
    if (ticker && std::find(m_tickers.begin(), m_tickers.end(), ticker) == m_tickers.end())
        m_tickers.push_back(std::move(ticker));
}

void Stage::Remove(const Ticker& ticker)
{
    std::erase_if(m_tickers, [&](const auto& held) { return held.get() == &ticker; });
}

void Stage::Update()
{
    const double seconds = GetWorld().GetClock().DeltaTime();
    // Over a copy: a ticker's callbacks may start or stop others.
    for (const auto& ticker : std::vector(m_tickers))
        if (std::find(m_tickers.begin(), m_tickers.end(), ticker) != m_tickers.end() && !ticker->Tick(seconds))
            Remove(*ticker);
}

} // namespace UiKit
