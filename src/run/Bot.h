#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Types.h"

namespace platform {
class Component;
class SceneObject;
class UiButton;
}  // namespace platform

namespace scene {
class GameScene;
}

class StatusButton;
class GameManager;
class PlanetGroup;
class PlanetStatus;

namespace run {

// The world positions of the targets the bot may steer toward (alive, active, not the set-end
// marker), in the order it looks at them. They are picked again only once something they were
// picked or placed by has changed, which the scene's counters tell: most flight frames change none.
class SteeringTargets {
public:
    const std::vector<platform::Vec3>& Places(const GameManager& gm);

private:
    struct Pick {
        const GameManager* game = nullptr;
        std::array<const PlanetGroup*, 3> groups{};
        uint64_t structure = 0;  // the scene's structure epoch, unique across scenes
        uint64_t standing = 0;   // a target's activity, death or revival, a slot's new list
        uint64_t writes = 0;     // a write to the placement of a picked target or one above it
        bool operator==(const Pick&) const = default;
    };
    Pick pick_;
    std::vector<platform::Vec3> places_;
};

// Plays the game the way a person would: it looks at what the screen shows (the game state, the
// gauges, the beam's hold on a target, the buttons on offer) and answers only with touches through
// platform::Input. Between plays it collects the result (now and then tripling it by video),
// collects the offline earnings, and at the title buys the cheapest upgrade it can afford, one
// after another, until none is left within reach. A simulated player's hand (a Style) takes the
// videos by its habits instead, the status buttons' free upgrade offers among them.
class Bot {
public:
    struct PlayReport {
        double score = 0.0;
        int setsReached = 0;
        int bossesBroken = 0;
        bool perfect = false;
        int frames = 0;        // from the title tap to the end of the flight
        bool tripled = false;  // the result was collected through a video
        int upgrades = 0;      // upgrades bought at the title before this play
        // The reward windows this result passed through (a key, the lucky box, the chest room).
        bool key = false;
        bool luckyBox = false;
        bool chestRoom = false;
        double coinsAtStart = 0.0;  // held when the title was tapped, after the upgrades
        bool boxOpened = false;     // the lucky box was opened (by its video), not declined
        int chestsOpened = 0;       // chests opened in the room
    };

    // Which upgrade a player buys when several are within reach.
    enum class Policy : int { Cheapest = 0, StrengthFirst = 1, Balanced = 2 };
    // A simulated player's hand: skill 0 lets go of the gauge almost anywhere, steers loosely and
    // is slow on the action button; skill 1 aims for the perfect mark nearly every time, steers
    // straight at the nearest target and taps the action the moment the beam holds one.
    // Habits are chances, each 0..1: taking the video that triples a result, the one that
    // triples the offline earnings, and a status button's free upgrade by video when one is offered.
    struct Style {
        float skill = 0.5f;
        Policy policy = Policy::Cheapest;
        float videoResult = 0.3f;
        float videoOffline = 0.3f;
        float videoStatus = 0.0f;
    };

    // The default hand: the one the headless runs and their recorded outputs are made with.
    Bot(scene::GameScene& game, uint32_t seed);
    Bot(scene::GameScene& game, uint32_t seed, Style style);

    // Call before every frame: feeds this frame's touches.
    void BeforeFrame();
    // Call after every frame: true once when a play has been collected and the game is back at the
    // title; the report is then in lastPlay().
    bool AfterFrame();
    const PlayReport& lastPlay() const { return last_; }
    // A short description of what the bot is doing, for a hang report.
    std::string Describe() const;

private:
    enum class Phase : int { Title, WaitCharge, Gauge, Flight, Over, Result, Back };

    void Title();
    void WaitCharge();
    void Gauge();
    void Flight();
    void Result();
    void Back();
    // The lucky box, the chest room and their windows that come before the result screen: the bot
    // opens the box by video most times, enters the room, opens chests until the keys are spent and
    // leaves. True while one of them is showing.
    bool RewardWindows();
    // Answers the consent dialog while it is up; true while it is.
    bool Consent();
    // Title chores before a play: the offline window, then upgrades. True while one is under way.
    bool Chores();
    // A status button's free upgrade by video, taken by habit; true while it is under way.
    bool FreeUpgrade();
    // Presses a button with a touch that begins and ends on it (over two frames).
    void Press(const platform::UiButton& button);
    // The button of this name below the window, kept while the scene's structure stays.
    platform::UiButton* ButtonNamed(const platform::Component* window, const char* name);
    void StartPlayIfNeeded();
    // The stick lean (each component -1..1) that brings the beam onto the nearest target ahead.
    bool SteerTowardTarget(platform::Vec2& lean) const;
    static int StatusLevels();
    bool ChanceOf(float p);
    float Uniform(float lo, float hi);

    // Touch helpers; the bot holds at most one finger.
    void Down(platform::Vec2 at);
    void MoveTo(platform::Vec2 at);
    void Up();

    scene::GameScene& game_;
    std::mt19937 rng_;
    std::optional<Style> style_;
    Phase phase_ = Phase::Title;
    int wait_ = 0;  // frames to idle before the next step
    bool fingerDown_ = false;
    platform::Vec2 finger_{0.0f};

    // The shot being made.
    platform::Vec2 gaugeStart_{0.0f};
    float dragTarget_ = 0.0f;  // pixels downwards
    bool aimPerfect_ = false;
    int slipFrames_ = 0;  // frames between seeing the perfect mark and lifting the finger
    bool sawMark_ = false;
    float releaseAt_ = 0.0f;  // circular value to let go at when not aiming for perfect
    float lastCircle_ = 0.0f;
    bool released_ = false;
    int gaugeFrames_ = 0;

    // The flight.
    platform::Vec2 stickAt_{0.0f};
    int actionCooldown_ = 0;
    bool tappingAction_ = false;
    mutable SteeringTargets targets_;

    // Between plays.
    int settle_ = 0;              // frames a window or panel has been still before the bot acts on it
    bool videoTried_ = false;     // the triple video of this result was asked for already
    bool boxVideoTried_ = false;  // the lucky box's video of this result was asked for already
    bool pressing_ = false;       // a button press is down; lift next frame
    // The four status levels added up when the last play was handed back to the title.
    int levelsBefore_ = 0;
    // This title visit's free upgrade offer was weighed already.
    bool statusOfferWeighed_ = false;
    // The status button whose free upgrade video is playing, and how long it has been waited for.
    const StatusButton* statusVideo_ = nullptr;
    int statusVideoFrames_ = 0;
    bool statusVideoAnswered_ = false;  // the video ended, paid or not
    platform::Subscriptions listening_;
    struct NamedButton {
        const platform::Component* window;
        const char* name;  // a literal of the bot's
        platform::UiButton* button;
    };
    std::vector<NamedButton> buttons_;
    uint64_t buttonsEpoch_ = 0;

    PlayReport current_;
    PlayReport last_;
    bool playOpen_ = false;
};

}  // namespace run
