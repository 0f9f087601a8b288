#pragma once

#include <functional>

namespace Tessaroo {

// The services' platform check. 0 means available; the completion may arrive
// on any thread.
class DependencyCheck {
public:
    virtual ~DependencyCheck() = default;
    virtual void CheckAndFixDependenciesAsync(std::function<void(int status)> done) = 0;

    static constexpr int AVAILABLE = 0;
    static constexpr int UNAVAILABLE_OTHER = 7;
};

}  // namespace Tessaroo
