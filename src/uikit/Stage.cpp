/*
 * Steps the running tickers at each update and finds the element under a screen point. The stage
 * is a component on a scene object of its own, made when none is alive, and shares ownership of
 * its tickers until they finish or are removed. A hit test turns pixels into the root's units,
 * then goes down the tree, taking off each child's position on the way.
 */
#include "uikit/Stage.h"

#include "runtime/Application.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/io/Input.h"
#include "runtime/scene/SceneLoading.h"
#include "uikit/GRoot.h"

#include <algorithm>

namespace UiKit
{

namespace
{

// The topmost shown element under `point`, in the UI units of `parent`'s own rectangle, the later children on top.
std::shared_ptr<GObject> HitAmong(const GComponent& parent, glm::vec2 point)
{
    const auto& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        const auto& child = *it;
        if (!child->visible() || !child->IsAlive())
            continue;
        const glm::vec2 inside = point - glm::vec2(child->x(), child->y());
        // The left and top edges count and the right and bottom ones do not, so of two elements
        // side by side just one holds the shared edge.
        const bool within = inside.x >= 0 && inside.y >= 0 && inside.x < child->width() && inside.y < child->height();
        const auto* component = dynamic_cast<const GComponent*>(child.get());
        // The component's own rectangle is not tested here, so a child that reaches outside it can
        // still be hit.
        if (component && !component->children().empty())
        {
            if (auto hit = HitAmong(*component, inside))
                return hit;
        }
        else if (within)
            return child;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<GObject> Stage::HitTest(glm::vec2 screenPosition)
{
    const auto root = GRoot::inst();
    // At scale 2 with a root 540 units high, the pixel (200, 100) becomes the point (100, 490).
    const float scale = GRoot::contentScaleFactor();
    // The pointer counts from the bottom of the screen, the UI from its top.
    const glm::vec2 point(screenPosition.x / scale, root->height() - screenPosition.y / scale);
    return HitAmong(*root, point);
}

bool Stage::isTouchOnUI()
{
    return HitTest(Runtime::Input::MousePosition()) != nullptr;
}

std::shared_ptr<Stage> Stage::inst()
{
    // Weak, so that this static does not prolong the stage's life; a stage that is gone or
    // disposed is replaced at the next call.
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
    // A transition played again from its own completion is still listed, so it keeps its place.
    if (ticker && std::find(m_tickers.begin(), m_tickers.end(), ticker) == m_tickers.end())
        m_tickers.push_back(std::move(ticker));
}

void Stage::Remove(const Ticker& ticker)
{
    std::erase_if(m_tickers, [&](const auto& held) { return held.get() == &ticker; });
}

// A ticker removed earlier in the same update is skipped, and one added during it first ticks at
// the next.
void Stage::Update()
{
    const double seconds = GetWorld().GetClock().DeltaTime();
    // Over a copy: a ticker's callbacks may start or stop others.
    for (const auto& ticker : std::vector(m_tickers))
        if (std::find(m_tickers.begin(), m_tickers.end(), ticker) != m_tickers.end() && !ticker->Tick(seconds))
            Remove(*ticker);
}

} // namespace UiKit
