/*
 * Steps rigid bodies through App::Frame and compares their motion with values worked out by hand.
 * The fixture makes bodies on fresh nodes and runs a given time in fixed steps, so the results
 * depend on the step size as well as on the forces. Further tests follow bodies in and out of the
 * physics registry as they are disabled, deactivated or destroyed, and feed named values into a
 * body through its field description.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/resources/FieldSet.h"

namespace {

using engine::App;
using engine::ForceMode;
using engine::Node;
using engine::RigidBody;
using engine::Vec3;

constexpr double STEP = 1.0 / 60;
constexpr float RAD_TO_DEG = 180.0f / 3.14159265358979f;

struct PhysicsTest : ::testing::Test {
    App app{engine::AppConfig{}};

    // Makes a new node for each body, under the scene root when no parent is given. The node owns
    // the body, so the pointer is good only until the node is destroyed.
    RigidBody* Body(Node* parent = nullptr) {
        Node* node = (parent ? parent : &app.SceneRoot())->AddChild("Cell");
        return node->AddComponent<RigidBody>();
    }
    void Run(double seconds, double step = STEP) {
        // Adding 0.5 rounds to the nearest whole step: one second at 1/60 gives 60 frames even if
        // the division lands just below 60.
        for (int i = 0, n = static_cast<int>(seconds / step + 0.5); i < n; ++i) app.Frame(step);
    }
};

TEST_F(PhysicsTest, FreeFallForOneSecond) {
    struct Case {
        const char* name;
        Vec3 parentPosition, parentScale;
    };
    // The fall is measured in world units, so a parent scaled by 100 must not change it. There a
    // local x of 0.01 is a world offset of 1.
    for (const Case& c : {Case{"at the top", {}, {1, 1, 1}},
                          Case{"under a scaled parent", {50, 80, 0}, {100, 100, 1}}}) {
        Node* parent = app.SceneRoot().AddChild(c.name);
        parent->localPosition = c.parentPosition;
        parent->localScale = c.parentScale;
        RigidBody* body = Body(parent);
        Node* node = body->GetNode();
        node->localPosition = {0.01f, 0.02f, 0};
        const Vec3 start = node->WorldPosition();
        Run(1.0);
        // Semi-implicit Euler over 60 steps: g dt^2 (1 + 2 + ... + 60).
        const float expected = 9.81f * 1830.0f / 3600.0f;
        const Vec3 moved = node->WorldPosition() - start;
        EXPECT_NEAR(moved.y, -expected, 2e-3f) << c.name;
        // Velocity is updated before position, so the stepped fall is 4.98675 against 4.905 from
        // the formula. The gap of about 0.082 comes from the step size and fits the tolerance of
        // 0.1.
        EXPECT_NEAR(moved.y, -0.5f * 9.81f, 0.1f) << c.name << ": close to g t^2 / 2";
        EXPECT_NEAR(moved.x, 0, 1e-4f) << c.name;
        EXPECT_NEAR(body->velocity.y, -9.81f, 1e-3f) << c.name;
        EXPECT_NEAR(node->localPosition.x, 0.01f, 1e-6f) << c.name;
        // The destroy takes effect in the frame below, so the next case starts without this body.
        parent->Destroy();
        app.Frame(STEP);
    }
}

TEST_F(PhysicsTest, GravityIsSettableAndOptional) {
    EXPECT_EQ(app.GetPhysics().Gravity(), (Vec3{0, -9.81f, 0}));
    RigidBody* drifting = Body();
    drifting->velocity = {2, 0, 0};
    RigidBody* floating = Body();
    floating->useGravity = false;
    app.GetPhysics().SetGravity({0, 0, -1});
    // Four steps of 0.25 s. Sideways, 2 per second gives 2.0, which also needs drag to be zero by
    // default. Along z the steps add up to 0.0625 * (1 + 2 + 3 + 4) = 0.625.
    Run(1.0, 0.25);
    EXPECT_NEAR(drifting->GetNode()->localPosition.x, 2.0f, 1e-5f);
    EXPECT_NEAR(drifting->GetNode()->localPosition.z, -0.25f * 0.25f * 10, 1e-5f);
    EXPECT_EQ(floating->GetNode()->localPosition, Vec3{});
}

TEST_F(PhysicsTest, KinematicBodyDoesNotMove) {
    RigidBody* body = Body();
    body->isKinematic = true;
    body->GetNode()->localPosition = {1, 2, 3};
    body->GetNode()->localEulerAngles = {0, 0, 45};
    // Velocities set by hand are kept as they are, yet neither position nor angles follow them
    // while the body is kinematic.
    body->velocity = {5, 5, 5};
    body->angularVelocity = {90, 0, 0};
    body->AddForce({0, 100, 0});
    body->AddForceAtPosition({0, 100, 0}, {3, 2, 3}, ForceMode::Impulse);
    body->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
    Run(1.0);
    EXPECT_EQ(body->GetNode()->localPosition, (Vec3{1, 2, 3}));
    EXPECT_EQ(body->GetNode()->localEulerAngles, (Vec3{0, 0, 45}));
    EXPECT_EQ(body->velocity, (Vec3{5, 5, 5})) << "forces on a kinematic body are ignored";
    EXPECT_EQ(body->angularVelocity, (Vec3{90, 0, 0}));
}

TEST_F(PhysicsTest, ForceOffCentreSpinsAndAtCentreDoesNot) {
    struct Case {
        const char* name;
        Vec3 point;
        ForceMode mode;
        float mass;
        float spinDegrees;  // about z, per second
    };
    // Torque (0.5, 0, 0) x (0, 10, 0) = (0, 0, 5) on inertia mass / 6.
    const std::vector<Case> cases = {
        {"impulse off centre", {0.5f, 0, 0}, ForceMode::Impulse, 1, 30 * RAD_TO_DEG},
        {"impulse on a heavy body", {0.5f, 0, 0}, ForceMode::Impulse, 2, 15 * RAD_TO_DEG},
        {"velocity change ignores mass",
         {0.5f, 0, 0},
         ForceMode::VelocityChange,
         2,
         5 * RAD_TO_DEG},
        {"force over one 0.5 s step", {0.5f, 0, 0}, ForceMode::Force, 1, 15 * RAD_TO_DEG},
        {"impulse at the centre", {0, 0, 0}, ForceMode::Impulse, 1, 0},
        {"push on the other side", {-0.5f, 0, 0}, ForceMode::Impulse, 1, -30 * RAD_TO_DEG},
    };
    // An impulse of 5 on inertia 1/6 gives 30 rad/s, and 15 when the mass is 2. VelocityChange
    // skips the inertia and gives 5. Force is multiplied by the 0.5 s step, so 30 becomes 15.
    for (const Case& c : cases) {
        RigidBody* body = Body();
        body->useGravity = false;
        // Any angular drag would slow the spin within the step and miss the 0.01 tolerance.
        body->angularDrag = 0;
        body->mass = c.mass;
        body->GetNode()->localPosition = {4, 4, 0};
        // The point is in world space, so the body's own position is added to the offset. Without
        // that the lever arm would be wrong for a body at (4, 4, 0).
        body->AddForceAtPosition({0, 10, 0}, c.point + Vec3{4, 4, 0}, c.mode);
        app.Frame(0.5);
        EXPECT_NEAR(body->angularVelocity.z, c.spinDegrees, 0.01f) << c.name;
        // The angle uses the spin reached in this same step. For 30 rad/s that is about 859
        // degrees, so the stored angle is expected not to wrap at 360.
        EXPECT_NEAR(body->GetNode()->localEulerAngles.z, c.spinDegrees * 0.5f, 0.01f) << c.name;
        EXPECT_EQ(body->angularVelocity.x, 0) << c.name;
        EXPECT_GT(body->GetNode()->localPosition.y, 4) << c.name << ": the push also moves it";
        body->GetNode()->Destroy();
    }
}

TEST_F(PhysicsTest, AngularDragSlowsTheSpin) {
    RigidBody* body = Body();
    body->useGravity = false;
    body->angularDrag = 1;
    // A torque as VelocityChange sets 1 rad/s directly. Decay at a rate of 1 for one second leaves
    // about 0.37 of it, below the half tested here.
    body->AddTorque({0, 0, 1}, ForceMode::VelocityChange);
    Run(1.0);
    EXPECT_GT(body->angularVelocity.z, 0);
    EXPECT_LT(body->angularVelocity.z, 0.5f * RAD_TO_DEG);
}

TEST_F(PhysicsTest, OnlyLiveBodiesAreRegistered) {
    engine::Physics& physics = app.GetPhysics();
    RigidBody* body = Body();
    RigidBody* other = Body();
    EXPECT_TRUE(physics.IsRegistered(body));
    EXPECT_EQ(physics.BodyCount(), 2u);

    // Disabling the component and deactivating its node must each take the body out of the
    // registry, and undoing either must put it back.
    body->SetEnabled(false);
    EXPECT_FALSE(physics.IsRegistered(body));
    body->SetEnabled(true);
    body->GetNode()->SetActive(false);
    EXPECT_FALSE(physics.IsRegistered(body));
    body->GetNode()->SetActive(true);
    EXPECT_TRUE(physics.IsRegistered(body));

    body->GetNode()->Destroy();
    // The node goes away only during a frame, so the registry is checked after one.
    app.Frame(STEP);
    EXPECT_FALSE(physics.IsRegistered(body));
    EXPECT_EQ(physics.BodyCount(), 1u);
    EXPECT_TRUE(physics.IsRegistered(other));
    Run(0.5);  // stepping after the destroy touches no freed body
    EXPECT_LT(other->GetNode()->localPosition.y, 0);
}

// Records which fields a behaviour shows to prefab data, and sets them.
class FieldRecorder : public engine::FieldSet {
public:
    std::map<std::string, float> numbers;
    std::map<std::string, bool> flags;

    // The body passes its own fields in by reference, and this writes the stored value into them.
    // A name that is not in the map leaves the field at its default.
    void Field(std::string_view name, float& value) override {
        if (auto it = numbers.find(std::string(name)); it != numbers.end()) value = it->second;
    }
    void Field(std::string_view name, bool& value) override {
        if (auto it = flags.find(std::string(name)); it != flags.end()) value = it->second;
    }
    // The remaining overloads do nothing; they are here so that the class can be instantiated, and
    // the test sets only numbers and flags.
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, engine::Vec2&) override {}
    void Field(std::string_view, Vec3&) override {}
    void Field(std::string_view, engine::Color&) override {}
    void Field(std::string_view, std::vector<int>&) override {}
    void Field(std::string_view, std::vector<float>&) override {}
    void Field(std::string_view, std::vector<std::string>&) override {}
    bool Wire(std::string_view, Node*&) override { return false; }
    bool Wire(std::string_view, std::vector<Node*>&) override { return false; }
};

TEST(RigidBodyFieldsTest, PrefabDataSetsTheBodyFields) {
    FieldRecorder data;
    data.numbers = {{"mass", 3.5f}, {"drag", 0.25f}};
    data.flags = {{"useGravity", false}, {"isKinematic", true}};
    // Made without a node or an app, so describing the fields must not depend on being attached to
    // either.
    RigidBody body;
    body.DescribeFields(data);
    // Exact comparison works because 3.5 and 0.25 have exact float values and are copied, not
    // computed.
    EXPECT_EQ(body.mass, 3.5f);
    EXPECT_EQ(body.drag, 0.25f);
    EXPECT_FALSE(body.useGravity);
    EXPECT_TRUE(body.isKinematic);
}

}  // namespace
