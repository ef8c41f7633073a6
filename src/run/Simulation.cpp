#include "run/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "economy/StatusManager.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/Clock.h"
#include "platform/core/Distributions.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryPrefStore.h"
#include "play/PlayEnd.h"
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

std::string Share(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", v);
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

// A later session's seed for the game and the bot, from the player's seed and the session alone.
uint32_t SessionSeed(uint32_t playerSeed, int session) {
    std::seed_seq seq{playerSeed, static_cast<uint32_t>(session), 0x5e55u};
    std::mt19937 rng(seq);
    return static_cast<uint32_t>(rng());
}

// Books every coin the game pays and every upgrade bought, from the facts the game raises, into
// the ledger of the row under way.
class LedgerKeeper {
public:
    LedgerKeeper() {
        using Prize = PlayEnd::Prize;
        listening_.Add(PlayEnd::Paid, [this](Prize prize, double coins) {
            switch (prize) {
                case Prize::Result: {
                    // The result is paid at once, its score still standing: its plain rate is known.
                    const StatusManager* status = StatusManager::instance;
                    const double plain = status ? std::min(coins, status->resultGetCoinCalc()) : coins;
                    open_.result += plain;
                    open_.video += coins - plain;
                    break;
                }
                case Prize::Offline:
                    open_.offline += coins;
                    break;
                case Prize::LuckyBox:
                    open_.lucky += coins;
                    break;
                case Prize::Chest:
                    open_.chest += coins;
                    break;
                case Prize::Developer:
                    // No simulated player reaches the developer tools, so no column books them.
                    break;
            }
        });
        listening_.Add(StatusManager::DropCoinsAdded, [this](double coins) { open_.drops += coins; });
        listening_.Add(StatusManager::UpgradeTaken,
                       [this](StatusManager::Status status, double price, bool byVideo) {
                           if (byVideo) {
                               ++open_.freeUpgrades;
                               return;
                           }
                           switch (status) {
                               case StatusManager::Status::strength:
                                   open_.strength += price;
                                   break;
                               case StatusManager::Status::speed:
                                   open_.speed += price;
                                   break;
                               case StatusManager::Status::stamina:
                                   open_.stamina += price;
                                   break;
                               case StatusManager::Status::offline:
                                   open_.offlineUpgrade += price;
                                   break;
                               default:
                                   break;
                           }
                       });
    }

    Ledger Take() {
        Ledger l = open_;
        open_ = Ledger{};
        return l;
    }

private:
    platform::Subscriptions listening_;
    Ledger open_;
};

}  // namespace

SimulatedPlayer DrawPlayer(uint32_t runSeed, int index) {
    std::seed_seq seq{runSeed, static_cast<uint32_t>(index), 0x5a17e5u};
    std::mt19937 rng(seq);
    SimulatedPlayer p;
    p.index = index;
    p.seed = static_cast<uint32_t>(rng());
    p.style.skill = platform::UniformFloat(rng, 0.0f, 1.0f);
    p.style.policy = static_cast<Bot::Policy>(platform::UniformUint(rng, 0, 2));
    // Drawn after skill and policy, so those stay what they were before players had habits.
    p.style.videoResult = platform::UniformFloat(rng, 0.0f, 1.0f);
    p.style.videoOffline = platform::UniformFloat(rng, 0.0f, 1.0f);
    p.style.videoStatus = platform::UniformFloat(rng, 0.0f, 1.0f);
    p.rhythm.sessionsPerDay = static_cast<int>(platform::UniformUint(rng, 1, 6));
    p.rhythm.playsPerSession = static_cast<int>(platform::UniformUint(rng, 2, 10));
    // The day shared out between the sessions: a typical gap of half to all of one share.
    p.rhythm.awayHours =
        24.0 / p.rhythm.sessionsPerDay * static_cast<double>(platform::UniformFloat(rng, 0.5f, 1.0f));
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
           "stamina,offline,sets,bosses,perfect,video,upgrades,time_played_s,skins,actions,"
           "video_result,video_offline,video_status,day,session,away_s,clock_s,"
           "src_result,src_video,src_drops,src_lucky,src_chest,src_offline,"
           "sink_strength,sink_speed,sink_stamina,sink_offline,free_upgrades";
}

std::string CsvRow(const PlayRow& r) {
    std::ostringstream s;
    const std::string skill = Share(r.skill);
    s << r.player << ',' << skill << ',' << PolicyName(r.policy) << ',' << r.play << ',' << Number(r.score)
      << ',' << Number(r.coinsBefore) << ',' << Number(r.coinsAfter) << ','
      << Number(r.coinsAfter - r.coinsBefore) << ',' << Number(r.nextPrice) << ',' << r.level << ','
      << r.strength << ',' << r.speed << ',' << r.stamina << ',' << r.offline << ',' << r.sets << ','
      << r.bosses << ',' << (r.perfect ? 1 : 0) << ',' << (r.video ? 1 : 0) << ',' << r.upgrades << ','
      << Number(r.timePlayed) << ',' << r.skins << ',' << r.actions;
    s << ',' << Share(r.videoResult) << ',' << Share(r.videoOffline) << ',' << Share(r.videoStatus) << ','
      << r.day << ',' << r.session << ',' << Number(r.awaySeconds) << ',' << Number(r.clockSeconds);
    const Ledger& l = r.ledger;
    for (double v : {l.result, l.video, l.drops, l.lucky, l.chest, l.offline, l.strength, l.speed, l.stamina,
                     l.offlineUpgrade})
        s << ',' << Number(v);
    s << ',' << l.freeUpgrades;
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
    // The save outlives each session's game, as a phone's storage outlives the app.
    platform::MemoryPrefStore prefs;
    LedgerKeeper ledger;
    // The times away come from a stream of their own: the game's and the bot's draws stay as they are.
    std::seed_seq awaySeq{player.seed, 0xa3a7u};
    std::mt19937 awayRng(awaySeq);
    const double daySeconds = 24.0 * 3600.0;

    long long frames = 0;
    double awayTotal = 0.0;
    int play = 0;
    for (int session = 1;; ++session) {
        double away = 0.0;
        if (session > 1) {
            if (setup.days <= 0) break;
            const double typical = player.rhythm.awayHours * 3600.0;
            away = std::round(typical * platform::UniformFloat(awayRng, 0.5f, 1.5f));
            // A session that would begin on the last day's far side is not played.
            if (static_cast<double>(frames) * frameTime + awayTotal + away >= setup.days * daySeconds) break;
            clock.Advance(std::chrono::seconds(static_cast<long long>(away)));
            awayTotal += away;
        }
        // The first session's seeds are the ones a player was drawn with before it had sessions.
        const uint32_t sessionSeed = session == 1 ? player.seed : SessionSeed(player.seed, session);
        scene::GameSceneOptions options;
        options.randomSeed = sessionSeed;
        options.assetRoot = setup.assetRoot;
        options.dataReplacements = setup.dataReplacements;
        options.clock = &clock;
        options.prefs = &prefs;
        options.simulationOnly = !setup.fullGame;
        scene::GameScene game(options);
        if (!game.services().input) {
            error = "the game scene has no touch input";
            return false;
        }
        Bot bot(game, sessionSeed ^ 0x5eedu, player.style);
        const int sessionPlays = setup.days > 0 ? player.rhythm.playsPerSession : setup.plays;
        for (int inSession = 0; inSession < sessionPlays; ++inSession) {
            if (setup.plays > 0 && play >= setup.plays) break;
            ++play;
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
            row.videoResult = player.style.videoResult;
            row.videoOffline = player.style.videoOffline;
            row.videoStatus = player.style.videoStatus;
            row.play = play;
            row.score = report.score;
            row.coinsBefore = report.coinsAtStart;
            row.sets = report.setsReached;
            row.bosses = report.bossesBroken;
            row.perfect = report.perfect;
            row.video = report.tripled;
            row.upgrades = report.upgrades;
            row.timePlayed = static_cast<double>(frames) * frameTime;
            row.session = session;
            row.awaySeconds = inSession == 0 ? away : 0.0;
            row.clockSeconds = row.timePlayed + awayTotal;
            row.day = static_cast<int>(std::floor(row.clockSeconds / daySeconds));
            row.nextPrice = CheapestOffer();
            row.ledger = ledger.Take();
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
        if (setup.plays > 0 && play >= setup.plays) break;
        // Leaving the game as a player does: the time away starts when it is quit.
        if (platform::DeviceServices* device = game.services().device) device->NotifyQuit();
    }
    return true;
}

}  // namespace run
