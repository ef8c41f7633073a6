#pragma once

#include <string>

#include "platform/store/PrefStore.h"

namespace platform {
struct Culture;
}

// What each saved key may hold: its stored kind and its range. One table for every reader of a
// save, so the game's own load, an imported file and a backup put back are held to the same limits
// and a value one of them refuses can never slip in through another.
class SaveRules {
public:
    enum class Kind { Int, Number, Time, Flags };
    struct Rule {
        const char* key;
        Kind kind;
        double lo;
        double hi;
    };

    // The rule of a key the game saves; null for any other key.
    static const Rule* Find(const std::string& key);
    // "skinFlg.damaged-20261223T204500Z": the text of a damaged value, kept aside by a load.
    static bool IsKeptDamage(const std::string& key);
    // What is wrong with `value` under the rule's key, in words that follow the key's name
    // ("is out of range (0..100)"); empty when the value may stand. Numbers written as text are
    // read as the save reads them, in `culture`'s form too.
    static std::string Check(const Rule& rule, const platform::PrefStore::Value& value,
                             const platform::Culture& culture);
    // The words for a value of the wrong kind for the rule's key.
    static std::string WrongKind(const Rule& rule);
    static std::string OutOfRange(const Rule& rule);

    // A kept damaged text longer than this is not a save's.
    static constexpr size_t kMaxKeptText = 64 * 1024;
};
