#pragma once

namespace platform {

class RectTrigger;

// Mixed into a component that wants to hear about the 2D rectangle trigger on its own object.
class RectTriggerListener {
public:
    virtual ~RectTriggerListener() = default;
    virtual void OnRectTriggerEnter(RectTrigger& /*other*/) {}
    virtual void OnRectTriggerExit(RectTrigger& /*other*/) {}
};

}  // namespace platform
