/*
 * Plays the native plug-in's part on the desktop, simulating ads with countdowns and writing
 * analytics to a local file. Calls arrive by name through InvokeStatic and InvokeInstance, which
 * check the arguments and pick the operation. Showing an ad only starts a timer; Advance runs the
 * timers down, and the outcome goes to the game as a queued message. Reported keys are kept in a
 * short list in memory and, when a data directory is set, appended as one JSON object per line.
 */
#include "bridges/DesktopCommonPlugin.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "data/JsonFields.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/bridge/NativeBridgeHost.h"
#include "platform/core/Log.h"

namespace {

using platform::NativeArgs;
using platform::NativeIntArg;
using platform::NativeStringArg;

// Holds no state of its own, so all instances made from one plug-in share its timers, settings and
// analytics.
class Instance : public platform::NativeBridgeInstance {
public:
    explicit Instance(DesktopCommonPlugin& plugin) : plugin_(plugin) {}
    std::optional<bool> Invoke(std::string_view method, const NativeArgs& args) override {
        return plugin_.InvokeInstance(method, args);
    }

private:
    // The object holds the class alive (NativeBridgeObject), so this stays valid.
    DesktopCommonPlugin& plugin_;
};

std::string IsoUtc(platform::Clock::TimePoint t) {
    using namespace std::chrono;
    const auto millis = duration_cast<milliseconds>(t.time_since_epoch()).count();
    auto seconds = static_cast<std::time_t>(millis / 1000);
    long long ms = millis % 1000;
    // Division and remainder round toward zero, so times before 1970 need a borrow. For -1 ms,
    // seconds is 0 and ms is -1; the correction gives -1 and 999, printed as
    // 1969-12-31T23:59:59.999Z.
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return buffer;
}

bool NoArgs(const NativeArgs& args) {
    return args.empty();
}
// Checks count and type together; callers dereference NativeIntArg only after this has passed.
bool OneInt(const NativeArgs& args) {
    return args.size() == 1 && NativeIntArg(args, 0);
}
bool OneString(const NativeArgs& args) {
    return args.size() == 1 && NativeStringArg(args, 0);
}

}  // namespace

std::shared_ptr<DesktopCommonPlugin> DesktopCommonPlugin::Install(platform::NativeBridgeHost& host,
                                                                  Settings settings,
                                                                  const platform::Clock* clock) {
    // A null clock makes the constructor fall back to its own system clock. A given clock is kept
    // as a pointer, so it must outlive the plug-in.
    auto plugin = std::make_shared<DesktopCommonPlugin>(host, std::move(settings), clock);
    host.RegisterClass(std::string(ClassName), plugin);
    return plugin;
}

// The settings parameter is moved from in the initialiser list, so the body and the path helpers
// must read settings_ instead.
DesktopCommonPlugin::DesktopCommonPlugin(platform::NativeBridgeHost& host, Settings settings,
                                         const platform::Clock* clock)
    : host_(host), settings_(std::move(settings)), clock_(clock ? clock : &systemClock_) {
    // The first video is there from the start: nobody can have asked for one yet.
    videoLoaded_ = settings_.video != VideoMode::Absent;
    // A refusal given at an earlier start holds until the player agrees again.
    std::error_code ec;
    // With the error_code overload, a marker that cannot be queried counts as absent instead of
    // throwing during construction.
    if (const std::string marker = refusalPath(); !marker.empty())
        analyticsRefused_ = std::filesystem::exists(marker, ec);
}

std::optional<DesktopCommonPlugin::VideoMode> DesktopCommonPlugin::ParseVideoMode(std::string_view text) {
    if (text == "ready") return VideoMode::Ready;
    if (text == "failing") return VideoMode::Failing;
    if (text == "absent") return VideoMode::Absent;
    return std::nullopt;
}

// The data directory and the analytics size limit are not read from the document; they keep their
// defaults until the caller sets them.
DesktopCommonPlugin::Settings DesktopCommonPlugin::SettingsFromJson(const nlohmann::json& json) {
    const JsonFields f(json, "");
    Settings s;
    s.messageTarget = f.String("messageTarget");
    if (s.messageTarget.empty()) f.Field("messageTarget").Fail("must not be empty");
    const JsonFields video = f.Field("rewardVideo");
    const auto parsed = ParseVideoMode(video.AsString());
    // Fail must not return here, because the next line dereferences the parsed value.
    if (!parsed) video.Fail("expected ready, failing or absent");
    s.video = *parsed;
    s.videoSeconds = f.FloatIn("videoSeconds", 0.0f);
    s.videoFailureText = f.String("videoFailureText");
    s.videoLoadSeconds = f.FloatIn("videoLoadSeconds", 0.0f);
    s.interstitialFirstPlay = f.IntIn("interstitialFirstPlay", 1);
    s.interstitialEvery = f.IntIn("interstitialEvery", 0);
    s.interstitialSeconds = f.FloatIn("interstitialSeconds", 0.0f);
    s.consentRegion = f.Bool("consentRegion");
    // A file name in the save directory, never a path that leads out of it.
    const JsonFields file = f.Field("analyticsFile");
    s.analyticsFile = file.AsString();
    if (s.analyticsFile.empty() || s.analyticsFile.find('/') != std::string::npos || s.analyticsFile == "." ||
        s.analyticsFile == "..") {
        file.Fail("expected a plain file name");
    }
    return s;
}

std::shared_ptr<const DesktopCommonPlugin::Settings> DesktopCommonPlugin::LoadSettings(
    platform::DataAssetLoader& loader, const std::string& path) {
    return loader.Load<Settings>(path, [](const nlohmann::json& doc) { return SettingsFromJson(doc); });
}

// A video already running is left to finish with the outcome fixed at its start. Switching between
// ready and failing keeps a loaded video and affects the next showing. Leaving absent starts a
// load, except during a video, where FinishVideo starts it.
void DesktopCommonPlugin::SetVideoMode(VideoMode mode) {
    if (mode == settings_.video) return;
    const VideoMode before = settings_.video;
    settings_.video = mode;
    if (mode == VideoMode::Absent) {
        videoLoaded_ = false;
        loadLeft_ = -1.0f;
    } else if (before == VideoMode::Absent && !videoPlaying_) {
        StartLoading();
    }
}

DesktopCommonPlugin::Overlay DesktopCommonPlugin::overlay() const {
    Overlay o;
    // When both ads run at once the video is the one reported; the interstitial's timer still goes
    // on.
    if (videoPlaying_) {
        o.kind = Overlay::Kind::RewardedVideo;
        o.secondsLeft = videoLeft_ > 0.0f ? videoLeft_ : 0.0f;
        o.totalSeconds = settings_.videoSeconds;
        o.rewarded = videoRewarded_;
    } else if (interPlaying_) {
        o.kind = Overlay::Kind::Interstitial;
        o.secondsLeft = interLeft_ > 0.0f ? interLeft_ : 0.0f;
        o.totalSeconds = settings_.interstitialSeconds;
    }
    return o;
}

bool DesktopCommonPlugin::videoReady() const {
    // videoLoaded_ stays true while a video plays and is cleared at its end, hence the separate
    // playing test.
    return settings_.video != VideoMode::Absent && videoLoaded_ && !videoPlaying_;
}

void DesktopCommonPlugin::CancelVideo() {
    // Reports failure even if the video would have earned its reward by running to the end.
    if (videoPlaying_) FinishVideo(false);
}

void DesktopCommonPlugin::CloseInterstitial() {
    // Used both for an early close and when the time runs out; this test keeps one shown ad from
    // sending two finish messages.
    if (!interPlaying_) return;
    interPlaying_ = false;
    Send("FinishInterstial");
}

std::string DesktopCommonPlugin::analyticsPath() const {
    if (settings_.dataDirectory.empty() || settings_.analyticsFile.empty()) return {};
    return (std::filesystem::path(settings_.dataDirectory) / settings_.analyticsFile).string();
}

std::string DesktopCommonPlugin::refusalPath() const {
    const std::string path = analyticsPath();
    // The marker sits beside the analytics file: "usage.log" gives "usage.log.refused". An empty
    // path stays empty, which tells callers there is nowhere to store it.
    return path.empty() ? path : path + ".refused";
}

void DesktopCommonPlugin::SetAnalyticsRefused(bool refused) {
    // Set before the path test, so the choice holds for this run even when it cannot be stored.
    analyticsRefused_ = refused;
    const std::string marker = refusalPath();
    if (marker.empty()) return;
    std::error_code ec;
    if (refused) {
        // The temporary stream closes at the end of this statement, so the marker is on disk
        // before the check below.
        std::ofstream(marker, std::ios::trunc) << "usage analytics refused by the player\n";
        if (!std::filesystem::exists(marker, ec))
            platform::Log::Warning("Analytics refusal cannot be kept for later starts: " + marker);
    } else {
        std::filesystem::remove(marker, ec);
    }
}

bool DesktopCommonPlugin::CanShowInster(int playCount) const {
    // An interval of zero or less turns interstitials off and also protects the remainder below
    // from a zero divisor. With first play 3 and interval 2, plays 3, 5 and 7 qualify while 4 and
    // 6 do not.
    if (settings_.interstitialEvery <= 0 || playCount < settings_.interstitialFirstPlay) return false;
    return (playCount - settings_.interstitialFirstPlay) % settings_.interstitialEvery == 0;
}

std::unique_ptr<platform::NativeBridgeInstance> DesktopCommonPlugin::NewInstance() {
    return std::make_unique<Instance>(*this);
}

// An empty optional means the name is unknown or the arguments do not fit, which differs from a
// known query answering false.
std::optional<bool> DesktopCommonPlugin::InvokeStatic(std::string_view method, const NativeArgs& args) {
    if (method == "canShowRewardVideo" && NoArgs(args)) return videoReady();
    if (method == "CanShowInster" && OneInt(args)) return CanShowInster(*NativeIntArg(args, 0));
    if (method == "CanShowGDPR" && NoArgs(args)) return settings_.consentRegion;
    return std::nullopt;
}

// Sorts by argument shape first and by name second, so a known name with the wrong arguments is
// reported as unknown. These operations have no result to give; false only says that the call was
// recognised.
std::optional<bool> DesktopCommonPlugin::InvokeInstance(std::string_view method, const NativeArgs& args) {
    const std::string name(method);
    if (NoArgs(args)) {
        if (name == "showRewardVideo") {
            ShowRewardVideo();
        } else if (name == "showIndicator" || name == "hideIndicator") {
            // The desktop has no busy indicator to show; the call is known and does nothing.
        } else if (name == "hideAllAds") {
            platform::Log::Info("Desktop plug-in: hide all ads");
        } else if (name == "showCommonWebJPN" || name == "showCommonWebUSA") {
            platform::Log::Info(std::string("Desktop plug-in: open the information page (") +
                                (name == "showCommonWebJPN" ? "JPN" : "USA") + ")");
        } else if (name == "showReviewPopup") {
            platform::Log::Info("Desktop plug-in: store review pop-up");
        } else if (name == "vibrate" || name == "shortVibrate") {
            platform::Log::Info("Desktop plug-in: " + name);
        } else {
            return std::nullopt;
        }
        return false;
    }
    if (OneInt(args)) {
        const int value = *NativeIntArg(args, 0);
        if (name == "showOptionalAd") {
            ShowOptionalAd(value);
        } else if (name == "reportSessionPlayCount") {
            Report("SessionPlayCount:" + std::to_string(value));
        } else if (name == "reportRetentionCount") {
            Report("RetentionCount:" + std::to_string(value));
        } else if (name == "reportGDPRAnalytic") {
            // The refusal holds from this very answer on, which is itself still recorded.
            SetAnalyticsRefused(value == 0);
            // Record bypasses the refusal test in Report, which would otherwise drop this answer
            // right after a refusal.
            Record("GDPRAnalytic:" + std::to_string(value));
        } else if (name == "reportGDPRAds") {
            Record("GDPRAds:" + std::to_string(value));
        } else {
            return std::nullopt;
        }
        return false;
    }
    if (OneString(args) && (name == "reportAnalytic" || name == "reportToFlurry")) {
        Report(*NativeStringArg(args, 0));
        return false;
    }
    return std::nullopt;
}

void DesktopCommonPlugin::Advance(float realDeltaSeconds) {
    // A negative loadLeft_ means no load is pending, while zero means one is due at the next step.
    // Because of the else, a load begun by a finishing video starts counting on the following
    // call, so even a load time of 0 leaves one step without a video.
    if (videoPlaying_) {
        videoLeft_ -= realDeltaSeconds;
        if (videoLeft_ <= 0.0f) FinishVideo(videoRewarded_);
    } else if (loadLeft_ >= 0.0f) {
        loadLeft_ -= realDeltaSeconds;
        if (loadLeft_ <= 0.0f) {
            loadLeft_ = -1.0f;
            videoLoaded_ = true;
            Send("FinishLoadRewardVideo");
        }
    }
    if (interPlaying_) {
        interLeft_ -= realDeltaSeconds;
        if (interLeft_ <= 0.0f) CloseInterstitial();
    }
}

void DesktopCommonPlugin::ShowRewardVideo() {
    if (videoPlaying_) {
        // One answer serves both requests: the game reports the latest reward type with it.
        platform::Log::Info("Desktop plug-in: a video is already playing");
        return;
    }
    if (!videoReady()) {
        Send("FinishedPlayingMovieAd", settings_.videoFailureText);
        return;
    }
    videoPlaying_ = true;
    // The outcome is fixed now, so a later change of mode does not alter a video already on
    // screen.
    videoRewarded_ = settings_.video == VideoMode::Ready;
    videoLeft_ = settings_.videoSeconds;
}

void DesktopCommonPlugin::FinishVideo(bool rewarded) {
    videoPlaying_ = false;
    videoLoaded_ = false;
    // Sent before loading begins, so the result is queued ahead of any message about the next
    // video.
    Send("FinishedPlayingMovieAd", rewarded ? "true" : settings_.videoFailureText);
    if (settings_.video != VideoMode::Absent) StartLoading();
}

void DesktopCommonPlugin::StartLoading() {
    videoLoaded_ = false;
    // Negative load times are raised to zero, since a negative counter would read as no load and
    // the video would never arrive.
    loadLeft_ = settings_.videoLoadSeconds > 0.0f ? settings_.videoLoadSeconds : 0.0f;
}

void DesktopCommonPlugin::ShowOptionalAd(int playCount) {
    // No message is sent for a repeated request; the finish message of the running ad will serve
    // it.
    if (interPlaying_) return;
    if (!CanShowInster(playCount)) {
        // The game waits for this answer whether or not an advertisement ran.
        Send("FinishInterstial");
        return;
    }
    interPlaying_ = true;
    interLeft_ = settings_.interstitialSeconds;
    Send("StartInterstital");
}

void DesktopCommonPlugin::Report(const std::string& key) {
    if (analyticsRefused_) return;
    Record(key);
}

void DesktopCommonPlugin::Record(const std::string& key) {
    reportedKeys_.push_back(key);
    // The memory list is filled even without a file, and drops its oldest key once it exceeds the
    // limit.
    if (reportedKeys_.size() > kKeysKept) reportedKeys_.pop_front();
    const std::string path = analyticsPath();
    if (path.empty()) return;
    // The ordered variant keeps insertion order, so time comes before key on each line.
    nlohmann::ordered_json line;
    line["time"] = IsoUtc(clock_->UtcNow());
    line["key"] = key;
    std::error_code ec;
    // For a missing file file_size returns the largest possible value and sets ec, so the !ec test
    // prevents a pointless rename. The size is checked before writing, so the file may pass the
    // limit by its last line: with a limit of 1000, a 990-byte file still takes a 50-byte line and
    // rotates at the next record.
    if (std::filesystem::file_size(path, ec) >= settings_.analyticsMaxBytes && !ec) {
        // Replaces an earlier ".1" file, so one older generation is kept. If the rename fails,
        // writing goes on in the current file.
        std::filesystem::rename(path, path + ".1", ec);
        if (ec && !fileWarned_) {
            fileWarned_ = true;
            platform::Log::Warning("Analytics file cannot be rotated: " + path + ": " + ec.message());
        }
    }
    std::ofstream out(path, std::ios::app);
    out << line.dump() << '\n';
    // Flushing first makes a failed write show in the stream state tested below. The warning flag
    // is shared with rotation, so one file problem is logged per plug-in object.
    out.flush();
    if (!out && !fileWarned_) {
        fileWarned_ = true;
        platform::Log::Warning("Analytics file cannot be written: " + path);
    }
}

void DesktopCommonPlugin::Send(const std::string& method, const std::string& argument) {
    // Messages are queued instead of delivered here, so game handlers do not run in the middle of
    // a state change.
    host_.QueueMessage(settings_.messageTarget, method, argument);
}
