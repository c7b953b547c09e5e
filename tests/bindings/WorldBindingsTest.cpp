// Scripts build and move scene objects, draw with materials, cast rays, switch animation state and load scenes through
// the engine layer; every wrong call is a Lua error that names the member.

#include "base/Zip.h"
#include "bindings/Bindings.h"
#include "bindings/Modules.h"
#include "corvane/EngineFixture.h"
#include "game/managers/GameManagers.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/physics/Collider.h"
#include "script/State.h"

namespace
{

// Testing::Engine supplies the world, the facade and the temporary folder. The Lua state is a
// member of the derived fixture, so C++ destroys it before that base, and Lua's hold on scene
// objects ends while the engine still exists.
struct WorldScript : Testing::Engine
{
    Script::State lua;

    WorldScript()
    {
        // GoogleTest constructs a new fixture for every test, so this registration runs repeatedly
        // in one process, while the bindings go into a new state each time.
        Bindings::RegisterModules();
        Bindings::BindAll(lua);
    }

    // The chunk must return something that reads as a string, so chunks run just for their effect
    // end in return ''. Locals end with the chunk, while globals and scene objects stay, so later
    // chunks look objects up again by name.
    std::string Run(const std::string& chunk) { return lua.Run<std::string>(chunk, "test"); }

    // Turns a Lua error into text, so that a test can search the message instead of catching an
    // exception. A raising chunk gives "false " and the message; one that finishes without a
    // return value gives "true nil".
    std::string Attempt(const std::string& chunk)
    {
        // The chunk is pasted in front of " end)" on the same line, so a chunk that ended in a Lua
        // line comment would swallow the closing part. Both results go through tostring because
        // Lua cannot concatenate a boolean or nil.
        return Run("local ok, message = pcall(function() " + chunk +
                   " end) return tostring(ok) .. ' ' .. tostring(message)");
    }

    // A bundle here is a plain zip archive placed in the data folder. The name is used as given,
    // so callers include the extension where the bundle has one.
    void Bundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) const
    {
        Base::ZipWriter zip;
        for (const auto& [entry, content] : entries)
            zip.Add(entry, content);
        folder.Write("home/files/zentha/" + name, zip.Finish());
    }
};

} // namespace

// The second chunk reuses 'unit', which still stands at y 2. With an orthographic half height of
// 4, the screen's top row at 1920 maps to y 2 + 4 = 6.
TEST_F(WorldScript, BuildsAndMovesObjectsThroughTheirTransforms)
{
    // The arm's local offset (0, 1, 0) is doubled by the parent's scale to (0, 2, 0). A turn about
    // y leaves it alone, so the arm ends at (1, 2 + 2, 3) = (1, 4, 3), although rotation and scale
    // were set after the offset. The inactive arm is nil for the scene-wide Find but is still
    // found through its parent's transform. The angle is rounded because it may come back slightly
    // off 90.
    EXPECT_EQ(
        Run("local S = Runtime.SceneObject\n"
            "local unit = S.Create('unit')\n"
            "local arm = S.Create('arm')\n"
            "arm.transform:SetParent(unit.transform)\n"
            "unit.transform.position = {x = 1, y = 2, z = 3}\n"
            "arm.transform.localPosition = {x = 0, y = 1, z = 0}\n"
            "unit.transform.eulerAngles = {x = 0, y = 90, z = 0}\n"
            "unit.transform.localScale = {x = 2, y = 2, z = 2}\n"
            "local p = arm.transform.position\n"
            "local e = unit.transform.eulerAngles\n"
            "arm:SetActive(false)\n"
            "return string.format('%g %g %g %g %s %s %d %s %s %s', p.x, p.y, p.z, math.floor(e.y + 0.5),\n"
            "    tostring(S.Find('arm')), unit.transform:Find('arm').gameObject.name, unit.transform.childCount,\n"
            "    tostring(arm.activeInHierarchy), tostring(unit.transform == unit.transform),\n"
            "    arm.transform.parent.gameObject.name)"),
        "1 4 3 90 nil arm 1 false true unit");

    // Components by the registry's name, and their own members.
    EXPECT_EQ(Run("local unit = Runtime.SceneObject.Find('unit')\n"
                  "local camera = unit:AddComponent('Camera')\n"
                  "camera.orthographic = true\n"
                  "camera.orthographicSize = 4\n"
                  "local top = camera:ScreenToWorldPoint({x = 540, y = 1920, z = 1})\n"
                  "return string.format('%s %s %g %s', tostring(unit:GetComponent('Runtime.Camera') == camera),\n"
                  "    tostring(unit:GetComponent('BoxCollider')), math.floor(top.y * 1000 + 0.5) / 1000,\n"
                  "    camera.gameObject.name)"),
              "true nil 6 unit");

    // rfind with position 0 can match at the start alone, so this is a prefix test: the call must
    // fail, whatever its message says.
    EXPECT_EQ(Attempt("Runtime.SceneObject.Find('unit'):GetComponent('NoSuchClass')").rfind("false ", 0), 0u);
    // Here arm is a Transform, kept in a local while its object is destroyed. GetChild(0) reaches
    // it although the object is inactive. Reading the stale handle must give a Lua error that
    // names the property, not a value.
    const std::string destroyed = Attempt("local arm = Runtime.SceneObject.Find('unit').transform:GetChild(0)\n"
                                          "Runtime.SceneObject.Destroy(arm.gameObject)\n"
                                          "return arm.position");
    EXPECT_NE(destroyed.find("Transform.position"), std::string::npos) << destroyed;
    // Index 5 is out of range whether or not the destroyed arm still counts as a child. In these
    // messages a method is named with a colon, a property or a plain function with a dot.
    EXPECT_NE(Attempt("Runtime.SceneObject.Find('unit').transform:GetChild(5)").find("Transform:GetChild"),
              std::string::npos);
}

TEST_F(WorldScript, DrawsWithMaterialsMeshesAndPropertyBlocks)
{
    // Reading renderer.material gives the renderer its own copy: it keeps the colour (g 0.5) and
    // takes the new _Arc, while the shared material's _Arc stays 0. The block is read back through
    // a second one, which shows that the renderer holds the values. Triangle indices count from 0
    // but Lua lists from 1, hence normals[1]. The normal is (0,1,0) x (1,1,0) = (0,0,-1), so its z
    // is -1.
    EXPECT_EQ(Run("local R = Runtime\n"
                  "local shader = R.Shader.Find('Standard')\n"
                  "local shared = R.Material.Create(shader)\n"
                  "shared.name = 'skin'\n"
                  "shared:SetColor('_Color', {r = 1, g = 0.5, b = 0, a = 1})\n"
                  "local object = R.SceneObject.Create('body')\n"
                  "local renderer = object:AddComponent('MeshRenderer')\n"
                  "local filter = object:AddComponent('MeshFilter')\n"
                  "renderer.sharedMaterials = {shared}\n"
                  "local own = renderer.material\n"
                  "own:SetFloat('_Arc', 0.25)\n"
                  "local block = R.MaterialPropertyBlock.Create()\n"
                  "block:SetFloat('_FlashAmount', 1)\n"
                  "renderer:SetPropertyBlock(block)\n"
                  "local back = R.MaterialPropertyBlock.Create()\n"
                  "renderer:GetPropertyBlock(back)\n"
                  "local mesh = R.Mesh.Create()\n"
                  "mesh.vertices = {{x = 0, y = 0, z = 0}, {x = 0, y = 1, z = 0}, {x = 1, y = 1, z = 0}}\n"
                  "mesh.triangles = {0, 1, 2}\n"
                  "mesh:RecalculateNormals()\n"
                  "filter.sharedMesh = mesh\n"
                  "R.Shader.SetGlobalColor('_Tint', {r = 0.5, g = 0.5, b = 0.5, a = 1})\n"
                  "return string.format('%s %s %g %g %g %g %d %g %g', own.name, tostring(own == shared),\n"
                  "    shared:GetFloat('_Arc'), own:GetFloat('_Arc'), own.color.g, back:GetFloat('_FlashAmount'),\n"
                  "    filter.mesh.vertexCount, filter.mesh.normals[1].z, R.Shader.GetGlobalColor('_Tint').r)"),
              "skin (Instance) false 0 0.25 0.5 1 3 -1 0.5");
    // Two indices make no whole triangle, so the assignment itself has to raise.
    EXPECT_NE(Attempt("Runtime.Mesh.Create().triangles = {0, 1}").find("Mesh.triangles"), std::string::npos);
    // Create(nil) has to succeed here, otherwise the message would not name SetColor. The colour
    // passed lacks g, b and a.
    EXPECT_NE(Attempt("Runtime.Material.Create(nil):SetColor('_Color', {r = 1})").find("Material:SetColor"),
              std::string::npos);
}

TEST_F(WorldScript, CastsRaysAndSwitchesAnimationState)
{
    // The plane lies at y 5, so a ray going down from y 50 meets it after 45 of its 100 units, and
    // the same ray pointed up returns nil. Pausing sets the animator's speed and the skeleton's
    // TimeScale to 0 but keeps the track, so 'run' is still current. Play comes after the pause to
    // show that starting a state does not set the speed going again.
    EXPECT_EQ(Run("local R = Runtime\n"
                  "local ground = R.SceneObject.Create('ground')\n"
                  "ground.tag = 'Ground'\n"
                  "ground.transform.position = {x = 0, y = 5, z = 0}\n"
                  "ground:AddComponent('PlaneCollider')\n"
                  "local hit = R.Physics.Raycast({x = 1, y = 50, z = 1}, {x = 0, y = -1, z = 0}, 100)\n"
                  "local miss = R.Physics.Raycast({x = 1, y = 50, z = 1}, {x = 0, y = 1, z = 0}, 100)\n"
                  "local unit = R.SceneObject.Create('unit')\n"
                  "local animator = unit:AddComponent('Animator')\n"
                  "local sparks = unit:AddComponent('ParticleSystem')\n"
                  "local skeleton = unit:AddComponent('SkeletonAnimation')\n"
                  "skeleton.AnimationState:SetAnimation(0, 'run', true)\n"
                  "Game.ExpressionHelper.PauseSkillAnimatorAndPs(unit, true)\n"
                  "animator:Play(R.Animator.StringToHash('Attack'))\n"
                  "return string.format('%g %s %s %g %s %g %s', hit.point.y, hit.collider.gameObject.tag,\n"
                  "    tostring(miss), animator.speed, tostring(sparks.isPaused), skeleton.AnimationState.TimeScale,\n"
                  "    skeleton.AnimationState:GetCurrent(0).Animation)"),
              "5 Ground nil 0 true 0 run");
    // The direction is text where a vector is expected, and the error must come from the binding
    // under the name that the script used.
    EXPECT_NE(Attempt("Runtime.Physics.Raycast({x = 0, y = 0, z = 0}, 'down', 1)").find("Physics.Raycast"),
              std::string::npos);
}

TEST_F(WorldScript, UsesTheObjectHelpersAndTheEncoder)
{
    // The first helper takes the root by name and switches off both children; the second takes the
    // object itself and must reach b while it is inactive. '1A' is read as hexadecimal: 1 * 16 +
    // 10 = 26. Code point 128512 lies above 65535, so its UTF-8 form has 4 bytes, which is what #
    // counts.
    EXPECT_EQ(Run("local H = Game.ExpressionHelper\n"
                  "local S = Runtime.SceneObject\n"
                  "local root = S.Create('scene_root')\n"
                  "local a = S.Create('npc_a')\n"
                  "local b = S.Create('npc_b')\n"
                  "a.transform:SetParent(root.transform)\n"
                  "b.transform:SetParent(root.transform)\n"
                  "H.SetObjsActiveByContainName('scene_root', 'npc', false)\n"
                  "local off = tostring(a.activeSelf) .. tostring(b.activeSelf)\n"
                  "H.SetObjsActiveByBeginName(root, 'npc_b', true)\n"
                  "local e = Game.Encoder()\n"
                  "return off .. ' ' .. tostring(b.activeSelf) .. ' ' .. H.GetSceneRootObj().name .. ' ' ..\n"
                  "    H.GetChildObjByName('scene_root', 'npc_a').name .. ' ' .. e:ConvertToInt32('1A') .. ' ' ..\n"
                  "    #e:ConvertFromUtf32(128512)"),
              "falsefalse true scene_root npc_a 26 4");
    EXPECT_NE(Attempt("Game.Encoder():ConvertToInt32('xyz')").find("Encoder:ConvertToInt32"), std::string::npos);
    // The helpers accept a root as a name or as an object, and the number 42 is neither.
    EXPECT_NE(Attempt("Game.ExpressionHelper.SetObjsActiveByBeginName(42, 'a', true)")
                  .find("ExpressionHelper.SetObjsActiveByBeginName"),
              std::string::npos);
}

TEST_F(WorldScript, LoadsAScenesBundleThroughTheSceneManager)
{
    Runtime::RegisterMediaAssetKinds();
    // The manifest is itself an entry of a bundle, the one named StreamingAssets, and it has to
    // list arena.assetpack under its full file name. The script later asks for plain 'arena'.
    Bundle("StreamingAssets", {{"AssetBundleManifest.json", R"({"arena.assetpack":[]})"}});
    // The pillar is given no position, so its box of height 10 is centred on the origin and
    // reaches from y -5 to y 5. That top is the ground height expected below.
    Bundle("arena.assetpack", {{"Arena.scene", R"({"objects":[{"name":"pillar","tag":"Ground",
                               "components":[{"class":"BoxCollider","size":[2,10,2]}]}]})"}});
    Boot();
    Run("local F = CorvaneEngine.Facade.SharedInstance()\n"
        "F.SceneManager:LoadScene('r1', 'Arena', 'arena')\n"
        "return ''");
    // The load goes on over several frames, so the result is read after a fixed number of them. A
    // load that needed more than 8 would fail the checks below.
    for (int i = 0; i < 8; ++i)
        Frame();
    EXPECT_EQ(Run("local F = CorvaneEngine.Facade.SharedInstance()\n"
                  "local objects = F.ObjectManager\n"
                  "return F.SceneManager:GetActiveScene() .. ' ' .. objects.MainCamera.name .. ' ' ..\n"
                  "    objects.MainCameraComponent.orthographicSize .. ' ' ..\n"
                  "    objects:GetGroundHeightOnTargetPosition({x = 0, y = 0, z = 0}) .. ' ' ..\n"
                  "    CorvaneEngine.SCENE_PROTOCOL.PROGRESS"),
              "Arena MainCamera 11 5 12");
    // A nil scene name must be refused by the call itself, with the member's name, rather than
    // during a later frame.
    EXPECT_NE(Attempt("CorvaneEngine.Facade.SharedInstance().SceneManager:LoadScene('r2', nil, 'x')")
                  .find("SceneManager:LoadScene"),
              std::string::npos);
}

TEST_F(WorldScript, TemplatesGiveTheirBundleBackEvenWhenTheFunctionRaises)
{
    Runtime::RegisterMediaAssetKinds();
    Bundle("StreamingAssets", {{"AssetBundleManifest.json", R"({"units.assetpack":[]})"}});
    Bundle("units.assetpack", {{"hero.template", R"({"name":"hero"})"}});
    Boot();
    // Boot has already put a resource manager under this name. It is taken out first, so that the
    // game's own class answers to the name from here on, for the script as well.
    facade->RemoveManager(CorvaneEngine::Constant::RESOURCE_MANAGER);
    const auto resources =
        facade->RegisterManager<Game::GameResourceManager>(CorvaneEngine::Constant::RESOURCE_MANAGER);
    // This manager was registered after Boot, so the test starts it by hand before the script asks
    // it for anything.
    resources->Startup();
    // heard is a global so that a later chunk can read it. It is set before error is raised, which
    // proves that the function ran and received its list.
    Run("heard = 0\n"
        "local R = CorvaneEngine.Facade.SharedInstance().ResourceManager\n"
        "R:LoadTemplates('units', {'hero'}, function(list) heard = #list error('broken') end, true)\n"
        "return ''");
    // The call holds the bundle as soon as it returns, while the load is still under way. Without
    // this check the final count of 0 could also mean that no reference was ever taken.
    EXPECT_EQ(resources->ReferenceCount("units"), 1);
    // The function raises during one of these frames. The error must not come out of Frame(),
    // since an escaping exception would fail the test.
    for (int i = 0; i < 6; ++i)
        Frame();
    // One template was asked for, so the list has length 1. This has to hold for the count below
    // to say anything about the raising path.
    EXPECT_EQ(lua.Run<int>("return heard", "heard"), 1);
    EXPECT_EQ(resources->ReferenceCount("units"), 0);
}

TEST_F(WorldScript, DrivesTheGamesCameraAndPresentationComponents)
{
    Boot();
    // The same exchange as for the resource manager: the name is freed, then given to the game's
    // class, which has the camera and sprite members used below.
    facade->RemoveManager(CorvaneEngine::Constant::OBJECT_MANAGER);
    facade->RegisterManager<Game::GameObjectManager>(CorvaneEngine::Constant::OBJECT_MANAGER);
    Frame();
    // The sprite's y size is the 3 given to ChangeSpriteSize. The damped step is checked just for
    // lying strictly between start and target, because its exact length depends on the frame's
    // duration.
    EXPECT_EQ(Run("local objects = CorvaneEngine.Facade.SharedInstance().ObjectManager\n"
                  "objects:SetCameraFieldView(50)\n"
                  "local unit = Runtime.SceneObject.Create('unit')\n"
                  "local sprite = unit:AddComponent('SpriteRenderer')\n"
                  "objects:ChangeSpriteSize(unit, 2, 3)\n"
                  "objects:ChangeAllLayer(unit, 9)\n"
                  "local ring = unit:AddComponent('SkillRangeIndicator')\n"
                  "ring:Show(90, 3)\n"
                  "local hurt = unit:AddComponent('HurtEffect')\n"
                  "hurt:InitEffect(2)\n"
                  "hurt:StartEffect()\n"
                  "local scroll = unit:AddComponent('UVmove_tile')\n"
                  "scroll.m_SpeedU = 1\n"
                  "local step = objects:CameraPositionSmoothDamp({x = 0, y = 0, z = 0}, {x = 1, y = 0, z = 0}, 0.3)\n"
                  "return string.format('%g %g %d %g %s %s %s', objects.MainCameraComponent.fieldOfView, "
                  "sprite.size.y, unit.layer, unit.transform.localScale.x,\n"
                  "    tostring(hurt.isDo), tostring(step.x > 0 and step.x < 1), tostring(scroll.Tile))"),
              "50 3 9 3 true true true");
    // The message carries the bound class's name, which starts with two underscores, and not the
    // facade's property name ObjectManager.
    EXPECT_NE(Attempt("CorvaneEngine.Facade.SharedInstance().ObjectManager:SetCameraSize('big', 1, 1)")
                  .find("__ObjectManager:SetCameraSize"),
              std::string::npos);
}
