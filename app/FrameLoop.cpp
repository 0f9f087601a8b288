#include "app/FrameLoop.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/App.h"

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebPage.h"
#endif

namespace Tessaroo {

void RunFrameLoop(engine::App& app, engine::SdlBackend& window) {
#ifdef __EMSCRIPTEN__
    // The page keeps running after this call unwinds to the browser; so does
    // what it refers to, which nothing ever destroys.
    (new engine::WebPage(app, window))->Run();
#else
    while (!app.QuitRequested() && window.Pump(app)) {
        app.Frame(window.NextStep(app));
        window.Present(app);
    }
    if (app.QuitRequested() && app.HasFocus()) app.NotifyFocus(false);
#endif
}

}  // namespace Tessaroo
