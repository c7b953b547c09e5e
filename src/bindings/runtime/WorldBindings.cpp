// What scripts see of the world: scene objects and transforms, cameras, renderers, materials, shaders and meshes,
// colliders, animation state, and the engine layer's scene and object managers.

#include "bindings/Bindings.h"
#include "corvane/core/Facade.h"
#include "corvane/timing/ThreadManager.h"
#include "corvane/world/ObjectManager.h"
#include "corvane/world/SceneManager.h"
#include "runtime/Application.h"
#include "runtime/animation/Animation.h"
#include "runtime/graphics/Camera.h"
#include "runtime/graphics/Material.h"
#include "runtime/graphics/Mesh.h"
#include "runtime/graphics/Renderer.h"
#include "runtime/graphics/Shader.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/Scenes.h"
#include "runtime/scene/TransformHandle.h"
#include "runtime/scene/World.h"
#include "runtime/types/TypeRegistry.h"
#include "script/Class.h"

namespace Bindings
{

namespace
{

using namespace Runtime;

// Looked up at each use and never cached, so the functions below work on the world of whichever
// application is current. The functions that destroy something ask the object or component for its
// world instead.
World& CurrentWorld()
{
    return Application::Current().GetWorld();
}

// Scene objects.

std::shared_ptr<SceneObject> CreateObject(const std::string& name)
{
    return CurrentWorld().CreateObject(name);
}

// Returns a bare pointer, where CreateObject returns a shared one. It is passed on without a test,
// so whatever the world answers for an unknown name goes to the binder unchanged.
SceneObject* FindObject(const std::string& name)
{
    return CurrentWorld().Find(name);
}

// Bound as the static SceneObject.Destroy, so the object comes as an argument and may be null, in
// which case nothing happens. The object's own world does the work, so the call does not depend on
// which world is current.
void DestroyObject(SceneObject* object)
{
    if (object)
        object->GetWorld().Destroy(*object);
}

// The same pattern for a single component: null is ignored, and the world is handed the component
// itself, not the scene object that owns it.
void DestroyComponent(Component* component)
{
    if (component)
        component->GetWorld().Destroy(*component);
}

// Plain equality of the two texts, so case and spaces count: "enemy" does not match "Enemy".
bool CompareTag(SceneObject& object, const std::string& tag)
{
    return object.Tag() == tag;
}

// By the name under which the type registry knows the class, "Camera" or "Runtime.Camera"; the first live component
// of that class or of one derived from it.
std::shared_ptr<Component> GetComponentByName(SceneObject& object, const std::string& type)
{
    // An unknown name and an absent component end differently. A name the registry does not have
    // raises an ArgumentError, which brings a misspelling to light at the call; a known class with
    // no match on this object gives null, so scripts can use the call as a test.
    const auto& registry = TypeRegistry::Instance();
    const TypeInfo* wanted = registry.Find(type);
    if (!wanted)
        throw Base::ArgumentError("No component class is named " + type);
    // typeid on the dereferenced pointer yields the component's actual class, not Component. If
    // the registry has BoxCollider as derived from Collider, a search for "Collider" among a
    // camera and then a box collider passes over the first and returns the second. The list's
    // order decides between several matches. Components that are no longer alive are skipped, and
    // info is tested before IsA because a class may be missing from the registry. Enabled is not
    // asked, so a disabled component is found too.
    for (const auto& component : object.Components())
        if (const TypeInfo* info = registry.Find(typeid(*component));
            component->IsAlive() && info && info->IsA(*wanted))
            return component;
    return nullptr;
}

std::shared_ptr<Component> AddComponentByName(SceneObject& object, const std::string& type)
{
    // The registry makes objects by name without regard to what is wanted here, so the cast sorts
    // out the components. It gives null for an object of another kind, and also for a null from
    // Create, and both raise the error below. The test stands before Attach, so nothing but a
    // component is ever attached.
    auto created = std::dynamic_pointer_cast<Component>(TypeRegistry::Instance().Create(type));
    if (!created)
        throw Base::ArgumentError(type + " is no component class");
    // Attaching comes before the return, so the script receives a component that already has an
    // owner, which gameObject and transform rely on.
    object.Attach(created);
    return created;
}

// The script property is called scene, but its value is text: the scene's name and not a scene
// object.
std::string SceneName(SceneObject& object)
{
    return object.Scene();
}

// Components.

std::shared_ptr<SceneObject> ComponentObject(Component& component)
{
    // shared_from_this gives a share in the owner, so a script's reference keeps the scene object
    // in memory even after the world lets go of it. Being in memory does not mean that it is still
    // alive in the world. The cast brings the result to the SceneObject type.
    return std::static_pointer_cast<SceneObject>(component.Owner().shared_from_this());
}

// Goes by way of the owner, so component.transform and component.gameObject.transform give the
// same answer: both end in TransformObject on the same scene object.
std::shared_ptr<TransformHandle> ComponentTransform(Component& component)
{
    return component.Owner().TransformObject();
}

// Leads from a transform back to its scene object. SceneObject::TransformObject has the same name
// and goes the other way, so mind which of the two a binding names.
std::shared_ptr<SceneObject> TransformObject(TransformHandle& transform)
{
    return std::static_pointer_cast<SceneObject>(transform.Object().shared_from_this());
}

// Animation.

void PlayState1(Animator& animator, int hash)
{
    // There is one function for each number of arguments, because a pointer to a C++ function
    // carries no default arguments and the trailing ones could not be left out otherwise. From a
    // script, Play(hash) ends here, Play(hash, 0) in PlayState2 and Play(hash, 0, 0.5) in
    // PlayState3.
    animator.Play(hash);
}
void PlayState2(Animator& animator, int hash, int layer)
{
    animator.Play(hash, layer);
}
void PlayState3(Animator& animator, int hash, int layer, float normalizedTime)
{
    animator.Play(hash, layer, normalizedTime);
}

// The first of four forms without arguments. BindScene pairs each with the full method of
// ParticleSystem, so scripts may leave the arguments out and C++ fills in the defaults at the call
// made here.
void PlayParticles0(ParticleSystem& system)
{
    system.Play();
}
void PauseParticles0(ParticleSystem& system)
{
    system.Pause();
}
void StopParticles0(ParticleSystem& system)
{
    system.Stop();
}
void ClearParticles0(ParticleSystem& system)
{
    system.Clear();
}

std::shared_ptr<SkeletonAnimationState> SkeletonState(SkeletonAnimation& skeleton)
{
    // The result of this call is dropped; the shared pointer that scripts need comes from State,
    // which is read only after AnimationState has run. Keep the two in this order.
    skeleton.AnimationState();
    return skeleton.State();
}

// Physics. A hit reaches scripts as an object of its own.
class RaycastResult : public Base::Object
{
public:
    explicit RaycastResult(RaycastHit hit) : m_hit(std::move(hit)) {}
    std::shared_ptr<Collider> GetCollider() const { return m_hit.collider; }
    glm::vec3 Point() const { return m_hit.point; }
    float Distance() const { return m_hit.distance; }

private:
    // Held by value, so a result stays readable after the query is over. Its shared pointer also
    // keeps the collider in memory for as long as a script holds the result.
    RaycastHit m_hit;
};

std::shared_ptr<RaycastResult> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask)
{
    // The direction goes on as the script gave it; nothing here brings it to unit length.
    const auto hit = Physics::Raycast(CurrentWorld(), {origin, direction}, maxDistance, layerMask);
    // A miss gives null, so scripts must test the result before they read its point or distance.
    // Each hit gets a new object, and a later query does not change an earlier result.
    return hit ? std::make_shared<RaycastResult>(*hit) : nullptr;
}

// Wraps the constant in a function so that it can be a static property. Scripts can pass it as the
// fourth argument of Raycast, or leave that argument out to the same effect.
int DefaultRaycastLayers()
{
    return Physics::DefaultRaycastLayers;
}

// The form with three arguments: Raycast(origin, direction, 100) asks the same as Raycast(origin,
// direction, 100, Physics.DefaultRaycastLayers). The distance must be given in both forms.
std::shared_ptr<RaycastResult> RaycastDefaultLayers(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance)
{
    return Raycast(origin, direction, maxDistance, Physics::DefaultRaycastLayers);
}

// Cameras.

std::shared_ptr<Camera> MainCamera()
{
    // Asked anew at each read of Camera.main, so nothing kept here can go stale when the world or
    // its main camera changes.
    return Camera::Main(CurrentWorld());
}

// Meshes and materials.

std::shared_ptr<Mesh> MeshOfFilter(MeshFilter& filter)
{
    // Scripts read this as filter.mesh, which is the same mesh as filter.sharedMesh and not a
    // private copy. Editing filter.mesh therefore also changes it for anything else that uses that
    // mesh. Assigning either property runs the same SetSharedMesh.
    return filter.SharedMesh();
}

int VertexCount(Mesh& mesh)
{
    // Counts vertices, not triangles or indices: a quad of four vertices and two triangles gives
    // 4. The cast turns the container's unsigned size into a plain int.
    return static_cast<int>(mesh.Vertices().size());
}

std::shared_ptr<Material> NewMaterial(std::shared_ptr<Shader> shader)
{
    return std::make_shared<Material>(std::move(shader));
}

// Runs the copy constructor, so the result is a Material of its own: giving the copy another name
// leaves the source's name alone.
std::shared_ptr<Material> CopyMaterial(Material& source)
{
    return std::make_shared<Material>(source);
}

std::shared_ptr<Mesh> NewMesh()
{
    return std::make_shared<Mesh>();
}

// Makes a default-built block for scripts to fill and hand to a renderer's SetPropertyBlock.
std::shared_ptr<MaterialPropertyBlock> NewBlock()
{
    return std::make_shared<MaterialPropertyBlock>();
}

} // namespace

// Binds scene objects, transforms and components, and then the graphics, physics and animation
// classes built on them. The functions above are named where a C++ member does not fit as it is:
// it needs the current world, takes a class by name, has optional arguments or returns something
// that scripts cannot hold.
void BindScene(Script::State& state)
{
    Script::Namespace runtime(state, "Runtime");

    // Create, Find and Destroy are called on the class, the methods on an object. activeSelf has
    // no setter, so scripts change it through SetActive, while activeInHierarchy can only be read.
    runtime.Class<SceneObject>("SceneObject")
        .Static<&CreateObject>("Create")
        .Static<&FindObject>("Find")
        .Static<&DestroyObject>("Destroy")
        .Property<&SceneObject::Name, &SceneObject::SetName>("name")
        .Property<&SceneObject::Tag, &SceneObject::SetTag>("tag")
        .Property<&SceneObject::Layer, &SceneObject::SetLayer>("layer")
        .Property<&SceneObject::ActiveSelf>("activeSelf")
        .Property<&SceneObject::ActiveInHierarchy>("activeInHierarchy")
        .Property<&SceneObject::TransformObject>("transform")
        .Property<&SceneName>("scene")
        .Method<&SceneObject::SetActive>("SetActive")
        .Method<&CompareTag>("CompareTag")
        .Method<&GetComponentByName>("GetComponent")
        .Method<&AddComponentByName>("AddComponent");

    // Has no Component base, so it binds a gameObject of its own. Assigning parent and calling
    // SetParent use the same C++ function. The entries with a single accessor, such as lossyScale
    // and the three directions, cannot be assigned.
    runtime.Class<TransformHandle>("Transform")
        .Property<&TransformHandle::Position, &TransformHandle::SetPosition>("position")
        .Property<&TransformHandle::LocalPosition, &TransformHandle::SetLocalPosition>("localPosition")
        .Property<&TransformHandle::Rotation, &TransformHandle::SetRotation>("rotation")
        .Property<&TransformHandle::LocalRotation, &TransformHandle::SetLocalRotation>("localRotation")
        .Property<&TransformHandle::EulerAngles, &TransformHandle::SetEulerAngles>("eulerAngles")
        .Property<&TransformHandle::LocalEulerAngles, &TransformHandle::SetLocalEulerAngles>("localEulerAngles")
        .Property<&TransformHandle::LocalScale, &TransformHandle::SetLocalScale>("localScale")
        .Property<&TransformHandle::LossyScale>("lossyScale")
        .Property<&TransformHandle::Forward>("forward")
        .Property<&TransformHandle::Up>("up")
        .Property<&TransformHandle::Right>("right")
        .Property<&TransformHandle::Parent, &TransformHandle::SetParent>("parent")
        .Property<&TransformHandle::ChildCount>("childCount")
        .Property<&TransformObject>("gameObject")
        .Method<&TransformHandle::SetParent>("SetParent")
        .Method<&TransformHandle::GetChild>("GetChild")
        .Method<&TransformHandle::Find>("Find");

    // Classes that name Component as their base need not list these members again. StartRoutine is
    // not a member of Component in C++: it is a function of the CorvaneEngine layer, bound here as
    // a method so that scripts start routines on a component.
    runtime.Class<Component>("Component")
        .Static<&DestroyComponent>("Destroy")
        .Property<&ComponentObject>("gameObject")
        .Property<&ComponentTransform>("transform")
        .Property<&Component::Enabled, &Component::SetEnabled>("enabled")
        .Property<&Component::IsActiveAndEnabled>("isActiveAndEnabled")
        .Method<&CorvaneEngine::StartScriptRoutine>("StartRoutine");

    // Bound without a base, so it lists isDone and progress itself, although BindEngine gives
    // AsyncOperation entries of the same names.
    runtime.Class<SceneLoadOperation>("SceneLoadOperation")
        .Property<&SceneLoadOperation::SceneName>("sceneName")
        .Property<&SceneLoadOperation::IsDone>("isDone")
        .Property<&SceneLoadOperation::Progress>("progress");

    // Graphics.
    runtime.Class<MaterialPropertyBlock>("MaterialPropertyBlock")
        .Static<&NewBlock>("Create")
        .Property<&MaterialPropertyBlock::IsEmpty>("isEmpty")
        .Method<&MaterialPropertyBlock::SetFloat>("SetFloat")
        .Method<&MaterialPropertyBlock::GetFloat>("GetFloat")
        .Method<&MaterialPropertyBlock::SetColor>("SetColor")
        .Method<&MaterialPropertyBlock::GetColor>("GetColor")
        .Method<&MaterialPropertyBlock::SetTexture>("SetTexture")
        .Method<&MaterialPropertyBlock::GetTexture>("GetTexture")
        .Method<&MaterialPropertyBlock::Clear>("Clear");
    // sharedMaterial and material are read through different getters but written through the same
    // SetSharedMaterial, so assigning either has the same effect. The lists differ in both
    // directions: materials has a getter and a setter of its own.
    runtime.Class<Renderer, Component>("Renderer")
        .Property<&Renderer::SharedMaterial, &Renderer::SetSharedMaterial>("sharedMaterial")
        .Property<&Renderer::SharedMaterials, &Renderer::SetSharedMaterials>("sharedMaterials")
        .Property<&Renderer::GetMaterial, &Renderer::SetSharedMaterial>("material")
        .Property<&Renderer::Materials, &Renderer::SetMaterials>("materials")
        .Method<&Renderer::GetPropertyBlock>("GetPropertyBlock")
        .Method<&Renderer::SetPropertyBlock>("SetPropertyBlock");
    runtime.Class<MeshRenderer, Renderer>("MeshRenderer");
    runtime.Class<SpriteRenderer, Renderer>("SpriteRenderer")
        .Field<&SpriteRenderer::size>("size")
        .Field<&SpriteRenderer::color>("color");
    runtime.Class<MeshFilter, Component>("MeshFilter")
        .Property<&MeshFilter::SharedMesh, &MeshFilter::SetSharedMesh>("sharedMesh")
        .Property<&MeshOfFilter, &MeshFilter::SetSharedMesh>("mesh");
    runtime.Enum<CameraClearFlags>("CameraClearFlags");
    // The lens settings are plain fields, while aspect, pixelWidth and pixelHeight have no
    // setters. main belongs to the class, not to an instance.
    runtime.Class<Camera, Component>("Camera")
        .StaticProperty<&MainCamera>("main")
        .Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::orthographic>("orthographic")
        .Field<&Camera::orthographicSize>("orthographicSize")
        .Field<&Camera::nearClipPlane>("nearClipPlane")
        .Field<&Camera::farClipPlane>("farClipPlane")
        .Field<&Camera::cullingMask>("cullingMask")
        .Field<&Camera::clearFlags>("clearFlags")
        .Field<&Camera::backgroundColor>("backgroundColor")
        .Field<&Camera::depth>("depth")
        .Property<&Camera::Aspect>("aspect")
        .Property<&Camera::PixelWidth>("pixelWidth")
        .Property<&Camera::PixelHeight>("pixelHeight")
        .Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint")
        .Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint");

    // Physics.
    runtime.Class<Collider, Component>("Collider");
    runtime.Class<BoxCollider, Collider>("BoxCollider")
        .Field<&BoxCollider::center>("center")
        .Field<&BoxCollider::size>("size");
    runtime.Class<SphereCollider, Collider>("SphereCollider")
        .Field<&SphereCollider::center>("center")
        .Field<&SphereCollider::radius>("radius");
    runtime.Class<PlaneCollider, Collider>("PlaneCollider").Field<&PlaneCollider::size>("size");
    // To scripts RaycastHit is the wrapper RaycastResult, not the C++ struct of that name. Its
    // three properties have no setters, so a result cannot be altered.
    runtime.Class<RaycastResult>("RaycastHit")
        .Property<&RaycastResult::GetCollider>("collider")
        .Property<&RaycastResult::Point>("point")
        .Property<&RaycastResult::Distance>("distance");
    // The two forms differ in their number of arguments, three or four, which is what tells them
    // apart.
    runtime.StaticClass<Physics>("Physics")
        .Static<&RaycastDefaultLayers, &Raycast>("Raycast")
        .StaticProperty<&DefaultRaycastLayers>("DefaultRaycastLayers");

    // Animation.
    runtime.Class<Animator, Component>("Animator")
        .Static<&Animator::StringToHash>("StringToHash")
        .Field<&Animator::speed>("speed")
        .Property<&Animator::CurrentStateHash>("currentStateHash")
        .Method<&PlayState1, &PlayState2, &PlayState3>("Play");
    runtime.Class<ParticleSystem, Component>("ParticleSystem")
        .Property<&ParticleSystem::IsPlaying>("isPlaying")
        .Property<&ParticleSystem::IsPaused>("isPaused")
        .Property<&ParticleSystem::IsStopped>("isStopped")
        .Property<&ParticleSystem::Time>("time")
        .Method<&PlayParticles0, &ParticleSystem::Play>("Play")
        .Method<&PauseParticles0, &ParticleSystem::Pause>("Pause")
        .Method<&StopParticles0, &ParticleSystem::Stop>("Stop")
        .Method<&ClearParticles0, &ParticleSystem::Clear>("Clear");
    // The script names are capitalised and the C++ members are not, so entry.Loop in a script is
    // the member loop.
    runtime.Class<SkeletonTrackEntry>("TrackEntry")
        .Field<&SkeletonTrackEntry::animation>("Animation")
        .Field<&SkeletonTrackEntry::loop>("Loop")
        .Field<&SkeletonTrackEntry::trackTime>("TrackTime");
    // The name AnimationState serves twice: as this class, and as the property of
    // SkeletonAnimation that returns an object of it by way of SkeletonState. Both this class and
    // the component have a time scale, spelled TimeScale here and timeScale there.
    runtime.Class<SkeletonAnimationState>("AnimationState")
        .Property<&SkeletonAnimationState::TimeScale, &SkeletonAnimationState::SetTimeScale>("TimeScale")
        .Method<&SkeletonAnimationState::SetAnimation>("SetAnimation")
        .Method<&SkeletonAnimationState::GetCurrent>("GetCurrent")
        .Method<&SkeletonAnimationState::ClearTracks>("ClearTracks");
    runtime.Class<SkeletonAnimation, Component>("SkeletonAnimation")
        .Property<&SkeletonState>("AnimationState")
        .Field<&SkeletonAnimation::AnimationName>("AnimationName")
        .Field<&SkeletonAnimation::loop>("loop")
        .Field<&SkeletonAnimation::timeScale>("timeScale")
        .Method<&SkeletonAnimation::Initialize>("Initialize");
    // Adds no members, so scripts can use a cloth only as a component, for instance to switch it
    // on or off through enabled.
    runtime.Class<Cloth, Component>("Cloth");
}

// Binds the graphics assets into Runtime and then the engine layer's scene and object managers
// into CorvaneEngine. BindScene already refers to materials and meshes in its renderers and
// filters, so the two functions together describe one set of types.
void BindWorld(Script::State& state)
{
    Script::Namespace runtime(state, "Runtime");
    // Finding a shader, turning a property name into an ID and the global colours belong to the
    // class; FindPropertyIndex alone needs a shader at hand.
    runtime.Class<Shader, Asset>("Shader")
        .Static<&Shader::Find>("Find")
        .Static<&Shader::PropertyToID>("PropertyToID")
        .Static<&Shader::SetGlobalColor>("SetGlobalColor")
        .Static<&Shader::GetGlobalColor>("GetGlobalColor")
        .Method<&Shader::FindPropertyIndex>("FindPropertyIndex");
    // color stands for the material's main colour; other colours go through SetColor and GetColor.
    // Scripts make materials with Create from a shader or with Copy from another material, as no
    // constructor is bound.
    runtime.Class<Material, Asset>("Material")
        .Static<&NewMaterial>("Create")
        .Static<&CopyMaterial>("Copy")
        .Property<&Material::Name, &Material::SetName>("name")
        .Property<&Material::GetShader, &Material::SetShader>("shader")
        .Property<&Material::GetMainColor, &Material::SetMainColor>("color")
        .Property<&Material::MainTexture, &Material::SetMainTexture>("mainTexture")
        .Property<&Material::MainTextureOffset, &Material::SetMainTextureOffset>("mainTextureOffset")
        .Property<&Material::MainTextureScale, &Material::SetMainTextureScale>("mainTextureScale")
        .Method<&Material::HasProperty>("HasProperty")
        .Method<&Material::SetFloat>("SetFloat")
        .Method<&Material::GetFloat>("GetFloat")
        .Method<&Material::SetColor>("SetColor")
        .Method<&Material::GetColor>("GetColor")
        .Method<&Material::SetTexture>("SetTexture")
        .Method<&Material::GetTexture>("GetTexture");
    // vertexCount is worked out from the vertices at each read and has no setter. The normals and
    // bounds have calls of their own to recalculate them, which assigning vertices from a script
    // does not make through this binding.
    runtime.Class<Mesh, Asset>("Mesh")
        .Static<&NewMesh>("Create")
        .Property<&Mesh::Name, &Mesh::SetName>("name")
        .Property<&Mesh::Vertices, &Mesh::SetVertices>("vertices")
        .Property<&Mesh::Uv, &Mesh::SetUv>("uv")
        .Property<&Mesh::Normals, &Mesh::SetNormals>("normals")
        .Property<&Mesh::Triangles, &Mesh::SetTriangles>("triangles")
        .Property<&VertexCount>("vertexCount")
        .Method<&Mesh::RecalculateNormals>("RecalculateNormals")
        .Method<&Mesh::RecalculateBounds>("RecalculateBounds")
        .Method<&Mesh::Clear>("Clear");

    using CorvaneEngine::ObjectManager;
    using CorvaneEngine::SceneManager;
    Script::Namespace corvane(state, "CorvaneEngine");
    corvane.Enum<CorvaneEngine::SCENE_PROTOCOL>("SCENE_PROTOCOL");
    // BindGameLua names this class as the base of __SceneManager, which adds no members, so the
    // scene operations that scripts see on the game's manager are the ones listed here.
    corvane.Class<SceneManager, CorvaneEngine::Manager>("SceneManager")
        .Method<&SceneManager::LoadScene>("LoadScene")
        .Method<&SceneManager::UnloadScene>("UnloadScene")
        .Method<&SceneManager::CleanupAllScenes>("CleanupAllScenes")
        .Method<&SceneManager::GetActiveScene>("GetActiveScene")
        .Method<&SceneManager::SetActiveScene>("SetActiveScene")
        .Method<&SceneManager::FocusToView>("FocusToView")
        .Method<&SceneManager::FocusToWorld>("FocusToWorld")
        .Method<&SceneManager::ResetActivatedScene>("ResetActivatedScene")
        .Method<&SceneManager::Initialize>("Initialize")
        .Method<&SceneManager::Cleanup>("Cleanup")
        .Method<&SceneManager::Dump>("Dump")
        .Method<&SceneManager::Execute>("Execute");
    // The three camera properties have no setters, so scripts use the main camera but cannot
    // replace it here. The game's __ObjectManager has this class as its base and adds further
    // camera, layer and sprite calls.
    corvane.Class<ObjectManager, CorvaneEngine::Manager>("ObjectManager")
        .Property<&ObjectManager::MainCamera>("MainCamera")
        .Property<&ObjectManager::MainCameraParent>("MainCameraParent")
        .Property<&ObjectManager::MainCameraComponent>("MainCameraComponent")
        .Method<&ObjectManager::LoadObject>("LoadObject")
        .Method<&ObjectManager::LoadObjectAsync>("LoadObjectAsync")
        .Method<&ObjectManager::UnloadObject>("UnloadObject")
        .Method<&ObjectManager::CreateViewSceneObject>("CreateViewSceneObject")
        .Method<&ObjectManager::CreateWorldSceneObject>("CreateWorldSceneObject")
        .Method<&ObjectManager::CreateWorldSceneObject_Monster>("CreateWorldSceneObject_Monster")
        .Method<&ObjectManager::GetGroundHeightOnTargetPosition>("GetGroundHeightOnTargetPosition")
        .Method<&ObjectManager::Initialize>("Initialize")
        .Method<&ObjectManager::Cleanup>("Cleanup")
        .Method<&ObjectManager::Dump>("Dump");
}

} // namespace Bindings
