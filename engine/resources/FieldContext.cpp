/*
 * Turns a fault in component data into a ResourceError that names the file, node and component,
 * and the field where there is one.
 */
#include "engine/resources/FieldContext.h"

#include "engine/resources/Resources.h"

namespace engine {

void FieldContext::Fail(std::string_view field, const std::string& what) const {
    // usedBy is appended as it stands, so it has to bring its own separator.
    throw ResourceError(file, "node \"" + nodePath + "\", component " + typeName + ", field \"" +
                                  std::string(field) + "\": " + what + usedBy);
}

void FieldContext::Fail(const std::string& what) const {
    throw ResourceError(file,
                        "node \"" + nodePath + "\", component " + typeName + ": " + what + usedBy);
}

}  // namespace engine
