#pragma once

#include "script/Reference.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Runtime
{
class NavigationPath;
class SceneObject;
class Shader;
class TransformHandle;
class Tween;
class WebRequest;
} // namespace Runtime

namespace UiKit
{
class NTexture;
}

namespace Game
{

/// The class-wide helpers that scripts call, and that the shell's start-up uses too. Each group of operations has
/// its own source file: ExpressionHelperFiles.cpp holds the file and checksum operations.
///
/// Paths are full file-system paths. The operations whose failure a caller must see raise `Base::FileError`; the
/// others log a warning made of the operation's name, "==" and the error, and return. Main thread only.
class ExpressionHelper
{
public:
    // Files and checksums.

    /// Replaces the file with the bytes; an empty or absent path does nothing. Raises, also for a folder that does
    /// not exist, which it does not create.
    static void WriteAllBytesToFile(const std::optional<std::string>& path, const std::string& bytes);
    /// Moves the file over the destination, creating its folder. Raises, and a missing source leaves the
    /// destination as it was.
    static void MoveFileByPath(const std::string& srcFile, const std::string& destFile);
    /// Deletes the file when it exists. Raises.
    static void DeleteFileByPath(const std::string& path);
    /// "jar:file:///" + the application data folder + "!/assets/", on every platform.
    static std::string GetPlatFormStreamingAssetsPath();
    /// MD5 of the text's UTF-8 bytes, 32 lower-case hex digits.
    static std::string GetMD5Hash(const std::string& input);
    /// MD5 of the file, read only; the empty text when there is no file. A failed read raises `Base::FileError`
    /// with "md5file() fail, error:" before the reason.
    static std::string GetFileMD5(const std::string& file);
    /// The file's length; 0 when there is none.
    static std::int64_t GetFileSize(const std::string& file);
    /// False for an empty or absent path.
    static bool IsFileExists(const std::optional<std::string>& path);
    /// Logs its failure as "DeleteFile==...".
    static void DeleteFile(const std::string& path);
    /// Copies over the destination, creating its folder; nothing when either path is empty. Logs its failure as
    /// "CopyFile==...".
    static void CopyFile(const std::string& srcpath, const std::string& destpath);
    /// Creates the folder that would hold `path`. Logs its failure as "CreateFileDirectory==...".
    static void CreateFileDirectory(const std::string& path);
    /// Replaces the file with the text, UTF-8 without a byte-order mark, in one step: a failure leaves the old file.
    /// Logs its failure as "WriteAllTextByPath==...".
    static void WriteAllTextByPath(const std::string& path, const std::string& contents);
    /// Deletes the data folder, so that the next start extracts the packaged resources again; never a folder that
    /// is or holds the packaged content. Logs its failure at information level as "e=...".
    static void DelExtractData();

    // Streaming textures.

    /// Writes the body of a finished web request to the file; nothing without a request or a path. Raises.
    static void WriteAllBytesToFileByWWW(const std::string& path, const std::shared_ptr<Runtime::WebRequest>& www);
    /// Loads the packaged streaming asset `url` as a UI texture and calls `lf` with it, or with nothing when it
    /// cannot; the routine runs on the resource manager.
    static void LuaGetAssetsUiTextureByUrl(const std::string& url, Script::Function lf);
    /// The same for host code: `ac` receives the texture or none.
    static void GetAssetsUiTextureByUrl(const std::string& url,
                                        std::function<void(const std::shared_ptr<UiKit::NTexture>&)> ac);

    // Materials and shaders on characters (ExpressionHelperMaterials.cpp). The rim pair works on each renderer's
    // shared materials, the matcap pair on its own copies, so that other objects' materials stay as they are.

    /// Looked up through the GUI manager on first use and kept.
    static inline std::shared_ptr<Runtime::Shader> RIM_SHADER;
    static constexpr const char* RIM_SHADER_NAME = "Transparent/Rim";
    static inline std::string RIM_MAT_NAME = "rim_mat";
    static inline std::string MAT_CAP_SHADER_NAME = "MatCap/Mask/Bumped/Textured Multiply";
    static inline std::string MAT_CAP_XRAYEFFECT_SHADER_NAME = "MatCap/Mask/TexturedMultiplyXRayEffect";

    static void SetPlayerXRayShaderName(const std::string& name, const std::string& xrayname);
    /// Appends a new rim material of its own to each enabled renderer under `obj`; nothing without the rim shader.
    static void AddRimMaterials(Runtime::SceneObject* obj);
    /// Removes the last shared material of each enabled renderer under `obj` when it is named `RIM_MAT_NAME`.
    static void RemoveRimMaterials(Runtime::SceneObject* obj);
    /// Gives the own copies on the matcap shader the x-ray shader; a shader that is not found changes nothing.
    static void ReplaceMatCapXRayEffectShader(Runtime::SceneObject* obj);
    static void RestoreMatCapShader(Runtime::SceneObject* obj);

    // Animation and effects (ExpressionHelperWorld.cpp). Each reaches inactive descendants too, but for the animator
    // play, and does nothing without an object.

    static void SetAnimatorEnable(Runtime::SceneObject* go, bool enable);
    static void PauseAnimator(Runtime::SceneObject* go, bool pause);
    /// Plays state hash 0 on the animators of the active objects under `go`.
    static void ObjectAllAnimatorPlay(Runtime::SceneObject* go);
    /// Clears each system with its children, then plays or stops it.
    static void SetParticleSystemEnable(Runtime::SceneObject* go, bool enable);
    static void PauseParticleSystem(Runtime::SceneObject* go, bool pause);
    /// Builds each skeletal animation's state again, or clears all its tracks.
    static void SetSkeletonAnim(Runtime::SceneObject* go, bool enable);
    static void PauseSkeletonAnim(Runtime::SceneObject* go, bool pause);
    static void PauseSkillAnimatorAndPs(Runtime::SceneObject* go, bool pause);
    static void SetSkillAnimatorAndPs(Runtime::SceneObject* go, bool enable);
    /// Switches off every cloth on the active objects; `type` is not read.
    static void CloseMainCameraEffect(int type);

    // Scene objects by name (ExpressionHelperWorld.cpp): a name is looked up among the active objects.

    static inline std::string SCENE_ROOT_NAME = "scene_root";
    static void SetSceneRootObjName(const std::string& name) { SCENE_ROOT_NAME = name; }
    static Runtime::SceneObject* GetSceneRootObj();
    static Runtime::SceneObject* GetObjByName(const std::string& rootname);
    /// The first object of that name under the root, inactive ones included, the root first.
    static Runtime::SceneObject* GetChildObjByName(const std::string& rootname, const std::string& name);
    /// Every object under the root, inactive ones and the root included, whose name is `name`, contains it or
    /// starts with it, is switched; all are found before any is.
    static void SetObjsActiveByFullName(const std::string& rootname, const std::string& name, bool isActive);
    static void SetObjsActiveByContainName(const std::string& rootname, const std::string& name, bool isActive);
    static void SetObjsActiveByContainName(Runtime::SceneObject* root, const std::string& name, bool isActive);
    static void SetObjsActiveByBeginName(const std::string& rootname, const std::string& name, bool isActive);
    static void SetObjsActiveByBeginName(Runtime::SceneObject* root, const std::string& name, bool isActive);
    static void SetLightMapDataValue() {}

    // Miscellaneous (ExpressionHelperWorld.cpp).

    /// The absolute name hash of the first network interface's hardware address; 0 without one.
    static std::int32_t GetUniID();
    /// Collects Lua's garbage, empties the sound manager's clip cache and collects again.
    static void CleanUp();
    /// Makes the scene object "SdkManager" with an SDK manager on it, unless an active one exists.
    static void AddSdkTargetObj();
    // Navigation, movement and the camera (ExpressionHelperNavigation.cpp). The queries use the world's navigation
    // mesh over every area; without a mesh there is no path and every point is blocked. The ground is x–z.

    /// The path between the two points, heights included; the path object whatever the query answered.
    static std::shared_ptr<Runtime::NavigationPath> FindPathFromNaveMeshInfo(const glm::vec3& srcPos,
                                                                             const glm::vec3& dstPos);
    /// The corners of the path between the points laid on the ground (height 0); the start alone, with its height,
    /// when both share x and z or the path has no corners.
    static std::vector<glm::vec3> FindPathFromNaveMesh(const glm::vec3& srcPos, const glm::vec3& dstPos);
    /// Whether the path query between the points, heights included, found a path (also a partial one).
    static bool FindPathIsCanReach(const glm::vec3& srcPos, const glm::vec3& dstPos);
    /// True when no point of the mesh lies within `width` of the start laid on the ground.
    static bool IsBlockPoint(const glm::vec3& srcPos, float width);

    /// How far a unit can walk from `srcPos` along the ground direction (`x`, `z`) in steps of `factor`, staying in the
    /// rectangle `beginx`..`mapwidth` × `beginz`..`mapheight` (bounds included) and on the mesh: the last step point
    /// that passed, at height 0; the start itself for the direction (0, 0). A step that cannot move the unit (no
    /// `factor` above 0, a direction too short to have one, a step that is not finite or too small to change the
    /// position) ends the walk where it stands.
    static glm::vec3 GetCanMoveMaxDistancePositionByDir(const glm::vec3& srcPos, float x, float z, float mapwidth,
                                                        float mapheight, float factor, float beginx, float beginz);
    /// The same walk directly away from `dstPos`; `srcPos` unchanged when both share x and z.
    static glm::vec3 GetCanMoveMaxDistancePosition(const glm::vec3& srcPos, const glm::vec3& dstPos, float mapwidth,
                                                   float mapheight, float factor, float beginx, float beginz);
    /// The walk along the stick direction; when it does not move, along directions turned by `offsetangle` degrees
    /// to either side, one more each try while the try number is at most `maxnum`. The first walk that moved, else
    /// the first walk's result.
    static glm::vec3 GetJoyStickCanMoveMaxDistancePositionByDir(const glm::vec3& srcPos, float x, float z,
                                                                float mapwidth, float mapheight, float offsetangle,
                                                                float maxnum, float factor, float beginx, float beginz);
    /// (cos a, 0, sin a) for `angle` in degrees from +x toward +z.
    static glm::vec3 GetOffsetDirByAngle(float angle);

    /// Kills the camera tween that runs, then tweens a number from `a` to `b` over `durtime` seconds, in and out
    /// quadratically, calling `lf` with it after every frame's step. The Lua function is released when the tween
    /// completes or is killed.
    static void CameraTweenToNum(float a, float b, float durtime, Script::Function lf);
    /// Kills the camera tween without completing it; `CAMERA_ROTATE_TWEEN` keeps the killed tween.
    static void StopCameraTweenToNum();
    /// The camera tween last started, or none.
    static std::shared_ptr<Runtime::Tween> CAMERA_ROTATE_TWEEN();
    static void SetCAMERA_ROTATE_TWEEN(std::shared_ptr<Runtime::Tween> tween);
    /// The name of the camera's temporary target object.
    static constexpr const char* CAMERA_TEMP_TARGET = "CAMERA_TEMP_TARGET";
    /// Calls `lf` with the transform of the camera's temporary target, then releases it.
    static void DoCheckCameraTmpTargetObj(Script::Function lf);
    /// The transform of the active object named `CAMERA_TEMP_TARGET`, made empty and kept across scene loads when
    /// there is none.
    static std::shared_ptr<Runtime::TransformHandle> DoGetCameraTmpTargetObj();
};

} // namespace Game
