// Every JSON data loader of the game on the same text: piece shapes, piece
// pools, the difficulty file, wood shades and tutorial steps. A bad file must
// end as the loader's own error (DataError or nlohmann's json exception),
// never a crash or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/board/ShapeCatalogue.h"
#include "game/board/WoodShader.h"
#include "game/dealing/DiffData.h"
#include "game/dealing/DifficultyBands.h"
#include "game/tutorial/GuideData.h"
#include "game/util/DataError.h"
#include "game/util/EverJson.h"

namespace {

template <class Load>
void Try(Load&& load) {
    try {
        load();
    } catch (const Tessaroo::DataError&) {
    } catch (const nlohmann::json::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Tessaroo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return 0;
    Try([&] {
        const ShapeCatalogue catalogue = ShapeCatalogue::Parse(root, "fuzz");
        for (int type = 0; type < catalogue.Count(); ++type) catalogue.GetTypeData(type);
    });
    Try([&] {
        const DifficultyBands bands = DifficultyBands::Parse(root, "fuzz");
        bands.Problems(64);
        bands.getBlockListByScore(0);
        bands.getBlockListByScore(2147483647);
    });
    Try([&] { DiffData::Parse(root, "fuzz"); });
    Try([&] {
        std::vector<WoodShader> shades;
        EverJson::LoadParsedToList(
            shades, root.is_object() && root.contains("shaderdata") ? root["shaderdata"] : root,
            "fuzz");
    });
    Try([&] { GuideData::Parse(root, "fuzz"); });
    return 0;
}
