/*
 * Declares the field readers for the art JSON. Overloads without a fallback treat the field as
 * required; those with one return it when the key is missing, but still throw on a wrong type.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "Color.h"
#include "Vec2.h"

namespace Tessaroo::Art {

// Typed field access that throws ArtError naming the field.
float ReadFloat(const nlohmann::json& object, const std::string& key);
float ReadFloat(const nlohmann::json& object, const std::string& key, float fallback);
int ReadInt(const nlohmann::json& object, const std::string& key, int fallback);
bool ReadBool(const nlohmann::json& object, const std::string& key, bool fallback);
std::string ReadString(const nlohmann::json& object, const std::string& key,
                       const std::string& fallback);
// Checks a value already in hand; "what" is the name shown in the error.
Vec2 ReadPoint(const nlohmann::json& value, const std::string& what);
Vec2 ReadPoint(const nlohmann::json& object, const std::string& key, Vec2 fallback);
Rgba ReadColor(const nlohmann::json& object, const std::string& key);
Rgba ReadColor(const nlohmann::json& object, const std::string& key, const Rgba& fallback);

}  // namespace Tessaroo::Art
