#pragma once

#include <string>

namespace CorvaneEngine
{

/// The device's language as a two-letter code, the device's own texts, and the layer numbers and tag names of the kinds
/// of scene objects. The host itself uses only the tags "MainCamera" and "Ground"; the rest name scene data.
class Context
{
public:
    // The codes that the scripts expect; German and Spanish are "GE" and "SP", not the ISO codes.
    static constexpr const char* LANGUAGE_CHINESE = "CN";
    static constexpr const char* LANGUAGE_ENGLISH = "EN";
    static constexpr const char* LANGUAGE_JAPANESE = "JP";
    static constexpr const char* LANGUAGE_FRENCH = "FR";
    static constexpr const char* LANGUAGE_GERMAN = "GE";
    static constexpr const char* LANGUAGE_ITALY = "IT";
    static constexpr const char* LANGUAGE_KOREA = "KR";
    static constexpr const char* LANGUAGE_RUSSIA = "RU";
    static constexpr const char* LANGUAGE_SPANISH = "SP";

    static constexpr int LAYER_DEFAULT = 0;
    static constexpr int LAYER_GUI = 11;
    static constexpr int LAYER_GUI_MODEL = 12;
    static constexpr int LAYER_GROUND = 13;
    static constexpr int LAYER_OBSTRUCTOR = 14;
    static constexpr int LAYER_SKYBOX = 15;
    static constexpr int LAYER_PARTICLE = 16;
    static constexpr int LAYER_ILLUMINATION = 19;
    static constexpr int LAYER_PLAYER = 21;
    static constexpr int LAYER_PARTNER = 22;
    static constexpr int LAYER_NPC = 23;
    static constexpr int LAYER_MONSTER = 24;
    static constexpr int LAYER_WANDERER = 25;
    static constexpr int LAYER_SCENE_PLAYER = 26;
    static constexpr int LAYER_SCENE_PARTNER = 27;
    static constexpr int LAYER_SCENE_NPC = 28;
    static constexpr int LAYER_SCENE_MONSTER = 29;
    static constexpr int LAYER_SCENE_WANDERER = 30;

    static constexpr const char* TAG_CAMERA = "Camera";
    static constexpr const char* TAG_MAIN_CAMERA = "MainCamera";
    static constexpr const char* TAG_MAIN_CAMERA_PARENT = "MainCameraParent";
    static constexpr const char* TAG_GROUND = "Ground";
    static constexpr const char* TAG_OBSTRUCTOR = "Obstructor";
    static constexpr const char* TAG_SKYBOX = "Skybox";
    static constexpr const char* TAG_PARTICLE = "Particle";
    static constexpr const char* TAG_ILLUMINATION = "Illumination";
    static constexpr const char* TAG_PLAYER = "Player";
    static constexpr const char* TAG_PARTNER = "Partner";
    static constexpr const char* TAG_NPC = "Npc";
    static constexpr const char* TAG_MONSTER = "Monster";
    static constexpr const char* TAG_WANDERER = "Wanderer";

    /// "CN" for every kind of Chinese, "FR", "GE", "IT", "JP", "KR", "RU", "SP" for those languages, "EN" for all
    /// others.
    static std::string CurrentLanguage();

    static std::string GetDeviceModel();
    static std::string GetDeviceName();
    static std::string GetDeviceUniqueIdentifier();

    /// The code of a system language given by its English name, as `CurrentLanguage` maps it.
    static std::string LanguageCode(const std::string& systemLanguage);
};

} // namespace CorvaneEngine
