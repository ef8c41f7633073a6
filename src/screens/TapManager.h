#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameContext.h"
#include "platform/core/Types.h"

// Answers questions about the first touch of the frame for the shot input.
class TapManager : public platform::Component {
public:
    enum class TapState : int { Began = 0, Hold = 1, Ended = 2 };

    static inline platform::InstanceSlot<TapManager> instance;

    // True when the first touch is not over an interface element (also true with no touch).
    bool checkUgui() const;
    // Began, Moved or Ended for Began, Hold and Ended; false for any other value or with no touch.
    bool tapCheck(TapState state) const;
    platform::Vec2 getTapPoint() const;

    void Awake() override;
    void OnDestroy() override;
};
