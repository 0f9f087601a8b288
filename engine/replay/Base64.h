#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The standard alphabet with '=' padding: files carried inside a JSON text.
std::string EncodeBase64(std::string_view bytes);
// Nothing for text that is not such an encoding.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace engine
