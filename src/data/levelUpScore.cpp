/*
 * Builds a table of rising scores from a sheet document and lends out the first sheet's rows.
 */
#include "data/levelUpScore.h"

#include "data/JsonFields.h"

namespace {
constexpr size_t kTableRows = 200;
}

const std::vector<levelUpScore::Param>& levelUpScore::rows() const {
    static const std::vector<Param> empty;
    return sheets.empty() ? empty : sheets.front().list;
}

std::shared_ptr<const levelUpScore> levelUpScore::Load(platform::DataAssetLoader& loader,
                                                       const std::string& path) {
    return loader.Load<levelUpScore>(path, [](const nlohmann::json& doc) {
        levelUpScore asset;
        // Levels 1 to 200 read their row; the scores must rise, or a level would end at once.
        double last = 0;
        asset.sheets = ReadSheets<Sheet>(
            doc,
            [&last](const JsonFields& r, int index) {
                Param p;
                // Levels count from 1, so row 0 must hold level 1 and row 199 level 200.
                p.level = ReadRowNumber(r, "level", index + 1);
                p.score = r.DoubleIn("score", 0);
                // Row 0 has no predecessor and may hold 0; skipping it also lets a further sheet
                // start afresh. After 100, a second 100 fails and 101 passes.
                if (index > 0 && !(p.score > last)) r.Field("score").Fail("must be above the row before");
                last = p.score;
                return p;
            },
            kTableRows);
        return asset;
    });
}
