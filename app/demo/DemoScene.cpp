/*
 * Ties the demo to the engine: one function registers its behaviour under a name, the other reads
 * the box and spinner back from the node tree and prints their state.
 */
#include "app/demo/DemoScene.h"

#include <cstdio>

#include "app/demo/DemoBox.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/ComponentRegistry.h"

namespace Tessaroo {

void RegisterDemoComponents(engine::ComponentRegistry& registry) {
    registry.Register<DemoBox>("DemoBox");
}

void PrintDemoSummary(engine::App& app) {
    engine::Node* box = app.FindNode("Canvas/Box");
    engine::Node* spinner = app.FindNode("Canvas/Spinner");
    // A scene without either node prints nothing.
    if (!box || !spinner) return;
    if (auto* demo = box->GetComponent<DemoBox>()) {
        std::printf("  box at (%.1f, %.1f), tapped %d times; spinner at %.1f degrees\n",
                    box->localPosition.x, box->localPosition.y, demo->Taps(),
                    spinner->localEulerAngles.z);
    }
}

}  // namespace Tessaroo
