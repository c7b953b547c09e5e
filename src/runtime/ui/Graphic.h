#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Runtime
{

class Canvas;
class RectTransform;

/// What a canvas keeps of one graphic: the mesh it was last given, by its vertex count.
class CanvasRenderer : public Component
{
public:
    int vertexCount() const { return m_vertexCount; }
    int rebuildCount() const { return m_rebuilds; }
    void SetMesh(int vertexCount)
    {
        m_vertexCount = vertexCount;
        ++m_rebuilds;
    }
    void Clear() { m_vertexCount = 0; }

private:
    int m_vertexCount = 0;
    int m_rebuilds = 0;
};

/// The base of the UI's visible pieces. It needs a UI rect and a canvas renderer on its object (and adds them when
/// they are missing). A change marks its mesh or material dirty; the canvas above rebuilds dirty graphics at the end
/// of the frame. A graphic that takes raycasts is hit by the screen points inside its rect.
class Graphic : public Component
{
public:
    bool raycastTarget = true;

    glm::vec4 color() const { return m_color; }
    void SetColor(glm::vec4 color);

    RectTransform& rectTransform() const;
    CanvasRenderer& canvasRenderer() const;
    /// The nearest canvas above; none outside every canvas.
    Canvas* canvas() const;

    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    bool IsDirty() const { return m_verticesDirty || m_materialDirty; }
    /// Hands the mesh to the canvas renderer and clears the dirty marks.
    void Rebuild();

    /// Whether the point, in the canvas's world units, hits this graphic.
    virtual bool Raycast(glm::vec2 worldPoint) const;

protected:
    void Awake() override;
    void OnEnable() override { SetVerticesDirty(); }
    void OnDisable() override;
    /// The vertices of what the graphic draws: a quad unless it says otherwise.
    virtual int MeshVertexCount() const { return 4; }

private:
    glm::vec4 m_color{1.0f};
    bool m_verticesDirty = false;
    bool m_materialDirty = false;
};

} // namespace Runtime
