#pragma once

#include <string>

#include "bridges/NativePlugin.h"

// The ads wrapper. It makes no object of its own: each call goes to the shared plug-in object
// held by CommonNativeManager, fetched at the moment of the call. Without that object every
// query answers false and every call does nothing.
class AdPlugin : public NativePlugin {
public:
    void Init();

    void showOptionalAd(int playCount);
    bool CanShowInster(int playCount);
    bool canShowRewardVideo();
    void showRewardVideo();
    void showIndicator();
    void hideIndicator();
    void hideAllAds();
    void reportSessionPlayCount(int playCount);
    void reportRetentionCount(int count);
    void ReportAnalytic(const std::string& key);
    void reportGDPRAnalytic(int result);
    void reportGDPRAds(int result);
    bool CanShowGDPR();
};
