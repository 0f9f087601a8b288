#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldSet.h"

namespace resourcetest {

// A component with one field of every kind; it writes what it sees in Awake
// into the test's log, so a field set too late shows up as a wrong line.
class Probe : public engine::Behaviour {
public:
    explicit Probe(std::vector<std::string>* log = nullptr) : _log(log) {}

    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label = "probe";
    engine::Vec2 offset;
    engine::Vec3 place;
    engine::Color tint;
    std::vector<int> ints;
    std::vector<std::string> names;
    engine::Node* target = nullptr;
    Probe* peer = nullptr;
    std::vector<engine::Node*> cells;
    int awakeCount = 0;

    void DescribeFields(engine::FieldSet& fields) override {
        fields.Field("count", count);
        if (count < 0) throw std::invalid_argument("count must not be negative");
        fields.Field("speed", speed);
        fields.Field("flag", flag);
        fields.Field("label", label);
        fields.Field("offset", offset);
        fields.Field("place", place);
        fields.Field("tint", tint);
        fields.Field("ints", ints);
        fields.Field("names", names);
        fields.Wire("target", target);
        fields.Wire("peer", peer);
        fields.Wire("cells", cells);
    }

protected:
    void Awake() override {
        ++awakeCount;
        Log(".Awake target=" + (target ? target->Name() : std::string("-")) +
            " peer=" + (peer ? peer->label : std::string("-")) + " count=" + std::to_string(count));
    }
    void OnDestroy() override { Log(".OnDestroy"); }

private:
    void Log(const std::string& line) {
        if (_log) _log->push_back(label + line);
    }

    std::vector<std::string>* _log;
};

// Designated initialisers would leave the other members to -Wextra's warning.
inline engine::AppConfig DataConfig() {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_TEST_DATA_DIR;
    return config;
}

inline void RegisterProbe(engine::ComponentRegistry& registry, std::vector<std::string>& log) {
    registry.Register("Probe", [&log] { return std::make_unique<Probe>(&log); });
}

}  // namespace resourcetest
