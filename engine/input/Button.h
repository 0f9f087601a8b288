#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class App;
class Node;

// A clickable node: a click calls the named operation on the target node's
// behaviours (the button's own node unless wired otherwise), then the
// listeners added in code. A button that is not interactable swallows clicks
// and shows its node's image grey.
class Button : public Behaviour {
public:
    std::string operation;
    bool interactable = true;

    Node* Target() const;
    void SetTarget(Node* target);
    void SetInteractable(bool value);
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    // What a click does; nothing unless live and interactable.
    void Click();

    // The centre of the button's rectangle through the camera that draws it;
    // (-1, -1), off every screen, when no camera does.
    Vec2 ScreenCenter() const;
    // The topmost live interactable button calling `op` among what the cameras draw.
    static Button* FindActiveByOperation(App& app, std::string_view op);

    bool WantsPointer() const override { return true; }
    void DescribeFields(FieldSet& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update(float deltaTime) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    void ShowInteractable();

    Node* _target = nullptr;  // null: the button's own node
    std::weak_ptr<void> _targetLife;
    std::vector<std::function<void()>> _listeners;
    bool _shownInteractable = true;  // what the image shows
};

}  // namespace engine
