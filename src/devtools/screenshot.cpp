#include "devtools/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/bridge/DeviceServices.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/Input.h"

namespace {

constexpr float kModelDrawSeconds = 0.1f;

}  // namespace

std::string screenshot::FileName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "image_%04d.png", index);
    return name;
}

void screenshot::Update() {
    const platform::Input* input = services().input;
    if (!input) return;
    if (input->GetKeyDown(platform::Input::Key::D)) {
        ShowNextModel();
        ++index;
        // The name is the one of this press, even if S is pressed before the picture is taken.
        const int at = index;
        if (platform::TweenService* tweens = services().tweens) {
            std::erase_if(pending_, [](const platform::Tween& t) { return !t.IsActive(); });
            pending_.push_back(tweens->DelayedCall(kModelDrawSeconds, platform::TimeBase::Real,
                                                   [this, at] { Capture(at); }));
        } else {
            Capture(at);
        }
    }
    if (input->GetKeyDown(platform::Input::Key::S)) {
        ++index;
        Capture(index);
    }
}

void screenshot::OnDestroy() {
    for (platform::Tween& t : pending_) t.Kill();
}

void screenshot::ShowNextModel() {
    if (setmodel) setmodel->SetActive(false);
    if (model.empty()) return;
    // Past the last model the list starts again from the first; the numbering goes on.
    const size_t at = static_cast<size_t>(index) % model.size();
    setmodel = model[at];
    if (setmodel) setmodel->SetActive(true);
}

std::string screenshot::FreePath(int at) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    while (fs::exists(fs::path(directory) / FileName(at), ec)) ++at;
    return (fs::path(directory) / FileName(at)).string();
}

void screenshot::Capture(int at) {
    if (directory.empty()) {
        platform::Log::Warning("screenshot: no captures folder; " + FileName(at) + " not written");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        platform::Log::Warning("screenshot: cannot create " + directory + ": " + ec.message());
        return;
    }
    const std::string path = FreePath(at);
    const platform::DeviceServices* device = services().device;
    // The front end says when the file is written (it may take it from the next frame drawn).
    if (!device || !device->CaptureScreen(path)) {
        platform::Log::Warning("screenshot: could not capture the screen to " + path);
    }
}
