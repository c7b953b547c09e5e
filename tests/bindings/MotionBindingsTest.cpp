// Scripts misuse the tween, navigation and unit bindings: every wrong call is a Lua error that names the member.

#include "bindings/Bindings.h"
#include "game/presentation/PathAgentController.h"
#include "runtime/Application.h"
#include "runtime/navigation/PathAgent.h"
#include "script/State.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

namespace
{

// Sets up an application with an empty package and a bound Lua state, then runs short chunks under
// pcall and reads the outcome as one string. The test goes through three stages with the same
// unit: wrong arguments, calls where nil is allowed, and calls after the unit's object is
// destroyed. Members are destroyed in reverse order, so the Lua state goes before the application
// and the folder goes last.
struct MotionScript : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    Script::State lua;

    MotionScript()
    {
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        Bindings::BindAll(lua);
    }

    // Gives "true nil" for a chunk that runs through and returns nothing, or "false " and the
    // error text. The chunk is pasted into the source, so it has to parse: pcall catches what goes
    // wrong when it runs.
    std::string Attempt(const std::string& chunk)
    {
        return lua.Run<std::string>("local ok, message = pcall(function() " + chunk +
                                        " end) return tostring(ok) .. ' ' .. tostring(message)",
                                    "test");
    }
};

} // namespace

TEST_F(MotionScript, WrongArgumentsAndDestroyedUnitsAreLuaErrorsThatNameTheMember)
{
    auto object = application->GetWorld().CreateObject("unit");
    object->AddComponent<Runtime::PathAgent>();
    auto unit = object->AddComponent<Game::PathAgentController>();
    // The chunk returns a function, and calling it from C++ stores the component in the Lua global
    // unit. That global still refers to the component after its object is destroyed.
    lua.Run<Script::Function>("return function(u) unit = u end", "keep").Call(unit);

    // Each chunk is paired with the name its error must contain, with a colon for methods of an
    // object and a dot for functions and fields. unit.SetObjectData(1, 2, 3) is written with a dot
    // on purpose: the 1 then stands where the object belongs.
    const std::pair<const char*, const char*> errors[] = {
        {"H.FindPathFromNaveMesh(nil, {x = 1, y = 0, z = 1})", "ExpressionHelper.FindPathFromNaveMesh"},
        {"H.FindPathFromNaveMeshInfo('here', 'there')", "ExpressionHelper.FindPathFromNaveMeshInfo"},
        {"H.IsBlockPoint({x = 0, y = 0, z = 0}, 'wide')", "ExpressionHelper.IsBlockPoint"},
        {"H.GetCanMoveMaxDistancePositionByDir({x = 0, y = 0, z = 0}, 1, 0, 10, 10, nil, 0, 0)",
         "ExpressionHelper.GetCanMoveMaxDistancePositionByDir"},
        {"H.GetJoyStickCanMoveMaxDistancePositionByDir({}, 1, 0, 10, 10, 30, 2, 1, 0, 0)",
         "ExpressionHelper.GetJoyStickCanMoveMaxDistancePositionByDir"},
        {"H.CameraTweenToNum(0, 1, 'long', function() end)", "ExpressionHelper.CameraTweenToNum"},
        {"H.CameraTweenToNum(0, 1, 1, 'not a function')", "ExpressionHelper.CameraTweenToNum"},
        {"H.CAMERA_ROTATE_TWEEN = 'tween'", "ExpressionHelper.CAMERA_ROTATE_TWEEN"},
        {"unit:SearchPath(nil)", "PathAgentController:SearchPath"},
        {"unit:SetSpeed('fast')", "PathAgentController:SetSpeed"},
        {"unit.SetObjectData(1, 2, 3)", "PathAgentController:SetObjectData"},
        {"unit.pathAgent.maxSpeed = 'fast'", "PathAgent.maxSpeed"},
    };
    // The chunks above are plain strings until Attempt runs them, so it is enough to set H here.
    lua.Run("H = Game.ExpressionHelper", "helper");
    for (const auto& [chunk, member] : errors)
    {
        const std::string message = Attempt(chunk);
        EXPECT_TRUE(message.starts_with("false ")) << chunk << ": " << message;
        EXPECT_NE(message.find(member), std::string::npos) << message;
    }

    // What may be none is taken as none.
    for (const char* chunk : {"H.CameraTweenToNum(0, 1, 1, nil)", "H.DoCheckCameraTmpTargetObj(nil)",
                              "H.StopCameraTweenToNum()", "H.CAMERA_ROTATE_TWEEN = nil", "unit:EnableRVO(true)",
                              "unit:SetObjectData(1, 2, 3)", "assert(H.IsBlockPoint({x = 0, y = 0, z = 0}, 1))"})
        EXPECT_EQ(Attempt(chunk), "true nil") << chunk;

    // No frame runs between the destruction and the calls, so they have to fail at once. Their
    // arguments are valid, which leaves the destroyed unit as the reason for the error, and
    // reading a property fails like calling a method.
    application->GetWorld().Destroy(*object);
    for (const char* chunk : {"unit:SetSpeed(2)", "unit:SearchPath({x = 1, y = 0, z = 1})", "return unit.pathAgent"})
    {
        const std::string message = Attempt(chunk);
        EXPECT_TRUE(message.starts_with("false ")) << chunk << ": " << message;
        EXPECT_NE(message.find("destroyed"), std::string::npos) << message;
    }
}
