#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "tests/support/PixelCamera.h"

// Counting needs the one hook the language gives: replacing the global
// allocator. It only counts while armed and otherwise forwards to malloc, so
// the rest of the suite runs as before. Sanitizer builds keep their own
// allocator (it checks new/delete pairing), and the test skips there.
#if !defined(TESSAROO_SANITIZED)
// GCC cannot see that these deletes pair with the malloc in the new below.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocationCount{0};
}  // namespace

void* operator new(std::size_t size) {
    if (countingAllocations.load(std::memory_order_relaxed)) ++allocationCount;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

using engine::Node;
using engine::Vec2;

// Follows the finger, as a dragged piece does.
class Follower : public engine::Behaviour {
public:
    bool WantsPointer() const override { return true; }

protected:
    void OnDrag(const engine::PointerEvent& e) override {
        GetNode()->localPosition = {e.position.x, e.position.y, 0};
    }
};

TEST(FrameAllocationTest, SteadyFramesWithDrawingAndDraggingDoNotAllocate) {
#if defined(TESSAROO_SANITIZED)
    GTEST_SKIP() << "the sanitizer's allocator is not replaced";
#else
    engine::App app{engine::AppConfig{}};
    engine::HeadlessBackend backend;
    testing_support::AddPixelCamera(app, "World")->cullingMask = 1u << 0;
    testing_support::AddPixelCamera(app, "Ui", 5)->cullingMask = 1u << 5;
    for (int i = 0; i < 200; ++i) {
        Node* n = testing_support::AddRect(app.SceneRoot(), "N" + std::to_string(i),
                                           {float(i % 20) * 36, float(i / 20) * 100}, {30, 30});
        n->localEulerAngles.z = float(i);
        n->layer = i % 2 ? 5 : 0;
        n->AddComponent<engine::Image>()->sprite = i % 3 ? "Sprites/a" : "Sprites/b";
        if (i % 4 == 0) n->AddComponent<engine::Text>()->text = "score " + std::to_string(i);
        if (i % 10 == 0) n->AddComponent<engine::Button>()->operation = "OnTap";
    }
    Node* piece = testing_support::AddRect(app.SceneRoot(), "Piece", {360, 1200}, {80, 80});
    piece->raycastTarget = true;
    piece->AddComponent<engine::Image>();
    piece->AddComponent<Follower>();
    app.Input().PointerDown(0, {360, 1200});
    backend.RunFrames(app, 3);  // warm up: starts, interning, first lists

    allocationCount = 0;
    countingAllocations = true;
    for (int i = 0; i < 60; ++i) {
        app.Input().PointerMove(0, {360, 1200.0f - float(i) * 10});
        app.Frame(backend.NextStep(app));
        backend.Present(app);
    }
    countingAllocations = false;
    EXPECT_EQ(allocationCount.load(), 0);
    EXPECT_EQ(piece->localPosition.y, 1200.0f - 590) << "the drags were delivered";
    EXPECT_EQ(backend.LastPresented().items.size(), 200u + 50u + 1u);
#endif
}

}  // namespace
