#pragma once
namespace engine {
// Placeholder: replaced by the SQLite store.
class KeyValueStore {};
}  // namespace engine
