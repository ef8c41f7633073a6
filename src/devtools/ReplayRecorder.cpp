/*
 * Turns one run of the game into a replay on disk, line by line. Open must come first, since Write
 * drops lines while no stream is open; Attach then hooks the input and the pause event, and the
 * caller brackets frames with BeforeFrame and AfterFrame until Finish adds the end line and
 * unhooks.
 */
#include "devtools/ReplayRecorder.h"

#include "platform/bridge/DeviceServices.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Input.h"

ReplayRecorder::~ReplayRecorder() {
    // The observer captures this, so it must not outlive the recorder; after Finish input_ is null
    // and nothing is left to clear.
    if (input_) input_->SetFeedObserver(nullptr);
}

bool ReplayRecorder::Open(const std::string& path, uint64_t seed, int64_t clockMs, bool devTools,
                          const std::map<std::string, platform::PrefStore::Value>& save, std::string& error) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the replay " + path;
        return false;
    }
    path_ = path;
    Write(Replay::HeaderLines(seed, clockMs, devTools, save));
    return !failed_;
}

void ReplayRecorder::Attach(platform::Input& input, platform::DeviceServices* device) {
    input_ = &input;
    input.SetFeedObserver([this](const platform::Input::Fed& fed) { Add({fed.frame, fed}); });
    if (device)
        pauseToken_ = device->ApplicationPause.Subscribe([this](bool paused) {
            Add({frames(), Replay::Pause{paused}});
        });
}

int ReplayRecorder::frames() const {
    return input_ ? input_->frameCount() : 0;
}

void ReplayRecorder::BeforeFrame(float realSeconds) {
    // lastDt_ starts at -1, so the first frame writes its time; a steady 1/60 after that costs no
    // further line.
    if (realSeconds == lastDt_) return;
    lastDt_ = realSeconds;
    Add({frames(), Replay::FrameTime{realSeconds}});
}

void ReplayRecorder::AfterFrame(const platform::Scene& scene) {
    const int frame = frames();
    if (frame > 0 && frame % Replay::kHashEvery == 0) Write(Replay::MarkLine({frame, StateHash::Of(scene)}));
}

void ReplayRecorder::Dev(DebugManager::Button button, int status) {
    Add({frames(), Replay::Dev{button, status}});
}

void ReplayRecorder::Ad(Replay::Ad::Kind kind) {
    Add({frames(), Replay::Ad{kind}});
}

bool ReplayRecorder::Finish(const platform::Scene& scene) {
    if (!out_.is_open()) return false;
    // frames() reads input_, so the end line has to be written before the input is let go;
    // afterwards it would say 0.
    Write(Replay::EndLine(frames(), StateHash::Of(scene)));
    out_.close();
    if (input_) input_->SetFeedObserver(nullptr);
    input_ = nullptr;
    pauseToken_.Reset();
    if (failed_) return false;
    platform::Log::Info("replay written to " + path_);
    return true;
}

void ReplayRecorder::Add(Replay::Event event) {
    Write(Replay::EventLine(event));
}

void ReplayRecorder::Write(const std::string& line) {
    if (!out_.is_open() || failed_) return;
    out_ << line;
    // Flushing makes a failed write show on its own line; failed_ then drops later lines, so the
    // error is logged once.
    out_.flush();
    if (!out_) {
        failed_ = true;
        platform::Log::Error("The replay " + path_ + " could not be written; recording stopped");
    }
}
