// What a browser test reads off the running page, as `--print-layout` and
// scenario expectations read it off the desktop program: the scene, the score
// shown and the screen rectangles to drag between.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "app/LayoutReport.h"
#include "engine/backend/web/WebPage.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Text.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr const char* SCORE_TEXT = "Canvas/centerNode/Top/goCurScoreCommon/curScoreCommmon";

nlohmann::json Report(engine::App& app) {
    nlohmann::json report = {{"scene", app.Scenes().ActiveSceneName()}};
    if (const engine::Node* node = app.FindNode(SCORE_TEXT)) {
        if (const auto* text = node->GetComponent<engine::Text>()) report["score"] = text->text;
    }
    try {
        report["layout"] = Tessaroo::LayoutReport(app);
    } catch (const std::exception&) {
        report["layout"] = nullptr;  // not in a round
    }
    return report;
}

}  // namespace

// The caller (page.js) frees the answer.
extern "C" EMSCRIPTEN_KEEPALIVE char* tessaroo_page_report(engine::WebPage* page) {
    if (!page) return nullptr;
    const std::string text = Report(page->GetApp()).dump();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

#endif
