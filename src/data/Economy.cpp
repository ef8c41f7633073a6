/*
 * Fills the balance numbers from a JSON sheet, walking the header's own field list for names and
 * ranges.
 */
#include "data/Economy.h"

#include <type_traits>

#include "data/JsonFields.h"

std::shared_ptr<const Economy> Economy::Load(platform::DataAssetLoader& loader, const std::string& path) {
    return loader.Load<Economy>(path, [](const nlohmann::json& doc) {
        const JsonFields f = JsonFields(doc, "").Field("economy");
        Economy e;
        // A number left out of EachNumber is not read here and keeps its default.
        EachNumber(e, [&f](const char* name, auto& field, auto lowest, auto highest) {
            using T = std::decay_t<decltype(field)>;
            // The field's type picks the reader: offlineMaxMinutes uses IntIn, videoRate FloatIn,
            // basePrice DoubleIn.
            if constexpr (std::is_same_v<T, int32_t>)
                field = f.IntIn(name, lowest, highest);
            else if constexpr (std::is_same_v<T, float>)
                field = f.FloatIn(name, lowest, highest);
            else
                field = f.DoubleIn(name, lowest, highest);
        });
        return e;
    });
}
