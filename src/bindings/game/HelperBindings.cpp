// What scripts see of the shell's helper library.

#include "bindings/Bindings.h"
#include "game/helpers/ExpressionHelper.h"
#include "runtime/io/WebRequest.h"
#include "script/Class.h"

namespace Bindings
{

using Game::ExpressionHelper;

// Builds one static script class, Game.ExpressionHelper, in three steps that share a single
// binder. The file and hash helpers and the two that take a URL are added here; the navigation and
// world helpers add their members to the same binder from their own functions.
void BindHelpers(Script::State& state)
{
    Script::Namespace lua(state, "Game");

    auto helper = lua.StaticClass<ExpressionHelper>("ExpressionHelper");
    // DeleteFile and DeleteFileByPath are separate entries bound to separate C++ functions, so a
    // script that uses one name does not reach the other.
    helper.Static<&ExpressionHelper::WriteAllBytesToFile>("WriteAllBytesToFile")
        .Static<&ExpressionHelper::MoveFileByPath>("MoveFileByPath")
        .Static<&ExpressionHelper::DeleteFileByPath>("DeleteFileByPath")
        .Static<&ExpressionHelper::GetPlatFormStreamingAssetsPath>("GetPlatFormStreamingAssetsPath")
        .Static<&ExpressionHelper::GetMD5Hash>("GetMD5Hash")
        .Static<&ExpressionHelper::GetFileMD5>("GetFileMD5")
        .Static<&ExpressionHelper::GetFileSize>("GetFileSize")
        .Static<&ExpressionHelper::IsFileExists>("IsFileExists")
        .Static<&ExpressionHelper::DeleteFile>("DeleteFile")
        .Static<&ExpressionHelper::CopyFile>("CopyFile")
        .Static<&ExpressionHelper::CreateFileDirectory>("CreateFileDirectory")
        .Static<&ExpressionHelper::WriteAllTextByPath>("WriteAllTextByPath")
        .Static<&ExpressionHelper::DelExtractData>("DelExtractData")
        .Static<&ExpressionHelper::WriteAllBytesToFileByWWW>("WriteAllBytesToFileByWWW")
        .Static<&ExpressionHelper::LuaGetAssetsUiTextureByUrl>("LuaGetAssetsUiTextureByUrl");
    // Both calls need the binder made above: they take it by reference and never open the class
    // themselves.
    BindNavigationHelpers(helper);
    BindWorldHelpers(helper);
}

} // namespace Bindings
