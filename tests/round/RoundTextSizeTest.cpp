// The round's small texts at phone and desktop sizes: at least 12 pixels,
// the longest each shows within its box, and the task panel's parts side by
// side without touching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontFace.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "game/rewards/TaskInGame.h"
#include "game/shell/GameLinks.h"
#include "tests/support/BundledFont.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using engine::Rect;

constexpr float MIN_TEXT_PIXELS = 12;
const std::string CENTRE = "Canvas/centerNode/";
const std::string PANEL = CENTRE + "taskInGame/";

// A window size in pixels; each test instance builds its scene at one of these.
struct Sized {
    int width, height;
};

class RoundTextSizeTest : public ::testing::TestWithParam<Sized> {
protected:
    // The font is loaded once for all window sizes. release() hands it over to the raw static
    // pointer, so the suite owns it and TearDownTestSuite has to delete it.
    static void SetUpTestSuite() {
        face = testing_support::LoadBundledFont().release();
        ASSERT_NE(face, nullptr);
    }
    static void TearDownTestSuite() {
        delete face;
        face = nullptr;
    }

    static engine::FontFace* face;
};
engine::FontFace* RoundTextSizeTest::face = nullptr;

// Each task's `field` ("des", the panel's line, or "tip", the lines the tip explains it in).
std::vector<std::string> TaskTexts(const char* field) {
    // Texts come from the shipped table, so a new or longer task is measured without touching this
    // test. An unreadable file or a missing key throws, which fails the test.
    std::ifstream in(std::string(TESSAROO_RESOURCE_DIR) + "/taskType.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const auto& task : table.at("taskInGameList")) out.push_back(task.at(field));
    return out;
}

// A missing node gives a zero rectangle without recording anything; a node that has no screen
// rectangle records a failure and then gives zero as well.
Rect ScreenRect(roundtest::GameScene& scene, const std::string& path) {
    engine::Node* node = scene.Node(path);
    if (!node) return {};
    const auto rect = scene.app.GetRenderer().ScreenRectOf(*node);
    EXPECT_TRUE(rect.has_value()) << path;
    return rect.value_or(Rect{});
}

TEST_P(RoundTextSizeTest, SmallTextsAreTwelvePixelsAndFitTheirBoxes) {
    const Sized size = GetParam();
    roundtest::GameScene scene(roundtest::SceneOptions{
        size.width, size.height, [](engine::App& app) { Tessaroo::LinkGameSubsystems(app); }});
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);
    // The tip has to be open for its text to be laid out and measured; the run after it lets the
    // opening finish.
    scene.Node(CENTRE + "taskInGame")->GetComponent<Tessaroo::TaskInGame>()->OnClickTip();
    scene.RunFor(0.4);

    struct Case {
        std::string path;
        std::vector<std::string> shown;  // the widest it may show
        bool popup = false;              // on the view manager's canvas
    };
    const std::vector<Case> cases = {
        {PANEL + "txtName", TaskTexts("des")},
        {"Canvas/UI/TaskTipView/content/txtContent", TaskTexts("tip"), true},
        {PANEL + "goProgress1/txtSlider", {"600/600", "290/300"}},
        {PANEL + "aniReward/txtRewardNum", {"x40", "x20"}},
        {CENTRE + "goRotatePanel/goRotateGold/Price", {"100"}},
        {CENTRE + "goRotatePanel/goRotateHave/Text", {"x 9"}},
        {CENTRE + "goRotatePrice/Label", {"Turns, paid at the next drop:"}},
        {CENTRE + "goRotatePrice/txtPrice", {"100"}},
        {CENTRE + "Top/goBestScoreChallenge/txtGoalLabel", {"GOAL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Node* node = scene.Node(c.path);
        ASSERT_NE(node, nullptr);
        const auto* text = node->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        const Rect box = ScreenRect(scene, c.path);
        ASSERT_GT(node->size.y, 0);
        // Font size is in the node's own units, so it is scaled by how tall the node comes out on
        // screen: size 24 in a node 40 high that covers 20 pixels gives 24 * 20 / 40 = 12 pixels,
        // which just passes.
        const float pixels = text->fontSize * box.h / node->size.y;
        // The popups' canvas of a landscape window is sized by the layout of popups, not here.
        if (!c.popup || size.width < size.height) {
            EXPECT_GE(pixels, MIN_TEXT_PIXELS) << "font size " << text->fontSize;
        }
        // The atlas is baked at a whole pixel size, so widths measured in it are scaled back to
        // the exact size: for 12.4 pixels baked at 12 the factor is about 1.03.
        const auto atlas = face->Bake(static_cast<int>(std::lround(pixels)));
        const float toScreen = pixels / atlas->PixelSize();
        EXPECT_LE(pixels, box.h) << "the em taller than the box";
        // Distance from one baseline to the next. Subtracting the descent adds the part below the
        // baseline, as it counts as negative.
        const float pitch = (atlas->Ascent() - atlas->Descent() + atlas->LineGap()) * toScreen;
        for (const std::string& shown : c.shown) {
            std::size_t lines = 0;
            // Splits at line breaks: "ab\ncd" is cut at 0 to 2 and 3 to 5, then start is 6 and the
            // loop ends with 2 lines. The <= lets an empty text or a trailing break count as a
            // line.
            for (std::size_t start = 0; start <= shown.size(); ++lines) {
                const std::size_t end = std::min(shown.find('\n', start), shown.size());
                const std::string line = shown.substr(start, end - start);
                EXPECT_LE(engine::MeasureLine(line, *atlas, face) * toScreen, box.w) << line;
                start = end + 1;
            }
            if (lines > 1) {
                EXPECT_LE(lines * pitch, box.h) << shown;
            }
        }
    }

    // The task panel: its name, then the bar (or the lights), then the reward, inside the plate.
    const Rect plate = ScreenRect(scene, CENTRE + "taskInGame");
    const Rect name = ScreenRect(scene, PANEL + "txtName");
    // Both the bar and the lights are held between name and reward, so the panel fits whichever of
    // the two a task uses.
    const Rect bar = ScreenRect(scene, PANEL + "goProgress1");
    const Rect lights = ScreenRect(scene, PANEL + "goProgress2");
    const Rect icon = ScreenRect(scene, PANEL + "aniReward/csReward");
    const Rect count = ScreenRect(scene, PANEL + "aniReward/txtRewardNum");
    EXPECT_GT(name.x, plate.x);
    EXPECT_LE(name.x + name.w, bar.x);
    EXPECT_LE(name.x + name.w, lights.x);
    EXPECT_LE(bar.x + bar.w, icon.x);
    EXPECT_LE(lights.x + lights.w, icon.x);
    // One pixel of overlap is allowed here, unlike in the checks above, because the count sits
    // right beside its icon.
    EXPECT_LE(icon.x + icon.w, count.x + 1);
    EXPECT_LT(count.x + count.w, plate.x + plate.w);
}

// Two upright windows and one wide one. In the 800 by 500 window the popup text is excused from
// the minimum size but must still fit its box.
INSTANTIATE_TEST_SUITE_P(Windows, RoundTextSizeTest,
                         ::testing::Values(Sized{360, 780}, Sized{450, 800}, Sized{800, 500}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
