#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Tessaroo {

// Swaps the picture of its node's image between a few sprites by index
// (a title or a button that reads differently for a win and a loss).
class ImageSwitcher : public engine::Behaviour {
public:
    std::vector<std::string> sprites;

    // An index outside the list leaves the picture alone.
    void SetIndex(int index);
    int Index() const { return _index; }

    void DescribeFields(engine::FieldSet& fields) override;

private:
    int _index = 0;
};

}  // namespace Tessaroo
