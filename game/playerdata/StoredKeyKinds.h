#pragma once

#include <optional>
#include <string_view>

namespace Tessaroo {

// What a stored key holds, for tools that write keys from outside (the
// --set flag): a flag (0 or 1), a 32-bit integer or a text.
enum class StoredKind { Flag, Int, Text };

// The kind of a key the game reads, numbered and versioned keys included;
// nothing for a key the game does not know.
std::optional<StoredKind> KindOfStoredKey(std::string_view key);
// "a flag (0 or 1)", "an integer", "a text".
const char* StoredKindName(StoredKind kind);
// Whether `value`, as typed, is of that kind.
bool IsValueOfKind(StoredKind kind, std::string_view value);

}  // namespace Tessaroo
