/*
 * Maps locale names to the game's languages, passes address and capture requests to the handlers
 * the app installed, and turns repeated pause and quit notices into single events.
 */
#include "platform/bridge/DeviceServices.h"

#include <cctype>

#include "platform/core/Log.h"

namespace platform {

DeviceServices::SystemLanguage DeviceServices::LanguageFromLocale(std::string_view locale) {
    std::string code;
    // Only the leading letters count, lowercased: "ja_JP.UTF-8" stops at the underscore and leaves
    // "ja", while "eng" stays whole, matches no code and gives Other.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (code.empty() || code == "c" || code == "posix" || code == "en") return SystemLanguage::English;
    if (code == "ja") return SystemLanguage::Japanese;
    if (code == "ko") return SystemLanguage::Korean;
    if (code == "zh") return SystemLanguage::Chinese;
    if (code == "fr") return SystemLanguage::French;
    if (code == "de") return SystemLanguage::German;
    if (code == "es") return SystemLanguage::Spanish;
    return SystemLanguage::Other;
}

void DeviceServices::OpenAddress(const std::string& address) const {
    if (openAddress_) {
        openAddress_(address);
    } else {
        Log::Info("Open address: " + address);
    }
}

bool DeviceServices::CaptureScreen(const std::string& path) const {
    if (!capture_) {
        Log::Warning("Screen capture is not available: " + path);
        return false;
    }
    return capture_(path);
}

void DeviceServices::NotifyPause(bool paused) {
    if (paused == paused_) return;
    // Stored before the event goes out, so a handler that reads paused() sees the new state and
    // one that repeats the notice returns at the check above.
    paused_ = paused;
    ApplicationPause.Raise(paused);
}

void DeviceServices::NotifyQuit() {
    if (quitting_) return;
    quitting_ = true;
    ApplicationQuit.Raise();
}

}  // namespace platform
