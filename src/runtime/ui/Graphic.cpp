/*
 * Tracks when a UI graphic needs a new mesh and passes it to the canvas renderer beside it.
 * Setters only raise dirty marks; the canvas's Refresh later calls Rebuild once, however many
 * changes came before. Awake adds the rect and renderer that the accessors here otherwise raise
 * for.
 */
#include "runtime/ui/Graphic.h"

#include "base/Errors.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

namespace Runtime
{

void Graphic::Awake()
{
    if (!Owner().GetComponent<RectTransform>())
        Owner().AddComponent<RectTransform>();
    if (!Owner().GetComponent<CanvasRenderer>())
        Owner().AddComponent<CanvasRenderer>();
    // Both marks start false, so without these the first Refresh could pass the graphic over.
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::OnDisable()
{
    // A canvas skips disabled graphics, so the mesh has to be dropped here. OnEnable marks the
    // vertices dirty again, which brings it back.
    if (const auto renderer = Owner().GetComponent<CanvasRenderer>())
        renderer->Clear();
}

void Graphic::SetColor(glm::vec4 color)
{
    m_color = color;
    SetVerticesDirty();
}

RectTransform& Graphic::rectTransform() const
{
    const auto rect = Owner().GetComponent<RectTransform>();
    if (!rect)
        throw Base::InvalidStateError("The graphic on " + Owner().Name() + " has no UI rect");
    return *rect;
}

CanvasRenderer& Graphic::canvasRenderer() const
{
    const auto renderer = Owner().GetComponent<CanvasRenderer>();
    if (!renderer)
        throw Base::InvalidStateError("The graphic on " + Owner().Name() + " has no canvas renderer");
    return *renderer;
}

Canvas* Graphic::canvas() const
{
    return Canvas::FindInParents(Owner());
}

void Graphic::SetVerticesDirty()
{
    m_verticesDirty = true;
}

void Graphic::SetMaterialDirty()
{
    m_materialDirty = true;
}

void Graphic::Rebuild()
{
    m_verticesDirty = false;
    m_materialDirty = false;
    canvasRenderer().SetMesh(MeshVertexCount());
}

bool Graphic::Raycast(glm::vec2 worldPoint) const
{
    return rectTransform().WorldRect().Contains(worldPoint);
}

} // namespace Runtime
