#include "run/Simulation.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/core/Distributions.h"
#include "platform/core/Log.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/StatusButton.h"
#include "screens/UIManager.h"

namespace run {

namespace {

std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

std::string Flags(const std::vector<bool>& flags) {
    std::string s;
    s.reserve(flags.size());
    for (bool f : flags) s += f ? '1' : '0';
    // An empty field would read as a missing column in a spreadsheet.
    return s.empty() ? "-" : s;
}

double CheapestOffer() {
    const UIManager* ui = UIManager::instance;
    if (!ui) return 0.0;
    double cheapest = 0.0;
    for (const StatusButton* button : ui->StatusButton) {
        if (!button || !(button->setPrice > 0.0)) continue;
        if (cheapest == 0.0 || button->setPrice < cheapest) cheapest = button->setPrice;
    }
    return cheapest;
}

// Every player starts on the same day, so a run does not depend on when it was made.
platform::Clock::TimePoint SimulationEpoch() {
    return platform::Clock::TimePoint{} + std::chrono::seconds(1767225600);  // 2026-01-01 00:00 UTC
}

}  // namespace

SimulatedPlayer DrawPlayer(uint32_t runSeed, int index) {
    std::seed_seq seq{runSeed, static_cast<uint32_t>(index), 0x5a17e5u};
    std::mt19937 rng(seq);
    SimulatedPlayer p;
    p.index = index;
    p.seed = static_cast<uint32_t>(rng());
    p.style.skill = platform::UniformFloat(rng, 0.0f, 1.0f);
    p.style.policy = static_cast<Bot::Policy>(platform::UniformUint(rng, 0, 2));
    return p;
}

const char* PolicyName(Bot::Policy policy) {
    switch (policy) {
        case Bot::Policy::Cheapest:
            return "cheapest";
        case Bot::Policy::StrengthFirst:
            return "strength";
        case Bot::Policy::Balanced:
            return "balanced";
    }
    return "?";
}

std::string CsvHeader() {
    return "player,skill,policy,play,score,coins_before,coins_after,earned,next_price,level,strength,speed,"
           "stamina,offline,sets,bosses,perfect,video,upgrades,time_played_s,skins,actions";
}

std::string CsvRow(const PlayRow& r) {
    std::ostringstream s;
    char skill[16];
    std::snprintf(skill, sizeof skill, "%.3f", r.skill);
    s << r.player << ',' << skill << ',' << PolicyName(r.policy) << ',' << r.play << ',' << Number(r.score)
      << ',' << Number(r.coinsBefore) << ',' << Number(r.coinsAfter) << ','
      << Number(r.coinsAfter - r.coinsBefore) << ',' << Number(r.nextPrice) << ',' << r.level << ','
      << r.strength << ',' << r.speed << ',' << r.stamina << ',' << r.offline << ',' << r.sets << ','
      << r.bosses << ',' << (r.perfect ? 1 : 0) << ',' << (r.video ? 1 : 0) << ',' << r.upgrades << ','
      << Number(r.timePlayed) << ',' << r.skins << ',' << r.actions;
    return s.str();
}

bool SimulatePlayer(const SimulatedPlayer& player, const SimulationSetup& setup,
                    const std::function<void(const PlayRow&)>& onPlay, std::string& error) {
    // This player's own error lines, also when other players run on other threads: the first says
    // why the player was given up.
    int errors = 0;
    std::string firstError;
    const platform::Log::ThreadSink watch([&](platform::Log::Level level, std::string_view text) {
        if (level != platform::Log::Level::Error) return;
        if (errors++ == 0) firstError = text;
    });
    platform::ManualClock clock(SimulationEpoch());
    const float frameTime = setup.frameTime > 0.0f ? setup.frameTime : 1.0f / 60.0f;
    const auto frameDuration = std::chrono::duration_cast<platform::Clock::TimePoint::duration>(
        std::chrono::duration<double>(frameTime));

    scene::GameSceneOptions options;
    options.randomSeed = player.seed;
    options.assetRoot = setup.assetRoot;
    options.dataReplacements = setup.dataReplacements;
    options.clock = &clock;  // no prefs: a fresh in-memory save owned by the scene
    options.simulationOnly = !setup.fullGame;
    options.simulationOnly = !setup.fullGame;
    scene::GameScene game(options);
    if (!game.services().input) {
        error = "the game scene has no touch input";
        return false;
    }

    Bot bot(game, player.seed ^ 0x5eedu, player.style);
    long long frames = 0;
    for (int play = 1; play <= setup.plays; ++play) {
        bool ended = false;
        for (int f = 0; f < setup.maxFramesPerPlay && !ended; ++f) {
            bot.BeforeFrame();
            game.Step(frameTime);
            clock.Advance(frameDuration);
            ++frames;
            ended = bot.AfterFrame();
        }
        if (!ended) {
            error = "play " + std::to_string(play) + " did not end within " +
                    std::to_string(setup.maxFramesPerPlay) + " frames (bot " + bot.Describe() + ")";
            return false;
        }
        if (errors > 0) {
            error = "the game logged an error line in play " + std::to_string(play) + ": " + firstError;
            return false;
        }
        const Bot::PlayReport& report = bot.lastPlay();
        const SavePrefs* save = SavePrefs::instance;
        PlayRow row;
        row.player = player.index;
        row.skill = player.style.skill;
        row.policy = player.style.policy;
        row.play = play;
        row.score = report.score;
        row.coinsBefore = report.coinsAtStart;
        row.sets = report.setsReached;
        row.bosses = report.bossesBroken;
        row.perfect = report.perfect;
        row.video = report.tripled;
        row.upgrades = report.upgrades;
        row.timePlayed = static_cast<double>(frames) * frameTime;
        row.nextPrice = CheapestOffer();
        if (save) {
            row.coinsAfter = save->coin;
            row.level = save->level;
            row.strength = save->strengthLevel;
            row.speed = save->speedLevel;
            row.stamina = save->staminaLevel;
            row.offline = save->offlineLevel;
            row.skins = Flags(save->skinFlg);
            row.actions = Flags(save->actionFlg);
        }
        onPlay(row);
    }
    return true;
}

}  // namespace run
