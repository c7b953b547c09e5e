#pragma once

#include "runtime/ui/Graphic.h"

namespace Vantor
{

/// A graphic that draws nothing, never builds a mesh, and still catches pointer raycasts: an invisible touch area.
class EmptyGraphic : public Runtime::Graphic
{
public:
    static void RegisterType();

    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}
};

} // namespace Vantor
