#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "bridges/ComponentWithInit.h"
#include "platform/core/GameContext.h"
#include "platform/core/Log.h"

// A manager that finds itself: the first read of Instance looks for an active component of type
// T and initialises it. T names itself with a static TypeName for the log lines.
template <typename T>
class SingletonComponent : public ComponentWithInit {
public:
    static T* Instance() {
        if (!_instance) Locate();
        if (!_instance) {
            platform::Log::Error(std::string(T::TypeName) + " is nothing");
        } else {
            _instance->InitIfNeeded();
        }
        return _instance;
    }

    // A second manager complains and stays unused; the first one located keeps the slot.
    void Awake() override {
        Instance();
        if (located_ != this) {
            platform::Log::Error(std::string(T::TypeName) + " is duplicated");
        }
    }

    void OnDestroy() override { Forget(); }

protected:
    SingletonComponent() { live_->push_back(this); }
    ~SingletonComponent() override {
        std::erase(live_.get(), this);
        Forget();
    }

    static inline platform::InstanceSlot<T> _instance;

private:
    static void Locate() {
        for (SingletonComponent* c : live_.get()) {
            if (c->isActiveAndEnabled()) {
                located_ = c;
                _instance = static_cast<T*>(c);
                return;
            }
        }
    }
    void Forget() {
        if (located_ != this) return;
        located_ = nullptr;
        _instance = nullptr;
    }

    // Every component of this type alive in any scene of this game, in creation order: what a scene search
    // sees.
    static inline platform::GameLocal<std::vector<SingletonComponent*>> live_;
    // The located instance seen as this base, for comparisons that stay valid while it is torn down.
    static inline platform::InstanceSlot<SingletonComponent> located_;
};
