#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// A line of text laid out inside its node's rectangle, centred vertically.
class Text : public Behaviour {
public:
    std::string text;
    int fontSize = 30;  // local units: it scales with the node like its rectangle
    Color color;
    TextAlignment alignment = TextAlignment::Center;

    void DescribeFields(FieldSet& fields) override;
};

}  // namespace engine
