/*
 * Opens popup views through a per-frame task and keeps them in a list ordered by when they were
 * added. StartOpen looks for a listed view of the type or loads its template, Create builds and
 * lists a new one, and Present brings the view to the front, fits it, calls the opener's callback
 * and then evicts. The list holds raw view pointers beside life tokens, so Prune has to run before
 * entries are used. Errors go through Report to the log and the problem list.
 */
#include "game/shell/UIManager.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/round/ScreenFit.h"
#include "game/util/WoodUitl.h"

namespace Tessaroo {

namespace {

// The app's current manager: one slot per app, not a global.
struct CurrentUIManager {
    UIManager* manager = nullptr;
};

}  // namespace

UIManager* UIManager::Instance(engine::App& app) {
    // Before any manager has woken there is no slot, and callers get nullptr.
    if (!app.HasExtension<CurrentUIManager>()) return nullptr;
    return app.Extension<CurrentUIManager>().manager;
}

void UIManager::ClearCurrent(engine::App& app) {
    if (UIManager* manager = Instance(app)) manager->Clear();
}

void UIManager::Awake() {
    GetApp().Extension<CurrentUIManager>().manager = this;
}

// Checked every frame, but an unchanged visible size returns early, so views are refitted only
// after a change.
void UIManager::Update(float /*deltaTime*/) {
    FitToScreen();
}

void UIManager::FitToScreen() {
    const auto visible = ViewFit::VisibleSize(GetApp(), *GetNode());
    if (!visible || (visible->x == _visible.x && visible->y == _visible.y)) return;
    _visible = *visible;
    GetNode()->size = _visible;
    // Fit follows the view pointers, so dead entries have to go first.
    Prune();
    for (const Entry& entry : _loadViewList) Fit(entry);
}

void UIManager::Fit(const Entry& entry) {
    if (_visible.x <= 0 || _visible.y <= 0) return;
    // A window wider than a phone lends its height to the popups too.
    engine::App& app = GetApp();
    ViewFit::Apply(*entry.view->GetNode(), entry.fit, _visible,
                   ScreenFit::WideScreenFactor(app.ScreenWidth(), app.ScreenHeight()));
}

void UIManager::OnDestroy() {
    auto& current = GetApp().Extension<CurrentUIManager>();
    // A newer manager may have taken the slot already, and it must keep it when this one goes.
    if (current.manager == this) current.manager = nullptr;
    _loadViewList.clear();
}

BaseView* UIManager::GetUI(UIType uiType) {
    Prune();
    for (const Entry& entry : _loadViewList)
        if (entry.view->uiType == uiType) return entry.view;
    return nullptr;
}

void UIManager::AddView(BaseView* view) {
    if (!view || !view->GetNode()) return;
    // The token lets Prune notice a destroyed node without touching the view pointer. The measure
    // is taken now, before any fitting changes the node's size.
    _loadViewList.push_back({view, view->GetNode()->LifeToken(),
                             ViewFit::MeasureTemplate(*view->GetNode(), view->aniNode)});
}

void UIManager::RemoveUI(BaseView* view) {
    if (!view) return;
    Prune();
    // Compares pointers only, so a view that was never listed is still destroyed below.
    std::erase_if(_loadViewList, [view](const Entry& entry) { return entry.view == view; });
    if (view->GetNode()) view->GetNode()->Destroy();
}

void UIManager::Clear() {
    Prune();
    // A view's Clear must not see the list change under it.
    const std::vector<Entry> views = std::move(_loadViewList);
    _loadViewList.clear();
    for (const Entry& entry : views)
        if (!entry.life.expired()) entry.view->Clear();
}

std::optional<std::string_view> UIManager::GetUIPath(UIType uiType) {
    auto path = UIPath(uiType);
    if (!path) Report("you should set the path of >>>" + UITypeName(uiType));
    return path;
}

std::vector<BaseView*> UIManager::LoadViewList() {
    Prune();
    std::vector<BaseView*> views;
    views.reserve(_loadViewList.size());
    for (const Entry& entry : _loadViewList) views.push_back(entry.view);
    return views;
}

void UIManager::StartOpen(Request request) {
    // Frame one finds a listed view or reads the template; frame two builds it.
    bool loaded = false;
    std::string path;
    // Returning true runs the task again on the next frame, false ends it. The lambda is mutable
    // because loaded and path carry over from the first frame to the second.
    StartTask([this, request = std::move(request), loaded, path](float) mutable {
        if (loaded) {
            if (BaseView* view = Create(request, path)) Present(*view, request);
            return false;
        }
        const auto found = GetUIPath(request.uiType);
        if (!found) return false;
        path = std::string(*found);
        if (BaseView* listed = GetUI(request.uiType)) {
            // take is the dynamic_cast to the class the caller asked for. It must pass before
            // Present, because the onOpened wrapper uses an unchecked static_cast.
            if (request.take(listed)) {
                Present(*listed, request);
            } else {
                Report(path + ": the listed view is not of the requested class");
            }
            return false;
        }
        try {
            // The result is not used here: a missing or broken template is reported in this frame,
            // before any node is built.
            GetApp().GetResources().LoadJson(path);
        } catch (const engine::ResourceError& error) {
            Report(std::string("cannot open view ") + UITypeName(request.uiType) + ": " +
                   error.what());
            GetApp().ReportResourceFailure(error);
            return false;
        } catch (const std::exception& error) {
            Report(std::string("cannot open view ") + UITypeName(request.uiType) + ": " +
                   error.what());
            return false;
        }
        loaded = true;
        return true;
    });
}

// Returns a listed but still inactive view, or nullptr after reporting why. A failed class check
// also destroys the node, so no stray child stays under the manager.
BaseView* UIManager::Create(const Request& request, std::string_view path) {
    std::unique_ptr<engine::Node> root;
    try {
        root = engine::BuildFile(GetApp(), path);
    } catch (const engine::ResourceError& error) {
        Report(std::string("cannot open view ") + UITypeName(request.uiType) + ": " + error.what());
        GetApp().ReportResourceFailure(error);
        return nullptr;
    } catch (const std::exception& error) {
        Report(std::string("cannot open view ") + UITypeName(request.uiType) + ": " + error.what());
        return nullptr;
    }
    // Inactive before it joins the tree, so none of its own code runs yet.
    root->SetActive(false);
    root->localScale = {1, 1, 1};
    root->localPosition = {0, 0, 0};
    engine::Node* node = GetNode()->AddChild(std::move(root));
    // Templates carry no layer of their own: a view shows on the camera that
    // sees its manager, over whatever that scene puts above the board.
    WoodUitl::SetLayer(node, GetNode()->layer);
    BaseView* view = node->GetComponent<BaseView>();
    if (!view || !request.take(view)) {
        Report(std::string(path) + ": the template's root has no view of the requested class");
        node->Destroy();
        return nullptr;
    }
    // The type is set before the view is used further, since GetUI finds listed views by it.
    view->uiType = request.uiType;
    view->isCache = request.isCache;
    // Measured as the template made it, then it fills the manager's area.
    AddView(view);
    node->size = GetNode()->size;
    return view;
}

void UIManager::Present(BaseView& view, const Request& request) {
    view.GetNode()->SetAsLastSibling();
    FitToScreen();
    // FitToScreen does nothing when the size is unchanged, so the presented view is fitted here in
    // any case.
    for (const Entry& entry : _loadViewList)
        if (entry.view == &view) Fit(entry);
    // The callback runs before Evict, so a view it shows already counts as active when the oldest
    // is checked.
    if (request.onOpened) request.onOpened(view);
    Evict();
}

// Removes at most one view per call. With CACHE_VIEW_NUM at 2, a third view drops the first if
// that one is hidden; if it is still shown, nothing goes, even when a later view is hidden, and
// the list stays at three for now.
void UIManager::Evict() {
    Prune();
    if (static_cast<int>(_loadViewList.size()) <= CACHE_VIEW_NUM) return;
    BaseView* oldest = _loadViewList.front().view;
    if (oldest->GetNode()->ActiveSelf()) return;
    oldest->Clear();
    _loadViewList.erase(_loadViewList.begin());
}

void UIManager::Prune() {
    std::erase_if(_loadViewList, [](const Entry& entry) {
        // The token is tested first: once it has expired the view pointer must not be followed.
        // The second test catches nodes already marked destroyed whose token is still alive.
        return entry.life.expired() || entry.view->GetNode()->IsDestroyed();
    });
}

void UIManager::Report(std::string line) {
    GetApp().Extension<engine::Log>().Write(line);
    // Moved only after the log has written it, since the move leaves the string unspecified.
    _problems.push_back(std::move(line));
}

}  // namespace Tessaroo
