#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/motion/Tween.h"

namespace platform {
class SceneObject;
}

// Key-driven captures for store pictures: D shows the next model of the list and captures the
// screen a tenth of a second later (once the model is drawn); S captures at once. Files are named
// image_0001.png, image_0002.png, ... by the running index.
class screenshot : public platform::Component {
public:
    int index = 0;
    std::vector<platform::SceneObject*> model;
    platform::SceneObject* setmodel = nullptr;
    // Where the pictures go (the scene points it at the captures folder under the data
    // directory); empty: nowhere, a capture is only logged.
    std::string directory;

    void Update() override;
    void OnDestroy() override;

    // "image_" + the index as four or more digits + ".png".
    static std::string FileName(int index);
    // The file a capture numbered `at` writes: when that name is taken already, the first free
    // number after it, so no earlier picture is ever overwritten.
    std::string FreePath(int at) const;

private:
    void ShowNextModel();
    void Capture(int at);

    std::vector<platform::Tween> pending_;  // captures waiting for their model to be drawn
};
