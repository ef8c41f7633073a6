/*
 * Keeps the player's progress, settings, owned items and unpaid prizes in member fields, backed by
 * a key-value preference store. Awake loads the item sheets first, then the stored values through
 * Load, and then pays or restores what the last run still owed, each step relying on the one
 * before. Most setters follow one path: change the field, write its key, Commit, and for the
 * moments that matter most KeepNow. Loaded values pass through Refused, and KeepDamaged copies a
 * refused one under a separate key before a default takes its place. Writes that belong together
 * are staged in the store first and closed by a single Commit.
 */
#include "save/SavePrefs.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>

#include "data/JsonFields.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/bridge/Culture.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/store/PrefStore.h"
#include "save/FlagPrefs.h"
#include "save/PrefKeys.h"
#include "save/PrefText.h"
#include "save/SaveMilestones.h"
#include "save/SaveRules.h"

namespace {

constexpr const char* kLevelPattern = "Level";

// Lays the Level rows of a sheet over an owned list: owned exactly when the level is reached
// (withdraw = true, the load) or granted only (withdraw = false, a level-up).
template <typename Rows>
void ApplyLevelRows(std::vector<bool>& flags, const Rows& rows, int level, bool withdraw) {
    // The list and the sheet can differ in length, so only the part they share is walked; entries
    // past the last row are left alone.
    const size_t n = std::min(flags.size(), rows.size());
    for (size_t k = 0; k < n; ++k) {
        if (rows[k].unlockPattern != kLevelPattern) continue;
        // For a row asking level 5, a player at level 3 has the flag cleared when withdraw is true
        // and left as it was when it is false. At level 5 both modes set it.
        const bool reached = level >= rows[k].unlockLevel;
        if (withdraw || reached) flags[k] = reached;
    }
}

// The load's repair of a stored list: at least one entry per row, entry 0 owned, Level rows by level.
template <typename Rows>
void RepairFlags(std::vector<bool>& flags, const Rows& rows, int level) {
    // This only grows the list. A list longer than its sheet keeps the extra entries, so a start
    // where the sheet came up empty does not wipe what the player owns.
    if (flags.size() < rows.size()) flags.resize(rows.size(), false);
    // No item sheet may be longer than this, so entries past it belong to no item; a list written
    // from a runaway sheet once would otherwise be carried, and rewritten, with every commit.
    if (flags.size() > kMaxItemRows) flags.resize(kMaxItemRows);
    // With no rows and no stored flags there is no entry 0 to set. Otherwise it must be owned,
    // because GetSetSkinNo falls back to item 0.
    if (!flags.empty()) flags[0] = true;
    ApplyLevelRows(flags, rows, level, true);
}

// A number outside the list, negative ones included, reads as not owned, so a stored item number
// can be passed in unchecked.
bool FlagAt(const std::vector<bool>& flags, int num) {
    return num >= 0 && static_cast<size_t>(num) < flags.size() && flags[static_cast<size_t>(num)];
}

// Stops at INT_MAX, since going one further would be signed overflow, which is undefined in C++.
int Increment(int v) {
    return v < INT_MAX ? v + 1 : v;
}

}  // namespace

void SavePrefs::Awake() {
    instance = this;
    // Room for the longest text a count can take ("-1.23456789012345E+308"), so saving the coins
    // at every coin never grows it.
    coinText_.reserve(24);
    if (platform::DataAssetLoader* assets = services().assets) {
        // The leading :: picks the sheet type; inside the class the plain name means the member
        // pointer.
        skinList = ::skinList::Load(*assets);
        actionList = ::actionList::Load(*assets);
    } else {
        platform::Log::Error("SavePrefs: no data asset loader; the item sheets are empty");
    }
    // A sheet that failed to load (already logged) reads as no rows rather than as a null.
    if (!skinList) skinList = std::make_shared<const ::skinList>();
    if (!actionList) actionList = std::make_shared<const ::actionList>();
    // Load reads the rows through both sheet pointers, so neither may be null by this point.
    Load();
    // Has to follow Load: paying adds to the loaded coin total, and a chest-room visit is checked
    // against the lengths of the loaded flag lists. A Debug run skips it, so debug coins are not
    // mixed with owed ones and saved.
    if (!Debug) LoadOwedPrizes();
}

void SavePrefs::OnDestroy() {
    // The slot is cleared only while it still points here, so destroying an old object does not
    // unhook one that has since taken its place.
    if (instance == this) instance = nullptr;
}

// The service is looked up on every call. Without one, the first call logs the error and creates a
// memory store that this object owns; later calls reuse it, so reads still see what was written
// earlier in the run.
platform::PrefStore& SavePrefs::prefs() const {
    if (platform::PrefStore* store = services().prefs) return *store;
    if (!fallbackPrefs_) {
        platform::Log::Error("SavePrefs: no preference store; nothing will be saved this run");
        fallbackPrefs_ = std::make_unique<platform::MemoryPrefStore>();
    }
    return *fallbackPrefs_;
}

void SavePrefs::Commit() {
    // A store that cannot write this run said so when it opened; every commit need not repeat it.
    if (!prefs().Save() && prefs().Writable())
        platform::Log::Error("SavePrefs: committing the preference store failed");
}

void SavePrefs::KeepNow() {
    prefs().RequestSync();
}

void SavePrefs::ReportAnalytic(const std::string& key) {
    OnReportAnalytic.Raise(key);
}

namespace {
std::string StoredText(const platform::PrefStore::Value& v) {
    // Anything that is not an int has to be a string here, because std::get throws on a mismatch.
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    return std::get<std::string>(v);
}
// As a log line shows it: a text quoted, a number bare.
std::string Shown(const platform::PrefStore::Value& v) {
    return std::holds_alternative<int>(v) ? StoredText(v) : "\"" + StoredText(v) + "\"";
}
}  // namespace

// A key without a rule is accepted as it stands. For a refused value, building the log line is
// also what saves the copy: KeepDamaged runs inside the expression and supplies the name shown at
// its end.
bool SavePrefs::Refused(const platform::PrefStore::Value& stored, const char* key,
                        const std::string& reading) {
    const SaveRules::Rule* rule = SaveRules::Find(key);
    const std::string why = rule ? SaveRules::Check(*rule, stored, culture()) : std::string();
    if (why.empty()) return false;
    platform::Log::Error(std::string("SavePrefs: \"") + key + "\" holds " + Shown(stored) + ", which " + why +
                         "; using " + reading + "; the value is kept as \"" +
                         KeepDamaged(key, StoredText(stored)) + "\"");
    return true;
}

// Gives three outcomes: the default for a missing key, the stored number, or nullopt for a refused
// value. The last lets a caller replace damage with something other than the default, as Load does
// for the switches and the key count.
std::optional<int32_t> SavePrefs::ReadInt(const Stored& stored, const char* key, int32_t absent,
                                          const std::string& reading) {
    const auto it = stored.find(key);
    if (it == stored.end()) return absent;
    if (Refused(it->second, key, reading)) return std::nullopt;
    const int* value = std::get_if<int>(&it->second);
    // A value can pass the check and still be text, for instance when its key has no rule; it then
    // reads as absent.
    return value ? *value : absent;
}

// Coins, high score and owed coins are stored as text, so an int under such a key is not used as a
// number. A missing key, a refused value and text that does not parse all end in the default.
double SavePrefs::ReadNumber(const Stored& stored, const char* key, double absent) {
    const auto it = stored.find(key);
    if (it == stored.end() || Refused(it->second, key, PrefText::FormatNumber(absent))) return absent;
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? PrefText::ParseNumber(*text, culture()).value_or(absent) : absent;
}

platform::Culture SavePrefs::culture() const {
    return services().culture ? *services().culture : platform::Culture::Invariant();
}

namespace {
// The flag reader has said the value is damaged; this says where its text went.
void WarnKept(const char* key, const std::string& kept) {
    platform::Log::Warning(std::string("SavePrefs: the damaged text of \"") + key + "\" is kept as \"" +
                           kept + "\"");
}
}  // namespace

std::string SavePrefs::KeepDamaged(const std::string& key, const std::string& text) {
    const auto now = services().clock ? services().clock->UtcNow() : std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // The stamp is eight date digits, a T, six time digits and a Z: 16 characters and a
    // terminator, which fits.
    char stamp[24];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    platform::PrefStore& store = prefs();
    // A start that finds the same damage again (nothing has overwritten it yet) keeps no second copy.
    const std::string prefix = key + prefkey::kDamagedMark;
    for (const auto& k : store.Keys()) {
        // rfind with position 0 can match only at the start, so this is a prefix test. The copy
        // must hold the same text too; different damage under the same key gets an entry of its
        // own.
        if (k.rfind(prefix, 0) == 0 && store.GetString(k) == text) return k;
    }
    const std::string kept = prefix + stamp;
    if (!store.HasKey(kept)) store.SetString(kept, text);
    // Committed here so that the copy is in the store before the caller goes on to overwrite or
    // delete the original key.
    Commit();
    return kept;
}

// ---- Loading and flags ----

void SavePrefs::Load() {
    const auto& skinRows = skinList->rows();
    const auto& actionRows = actionList->rows();
    platform::PrefStore& store = prefs();
    // The Debug branch writes nothing to the store. Fields it does not assign, such as the play
    // count, the keys and the switches, stay as they were.
    if (Debug) {
        level = DebugLevel;
        coin = DebugCoin;
        highScore = DebugHighScore;
        strengthLevel = DebugStrengthLevel;
        speedLevel = DebugSpeedLevel;
        staminaLevel = DebugStaminaLevel;
        offlineLevel = DebugOfflineLevel;
        setSkin = DebugSetSkin;
        setAction = DebugSetAction;
        // Readers index the lists by sheet row, so give them the fresh-install lists (not saved).
        skinFlg.clear();
        actionFlg.clear();
        RepairFlags(skinFlg, skinRows, level);
        RepairFlags(actionFlg, actionRows, level);
    } else {
        // Every stored number is held to the ranges an imported save is: a value beyond them (a
        // lucky gauge of 250 once made the box draw from an empty list) is kept aside and read as a
        // fresh install would.
        const Stored stored = store.Snapshot();
        // For these fields a missing key and a refused value end the same way, in the default.
        auto whole = [&](const char* key, int32_t absent) {
            return ReadInt(stored, key, absent, std::to_string(absent)).value_or(absent);
        };
        // Level has to be read before the flag lists, because RepairFlags compares it with the
        // rows' unlock levels.
        level = whole(prefkey::kLevel, 1);
        coin = ReadNumber(stored, prefkey::kCoin, 100);
        highScore = ReadNumber(stored, prefkey::kHighScore, 0);
        strengthLevel = whole(prefkey::kStrengthLevel, 1);
        speedLevel = whole(prefkey::kSpeedLevel, 1);
        staminaLevel = whole(prefkey::kStaminaLevel, 1);
        offlineLevel = whole(prefkey::kOfflineLevel, 1);
        setSkin = whole(prefkey::kSetSkin, 0);
        setAction = whole(prefkey::kSetAction, 0);
        playCount = whole(prefkey::kPlayCount, 0);
        // A switch is on only when it holds exactly 1, so a damaged one reads off.
        hapticEnable = ReadInt(stored, prefkey::kHapticEnable, 1, "off").value_or(0) == 1;
        soundEnable = ReadInt(stored, prefkey::kSoundEnable, 1, "off").value_or(0) == 1;
        luckyCurrentPercent = whole(prefkey::kLuckyCurrentPercent, 50);
        luckyBeforePercent = whole(prefkey::kLuckyBeforePercent, 50);
        luckyBoxCount = whole(prefkey::kLuckyBoxCount, 0);
        // More keys than the room takes read as a full set, as GetKeyCount caps them.
        const int storedKeys = store.GetInt(prefkey::kKeyCount, 0);
        // The replacement depends on the side the bad value lies on: a refused 5 becomes 3, a
        // refused -2 becomes 0. The text passed for the log line must name the same number as
        // value_or.
        keyCount = ReadInt(stored, prefkey::kKeyCount, 0, storedKeys > 3 ? "3" : "0")
                       .value_or(storedKeys > 3 ? 3 : 0);
        keySpawnCount = whole(prefkey::kKeySpawnCount, 0);
        isShowGDPR = whole(prefkey::kIsShowGDPR, 0);
        GDPRStatus = whole(prefkey::kGDPRStatus, 0);
        masterVolume = whole(prefkey::kMasterVolume, 100);

        bool damaged = false;
        skinFlg = FlagPrefs::GetFlagArray(store, prefkey::kSkinFlg, false, static_cast<int>(skinRows.size()),
                                          &damaged);
        if (damaged)
            WarnKept(prefkey::kSkinFlg, KeepDamaged(prefkey::kSkinFlg, store.GetString(prefkey::kSkinFlg)));
        RepairFlags(skinFlg, skinRows, level);
        // Cleared so that damage found in the skin list is not reported again for the action list.
        damaged = false;
        actionFlg = FlagPrefs::GetFlagArray(store, prefkey::kActionFlg, false,
                                            static_cast<int>(actionRows.size()), &damaged);
        if (damaged)
            WarnKept(prefkey::kActionFlg,
                     KeepDamaged(prefkey::kActionFlg, store.GetString(prefkey::kActionFlg)));
        RepairFlags(actionFlg, actionRows, level);
        // Both lists are written back only after both were read and any damaged text was copied
        // aside, and one commit then covers the two.
        SkinFlgSave();
        ActionFlgSave();
        Commit();
    }

    // This part runs in Debug too, so the end time comes from the store there as well.
    const std::string text = store.GetString(prefkey::kEndTime, kEndTimeDefault);
    if (auto t = PrefText::ParseTime(text, culture())) {
        // The text is parsed and formatted again, so whatever form was accepted, the field holds
        // the one form that FormatTime writes.
        endTime = PrefText::FormatTime(*t);
    } else {
        // A copy is made only when the key really exists, and not in Debug, which keeps a Debug
        // load from writing.
        const std::string kept =
            !Debug && store.HasKey(prefkey::kEndTime)
                ? "; the text is kept as \"" + KeepDamaged(prefkey::kEndTime, text) + "\""
                : std::string();
        platform::Log::Error("SavePrefs: \"endTime\" holds \"" + text + "\", which is not a time; using " +
                             kEndTimeDefault + kept);
        endTime = kEndTimeDefault;
    }
}

// Passes withdraw = false, so a level-up can only add items. Something won by other means stays
// owned even if its Level row is not reached yet.
void SavePrefs::CheckLevelUpUnlock() {
    ApplyLevelRows(skinFlg, skinList->rows(), level, false);
    ApplyLevelRows(actionFlg, actionList->rows(), level, false);
    SkinFlgSave();
    ActionFlgSave();
    Commit();
}

void SavePrefs::SkinFlgSave() {
    FlagPrefs::SetFlagArray(prefs(), prefkey::kSkinFlg, skinFlg);
}
void SavePrefs::ActionFlgSave() {
    FlagPrefs::SetFlagArray(prefs(), prefkey::kActionFlg, actionFlg);
}

// Rejects a number outside the list before raising or storing anything, so an unknown item leaves
// both the store and the listeners untouched.
void SavePrefs::ChangeSkinFlg(int num, bool set) {
    if (num < 0 || static_cast<size_t>(num) >= skinFlg.size()) {
        platform::Log::Error("SavePrefs: no skin " + std::to_string(num) + " to change");
        return;
    }
    // Raised on every set, also for an item already owned. GetSkinFlg still gives the old answer
    // to a listener, which can use that to tell a new item from a repeat.
    if (set) OnSkinGranted.Raise(num);
    skinFlg[static_cast<size_t>(num)] = set;
    SkinFlgSave();
    Commit();
    KeepNow();
}

void SavePrefs::ChangeActionFlg(int num, bool set) {
    if (num < 0 || static_cast<size_t>(num) >= actionFlg.size()) {
        platform::Log::Error("SavePrefs: no action " + std::to_string(num) + " to change");
        return;
    }
    // As for skins, GetActionFlg still gives the old flag while the listeners run.
    if (set) OnActionGranted.Raise(num);
    actionFlg[static_cast<size_t>(num)] = set;
    ActionFlgSave();
    Commit();
    KeepNow();
}

bool SavePrefs::GetSkinFlg(int num) const {
    return FlagAt(skinFlg, num);
}
bool SavePrefs::GetActionFlg(int num) const {
    return FlagAt(actionFlg, num);
}

// Sets rather than gets: every flag in both lists becomes flg, entry 0 included. Each item goes
// through its own change, so each one commits and asks for a disk sync, and granting raises one
// event per item.
void SavePrefs::GetAllItem(bool flg) {
    for (size_t i = 0; i < skinFlg.size(); ++i) ChangeSkinFlg(static_cast<int>(i), flg);
    for (size_t i = 0; i < actionFlg.size(); ++i) ChangeActionFlg(static_cast<int>(i), flg);
}

// ---- Reads with a correction ----

int SavePrefs::getStatusLevel(StatusKind status) const {
    switch (status) {
        case StatusKind::strength:
            return strengthLevel;
        case StatusKind::speed:
            return speedLevel;
        case StatusKind::stamina:
            return staminaLevel;
        case StatusKind::offline:
            return offlineLevel;
        default:
            // An unknown kind reads as 0, which is below the 1 that StatusLevelDown stops at.
            return 0;
    }
}

int SavePrefs::GetSetSkinNo() {
    // The worn skin can stop being owned between runs. If its row asks level 10 and the player
    // loads at level 8, RepairFlags clears the flag and this answers 0.
    if (GetSkinFlg(setSkin)) return setSkin;
    setSkin = 0;
    return 0;
}

int SavePrefs::GetKeyCount() {
    // A field above three is cut down on first read; the stored count changes only at the next
    // SetKeyCount or EnterChestRoom.
    if (keyCount < 3) return keyCount;
    keyCount = 3;
    return 3;
}

// ---- Changes ----

void SavePrefs::ChangeCoin(double add) {
    // An infinite or undefined total would be saved as text no load can read, losing every coin.
    if (!std::isfinite(coin + add)) {
        platform::Log::Error("SavePrefs: refusing to add " + PrefText::FormatNumber(add) + " coins to " +
                             PrefText::FormatNumber(coin));
        return;
    }
    coin += add;
    // Listeners run before the save. CoinSave then writes the field as they left it, so a further
    // change made by a listener is not overwritten with an older total.
    CoinChanged.Raise(coin);
    CoinSave();
}

void SavePrefs::CoinSave() {
    PrefText::FormatNumber(coin, coinText_);
    prefs().SetString(prefkey::kCoin, coinText_);
    Commit();
}

void SavePrefs::LevelUp() {
    level = Increment(level);
    if (auto event = SaveMilestones::Level(level)) ReportAnalytic(*event);
    LevelSave();
    // Runs last because it compares the rows with the raised level.
    CheckLevelUpUnlock();
}

void SavePrefs::LevelDown() {
    // Level 1 is the floor. Items opened by the lost level stay owned for now; the next load
    // withdraws them through RepairFlags.
    level = std::max(level - 1, 1);
    LevelSave();
}

void SavePrefs::LevelSave() {
    prefs().SetInt(prefkey::kLevel, level);
    Commit();
}

// Hands out a pointer into this object so that raising and lowering share one lookup. It is null
// for an unknown kind, so callers have to test it.
int32_t* SavePrefs::StatusField(StatusKind status) {
    switch (status) {
        case StatusKind::strength:
            return &strengthLevel;
        case StatusKind::speed:
            return &speedLevel;
        case StatusKind::stamina:
            return &staminaLevel;
        case StatusKind::offline:
            return &offlineLevel;
        default:
            return nullptr;
    }
}

void SavePrefs::StatusLevelUp(StatusKind status) {
    int32_t* field = StatusField(status);
    if (!field) {
        platform::Log::Error("SavePrefs: no status level " + std::to_string(static_cast<int>(status)) +
                             " to raise");
        return;
    }
    *field = Increment(*field);
    // Indexed by the number of the status, so the order here must match the values of StatusKind.
    // The null check above has already turned away kinds outside these four.
    static const char* const formats[] = {"Strength_LV{0}", "Speed_LV{0}", "Stamina_LV{0}", "OFFLINE_LV{0}"};
    if (auto event = SaveMilestones::Status(formats[static_cast<int>(status)], *field))
        ReportAnalytic(*event);
    // Looks at all four levels together, so it has to come after the raise to count the level just
    // gained.
    if (auto event = SaveMilestones::AllItems(strengthLevel, speedLevel, staminaLevel, offlineLevel)) {
        ReportAnalytic(*event);
    }
    StatusSave();
}

void SavePrefs::StatusLevelDown(StatusKind status) {
    // An unknown kind changes nothing, but the save below still runs and StatusChanged is still
    // raised.
    if (int32_t* field = StatusField(status)) *field = std::max(*field - 1, 1);
    StatusSave();
}

void SavePrefs::StatusSave() {
    platform::PrefStore& store = prefs();
    store.SetInt(prefkey::kStrengthLevel, strengthLevel);
    store.SetInt(prefkey::kSpeedLevel, speedLevel);
    store.SetInt(prefkey::kStaminaLevel, staminaLevel);
    store.SetInt(prefkey::kOfflineLevel, offlineLevel);
    // The coin total shares the commit with the levels, so the store does not hold raised levels
    // beside an older coin count.
    store.SetString(prefkey::kCoin, PrefText::FormatNumber(coin));
    Commit();
    KeepNow();
    // The next shot must already fly with the new statuses.
    StatusChanged.Raise();
}

void SavePrefs::HighScoreSave(double score) {
    // Written as a negated comparison so that NaN is turned away here as well. What is left for
    // the next check is positive infinity.
    if (!(score > highScore)) return;
    if (!std::isfinite(score)) {
        platform::Log::Error("SavePrefs: refusing the high score " + PrefText::FormatNumber(score));
        return;
    }
    // Needs the old and the new score, so it must run before the field is overwritten.
    if (auto event = SaveMilestones::HighScore(highScore, score)) ReportAnalytic(*event);
    highScore = score;
    prefs().SetString(prefkey::kHighScore, PrefText::FormatNumber(highScore));
    Commit();
}

void SavePrefs::HighScoreReset() {
    // Writes the key directly, since HighScoreSave ignores any score that is not higher than the
    // current one.
    highScore = 0;
    prefs().SetString(prefkey::kHighScore, PrefText::FormatNumber(highScore));
    Commit();
}

void SavePrefs::addPlayCount() {
    // The event list is built once from the count before this play. The count rises only when the
    // list holds ALL_PLAY_COUNT_RESULT, and it does so before that event is reported.
    for (const std::string& event : SaveMilestones::PlayCount(playCount)) {
        if (event == "ALL_PLAY_COUNT_RESULT") playCount = Increment(playCount);
        ReportAnalytic(event);
    }
    prefs().SetInt(prefkey::kPlayCount, playCount);
    Commit();
    KeepNow();
}

void SavePrefs::resetCount() {
    prefs().SetInt(prefkey::kPlayCount, 0);
    Commit();
}

void SavePrefs::SetSkinSave(int no) {
    setSkin = no;
    prefs().SetInt(prefkey::kSetSkin, setSkin);
    Commit();
}

void SavePrefs::SetActionSave(int no) {
    setAction = no;
    prefs().SetInt(prefkey::kSetAction, setAction);
    Commit();
}

void SavePrefs::SetSoundEnableSave(bool set) {
    soundEnable = set;
    FlagPrefs::SetFlag(prefs(), prefkey::kSoundEnable, set);
    Commit();
}

void SavePrefs::SetMasterVolumeSave(int percent) {
    // Values outside the range are pulled to its ends, so 130 is stored as 100 and -5 as 0.
    masterVolume = std::clamp(percent, 0, 100);
    prefs().SetInt(prefkey::kMasterVolume, masterVolume);
    Commit();
}

void SavePrefs::SetHapticEnableSave(bool set) {
    hapticEnable = set;
    FlagPrefs::SetFlag(prefs(), prefkey::kHapticEnable, set);
    Commit();
}

// The earlier gauge value comes first in the arguments. Both are plain ints, so swapping them
// compiles without complaint.
void SavePrefs::SaveLuckyPercent(int before, int current) {
    luckyCurrentPercent = current;
    luckyBeforePercent = before;
    prefs().SetInt(prefkey::kLuckyCurrentPercent, luckyCurrentPercent);
    prefs().SetInt(prefkey::kLuckyBeforePercent, luckyBeforePercent);
    Commit();
}

void SavePrefs::SetLuckyBoxCount(int num) {
    luckyBoxCount = num;
    prefs().SetInt(prefkey::kLuckyBoxCount, luckyBoxCount);
    Commit();
}

void SavePrefs::SetKeyCount(int num) {
    // Keys beyond the third are dropped: a call with 5 stores 3.
    keyCount = std::min(num, 3);
    prefs().SetInt(prefkey::kKeyCount, keyCount);
    Commit();
    KeepNow();
}

void SavePrefs::SetKeySpawnCount(int num) {
    keySpawnCount = num;
    prefs().SetInt(prefkey::kKeySpawnCount, keySpawnCount);
    Commit();
}

void SavePrefs::SetIsShowGDPR(int value) {
    isShowGDPR = value;
    prefs().SetInt(prefkey::kIsShowGDPR, isShowGDPR);
    Commit();
}

void SavePrefs::SetGDPRStatus(int value) {
    GDPRStatus = value;
    // Raised once the field is set but before the key is written, so a listener must read
    // GetGDPRStatus and not the store.
    OnGDPRStatusChange.Raise();
    prefs().SetInt(prefkey::kGDPRStatus, GDPRStatus);
    Commit();
}

void SavePrefs::EndTimeSave(const std::string& time) {
    // Text that does not parse leaves both the field and the stored key as they were; text that
    // does is stored in FormatTime's form.
    const auto t = PrefText::ParseTime(time, culture());
    if (!t) {
        platform::Log::Error("SavePrefs: end time \"" + time + "\" is not a time; keeping " + endTime);
        return;
    }
    endTime = PrefText::FormatTime(*t);
    prefs().SetString(prefkey::kEndTime, endTime);
    Commit();
    // Stored as the game is left: the last chance to keep what the run did.
    KeepNow();
}

void SavePrefs::ResetStatus() {
    ::StatusParameter::DefaultStatus start;
    if (StatusParameter && !StatusParameter->StatusList.empty()) {
        // Only the first entry of the list is used; without one, start keeps the defaults of its
        // own type.
        start = StatusParameter->StatusList.front();
    } else {
        platform::Log::Error(
            "SavePrefs: no StatusParameter to reset from; using the built-in starting values");
    }
    // The reset covers level, coins, the four statuses, play count and high score. Owned items,
    // the worn skin, keys and owed prizes stay.
    level = start.level;
    coin = start.coin;
    strengthLevel = start.strengthLevel;
    speedLevel = start.speedLevel;
    staminaLevel = start.staminaLevel;
    offlineLevel = start.offlineLevel;
    playCount = 0;
    highScore = 0;
    // One action, one commit: a crash part-way must not leave half a reset in the store.
    platform::PrefStore& store = prefs();
    store.SetInt(prefkey::kPlayCount, 0);
    store.SetInt(prefkey::kStrengthLevel, strengthLevel);
    store.SetInt(prefkey::kSpeedLevel, speedLevel);
    store.SetInt(prefkey::kStaminaLevel, staminaLevel);
    store.SetInt(prefkey::kOfflineLevel, offlineLevel);
    store.SetString(prefkey::kCoin, PrefText::FormatNumber(coin));
    store.SetInt(prefkey::kLevel, level);
    store.SetString(prefkey::kHighScore, PrefText::FormatNumber(highScore));
    Commit();
    StatusChanged.Raise();
}

// Writes the public fields as they stand, which suits code that has assigned them directly.
// ParamSaved comes last, once every key is committed, whereas StatusChanged is raised from within
// StatusSave, before the level is written.
void SavePrefs::setParamSave() {
    prefs().SetString(prefkey::kHighScore, PrefText::FormatNumber(highScore));
    Commit();
    prefs().SetInt(prefkey::kPlayCount, playCount);
    Commit();
    StatusSave();
    CoinSave();
    LevelSave();
    ParamSaved.Raise(coin);
}

void SavePrefs::deleteData() {
    prefs().DeleteAll();
}

// ---- Prizes owed ----

void SavePrefs::WriteOwedCoin() {
    // Owing nothing is stored as no key at all. This only stages the change; the caller commits
    // it.
    if (owedCoin > 0.0)
        prefs().SetString(prefkey::kOwedCoin, PrefText::FormatNumber(owedCoin));
    else
        prefs().DeleteKey(prefkey::kOwedCoin);
}

// Stages all five keys together and leaves the commit to the caller. ReadChestRoomVisit reads a
// missing key as -1 and rejects the visit, so none may be left out.
void SavePrefs::WriteChestRoomVisit(const ChestRoomVisit& visit) {
    platform::PrefStore& store = prefs();
    chestRoomVisit = visit;
    store.SetInt(prefkey::kChestRoomKeys, visit.keys);
    store.SetInt(prefkey::kChestRoomPrizes, visit.prizes);
    store.SetInt(prefkey::kChestRoomOpened, visit.opened);
    store.SetInt(prefkey::kChestRoomBestType, visit.bestType);
    store.SetInt(prefkey::kChestRoomBestId, visit.bestId);
}

void SavePrefs::SaveLuckyCoinPrize(int before, int current, double coins) {
    luckyCurrentPercent = current;
    luckyBeforePercent = before;
    prefs().SetInt(prefkey::kLuckyCurrentPercent, luckyCurrentPercent);
    prefs().SetInt(prefkey::kLuckyBeforePercent, luckyBeforePercent);
    // Adds to what is already owed, so 200 owed and a prize of 300 make 500. A prize that is zero,
    // negative or not finite adds nothing, but the gauge is still saved.
    if (std::isfinite(coins) && coins > 0.0) owedCoin += coins;
    WriteOwedCoin();
    Commit();
}

void SavePrefs::PayOwedCoins(double coins) {
    // The negated test also stops NaN. A refused payment leaves owedCoin as it was, so the debt
    // remains on record.
    if (!(coins > 0.0)) return;
    if (!std::isfinite(coin + coins)) {
        platform::Log::Error("SavePrefs: refusing to add " + PrefText::FormatNumber(coins) + " coins to " +
                             PrefText::FormatNumber(coin));
        return;
    }
    coin += coins;
    // Paying more than is owed ends at 0: with 50 owed, a payment of 80 leaves 0 and not -30.
    owedCoin = std::max(0.0, owedCoin - coins);
    CoinChanged.Raise(coin);
    PrefText::FormatNumber(coin, coinText_);
    prefs().SetString(prefkey::kCoin, coinText_);
    // The new total and the reduced debt go into one commit. Split in two, a crash between them
    // could pay the prize twice or lose it.
    WriteOwedCoin();
    Commit();
}

void SavePrefs::EnterChestRoom(const ChestRoomVisit& visit) {
    // Spending the keys and recording the visit share one commit, so a crash cannot take the keys
    // without leaving the visit to reopen.
    keyCount = 0;
    prefs().SetInt(prefkey::kKeyCount, keyCount);
    WriteChestRoomVisit(visit);
    Commit();
}

void SavePrefs::SaveChestRoomVisit(const ChestRoomVisit& visit, double oweCoins) {
    WriteChestRoomVisit(visit);
    if (std::isfinite(oweCoins) && oweCoins > 0.0) owedCoin += oweCoins;
    WriteOwedCoin();
    Commit();
}

void SavePrefs::GrantChestRoomItem(const ChestRoomVisit& visit, bool skin, int no) {
    // Staged first, so the flag's own commit carries the visit with it.
    WriteChestRoomVisit(visit);
    if (skin)
        ChangeSkinFlg(no, true);
    else
        ChangeActionFlg(no, true);
    // Needed when the item number is unknown: the change functions then return without committing,
    // and the visit staged above would stay uncommitted.
    Commit();
}

void SavePrefs::EndChestRoomVisit() {
    // Only the visit is cleared. Coins recorded in owedCoin stay owed until PayOwedCoins takes
    // them off.
    chestRoomVisit.reset();
    platform::PrefStore& store = prefs();
    for (const char* key : {prefkey::kChestRoomKeys, prefkey::kChestRoomPrizes, prefkey::kChestRoomOpened,
                            prefkey::kChestRoomBestType, prefkey::kChestRoomBestId}) {
        store.DeleteKey(key);
    }
    Commit();
}

std::optional<SavePrefs::ChestRoomVisit> SavePrefs::ReadChestRoomVisit() {
    platform::PrefStore& store = prefs();
    const char* const keys[] = {prefkey::kChestRoomKeys, prefkey::kChestRoomPrizes, prefkey::kChestRoomOpened,
                                prefkey::kChestRoomBestType, prefkey::kChestRoomBestId};
    // The key count doubles as the marker that a visit exists; without it the other four keys are
    // not looked at.
    if (!store.HasKey(prefkey::kChestRoomKeys)) return std::nullopt;
    ChestRoomVisit v;
    // A default of -1 fails the range checks below, so a visit with a missing key is rejected
    // rather than filled in.
    v.keys = store.GetInt(prefkey::kChestRoomKeys, -1);
    v.prizes = store.GetInt(prefkey::kChestRoomPrizes, -1);
    v.opened = store.GetInt(prefkey::kChestRoomOpened, -1);
    v.bestType = store.GetInt(prefkey::kChestRoomBestType, -1);
    v.bestId = store.GetInt(prefkey::kChestRoomBestId, -1);
    const auto bits = [](int mask) { return std::popcount(static_cast<unsigned>(mask)); };
    // Relies on the flag lists that Load has already sized. For a coin reward no list applies, and
    // the check below skips the comparison with rows.
    const size_t rows = v.bestType == 1 ? actionFlg.size() : skinFlg.size();
    // Each opened chest gives up one prize, so the set bits of both masks add up to nine: 9 + 0 on
    // entry, 8 + 1 after the first chest. Any other sum means the two masks do not belong
    // together.
    const bool sound = v.keys >= 0 && v.keys <= 3 && v.prizes >= 0 &&
                       v.prizes <= ChestRoomVisit::kAllPrizes && v.opened >= 0 &&
                       v.opened <= ChestRoomVisit::kAllPrizes && bits(v.prizes) + bits(v.opened) == 9 &&
                       v.bestType >= 0 && v.bestType <= 2 && v.bestId >= 0 &&
                       (v.bestType == 2 || static_cast<size_t>(v.bestId) < rows);
    if (!sound) {
        std::string kept;
        // Every key present is copied aside here, before EndChestRoomVisit deletes it.
        for (const char* key : keys) {
            if (!store.HasKey(key)) continue;
            const platform::PrefStore::Value value = store.Snapshot().at(key);
            const std::string text = std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value))
                                                                        : std::get<std::string>(value);
            kept += (kept.empty() ? "\"" : ", \"") + KeepDamaged(key, text) + "\"";
        }
        platform::Log::Error(
            "SavePrefs: the chest-room visit under way is not one the room can have left; it is "
            "dropped and kept as " +
            kept);
        EndChestRoomVisit();
        return std::nullopt;
    }
    // Every prize taken: nothing is owed, whatever the room showed.
    if (v.prizes == 0) {
        EndChestRoomVisit();
        return std::nullopt;
    }
    return v;
}

void SavePrefs::LoadOwedPrizes() {
    const double owed = ReadNumber(prefs().Snapshot(), prefkey::kOwedCoin, 0.0);
    if (owed > 0.0) {
        platform::Log::Info("SavePrefs: paying " + PrefText::FormatNumber(owed) +
                            " coins of prizes the last run showed but did not pay");
        // Set before paying so that PayOwedCoins brings it down to exactly 0, which deletes the
        // key in the same commit that adds the coins. The next start then finds nothing left to
        // pay.
        owedCoin = owed;
        PayOwedCoins(owed);
    } else if (prefs().HasKey(prefkey::kOwedCoin)) {
        // Reached when the stored amount is not positive or was refused. A refused text has
        // already been copied under another key by then.
        prefs().DeleteKey(prefkey::kOwedCoin);
        Commit();
    }
    chestRoomVisit = ReadChestRoomVisit();
}
