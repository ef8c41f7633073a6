#pragma once

#include <cstring>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Types.h"

namespace platform {

class TriggerVolume;
class TriggerWorld;

// One of a volume's own values (its shape, radius, size or centre offset): reads as the value it
// holds, and a write that changes it tells the trigger world, as a node's placement does, so a
// step reads only the volumes written since the last one. A Vec3 value is written whole (or with
// += and the like); a reference to one of its components would write past it.
template <typename T>
class VolumeValue {
public:
    VolumeValue(TriggerVolume& volume, const T& value) : value_(value), volume_(volume) {}
    VolumeValue(const VolumeValue&) = delete;
    VolumeValue& operator=(const VolumeValue& other) { return *this = other.value_; }
    VolumeValue& operator=(const T& value);
    operator const T&() const { return value_; }
    const T& value() const { return value_; }

private:
    T value_;
    TriggerVolume& volume_;
};

class VolumeVector : public Vec3 {
public:
    VolumeVector(TriggerVolume& volume, const Vec3& value) : Vec3(value), volume_(volume) {}
    VolumeVector(const VolumeVector&) = delete;
    VolumeVector& operator=(const VolumeVector& other) { return *this = other.value(); }
    VolumeVector& operator=(const Vec3& value);
    VolumeVector& operator+=(const Vec3& v) { return *this = value() + v; }
    VolumeVector& operator-=(const Vec3& v) { return *this = value() - v; }
    VolumeVector& operator*=(const Vec3& v) { return *this = value() * v; }
    VolumeVector& operator*=(float k) { return *this = value() * k; }
    const Vec3& value() const { return *this; }

private:
    TriggerVolume& volume_;
};

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 ClosestPoint(const Vec3& p) const;
};

// A trigger volume: a sphere or a box around the object's node (centre offset and size in the
// node's local units, so the node's world scale applies). The component's enabled flag is the
// volume's enabled flag; the object's tag is the volume's tag. While it is enabled on an active
// object it takes part in the overlap test of every fixed step (TriggerWorld), which raises
// OnTriggerEnter / OnTriggerStay / OnTriggerExit on the components of both objects.
class TriggerVolume final : public Component {
public:
    enum class Shape : int { Sphere = 0, Box = 1 };

    VolumeValue<Shape> shape{*this, Shape::Sphere};
    VolumeValue<float> radius{*this,
                              0.5f};       // sphere, local units; the largest axis of the world scale applies
    VolumeVector size{*this, Vec3(1.0f)};  // box, local units
    VolumeVector center{*this, Vec3(0.0f)};  // offset from the node, local units

    // Inline: most handlers ask for it first, on every call of a lasting contact.
    const std::string& tag() const { return gameObject().tag(); }
    // World bounding box of the volume (for a box, the box of its rotated corners).
    Bounds bounds() const;
    // Point of the world bounding box nearest to p (p itself when inside).
    Vec3 ClosestPointOnBounds(const Vec3& p) const { return bounds().ClosestPoint(p); }
    // Point of the volume itself nearest to p.
    Vec3 ClosestPoint(const Vec3& p) const;

    // World-space shape, as the overlap test sees it, from one world matrix: the centre, the
    // radius (a sphere's, or the box's bounding sphere's), and the box's unit axes and half sizes.
    void WorldShape(Vec3& worldCenter, float& worldRadius, Vec3 axes[3], Vec3& halfExtents) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TriggerWorld;
    template <typename T>
    friend class VolumeValue;
    friend class VolumeVector;
    void NoteWritten();

    unsigned id_ = 0;                // registration id, fresh on each enable; 0 while not registered
    TriggerWorld* world_ = nullptr;  // the world it is registered with
    bool noted_ = false;             // its world has it among the volumes written since its last step
};

template <typename T>
VolumeValue<T>& VolumeValue<T>::operator=(const T& value) {
    // Bit for bit, as the world compares: writing back the same value is no change.
    if (std::memcmp(&value_, &value, sizeof(T)) == 0) return *this;
    value_ = value;
    volume_.NoteWritten();
    return *this;
}

inline VolumeVector& VolumeVector::operator=(const Vec3& value) {
    if (std::memcmp(static_cast<const Vec3*>(this), &value, sizeof(Vec3)) == 0) return *this;
    Vec3::operator=(value);
    volume_.NoteWritten();
    return *this;
}

}  // namespace platform
