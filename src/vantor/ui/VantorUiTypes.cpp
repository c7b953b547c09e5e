/*
 * Enters the UI types in the type registry with a single call, so start-up code needn't know them
 * one by one.
 */
#include "vantor/ui/VantorUiTypes.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/ui/AnyTextLabel.h"
#include "vantor/ui/AssetBundledImage.h"
#include "vantor/ui/EmptyGraphic.h"
#include "vantor/ui/RichTextHyperlinkDecorator.h"
#include "vantor/ui/SafeAreaLayoutElement.h"
#include "vantor/ui/SafeAreaRect.h"
#include "vantor/ui/SafeAreaSize.h"
#include "vantor/ui/ShowcaseLayer.h"

namespace Vantor
{

void RegisterUiTypes()
{
    AnyTextLabel::RegisterTypes();
    RichTextHyperlinkDecorator::RegisterType();
    AssetBundledImage::RegisterType();
    SafeAreaCalculator::RegisterType();
    // Registered directly with BaseBehaviour as its base, whereas the calls around it go through a
    // static method of the type concerned.
    Runtime::TypeRegistry::Instance().Register<SafeAreaComponent, BaseBehaviour>("Vantor");
    SafeAreaRect::RegisterType();
    SafeAreaSize::RegisterType();
    SafeAreaLayoutElement::RegisterType();
    ShowcasePlaceholder::RegisterType();
    ShowcaseLayer::RegisterType();
    EmptyGraphic::RegisterType();
}

} // namespace Vantor
