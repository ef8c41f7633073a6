#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace platform {

// What the game asks of the device besides the plug-in: its language, opening an address,
// capturing the screen, and being told when it goes to the background and comes back.
// The app fills in the real behaviour; the defaults suit a test or a headless run.
class DeviceServices {
public:
    enum class SystemLanguage : int {
        Unknown = 0,
        English,
        Japanese,
        Korean,
        Chinese,
        French,
        German,
        Spanish,
        Other
    };

    using OpenAddressHandler = std::function<void(const std::string& address)>;
    using CaptureHandler = std::function<bool(const std::string& path)>;

    SystemLanguage systemLanguage() const { return language_; }
    void SetSystemLanguage(SystemLanguage language) { language_ = language; }
    // Reads a POSIX locale name such as "ja_JP.UTF-8" or "ko"; "C", empty and unknown codes give
    // English and Other respectively.
    static SystemLanguage LanguageFromLocale(std::string_view locale);

    // Opens a web address. Without a handler the address is only logged.
    void OpenAddress(const std::string& address) const;
    void SetOpenAddressHandler(OpenAddressHandler handler) { openAddress_ = std::move(handler); }

    // Writes the current screen to a PNG file; false when no capture hook is installed or it failed.
    bool CaptureScreen(const std::string& path) const;
    void SetCaptureHandler(CaptureHandler handler) { capture_ = std::move(handler); }

    // Raised by the app with true when the game goes to the background and false when it returns;
    // raising the same state twice in a row is passed on once.
    Event<bool> ApplicationPause;
    void NotifyPause(bool paused);
    bool paused() const { return paused_; }

    // Raised by the app once when the game is left for good: quit, the window closed, a signal to
    // stop, the end of a run. Later calls do nothing.
    Event<> ApplicationQuit;
    void NotifyQuit();
    bool quitting() const { return quitting_; }

private:
    SystemLanguage language_ = SystemLanguage::English;
    OpenAddressHandler openAddress_;
    CaptureHandler capture_;
    bool paused_ = false;
    bool quitting_ = false;
};

}  // namespace platform
