// The kept copy of the frame on screen: what counts as the same picture, and
// that it outlives the components it was taken from.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/sdl/FrameSnapshot.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"

namespace {

using engine::DrawItem;
using engine::DrawKind;
using engine::DrawList;

// Holds a kept copy of a draw list against hand-changed lists, first asking whether the picture is
// the same and then which parts of the screen differ. The fixture's list has a box at index 0 and
// a text at index 1, and its tests reach for those positions. A snapshot is taken first and
// compared afterwards, either for a yes or no or into a diff that pairs old items with new ones
// and gathers the rectangles to redraw. The last test drives that collection of rectangles on its
// own.
struct SdlFrameSnapshotTest : ::testing::Test {
    std::string label = "Taps: 3";
    DrawList list;

    void SetUp() override {
        list.cameras.push_back({nullptr, {0, 0, 450, 800}, {0.1f, 0.2f, 0.3f, 1}, true});
        DrawItem box;
        box.spriteId = 4;
        box.transform = {100, 0, 0, 100, 50, 60};
        box.color = {0.8f, 0.6f, 0.4f, 1};
        list.items.push_back(box);
        DrawItem text;
        text.kind = DrawKind::Text;
        // The item points at the fixture's string, so a test that edits label changes what this
        // list draws without touching the list.
        text.text = &label;
        text.fontSize = 36;
        text.transform = {200, 0, 0, 40, 10, 10};
        list.items.push_back(text);
    }
};

TEST_F(SdlFrameSnapshotTest, TheSameListMatchesAndAnyVisibleChangeDoesNot) {
    engine::FrameSnapshot snapshot;
    EXPECT_FALSE(snapshot.Matches(list, 450, 800));  // nothing kept yet
    snapshot.Take(list, 450, 800);
    EXPECT_TRUE(snapshot.Matches(list, 450, 800));
    EXPECT_FALSE(snapshot.Matches(list, 800, 450));

    // Each row alters one thing, so a failure names the one field the comparison overlooks. A new
    // field that shows on screen needs a row of its own here.
    const std::vector<std::pair<const char*, std::function<void(DrawList&)>>> changes = {
        {"moved", [](DrawList& l) { l.items[0].transform.tx += 0.5f; }},
        {"turned", [](DrawList& l) { l.items[0].transform.b = 0.01f; }},
        {"faded", [](DrawList& l) { l.items[0].alpha = 0.99f; }},
        {"recoloured", [](DrawList& l) { l.items[0].color.g = 0.5f; }},
        {"other sprite", [](DrawList& l) { l.items[0].spriteId = 5; }},
        {"greyed", [](DrawList& l) { l.items[0].grey = true; }},
        {"filled less", [](DrawList& l) { l.items[0].fillAmount = 0.5f; }},
        {"fill origin", [](DrawList& l) { l.items[0].fillOrigin = 1; }},
        {"fill method", [](DrawList& l) { l.items[0].fillMethod = engine::FillMethod::Radial360; }},
        {"fill direction", [](DrawList& l) { l.items[0].fillClockwise = false; }},
        {"aspect", [](DrawList& l) { l.items[0].preserveAspect = true; }},
        {"sliced", [](DrawList& l) { l.items[0].sliceTexels.left = 12; }},
        {"slice drawn wider", [](DrawList& l) { l.items[0].sliceShares.top = 0.25f; }},
        {"edge shaded",
         [](DrawList& l) {
             l.items[0].edges.Set(engine::EdgeShades::LEFT, {0, 0, 0, 0.25f}, 1, 12);
         }},
        {"font size", [](DrawList& l) { l.items[1].fontSize = 37; }},
        {"alignment", [](DrawList& l) { l.items[1].alignment = engine::TextAlignment::Left; }},
        {"camera", [](DrawList& l) { l.items[1].cameraIndex = 1; }},
        {"clear colour", [](DrawList& l) { l.cameras[0].clearColor.b = 0.4f; }},
        {"viewport", [](DrawList& l) { l.cameras[0].pixelRect.w = 400; }},
        {"no clear", [](DrawList& l) { l.cameras[0].clearsScreen = false; }},
        {"one item more", [](DrawList& l) { l.items.push_back(l.items[0]); }},
        {"one item less", [](DrawList& l) { l.items.pop_back(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Copied anew for each row so that changes do not pile up. The copy still points at the
        // same label, so the text makes no difference by itself.
        DrawList changed = list;
        change(changed);
        EXPECT_FALSE(snapshot.Matches(changed, 450, 800));
    }
}

TEST_F(SdlFrameSnapshotTest, TextsAreComparedAndKeptByContent) {
    engine::FrameSnapshot snapshot;
    snapshot.Take(list, 450, 800);
    // The component's string changes in place: same pointer, new picture.
    label = "Taps: 4";
    // The list holds the very pointer that was taken, so only a copy of the words inside the
    // snapshot can reveal this change.
    EXPECT_FALSE(snapshot.Matches(list, 450, 800));
    EXPECT_EQ(*snapshot.List().items[1].text, "Taps: 3");
    // A different string with the same words is the same picture.
    std::string copy = "Taps: 3";
    DrawList other = list;
    other.items[1].text = &copy;
    EXPECT_TRUE(snapshot.Matches(other, 450, 800));

    snapshot.Take(list, 450, 800);
    label.assign(100, 'x');  // the old text is gone from the component
    // The snapshot has to own the characters: a pointer to label, or into its old storage, could
    // not give these words any more.
    EXPECT_EQ(*snapshot.List().items[1].text, "Taps: 4");
    EXPECT_NE(snapshot.List().items[1].text, &label);
}

TEST_F(SdlFrameSnapshotTest, KeepsEachTextBoxSizeAndForgetsTheNodes) {
    engine::App app(engine::AppConfig{});
    engine::Node* node = app.SceneRoot().AddChild("Label");
    node->size = {400, 60};
    list.items[1].node = node;
    engine::FrameSnapshot snapshot;
    snapshot.Take(list, 450, 800);
    // The node is dropped because it may be destroyed while the snapshot lives. Its box size is
    // stored under the item's index instead.
    EXPECT_EQ(snapshot.List().items[1].node, nullptr);
    EXPECT_EQ(snapshot.BoxSize(1), (engine::Vec2{400, 60}));
    EXPECT_TRUE(snapshot.Matches(list, 450, 800));
    // A text box of another size lays its text out anew, even under the same transform.
    node->size = {200, 30};
    // Nothing in the list changed: the new size is found through the live node and compared with
    // the stored 400 by 60.
    EXPECT_FALSE(snapshot.Matches(list, 450, 800));
}

}  // namespace

namespace {

using engine::Rect;

// Items of nodes, as the renderer makes them: told apart by their node.
struct KeyedList {
    // Declared first and so destroyed last: the nodes that the items point at belong to this app.
    engine::App app{engine::AppConfig{}};
    DrawList list;
    std::vector<engine::Node*> nodes;

    explicit KeyedList(int count) {
        list.cameras.push_back({nullptr, {0, 0, 450, 800}, {0, 0, 0, 1}, true});
        for (int i = 0; i < count; ++i) {
            nodes.push_back(app.SceneRoot().AddChild("N" + std::to_string(i)));
            DrawItem item;
            // Item i covers x from 50 * i to 50 * i + 20 and y from 100 to 120, leaving gaps of 30
            // so that damage can be traced to one item.
            item.transform = {20, 0, 0, 20, 50.0f * i, 100};
            item.node = nodes.back();
            list.items.push_back(item);
        }
    }
};

TEST(SdlFrameDiffTest, AnItemShownOrHiddenCostsOnlyWhereItIs) {
    KeyedList frame(6);
    engine::FrameSnapshot snapshot;
    snapshot.Take(frame.list, 450, 800);
    engine::FrameDiff diff;

    DrawList hidden = frame.list;
    hidden.items.erase(hidden.items.begin() + 2);
    snapshot.Compare(hidden, 450, 800, diff);
    ASSERT_FALSE(diff.whole);
    // Indexed by kept item, giving its place in the new list or -1 if it is gone. With item 2
    // erased, old item 3 is now item 2, and so on.
    EXPECT_EQ(diff.nextIndex, (std::vector<int>{0, 1, -1, 2, 3, 4}));
    ASSERT_EQ(diff.damage.Rects().size(), 1u);
    const Rect gone = diff.damage.Rects()[0];
    // Item 2 covers x 100 to 120. The damage may be slightly wider, but under 30 it stays clear of
    // item 1, ending at 70, and item 3, starting at 150.
    EXPECT_LE(gone.x, 100);
    EXPECT_GE(gone.x + gone.w, 120);
    EXPECT_LT(gone.w, 30) << "only where the hidden item was";

    snapshot.Take(hidden, 450, 800);
    // The same diff object is passed again, so Compare has to replace the earlier answers and not
    // append to them.
    snapshot.Compare(frame.list, 450, 800, diff);
    EXPECT_EQ(diff.keptIndex, (std::vector<int>{0, 1, -1, 2, 3, 4}));
    // Only the item that came back is marked. Those whose index merely shifted count as unchanged.
    EXPECT_EQ(diff.changed, (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(diff.damage.Bounds().w, gone.w);
}

TEST(SdlFrameDiffTest, AnItemMovedLaterInDrawingOrderIsRedrawnAtItsPlace) {
    KeyedList frame(6);
    engine::FrameSnapshot snapshot;
    snapshot.Take(frame.list, 450, 800);
    DrawList reordered = frame.list;
    // Takes item 1 out and puts it behind item 5, so the order becomes 0, 2, 3, 4, 5, 1.
    std::rotate(reordered.items.begin() + 1, reordered.items.begin() + 2, reordered.items.end());
    engine::FrameDiff diff;
    snapshot.Compare(reordered, 450, 800, diff);
    // Item 1 now draws last: it is gone from its old place and new at the end.
    EXPECT_EQ(diff.nextIndex, (std::vector<int>{0, -1, 1, 2, 3, 4}));
    // The other items keep their order and stay paired. Item 1 has the same node as before, yet
    // counts as new because its place among them changed.
    EXPECT_EQ(diff.keptIndex, (std::vector<int>{0, 2, 3, 4, 5, -1}));
    // Damage counts y down from the top: 100 to 120 in a window 800 high becomes 680 to 700. Item
    // 4, at x 200, does not overlap item 1 and stays out.
    EXPECT_TRUE(diff.damage.Touches({50, 680, 20, 20}));
    EXPECT_FALSE(diff.damage.Touches({200, 680, 20, 20}));
}

TEST(SdlDamageRegionTest, CrossingRectanglesStayApartAndNeighboursJoin) {
    engine::DamageRegion region;
    region.Add({0, 100, 400, 50});  // a row
    region.Add({100, 0, 50, 400});  // a column across it
    // The two cover 37500 square pixels together, while one rectangle around both would take 400
    // by 400, or 160000.
    EXPECT_EQ(region.Rects().size(), 2u) << "their join would take the whole square";
    region.Add({102, 2, 50, 400});  // the column a little further
    // One rectangle around both columns is 52 by 402, hardly more than either alone, so they join
    // and the count stays.
    EXPECT_EQ(region.Rects().size(), 2u);
    region.Add({0, 0, 0, 10});  // empty
    EXPECT_EQ(region.Rects().size(), 2u);
    for (int i = 0; i < 20; ++i) region.Add({500.0f + 30 * i, 500, 10, 10});
    EXPECT_LE(region.Rects().size(), engine::DamageRegion::MOST_RECTS);
    // Keeping to MOST_RECTS may cost larger rectangles but must not lose a spot that was added.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(region.Touches({501.0f + 30 * i, 501, 1, 1}));
    // The small squares all start at x 500 or beyond, past the right edge, so clipping has to cut
    // or drop what covers them.
    region.Clip(450, 800);
    for (const Rect& r : region.Rects()) {
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, 450);
        EXPECT_EQ(r.x, static_cast<int>(r.x));
    }
}

}  // namespace
