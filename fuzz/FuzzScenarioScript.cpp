// A scenario script as --script reads it: any text parses to steps or a
// clear error, never a crash.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/scenario/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::ScenarioScript::Parse(std::string(reinterpret_cast<const char*>(data), size),
                                      "fuzz.txt");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
