#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/shell/BaseView.h"
#include "game/shell/UIPaths.h"
#include "game/shell/ViewFit.h"

namespace engine {
class App;
class Node;
}  // namespace engine

namespace Tessaroo {

// Opens popups under its own node from their templates, keeps the views it
// made in one list (oldest first), reuses a listed view of the requested
// type and destroys the oldest hidden view once the list outgrows
// CACHE_VIEW_NUM. The manager that woke last is the app's current one.
class UIManager : public engine::Behaviour {
public:
    static constexpr int CACHE_VIEW_NUM = 2;

    template <class T>
    using Opened = std::function<void(T&)>;

    // The current manager of the app, or nullptr.
    static UIManager* Instance(engine::App& app);
    // What the scene loader calls before every scene change.
    static void ClearCurrent(engine::App& app);

    // Returns at once; the view is loaded by a per-frame task. A listed view
    // is handed over on the next frame, a new one a frame later. The root of
    // the template must carry a T.
    template <class T>
    void ShowView(UIType uiType, Opened<T> onOpened = {}, bool isCache = true) {
        OpenPopupAsync<T>(uiType, std::move(onOpened), isCache);
    }
    template <class T>
    void OpenPopupAsync(UIType uiType, Opened<T> onOpened, bool isCache) {
        Request request;
        request.uiType = uiType;
        request.isCache = isCache;
        request.take = [](BaseView* view) { return dynamic_cast<T*>(view) != nullptr; };
        if (onOpened) {
            request.onOpened = [call = std::move(onOpened)](BaseView& view) {
                call(static_cast<T&>(view));
            };
        }
        StartOpen(std::move(request));
    }

    // The first listed view of the type, shown or hidden.
    BaseView* GetUI(UIType uiType);
    void AddView(BaseView* view);
    // Unlists the view and destroys its object.
    void RemoveUI(BaseView* view);
    // Destroys every listed view, first to last, and empties the list.
    void Clear();
    // Logs "you should set the path of >>>" and the type's name when absent.
    std::optional<std::string_view> GetUIPath(UIType uiType);

    // The live views, oldest first.
    std::vector<BaseView*> LoadViewList();
    // Every error met while opening, one line each (path and cause).
    const std::vector<std::string>& Problems() const { return _problems; }

protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    struct Request {
        UIType uiType = UIType::ShopView;
        bool isCache = true;
        std::function<bool(BaseView*)> take;
        std::function<void(BaseView&)> onOpened;
    };
    struct Entry {
        BaseView* view;
        std::weak_ptr<void> life;
        ViewFit::Measure fit;
    };

    void StartOpen(Request request);
    BaseView* Create(const Request& request, std::string_view path);
    void Present(BaseView& view, const Request& request);
    void Evict();
    // The manager's node spans what its camera shows; views fit inside it.
    void FitToScreen();
    void Fit(const Entry& entry);
    void Prune();
    void Report(std::string line);

    std::vector<Entry> _loadViewList;
    std::vector<std::string> _problems;
    engine::Vec2 _visible{0, 0};
};

}  // namespace Tessaroo
