#pragma once

#include "base/Event.h"
#include "base/Value.h"
#include "corvane/core/SdkManager.h"
#include "runtime/device/AndroidBridge.h"

#include <memory>
#include <optional>
#include <string>

namespace Vantor
{
class PurchaseResult;
}

namespace Game
{

/// Where Lua meets the publisher's SDK and the host activity. Each manager of this class that is created becomes
/// `Instance` and has the bridge initialise the SDK and log in. Payments and rewarded videos started here come back
/// from the bridge as '|'-separated result strings for "CE.FUNCTION.SDK_MANAGER.ExtendFuncCallBack".
///
/// The pending rewarded video belongs to the process, not to a manager: the host's own "SdkManager" object makes a
/// second manager, and a video started on the first must still report its origin. Its first answer clears it.
///
/// A result that comes before the scripts have started waits for them, in order; one that finds no callback is
/// logged as an error that names its order.
class SdkManager : public CorvaneEngine::SdkManager
{
public:
    static inline std::string AD_TAG = "AD";
    static inline std::string PURCHASE_TAG = "Purchase";
    static inline std::string SUCCESS_TAG = "Success";
    static inline std::string FAIL_TAG = "Fail";

    static constexpr const char* SDK_FUNC_NAME_LUA = "CE.FUNCTION.SDK_MANAGER.";
    static constexpr const char* SDK_FUNC_NAME_INITSDKOBJ_CALLBACK = "InitSdkObjCallBack";
    static constexpr const char* SDK_FUNC_NAME_INIT_CALLBACK = "InitCallBack";
    static constexpr const char* SDK_FUNC_NAME_LOGIN_CALLBACK = "LoginCallBack";
    static constexpr const char* SDK_FUNC_NAME_EXTENDFUNC_CALLBACK = "ExtendFuncCallBack";
    static constexpr const char* SDK_FUNC_NAME_EXTENDFUNC = "ExtendFunc";
    static constexpr const char* DEFAULT_VIDEO_UI_CONTAINER_NAME = "videoUIContainer";
    static constexpr const char* DEFAULT_VIDEO_PLAYER_OBJECT_NAME = "RawImage";
    static constexpr const char* DEFAULT_SKIP_BUTTON_NAME = "skipButton";

    void GetAndroidJavaObj();
    /// Calls the host activity's method; without arguments when the list is empty or starts with none.
    void SdkCall(const std::string& funcname, const std::optional<Base::ValueList>& param);
    /// The same, answering the method's text; the empty text without a host activity or when the call fails.
    std::string SdkCallGetValue(const std::string& funcname, const std::optional<Base::ValueList>& param);
    std::string ExtendFunc(const std::string& strinfo);
    /// Calls "CE.FUNCTION.SDK_MANAGER." + funcname through the Lua manager, when there is one; nothing without a
    /// name.
    static void SdkCallBack(const std::optional<std::string>& funcname, const Base::ValueList& param);
    void InitCallBack(const std::string& strInfo);
    /// The host reports its exit as a login answer.
    void ExitCallBack(const std::string& strInfo);
    void AndroidCallLuaFunc(const std::string& funcname, const std::string& strInfo);
    static void ExtendFuncCallBack(const std::string& strinfo);
    void SdkCallStr(const std::string& str);

    bool IsAdAvailable();
    bool IsAdSDKInitialised() { return true; }
    void StartRewardedVideo(const std::string& strings);
    /// Reports the pending video's origin; raises `InvalidStateError` when no video was started.
    static void QPOnRewardedVideoResult(bool wasSuccessful);
    void CloseSpl();
    void StartPurchase(const std::string& purchasableID, const std::string& goodsID, const std::string& orderID);
    static void OnPurchaseResult(const std::shared_ptr<Vantor::PurchaseResult>& purchaseResult);

    bool IsOnceLanch();
    void PlayStartVideo();
    std::string GetAndroidID() { return ""; }
    void HelpShiftSdkAwake() {}
    void ShowConversation() {}
    void OpenMediationDebugger() {}

    std::shared_ptr<Runtime::Android::JavaObject> mJc;
    std::shared_ptr<Runtime::Android::JavaObject> mJo;

protected:
    void OnLoaded() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view method, std::string_view text) override;

private:
    Base::Connection m_scriptsStarted;
};

} // namespace Game
