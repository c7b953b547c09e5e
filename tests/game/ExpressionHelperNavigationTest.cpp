// The helpers that move units and the camera, on a real navigation mesh and, for the camera, from a real Lua state.

#include "bindings/Bindings.h"
#include "game/helpers/ExpressionHelper.h"
#include "game/presentation/PathAgentController.h"
#include "runtime/Application.h"
#include "runtime/navigation/NavigationSurface.h"
#include "runtime/navigation/PathAgent.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/TransformHandle.h"
#include "runtime/tween/Tween.h"
#include "script/State.h"
#include "support/Geometry.h"
#include "support/Paths.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using Game::ExpressionHelper;

struct Movement : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;

    Movement()
    {
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
    }

    // The tests query the mesh straight after this call without running a frame, so the geometry
    // has to take effect at once.
    void Surface(Runtime::NavigationGeometry geometry)
    {
        application->GetWorld().CreateObject("ground")->AddComponent<Runtime::NavigationSurface>()->SetGeometry(
            std::move(geometry));
    }

    // Ground from -5 to 15 both ways: the rectangle 0..10 lies wholly on the mesh.
    void WideGround()
    {
        Runtime::NavigationGeometry geometry;
        Testing::AddQuad(geometry, -5, -5, 15, 15);
        Surface(std::move(geometry));
    }
};

// Compares the distance between the points, not each coordinate. A NaN in either point fails,
// because a comparison with NaN is false.
testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float within = 1e-4f)
{
    if (glm::distance(actual, expected) <= within)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Angle in the x-z plane in degrees, from +x towards +z, with height ignored. atan2 answers from
// -180 to 180, so negative results are shifted into 0 to 360: a point at x 1, z -1 from the origin
// gives -45, then 315.
float AngleOf(const glm::vec3& from, const glm::vec3& to)
{
    float degrees = std::atan2(to.z - from.z, to.x - from.x) * 57.29578f;
    return degrees < 0 ? degrees + 360 : degrees;
}

} // namespace

TEST_F(Movement, AWalkStepsUntilItWouldLeaveTheRectangleOrTheMesh)
{
    WideGround();
    struct Case
    {
        glm::vec3 start;
        float x, z, factor;
        glm::vec3 expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the first case (3, 4) is scaled to length 1, so twelve steps give x 7.2 and z 9.6, and a
    // thirteenth would bring z to 10.4. The result has height 0 as soon as there is a direction,
    // even one too small to move the unit. Only the exact zero direction returns the start with
    // its height of 5.
    for (const auto& [start, x, z, factor, expected] : std::vector<Case>{
             {{0, 5, 0}, 3, 4, 1, {7.2f, 0, 9.6f}}, // steps of (0.6, 0.8) until z would pass 10
             {{0, 5, 0}, 0, 0, 1, {0, 5, 0}},       // no direction: the start, height included
             {{8, 3, 5}, 1, 0, 1, {10, 0, 5}},      // a step onto the bound itself is taken
             {{8, 3, 5}, -1, 0, 1, {0, 0, 5}},
             // Steps that cannot move the unit end the walk where it stands instead of repeating for ever.
             {{2, 3, 2}, 1, 0, 0, {2, 0, 2}},
             {{2, 3, 2}, 1, 0, -1, {2, 0, 2}},
             {{2, 3, 2}, 1e-7f, 0, 1, {2, 0, 2}},
             {{2, 3, 2}, nan, 0, 1, {2, 0, 2}},
             {{2, 3, 2}, 1, 0, nan, {2, 0, 2}},
             {{2, 3, 2}, 1, 1, std::numeric_limits<float>::infinity(), {2, 0, 2}},
             {{2, 3, 2}, 1, 0, 1e-30f, {2, 0, 2}}, // too small to change the position
         })
        EXPECT_TRUE(
            Near(ExpressionHelper::GetCanMoveMaxDistancePositionByDir(start, x, z, 10, 10, factor, 0, 0), expected))
            << "from " << start.x << ", " << start.z << " along " << x << ", " << z << " by " << factor;
}

TEST_F(Movement, AWalkEndsAtTheLastStepOnTheMesh)
{
    Surface(Testing::Field(10, true)); // the block from x 4 to 6, less the agent's radius on either side
    // The walk takes x 2 and 3, then finds 4 off the mesh and returns 3. The starting height of 2
    // is replaced by 0.
    EXPECT_TRUE(
        Near(ExpressionHelper::GetCanMoveMaxDistancePositionByDir({1, 2, 5}, 1, 0, 10, 10, 1, 0, 0), {3, 0, 5}));
    // The same block met along z: 2 is still on the mesh and 3 is not.
    EXPECT_TRUE(
        Near(ExpressionHelper::GetCanMoveMaxDistancePositionByDir({5, 2, 1}, 0, 1, 10, 10, 1, 0, 0), {5, 0, 2}));
    // The first candidate is already inside the block: the start, at height 0.
    EXPECT_TRUE(
        Near(ExpressionHelper::GetCanMoveMaxDistancePositionByDir({3, 2, 5}, 1, 0, 10, 10, 1, 0, 0), {3, 0, 5}));
}

TEST_F(Movement, AWalkAwayFromAPointFollowsTheOppositeDirection)
{
    WideGround();
    // The direction is the start minus the point, here 5 - 4 on x, so the unit walks along +x from
    // 5 to the bound at 10.
    EXPECT_TRUE(
        Near(ExpressionHelper::GetCanMoveMaxDistancePosition({5, 0, 5}, {4, 0, 5}, 10, 10, 1, 0, 0), {10, 0, 5}));
    EXPECT_TRUE(Near(ExpressionHelper::GetCanMoveMaxDistancePosition({5, 1, 5}, {5, 3, 5}, 10, 10, 1, 0, 0), {5, 1, 5}))
        << "the same x and z: the start unchanged";
}

TEST_F(Movement, AJoystickWalkTriesTurnedDirectionsInTheirOrder)
{
    // Spokes from a pad at the centre; each step is 1 m, so only a direction along a spoke moves.
    const auto spokes = [](std::initializer_list<float> angles) {
        Runtime::NavigationGeometry geometry;
        // The pad joins the inner ends of the strips, so that every spoke can be entered from the
        // centre.
        Testing::AddQuad(geometry, -0.8f, -0.8f, 0.8f, 0.8f);
        for (const float angle : angles)
            Testing::AddStrip(geometry, {0, 0, 0}, angle, 6, 1.6f);
        return geometry;
    };
    const glm::vec3 centre(0, 0, 0);
    // The stick points 10° from +x towards +z; the factor turns degrees into radians.
    const float x = std::cos(10 * 0.017453292f);
    const float z = std::sin(10 * 0.017453292f);
    const auto joystick = [&](glm::vec3 start, float maxnum) {
        // The arguments 10, 10 and -10, -10 put the bounds on both sides of the centre, so the
        // spokes and not the rectangle decide where a walk ends. The 30 is the turn in degrees
        // between tries.
        return ExpressionHelper::GetJoyStickCanMoveMaxDistancePositionByDir(start, x, z, 10, 10, 30, maxnum, 1, -10,
                                                                            -10);
    };

    Surface(spokes({310, 70})); // the stick's 10°, then 340° and 40° are blocked
    // Each count tries one turn down and then one turn up: 10 - 30 gives 340°, 10 + 30 gives 40°,
    // then 10 - 60 gives 310° and 10 + 60 gives 70°. Both spokes are open, so ending on 310°
    // proves that the lower angle is tried first.
    const auto turned = joystick(centre, 2);
    EXPECT_GT(glm::length(turned), 3);
    EXPECT_NEAR(AngleOf(centre, turned), 310, 1) << "310° comes before 70°";
    EXPECT_TRUE(Near(joystick(centre, 0.5f), centre)) << "below 1, only the stick's direction";
    // The first walk lowers the unit from height 2 to 0. That alone makes its result differ from
    // the start, so no turned direction is tried although 310° is open.
    EXPECT_TRUE(Near(joystick({0, 2, 0}, 2), centre)) << "from a height the first walk always counts as moved";
    EXPECT_TRUE(Near(joystick(centre, 1), centre)) << "one try each way: 340° and 40°";
    // The open direction at 310° comes up on the second count, so a larger limit must give the
    // same answer as 2.
    EXPECT_TRUE(Near(joystick(centre, std::numeric_limits<float>::infinity()), turned))
        << "an endless count still ends";
}

TEST_F(Movement, PathsAndBlockedPointsComeFromTheMesh)
{
    EXPECT_FALSE(ExpressionHelper::FindPathIsCanReach({2, 0, 5}, {8, 0, 5})) << "no mesh yet";
    EXPECT_TRUE(ExpressionHelper::IsBlockPoint({2, 0, 5}, 1));
    // Without a path the answer is the start alone, with its own height of 1, and not an empty
    // list.
    EXPECT_EQ(ExpressionHelper::FindPathFromNaveMesh({2, 1, 5}, {8, 0, 5}), (std::vector<glm::vec3>{{2, 1, 5}}));

    Surface(Testing::Field(10, true));
    EXPECT_TRUE(ExpressionHelper::FindPathIsCanReach({2, 0, 5}, {8, 0, 5}));
    const auto info = ExpressionHelper::FindPathFromNaveMeshInfo({2, 0, 5}, {8, 0, 5});
    EXPECT_EQ(info->status, Runtime::PathStatus::PathComplete);
    // Both ends are given at height 3 but the corners come back at height 0, because the path is
    // laid on the mesh. A straight line would have two corners, so at least three shows a detour.
    const auto corners = ExpressionHelper::FindPathFromNaveMesh({2, 3, 5}, {8, 3, 5});
    ASSERT_GE(corners.size(), 3u) << "around the block";
    EXPECT_TRUE(Near(corners.front(), {2, 0, 5}, 0.05f));
    EXPECT_TRUE(Near(corners.back(), {8, 0, 5}, 0.05f));
    // The ends differ only in height, which counts as no path to walk: the start comes back
    // untouched, still at height 3.
    EXPECT_EQ(ExpressionHelper::FindPathFromNaveMesh({2, 3, 5}, {2, 0, 5}), (std::vector<glm::vec3>{{2, 3, 5}}));
    EXPECT_EQ(ExpressionHelper::FindPathFromNaveMesh({2, 3, 5}, {30, 0, 5}), (std::vector<glm::vec3>{{2, 3, 5}}));
    EXPECT_FALSE(ExpressionHelper::FindPathIsCanReach({2, 0, 5}, {30, 0, 5}));
    // An unreachable end still gives an info object, so callers can read its status.
    EXPECT_EQ(ExpressionHelper::FindPathFromNaveMeshInfo({2, 0, 5}, {30, 0, 5})->status,
              Runtime::PathStatus::PathInvalid);

    EXPECT_FALSE(ExpressionHelper::IsBlockPoint({2, 7, 5}, 0.1f)) << "the height is laid on the ground";
    // The point is the middle of the block from 4 to 6, so the nearest mesh is 1 m away plus the
    // agent's radius. A search of 0.1 finds none, while 2.5 reaches past the edge.
    EXPECT_TRUE(ExpressionHelper::IsBlockPoint({5, 0, 5}, 0.1f));
    EXPECT_FALSE(ExpressionHelper::IsBlockPoint({5, 0, 5}, 2.5f));
    // Angles run from +x towards +z, so 90 gives +z and 180 gives -x.
    EXPECT_TRUE(Near(ExpressionHelper::GetOffsetDirByAngle(90), {0, 0, 1}));
    EXPECT_TRUE(Near(ExpressionHelper::GetOffsetDirByAngle(180), {-1, 0, 0}));
}

TEST_F(Movement, TheCameraTargetIsMadeOnceAndOutlivesSceneLoads)
{
    const auto target = ExpressionHelper::DoGetCameraTmpTargetObj();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Object().Name(), "CAMERA_TEMP_TARGET");
    // Checks the mark that keeps the object through scene loads; no scene is loaded here.
    EXPECT_TRUE(Runtime::SceneLoading::IsKept(target->Object()));
    EXPECT_EQ(ExpressionHelper::DoGetCameraTmpTargetObj(), target);
}

namespace
{

struct CameraScripts : Movement
{
    // The base class is built before this state and destroyed after it, so the application exists
    // for the state's whole life.
    Script::State lua;
    CameraScripts() { Bindings::BindAll(lua); }
    std::string Run(const std::string& chunk) { return lua.Run<std::string>(chunk, "test"); }
    void Frame(double seconds) { application->RunFrame(seconds); }
};

} // namespace

TEST_F(CameraScripts, TweenANumberInAndOutAndLetGoOfTheFunctionWhenKilled)
{
    Frame(0); // the tween player starts on its first frame
    // The table held has weak values, so it does not keep first alive. Once this chunk ends, the
    // tween is what still needs the function.
    lua.Run("H = Game.ExpressionHelper\n"
            "seen = {}\n"
            "held = setmetatable({}, {__mode = 'v'})\n"
            "local function first(v) seen[#seen + 1] = v end\n"
            "held[1] = first\n"
            "H.CameraTweenToNum(0, 10, 1, first)\n",
            "start");
    Frame(0.25);
    Frame(0.25);
    // The ease is quadratic in and out: in the first half the value is 10 * 2 * t * t, which gives
    // 1.25 at a quarter of the second and 5 at the half.
    EXPECT_EQ(Run("return table.concat(seen, ' ')"), "1.25 5");

    // Starting a second tween kills the first. The collection runs twice because Lua may free some
    // objects only in the cycle after their finalizers ran.
    lua.Run("local function second(v) seen[#seen + 1] = 'b' .. v end\n"
            "H.CameraTweenToNum(3, 4, 0.5, second)\n"
            "collectgarbage() collectgarbage()\n",
            "again");
    EXPECT_EQ(Run("return tostring(held[1])"), "nil") << "the killed tween released its function";
    Frame(0.25);
    Frame(0.5);
    Frame(0.5);
    // Halfway through its 0.5 s the second tween gives 3.5. The next frame overshoots the end and
    // is held at 4, and the last frame adds nothing. No further plain number appears, so the first
    // tween stayed silent.
    EXPECT_EQ(Run("return table.concat(seen, ' ')"), "1.25 5 b3.5 b4");
    EXPECT_EQ(Run("return tostring(H.CAMERA_ROTATE_TWEEN.IsComplete)"), "true");

    // The tween is stopped before any frame runs. The list must therefore keep the four entries
    // from above, with no 'c' added.
    lua.Run("H.CameraTweenToNum(0, 1, 1, function(v) seen[#seen + 1] = 'c' end)\n"
            "H.StopCameraTweenToNum()\n",
            "stop");
    Frame(0.5);
    EXPECT_EQ(Run("return #seen .. ' ' .. tostring(H.CAMERA_ROTATE_TWEEN.IsPlaying)"), "4 false")
        << "a stopped tween keeps its place in the field and calls nothing more";
}

TEST_F(CameraScripts, HandTheCameraTargetToAFunction)
{
    // The function has to be called before DoCheckCameraTmpTargetObj returns: the next line joins
    // name to a string, which raises an error while it is nil.
    EXPECT_EQ(Run("local name\n"
                  "Game.ExpressionHelper.DoCheckCameraTmpTargetObj(function(t) name = t.gameObject.name end)\n"
                  "return name .. ' ' .. Game.ExpressionHelper.CAMERA_TEMP_TARGET"),
              "CAMERA_TEMP_TARGET CAMERA_TEMP_TARGET");
}

TEST_F(CameraScripts, FindPathsWalkAndMoveAUnitFromLua)
{
    Surface(Testing::Field(10, true));
    auto object = application->GetWorld().CreateObject("unit");
    object->SetPosition({2, 0, 5});
    object->AddComponent<Runtime::PathAgent>();
    auto unit = object->AddComponent<Game::PathAgentController>();
    // The chunk returns a setter, and calling it from C++ is how the component reaches the global
    // unit that the later chunks use.
    lua.Run<Script::Function>("return function(u) unit = u end", "keep").Call(unit);

    // Plain tables with x, y and z stand in for vectors. The results are compared as exact text,
    // which works because the walk from 2 stops at the whole number 3 and the cosine and sine of 0
    // are exactly 1 and 0.
    EXPECT_EQ(Run("local H = Game.ExpressionHelper\n"
                  "local from, to = {x = 2, y = 0, z = 5}, {x = 8, y = 0, z = 5}\n"
                  "local info = H.FindPathFromNaveMeshInfo(from, to)\n"
                  "local corners = H.FindPathFromNaveMesh(from, to)\n"
                  "local stop = H.GetCanMoveMaxDistancePositionByDir(from, 1, 0, 10, 10, 1, 0, 0)\n"
                  "local dir = H.GetOffsetDirByAngle(0)\n"
                  "return tostring(info.status == Runtime.PathStatus.PathComplete) .. ' ' ..\n"
                  "    tostring(#info.corners == #corners and #corners >= 3) .. ' ' ..\n"
                  "    tostring(H.FindPathIsCanReach(from, to)) .. ' ' .. tostring(H.IsBlockPoint({x = 5, y = 0, "
                  "z = 5}, 0.1)) .. ' ' ..\n"
                  "    stop.x .. ',' .. stop.z .. ' ' .. dir.x .. ',' .. dir.z"),
              "true true true true 3,5 1,0");

    // Sixty frames of 0.1 s at speed 3 allow 18 m. The straight line is 6 m, which leaves room for
    // the way round the block. The maxSpeed read back below shows that SetSpeed reached the agent.
    lua.Run("unit:SetSpeed(3) unit:SearchPath({x = 8, y = 0, z = 5})", "walk");
    for (int frame = 0; frame < 60; ++frame)
        application->RunFrame(0.1);
    EXPECT_EQ(Run("local agent = unit.pathAgent\n"
                  "return tostring(agent.reachedEndOfPath) .. ' ' .. agent.maxSpeed .. ' ' ..\n"
                  "    string.format('%.1f,%.1f', agent.position.x, agent.position.z)"),
              "true 3 8.0,5.0");
}
