/*
 * Keeps a list of idle cells, hands them out from the front and takes them back at the end. Awake
 * registers the pool and fills the list; Get builds a further cell when the list is empty, and Put
 * resets a returned cell before it waits again. The list holds plain pointers, while the nodes
 * belong to the scene tree. A failed template sets a flag that makes later builds return null at
 * once.
 */
#include "game/board/GridPool.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/FieldSet.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/board/GridPoolRegistry.h"
#include "game/board/WoodGrid.h"

namespace Tessaroo {

GridPool* GridPool::Instance(engine::App& app) {
    return app.Extension<GridPoolRegistry>().instance;
}

void GridPool::DescribeFields(engine::FieldSet& fields) {
    fields.Field("initSize", initSize);
    fields.Field("gridTemplate", gridTemplate);
}

void GridPool::Awake() {
    GridPoolRegistry& registry = GetApp().Extension<GridPoolRegistry>();
    // The duplicate leaves before _registered is set, so its OnDestroy does not touch the registry
    // entry of the pool in use.
    if (registry.instance && registry.instance != this) {
        GetNode()->Destroy();
        return;
    }
    registry.instance = this;
    _registered = true;
    // A negative initSize would become a huge unsigned size, so it is raised to 0; the loop then
    // makes no cells.
    _pool.reserve(static_cast<std::size_t>(std::max(initSize, 0)));
    for (int i = 0; i < initSize; ++i) {
        WoodGrid* grid = Create();
        if (!grid) break;
        _pool.push_back(grid);
    }
}

void GridPool::OnDestroy() {
    Clear();
    if (!_registered) return;
    GridPoolRegistry& registry = GetApp().Extension<GridPoolRegistry>();
    if (registry.instance == this) registry.instance = nullptr;
    _registered = false;
}

WoodGrid* GridPool::Create() {
    if (_templateFailed) return nullptr;
    try {
        engine::App& app = GetApp();
        const engine::JsonAsset& asset = app.GetResources().LoadJsonAsset(gridTemplate);
        std::unique_ptr<engine::Node> built = engine::Build(app, asset.value, gridTemplate);
        WoodGrid* grid = built->GetComponent<WoodGrid>();
        if (!grid) {
            // Caught below like a load failure, so both end in the same message and a null result;
            // the built node is freed on the way out.
            throw engine::ResourceError(asset.file, "expected a WoodGrid on the root node");
        }
        built->SetActive(false);
        built->localPosition = {};
        // Ownership passes to the pool's node; the grid pointer stays good because the node itself
        // does not move in memory.
        GetNode()->AddChild(std::move(built));
        return grid;
    } catch (const std::exception& e) {
        // Said once: every later Get would fail the same way.
        _templateFailed = true;
        GetApp().Extension<engine::Log>().Printf("GridPool on %s: cell template: %s\n",
                                                 GetNode()->Path().c_str(), e.what());
        return nullptr;
    }
}

WoodGrid* GridPool::Get() {
    WoodGrid* grid = nullptr;
    if (_pool.empty()) {
        grid = Create();
        if (!grid) return nullptr;
    } else {
        grid = _pool.front();
        _pool.erase(_pool.begin());
    }
    grid->GetNode()->SetActive(true);
    grid->SetShadeActive(true);
    return grid;
}

void GridPool::Put(WoodGrid* grid) {
    if (!grid) return;
    // A cell already idle stays listed once, or two callers would share it.
    if (std::find(_pool.begin(), _pool.end(), grid) == _pool.end()) _pool.push_back(grid);
    // These resets also run for a cell that was already idle.
    engine::Node* node = grid->GetNode();
    node->SetParent(GetNode());
    node->localPosition = {};
    node->localEulerAngles = {};
    node->localScale = {1, 1, 1};
    node->SetActive(false);
    if (engine::Node* model = grid->model) {
        model->localPosition = WoodGrid::MODEL_REST_POSITION;
        model->localEulerAngles = WoodGrid::MODEL_REST_ROTATION;
        model->localScale = {1, 1, 1};
    }
}

// Cells handed out by Get are not in the list, so they are left alone.
void GridPool::Clear() {
    for (WoodGrid* grid : _pool) {
        // While the pool's own node is going, its idle cells go with it; a
        // second request from inside that teardown would name freed nodes.
        if (!grid->GetNode()->IsDestroyed()) grid->GetNode()->Destroy();
    }
    _pool.clear();
}

}  // namespace Tessaroo
