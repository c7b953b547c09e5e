#pragma once

// Stand-ins for what lives in the host application on a device: the publisher's SDK, the engine player's class with
// its host activity, and the product-analytics SDK. They record every call and answer nothing of their own accord:
// the replies a run sees are the ones its input file scripts.

#include "runtime/device/AndroidBridge.h"

namespace Services
{

/// The publisher SDK's Java entry class; `Android::NewObject` of it gives the SDK's singleton.
inline constexpr const char* PUBLISHER_SDK_CLASS = "com.pelloran.qpbridgesdk.BridgeUtils";
/// The engine player's Java class, whose "currentActivity" is the host activity.
inline constexpr const char* PLAYER_CLASS = "com.zentha.player.ZenthaPlayer";

/// Registers the publisher SDK and the player's class with the Android bridge.
void RegisterAndroidStandIns();

} // namespace Services
