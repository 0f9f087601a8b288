#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class App;
}

namespace Tessaroo {

class WoodGrid;

// Recycles the cells of the game scene: made once when the scene starts,
// more only when the pool runs dry, never destroyed during play. One pool is
// registered at a time; a second one destroys itself.
class GridPool : public engine::Behaviour {
public:
    static constexpr const char* DEFAULT_TEMPLATE = "Prefabs/WoodGrid";

    int initSize = 40;
    std::string gridTemplate = DEFAULT_TEMPLATE;  // a prefab path with a WoodGrid on its root

    // The registered pool, or null.
    static GridPool* Instance(engine::App& app);

    // An active cell with its shades shown; a new one when none is idle.
    // Null only when the template cannot be built (the message names it).
    WoodGrid* Get();
    // Idle again: a child of the pool at rest, inactive, its model upright.
    void Put(WoodGrid* grid);
    // Destroys every idle cell.
    void Clear();

    std::size_t IdleCount() const { return _pool.size(); }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    WoodGrid* Create();

    std::vector<WoodGrid*> _pool;
    bool _registered = false;
    bool _templateFailed = false;
};

}  // namespace Tessaroo
