/*
 * Lists a text's fields for a FieldSet, carrying the alignment across as its name, with the enum
 * turned into a string before the visit and back after it.
 */
#include "engine/render/Text.h"

#include <stdexcept>

#include "engine/resources/FieldSet.h"

namespace engine {

namespace {

const char* AlignmentName(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return "Left";
        case TextAlignment::Right:
            return "Right";
        case TextAlignment::Center:
            break;
    }
    return "Center";
}

TextAlignment ParseAlignment(const std::string& name) {
    if (name == "Left") return TextAlignment::Left;
    if (name == "Center") return TextAlignment::Center;
    if (name == "Right") return TextAlignment::Right;
    throw std::invalid_argument("alignment: expected Left, Center or Right, not '" + name + "'");
}

}  // namespace

void Text::DescribeFields(FieldSet& fields) {
    fields.Field("text", text);
    fields.Field("fontSize", fontSize);
    fields.Field("color", color);
    std::string alignmentName = AlignmentName(alignment);
    fields.Field("alignment", alignmentName);
    // The FieldSet may have rewritten the name, so it is parsed back only now. A name left alone
    // gives the same alignment again; one outside the three, even "left", throws.
    alignment = ParseAlignment(alignmentName);
}

}  // namespace engine
