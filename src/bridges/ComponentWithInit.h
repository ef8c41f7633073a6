#pragma once

#include "platform/core/Component.h"

// A component that sets itself up on first use rather than at creation.
class ComponentWithInit : public platform::Component {
public:
    // Runs Init (the most derived one) once in the component's life.
    void InitIfNeeded() {
        if (_isInitialized) return;
        Init();
        _isInitialized = true;
    }
    bool isInitialized() const { return _isInitialized; }

protected:
    virtual void Init() {}

    bool _isInitialized = false;
};
