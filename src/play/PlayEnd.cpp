/*
 * Settles what a finished play is worth by moving values in SavePrefs and StatusManager, then
 * raising events so listeners can react. Both managers are looked up on each call that needs them;
 * a missing one turns a command into a no-op and a query into zero, false or nothing. Result,
 * offline and developer coins go straight through PayCoins, while prize coins can be stored as
 * owed first and released by PayPrize. The draw methods only choose a prize and save nothing, so
 * the caller must follow them with the matching Owe, Grant or Save call.
 */
#include "play/PlayEnd.h"

#include <algorithm>
#include <cmath>

#include "economy/RewardCoins.h"
#include "economy/StatusManager.h"
#include "platform/bridge/Culture.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "save/PrefText.h"
#include "save/SavePrefs.h"

void PlayEnd::Awake() {
    instance = this;
}

void PlayEnd::OnDestroy() {
    // The slot is cleared only while it still points here, so a newer instance that has taken it
    // over stays registered.
    if (instance == this) instance = nullptr;
}

void PlayEnd::PayCoins(Prize prize, double coins) {
    StatusManager* status = StatusManager::instance;
    if (!status) return;
    status->addPossessionCoin(coins);
    // Raised after the deposit, so a listener that reads the balance finds these coins already in
    // it.
    Paid.Raise(prize, coins);
}

// ---- The result ----

double PlayEnd::CollectResult(bool bonus) {
    const StatusManager* status = StatusManager::instance;
    if (!status) return 0.0;
    const double c = status->resultGetCoinCalc();
    const double coins = bonus ? c * status->GetMovieBonusRate() : c;
    PayCoins(Prize::Result, coins);
    return coins;
}

void PlayEnd::RecordHighScore() {
    if (const StatusManager* status = StatusManager::instance) RecordHighScore(status->currentScore);
}

void PlayEnd::RecordHighScore(double score) {
    SavePrefs* save = SavePrefs::instance;
    if (!save) return;
    const double before = save->highScore;
    save->HighScoreSave(score);
    // HighScoreSave decides whether the score counts; comparing the stored value before and after
    // keeps the event silent when nothing changed.
    if (save->highScore != before) HighScoreChanged.Raise(save->highScore);
}

int PlayEnd::LevelUp() {
    SavePrefs* save = SavePrefs::instance;
    StatusManager* status = StatusManager::instance;
    if (!save || !status) return 0;
    const int before = save->level;
    status->levelUpCheck();
    // One event covers the whole climb: going from level 4 to 7 raises it once with 4 and 7, and
    // the method returns 3.
    if (save->level != before) LevelChanged.Raise(before, save->level);
    return save->level - before;
}

void PlayEnd::CountPlay() {
    SavePrefs* save = SavePrefs::instance;
    if (!save) return;
    save->addPlayCount();
    PlayCounted.Raise(save->playCount);
}

void PlayEnd::ResetPlayScore() {
    if (StatusManager* status = StatusManager::instance) status->ChangeCurrentScore(0.0);
}

bool PlayEnd::AffordsFirstUpgrade() const {
    const SavePrefs* save = SavePrefs::instance;
    const StatusManager* status = StatusManager::instance;
    return save && status && save->coin > status->PriceCalculation(1);
}

// ---- Pacing the rewards at a result ----

std::optional<int> PlayEnd::PaceKey(const std::function<int(int)>& spawnLimit) {
    SavePrefs* save = SavePrefs::instance;
    if (!save || !spawnLimit) return std::nullopt;
    int k = save->keyCount;
    // A count above 2 is written back as 3, so the limit is never asked for more than three held
    // keys.
    if (k > 2) {
        save->keyCount = 3;
        k = 3;
    }
    const int s = save->keySpawnCount;
    // With a limit of 3 and a stored count of 0, three calls raise the count to 3 and the fourth
    // finds 4 > 3 and awards the key.
    if (s + 1 > spawnLimit(k)) {
        save->SetKeyCount(k + 1);
        save->SetKeySpawnCount(0);
        return k;
    }
    // The guided first play counts towards nothing.
    if (save->playCount > 1) save->SetKeySpawnCount(s + 1);
    return std::nullopt;
}

bool PlayEnd::AllKeysHeld() {
    SavePrefs* save = SavePrefs::instance;
    if (!save || save->keyCount < 3) return false;
    save->keyCount = 3;
    return true;
}

bool PlayEnd::LuckyBoxDue(int every) const {
    const SavePrefs* save = SavePrefs::instance;
    // With `every` at 5 the box is due at a stored count of 4. The max keeps a zero or negative
    // `every` from dividing by zero; it then counts as 1, due every time.
    return save && (save->luckyBoxCount + 1) % std::max(1, every) == 0;
}

void PlayEnd::CountTowardsLuckyBox() {
    SavePrefs* save = SavePrefs::instance;
    if (save && save->playCount > 1) save->SetLuckyBoxCount(save->luckyBoxCount + 1);
}

void PlayEnd::RestartLuckyBoxCount() {
    if (SavePrefs* save = SavePrefs::instance) save->SetLuckyBoxCount(0);
}

// The due result restarts the count instead of adding to it, so exactly one of the two count
// changes is attempted per call.
bool PlayEnd::PaceLuckyBox(int every) {
    if (!LuckyBoxDue(every)) {
        CountTowardsLuckyBox();
        return false;
    }
    RestartLuckyBoxCount();
    return true;
}

// ---- Time away ----

PlayEnd::TimePoint PlayEnd::Now() const {
    const auto now = services().clock ? services().clock->UtcNow() : std::chrono::system_clock::now();
    // Floored to whole seconds to match TimePoint, whose coarse unit leaves room for end times
    // centuries away.
    return std::chrono::floor<std::chrono::seconds>(now);
}

double PlayEnd::CalcSecond(TimePoint now, TimePoint prevTime) {
    return std::chrono::duration<double>(now - prevTime).count();
}

int PlayEnd::CalcOfflineMinutes() const {
    const SavePrefs* save = SavePrefs::instance;
    if (!save) return 0;
    const platform::Culture culture =
        services().culture ? *services().culture : platform::Culture::Invariant();
    const auto end = PrefText::ParseTime(save->endTime, culture);
    if (!end) {
        platform::Log::Error("PlayEnd: the end time \"" + save->endTime +
                             "\" cannot be read; counting no time away");
        return 0;
    }
    // Truncation drops the started minute on either side of zero: 119 seconds give 1, and -90
    // seconds give -1.
    const double minutes = std::trunc(CalcSecond(Now(), *end) / 60.0);
    // Decades either way still fit; anything beyond is a broken clock, not a time away.
    return static_cast<int>(std::clamp(minutes, -1.0e9, 1.0e9));
}

double PlayEnd::CalcOfflineEarning(int minutes) const {
    // A clock set back measures a negative time; it earns nothing rather than taking coins away.
    const StatusManager* status = StatusManager::instance;
    if (!status) return 0.0;
    // std::clamp requires offlineMaxMinutes to be at least 0. With a maximum of 120, 500 minutes
    // earn the same as 120.
    const int m = std::clamp(minutes, 0, status->economy.offlineMaxMinutes);
    const float perMinute = status->GetStatus(StatusManager::Status::offline);
    return static_cast<double>(perMinute * static_cast<float>(m));
}

double PlayEnd::CollectOffline(int minutes, bool bonus) {
    const StatusManager* status = StatusManager::instance;
    if (!status) return 0.0;
    const double e = CalcOfflineEarning(minutes);
    const double coins = bonus ? e * status->GetMovieBonusRate() : e;
    // The stored end time is not touched here, so a second call with the same minutes pays again;
    // SaveEndTime has to go with it.
    PayCoins(Prize::Offline, coins);
    return coins;
}

void PlayEnd::SaveEndTime() {
    if (!SavePrefs::instance) return;
    SavePrefs::instance->EndTimeSave(PrefText::FormatTime(Now()));
}

void PlayEnd::SetAwayMinutes(int minutes) {
    if (!SavePrefs::instance) return;
    SavePrefs::instance->EndTimeSave(PrefText::FormatTime(Now() - std::chrono::minutes(minutes)));
}

// ---- Prizes ----

int64_t PlayEnd::LuckyBoxCoins(float multiplier) const {
    const StatusManager* status = StatusManager::instance;
    const double price = status ? status->PriceCalculation(status->GetAvarageLevel()) : 0.0;
    return RewardCoins::Round(RewardCoins::Truncate(price * static_cast<double>(multiplier)));
}

int PlayEnd::Draw(int lo, int hiExclusive, int fallback) {
    return services().random ? services().random->Range(lo, hiExclusive) : fallback;
}

PlayEnd::LuckyBoxPrize PlayEnd::DrawLuckyBox(int nextPercent, const std::array<float, 3>& multipliers,
                                             int skinPercent, const std::vector<int>& skins,
                                             const std::vector<int>& actions) {
    LuckyBoxPrize prize;
    // The first draw is made even when there is no item left to win, so the draws that follow
    // stay where they were.
    int a = Draw(0, 101, 0);
    // 200 is above any gauge up to 100, which forces the coin branch and keeps the list pick below
    // from indexing an empty list.
    if (skins.empty() && actions.empty()) a = 200;
    // The draw runs from 0 to 100, so at a gauge of 100 it can never be above it and an item is
    // certain while one is left.
    if (a > nextPercent) {
        prize.coins = static_cast<double>(LuckyBoxCoins(multipliers[static_cast<size_t>(Draw(0, 3, 1))]));
        prize.beforePercent = nextPercent;
        // Each coin prize makes an item likelier next time: 50 goes to 75, then 100, where it
        // stays. An item prize leaves both fields at their default of 50.
        prize.nextPercent = std::min(nextPercent + 25, 100);
        return prize;
    }
    const bool wantsAction = Draw(0, 101, 0) > skinPercent;
    // The wanted kind gives way when its list is empty. One list is known to hold something here,
    // so the chosen one is never empty.
    const bool giveAction = (wantsAction && !actions.empty()) || (!wantsAction && skins.empty());
    const std::vector<int>& list = giveAction ? actions : skins;
    prize.item = true;
    prize.skin = !giveAction;
    prize.no = list[static_cast<size_t>(Draw(0, static_cast<int>(list.size()), 0))];
    return prize;
}

void PlayEnd::SaveLuckyGauge(int beforePercent, int nextPercent) {
    if (SavePrefs* save = SavePrefs::instance) save->SaveLuckyPercent(beforePercent, nextPercent);
}

PlayEnd::ChestBestReward PlayEnd::DrawChestBestReward(int skinPercent, const std::vector<int>& skins,
                                                      const std::vector<int>& actions) {
    ChestBestReward best;
    if (skins.empty() && actions.empty()) return best;
    const int a = Draw(0, 101, 0);
    // An action needs a non-empty action list; otherwise the skin list is used, and it cannot be
    // empty because the early return has ruled out both being so.
    const bool action = (a > skinPercent || skins.empty()) && !actions.empty();
    const std::vector<int>& list = action ? actions : skins;
    best.no = list[static_cast<size_t>(Draw(0, static_cast<int>(list.size()), 0))];
    best.kind = action ? ChestBestReward::Kind::Action : ChestBestReward::Kind::Skin;
    return best;
}

int PlayEnd::DrawChest(int left) {
    // The result is an index from 0 to left - 1, and 0 without a random source, so `left` should
    // be at least 1.
    return Draw(0, left, 0);
}

PlayEnd::ChestRoomCoins PlayEnd::ChestCoins(const std::array<float, 8>& percents) const {
    const StatusManager* status = StatusManager::instance;
    ChestRoomCoins coins;
    coins.base = RewardCoins::Truncate(status ? status->PriceCalculation(status->GetAvarageLevel()) : 0.0);
    coins.best = RewardCoins::Round(coins.base);
    for (size_t j = 0; j < percents.size(); ++j) {
        // In float, as the shares were always worked out.
        const float share = percents[j] / 100.0f * static_cast<float>(coins.base);
        // A 25 percent share of a base of 1000 is 250 before rounding. Shares are taken from the
        // truncated base, not from the rounded best reward.
        coins.chests[j] = RewardCoins::Round(RewardCoins::Truncate(share));
    }
    return coins;
}

void PlayEnd::EnterChestRoom(const SavePrefs::ChestRoomVisit& visit) {
    if (SavePrefs* save = SavePrefs::instance) save->EnterChestRoom(visit);
}

void PlayEnd::KeepChestRoomVisit(const SavePrefs::ChestRoomVisit& visit) {
    if (SavePrefs* save = SavePrefs::instance) save->SaveChestRoomVisit(visit);
}

void PlayEnd::EndChestRoomVisit() {
    if (SavePrefs* save = SavePrefs::instance) save->EndChestRoomVisit();
}

void PlayEnd::OweLuckyBoxCoins(int beforePercent, int nextPercent, double coins) {
    if (SavePrefs* save = SavePrefs::instance) save->SaveLuckyCoinPrize(beforePercent, nextPercent, coins);
}

void PlayEnd::OweChestCoins(const SavePrefs::ChestRoomVisit& visit, double coins) {
    if (SavePrefs* save = SavePrefs::instance) save->SaveChestRoomVisit(visit, coins);
}

void PlayEnd::GrantChestItem(const SavePrefs::ChestRoomVisit& visit, bool skin, int no) {
    if (SavePrefs* save = SavePrefs::instance) save->GrantChestRoomItem(visit, skin, no);
}

void PlayEnd::PayPrize(Prize prize, double coins) {
    SavePrefs* save = SavePrefs::instance;
    if (!save) return;
    // The owed coins and the player's coins change in one commit, so a crash pays them once.
    const double before = save->coin;
    save->PayOwedCoins(coins);
    // The event carries the coins asked for, not the difference in balance, and stays silent when
    // the payment left the balance as it was.
    if (save->coin != before) Paid.Raise(prize, coins);
}

void PlayEnd::GrantDeveloperCoins(double coins) {
    PayCoins(Prize::Developer, coins);
}

void PlayEnd::GrantItem(bool skin, int no) {
    SavePrefs* save = SavePrefs::instance;
    if (!save) return;
    if (skin)
        save->ChangeSkinFlg(no, true);
    else
        save->ChangeActionFlg(no, true);
}
