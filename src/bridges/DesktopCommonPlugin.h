#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/NativeBridgeClass.h"
#include "platform/core/Clock.h"

namespace platform {
class DataAssetLoader;
class NativeBridgeHost;
}  // namespace platform

// How the desktop plug-in behaves: read from assets/scene/plugin.json, then overridden by options.
struct DesktopPluginSettings {
    enum class VideoMode : int {
        Ready = 0,    // a video is available and pays out when it runs to the end
        Failing = 1,  // a video is available but ends without the reward
        Absent = 2,   // no video can be shown
    };

    // The scene object that receives the plug-in's messages.
    std::string messageTarget = "AdManager";
    VideoMode video = VideoMode::Ready;
    float videoSeconds = 3.0f;
    // What a failed video reports instead of "true".
    std::string videoFailureText = "false";
    // Time to load the next video after one was shown (or after videos return).
    float videoLoadSeconds = 1.0f;
    // An interstitial follows play counts interstitialFirstPlay, +interstitialEvery, ...;
    // an interval of 0 means never.
    int interstitialFirstPlay = 3;
    int interstitialEvery = 3;
    float interstitialSeconds = 3.0f;
    // The player is in a region where consent must be asked.
    bool consentRegion = false;
    std::string analyticsFile = "analytics.jsonl";
    // At this size the file moves to "<name>.1" (replacing an older one) and a new one starts, so
    // a long-played install keeps at most two files' worth.
    uintmax_t analyticsMaxBytes = 1024 * 1024;
    // Where the analytics file goes; empty writes no file (tests).
    std::string dataDirectory;
};

// The desktop stand-in for the phone's plug-in class "com.Harrowlake.Starvane.CommonPlugin".
// Rewarded videos and interstitials are simulated with real-time countdowns that an overlay can
// show; consent follows a region switch; analytics go to a JSON-lines file; vibration and web
// pages become log lines. One object serves the whole run: install it once on the host.
class DesktopCommonPlugin : public platform::NativeBridgeClass {
public:
    using Settings = DesktopPluginSettings;
    using VideoMode = DesktopPluginSettings::VideoMode;

    // What the overlay should draw this frame.
    struct Overlay {
        enum class Kind : int { None = 0, RewardedVideo = 1, Interstitial = 2 };
        Kind kind = Kind::None;
        float secondsLeft = 0.0f;
        float totalSeconds = 0.0f;
        // For a video: whether it pays out when it runs to the end.
        bool rewarded = false;
    };

    static constexpr std::string_view ClassName = "com.Harrowlake.Starvane.CommonPlugin";

    // Registers a new plug-in under ClassName on the host and returns it for the overlay and the
    // developer tools. The clock stamps analytics lines; without one the system clock is used.
    static std::shared_ptr<DesktopCommonPlugin> Install(platform::NativeBridgeHost& host, Settings settings,
                                                        const platform::Clock* clock = nullptr);

    DesktopCommonPlugin(platform::NativeBridgeHost& host, Settings settings,
                        const platform::Clock* clock = nullptr);

    // Every field is required; throws platform::DataAssetError naming the field and the rule for a
    // missing one, a wrong type or a value out of range. dataDirectory is left empty.
    static Settings SettingsFromJson(const nlohmann::json& json);
    // The settings asset ("scene/plugin", assets/scene/plugin.json) through the data loader;
    // nullptr (one error line naming file and field) when it is refused.
    static std::shared_ptr<const Settings> LoadSettings(platform::DataAssetLoader& loader,
                                                        const std::string& path = "scene/plugin");
    static std::optional<VideoMode> ParseVideoMode(std::string_view text);

    const Settings& settings() const { return settings_; }
    void SetVideoMode(VideoMode mode);
    void SetConsentRegion(bool consentRegion) { settings_.consentRegion = consentRegion; }

    Overlay overlay() const;
    bool videoReady() const;
    // Ends the running video now, unrewarded, as closing it early would.
    void CancelVideo();
    // Ends the running interstitial now.
    void CloseInterstitial();
    // The analytics keys reported lately, oldest first: the last kKeysKept of the run, so a long
    // run holds no more than that.
    static constexpr size_t kKeysKept = 256;
    std::vector<std::string> reportedKeys() const { return {reportedKeys_.begin(), reportedKeys_.end()}; }
    // The analytics file in use; empty when none is written.
    std::string analyticsPath() const;
    // The player refused usage analytics: from then on only the consent answers themselves are
    // recorded. Kept beside the analytics file, so a later start still knows.
    bool analyticsRefused() const { return analyticsRefused_; }

    bool CanShowInster(int playCount) const;

    std::unique_ptr<platform::NativeBridgeInstance> NewInstance() override;
    std::optional<bool> InvokeStatic(std::string_view method, const platform::NativeArgs& args) override;
    void Advance(float realDeltaSeconds) override;

    // Instance methods of the plug-in object; every object made from this class shares them.
    std::optional<bool> InvokeInstance(std::string_view method, const platform::NativeArgs& args);

private:
    void ShowRewardVideo();
    void ShowOptionalAd(int playCount);
    void FinishVideo(bool rewarded);
    void StartLoading();
    // A usage event: dropped while analytics are refused.
    void Report(const std::string& key);
    // A consent answer: recorded whatever the answer.
    void Record(const std::string& key);
    void SetAnalyticsRefused(bool refused);
    std::string refusalPath() const;
    void Send(const std::string& method, const std::string& argument = {});

    platform::NativeBridgeHost& host_;
    Settings settings_;
    platform::SystemClock systemClock_;
    const platform::Clock* clock_;

    bool videoLoaded_ = false;
    float loadLeft_ = -1.0f;  // below 0: not loading
    bool videoPlaying_ = false;
    bool videoRewarded_ = false;
    float videoLeft_ = 0.0f;
    bool interPlaying_ = false;
    float interLeft_ = 0.0f;
    bool fileWarned_ = false;
    bool analyticsRefused_ = false;
    std::deque<std::string> reportedKeys_;
};
