// What scripts see of the first-run extraction and the version record.

#include "bindings/Bindings.h"
#include "bindings/Statics.h"
#include "corvane/assets/Archiver.h"
#include "corvane/update/Version.h"
#include "script/Class.h"

namespace Bindings
{

using namespace CorvaneEngine;

namespace
{

constexpr auto AddHandler =
    static_cast<void (Archiver::*)(const Script::Function&)>(&Archiver::AddExtractResourceHandler);
constexpr auto RemoveHandler =
    static_cast<void (Archiver::*)(const Script::Function&)>(&Archiver::RemoveExtractResourceHandler);

} // namespace

void BindUpdate(Script::State& state)
{
    Script::Namespace lua(state, "CorvaneEngine");

    lua.Class<Archiver>("Archiver")
        .Enum<Archiver::EXTRACT_TYPE>("EXTRACT_TYPE")
        .Static<&Archiver::Instance>("Instance")
        .Static<&Archiver::Destroy>("Destroy")
        .Method<AddHandler>("AddExtractResourceHandler")
        .Method<RemoveHandler>("RemoveExtractResourceHandler")
        .Method<&Archiver::CheckExtractResource>("CheckExtractResource")
        .Method<&Archiver::ScriptWork>("Work")
        .Method<&Archiver::ScriptUnzipData>("UnzipData");

    lua.StaticClass<Version>("Version")
        .Enum<Version::FIELD_NAME>("FIELD_NAME")
        .Static<&Version::Save>("Save")
        .Static<&Version::Load>("Load")
        .Static<&SetNamedOrNumbered<Version>>("SetProperty")
        .Static<&Version::ApplicationVersionName>("ApplicationVersionName")
        .Static<&Version::FrameworkVersionName>("FrameworkVersionName")
        .StaticProperty<&Read<Version::FRAMEWORK_MAJOR>>("FRAMEWORK_MAJOR")
        .StaticProperty<&Read<Version::FRAMEWORK_MINOR>>("FRAMEWORK_MINOR")
        .StaticProperty<&Read<Version::FRAMEWORK_REVISE>>("FRAMEWORK_REVISE")
        .StaticProperty<&Read<Version::FRAMEWORK_DATE>>("FRAMEWORK_DATE")
        .StaticProperty<&Read<Version::FRAMEWORK_LETTER>>("FRAMEWORK_LETTER")
        .StaticProperty<&Read<Version::APPLICATION_MAJOR>, &Write<Version::APPLICATION_MAJOR>>("APPLICATION_MAJOR")
        .StaticProperty<&Read<Version::APPLICATION_MINOR>, &Write<Version::APPLICATION_MINOR>>("APPLICATION_MINOR")
        .StaticProperty<&Read<Version::APPLICATION_REVISE>, &Write<Version::APPLICATION_REVISE>>("APPLICATION_REVISE")
        .StaticProperty<&Read<Version::APPLICATION_DATE>, &Write<Version::APPLICATION_DATE>>("APPLICATION_DATE")
        .StaticProperty<&Read<Version::APPLICATION_LETTER>, &Write<Version::APPLICATION_LETTER>>("APPLICATION_LETTER");
}

} // namespace Bindings
