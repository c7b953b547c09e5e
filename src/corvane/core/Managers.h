#pragma once

// Every manager that the facade hands out by key.
#include "corvane/assets/ResourceManager.h"
#include "corvane/audio/SoundManager.h"
#include "corvane/core/DatastreamManager.h"
#include "corvane/core/DeviceManager.h"
#include "corvane/core/GuiManager.h"
#include "corvane/core/LuaManager.h"
#include "corvane/core/SdkManager.h"
#include "corvane/core/TouchManager.h"
#include "corvane/network/NetworkManager.h"
#include "corvane/storage/DatabaseManager.h"
#include "corvane/storage/LogManager.h"
#include "corvane/timing/TaskManager.h"
#include "corvane/timing/ThreadManager.h"
#include "corvane/timing/TimerManager.h"
#include "corvane/world/ObjectManager.h"
#include "corvane/world/SceneManager.h"
