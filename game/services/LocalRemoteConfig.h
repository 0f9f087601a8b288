#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "game/services/RemoteValue.h"

namespace Tessaroo {

// The remote-configuration service, served from a local JSON object file
// (keys to flags, whole numbers or texts). Fetch copies the file's values
// aside; activation makes them the ones Get* answers. Without an active value
// a key answers its default, else the service's own (false, 0, "").
class LocalRemoteConfig {
public:
    enum class FetchStatus { Success = 0, Failure = 1, Pending = 2, Throttled = 3 };
    static const char* StatusName(FetchStatus status);

    explicit LocalRemoteConfig(std::filesystem::path file);

    void SetDefaults(const std::map<std::string, RemoteValue>& defaults);
    // A missing or malformed file is a failure whose reason names the file.
    // The completion runs before Fetch returns.
    void Fetch(double cacheExpirationSeconds, const std::function<void(FetchStatus)>& done);
    void FetchAndActivate();
    // Fetched values become active; false when nothing new was fetched.
    bool Activate();

    FetchStatus LastFetchStatus() const { return _lastStatus; }
    const std::string& LastFailureReason() const { return _failureReason; }

    bool GetBool(std::string_view key) const;
    std::int64_t GetLong(std::string_view key) const;
    std::string GetString(std::string_view key) const;

private:
    const RemoteValue* Find(std::string_view key) const;
    bool ReadFile();

    std::filesystem::path _file;
    std::map<std::string, RemoteValue, std::less<>> _defaults;
    std::map<std::string, RemoteValue, std::less<>> _fetched;
    std::map<std::string, RemoteValue, std::less<>> _active;
    bool _hasFetched = false;
    FetchStatus _lastStatus = FetchStatus::Pending;
    std::string _failureReason;
};

}  // namespace Tessaroo
