// The hold box's hint: its words fit their plate on one line, the hand that
// shows the way passes under the words and stays on the screen, and the box
// shows what it is for while it is empty.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/backend/sdl/FontFace.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "game/board/GridPool.h"
#include "game/tutorial/GuideManager.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using roundtest::GameScene;

constexpr const char* PLATE = "Canvas/centerNode/guideManager/imgArr";
constexpr const char* WORDS = "Canvas/centerNode/guideManager/imgArr/Text";
constexpr const char* HAND = "Canvas/centerNode/guideManager/guideMask/finger/imageFinger";
constexpr const char* MARK = "Canvas/centerNode/holdBox/goHoldMark";

// Wood on every other cell: nothing of two cells or more fits anywhere.
void Checkerboard(GameScene& scene) {
    Tessaroo::BlockBoard* board = scene.round->blockBoard;
    board->ClearBoard();
    Tessaroo::GridPool* pool = Tessaroo::GridPool::Instance(scene.app);
    for (int i = 0; i < 64; ++i) {
        const Tessaroo::Coord c = Tessaroo::Coord::FromIndex(i);
        if ((c.x + c.y) % 2 == 0) board->PutGrid(c, pool->Get());
    }
}

std::ptrdiff_t DrawIndex(GameScene& scene, const engine::Node* node) {
    const auto& items = scene.app.LastDrawList().items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].node == node) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

TEST(HoldBoxHintTest, TheWordsFitTheirPlateOnOneLine) {
    GameScene scene;
    const engine::Node* plate = scene.Node(PLATE);
    const engine::Node* words = scene.Node(WORDS);
    const auto* text = words->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Hold it here >>");
    std::string error;
    const auto face =
        engine::FontFace::Load(std::string(TESSAROO_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf", error);
    ASSERT_NE(face, nullptr) << error;
    const auto atlas = face->Bake(text->fontSize);
    const float width = engine::MeasureLine(text->text, *atlas, face.get()) *
                        static_cast<float>(text->fontSize) / atlas->PixelSize();
    EXPECT_LE(width, words->size.x) << "one line";
    EXPECT_LE(static_cast<float>(text->fontSize), words->size.y);
    // Inside the plate's carved face, clear of its frame.
    const float frame = plate->size.y * 0.1f;
    EXPECT_LE(words->size.x, plate->size.x - 2 * frame);
    EXPECT_LE(words->size.y, plate->size.y - 2 * frame);
}

TEST(HoldBoxHintTest, TheHandStaysOnScreenAndPassesUnderTheWords) {
    for (const auto& [width, height] :
         {std::pair{450, 800}, std::pair{360, 780}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        GameScene scene(width, height);
        scene.RunUntilTrayFilled();
        scene.RunFor(0.4);
        Checkerboard(scene);
        // The square alone, stuck: the round points at the hold box for it.
        roundtest::SetPieces(scene, {-1, 9, -1, -1});
        scene.round->CheckShowTempBoxTip();
        scene.Frames(1);
        ASSERT_TRUE(scene.Node(PLATE)->ActiveInHierarchy());
        engine::Node* hand = scene.Node(HAND);
        const engine::Renderer& renderer = scene.app.GetRenderer();
        // Once in from the side, through the pick-up, the way down and the rest.
        scene.RunFor(0.5);
        for (int frame = 0; frame < 150; ++frame) {
            scene.Frames(1);
            ASSERT_TRUE(hand->ActiveInHierarchy());
            const auto rect = renderer.ScreenRectOf(*hand);
            ASSERT_TRUE(rect);
            EXPECT_GE(rect->y, 0.0f) << "frame " << frame;
            EXPECT_LE(rect->y + rect->h, static_cast<float>(height)) << "frame " << frame;
        }
        EXPECT_GT(DrawIndex(scene, scene.Node(WORDS)), DrawIndex(scene, hand))
            << "the words are drawn over the hand";
    }
}

TEST(HoldBoxHintTest, TheEmptyBoxShowsWhatItIsFor) {
    GameScene scene;
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);
    engine::Node* mark = scene.Node(MARK);
    EXPECT_TRUE(mark->ActiveInHierarchy());
    EXPECT_EQ(scene.TextOf(std::string(MARK) + "/Label"), "HOLD");
    roundtest::SetPieces(scene, {0, -1, -1, 9});
    EXPECT_FALSE(mark->ActiveInHierarchy()) << "a held piece shows instead";
    roundtest::SetPieces(scene, {0, -1, -1, -1});
    EXPECT_TRUE(mark->ActiveInHierarchy());
}

}  // namespace
