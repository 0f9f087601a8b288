#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Tessaroo::Sound {

// Typed field access that throws SoundError naming the field.
double ReadNumber(const nlohmann::json& object, const std::string& key);
double ReadNumber(const nlohmann::json& object, const std::string& key, double fallback);
int ReadInteger(const nlohmann::json& object, const std::string& key, int fallback);
std::string ReadText(const nlohmann::json& object, const std::string& key,
                     const std::string& fallback);
// A frequency in Hz, as a number or a note name ("A4" is 440, "C#5", "Eb3").
double ReadFrequency(const nlohmann::json& value, const std::string& what);
double ParseNote(const std::string& note);

}  // namespace Tessaroo::Sound
