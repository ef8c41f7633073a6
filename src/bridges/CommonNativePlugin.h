#pragma once

#include <string_view>

#include "bridges/NativePlugin.h"

// Owner of the one plug-in object that every native call of the game goes through, and the
// device services that are not advertising.
class CommonNativePlugin : public NativePlugin {
public:
    static constexpr std::string_view ANDROID_CLASS_NAME = "CommonPlugin";

    void Init();
    platform::NativeBridgeObject* AndroidPlugin() const { return _androidPlugin.get(); }

    void ShowAppStoreInApp(int id);
    void ReportToFlurry(const std::string& key);
    void ShowCommonWeb();
    void ShowReviewPopUp();
    void Vibrate();
    void ShortVibrate();
};
