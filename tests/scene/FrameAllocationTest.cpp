#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "economy/StatusManager.h"
#include "platform/AddressLoader.h"
#include "platform/Log.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "screens/UIManager.h"
#include "support/GameFixture.h"

// Every operator new of this test binary counts one on the thread that asks, so a stretch of frames
// can be checked for heap allocations without other threads' work getting in.
namespace {
thread_local uint64_t allocations = 0;

void* Allocate(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++allocations;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Every form is replaced, so each block goes back the way it came (the sanitizers check that).

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

class FrameAllocation : public testsupport::GameFixture<60> {};

// Once a play has been going for a while (its sounds made, its lists at their size), a frame asks
// the heap for nothing: not the events raised by each break, not the tweens of the score and the
// sky, not the track rebuilt at each set.
TEST_F(FrameAllocation, AStrongPlayInFullFlightAllocatesNothing) {
    platform::Log::SetConsoleLevel(platform::Log::Level::Error);
    prefs.SetInt("playCount", 5);  // a returning player: no guided play
    prefs.Save();
    scene::GameSceneOptions options;
    options.randomSeed = 99;
    StartGame(options);
    Frame();
    const platform::AddressLoader* loader = game->services().addressLoader;
    for (int i = 0; i < 8 && loader && loader->PendingCount() > 0; ++i) Frame();

    GameManager& gm = *GameManager::instance;
    const platform::Vec2 g = UIManager::instance->ShotGauges();
    const float f = StatusManager::instance->BeamStatusCalc(g.x, g.y);
    gm.calcBeamPower = 300.0f / f;
    gm.calcBeamScale = 3.0f / f;
    gm.calcBeamSpeed = 200.0f / f;
    gm.calcBeamLifespan = 60.0f / f;
    StateManager::instance->ChangeState(StateManager::gameState::Charge);
    gm.ShotBeam(g.x, g.y);
    Frames(600);
    ASSERT_TRUE(gm.beamStart) << "the shot must still be flying for the frames counted";
    const int setsBefore = gm.planetCreateCount;

    const uint64_t before = allocations;
    Frames(600);
    const uint64_t made = allocations - before;

    ASSERT_TRUE(gm.beamStart);
    EXPECT_GT(gm.planetCreateCount, setsBefore) << "the counted frames should cross into new sets";
    EXPECT_EQ(made, 0u) << "heap allocations in 600 frames of flight";
}

}  // namespace
