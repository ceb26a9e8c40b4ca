#pragma once
// The callbacks of ad network B. The game implements these interfaces and
// passes the implementing object with each call; the network calls it back
// on the main thread, at a frame start (see AdSimulator.h), never from
// inside the call that asked.
//
// A listener destroyed before its callback comes is simply not called, so
// a scene object may be a listener and go away with its scene.
#include <memory>
#include <string>
#include <string_view>

namespace engine::ads::netB {

enum class InitializationError { Internal, InvalidArgument };
enum class LoadError { NotInitialized, NoFill, InvalidArgument, Internal };
enum class ShowError { NotInitialized, NotReady, VideoPlayerError, InvalidArgument, Internal };
enum class ShowCompletionState { Skipped, Completed, Unknown };

std::string_view ToString(InitializationError e);
std::string_view ToString(LoadError e);
std::string_view ToString(ShowError e);
std::string_view ToString(ShowCompletionState s);

// Lets the network tell whether a listener still exists. Each listener
// object has its own mark, copies included.
class ListenerLifetime {
  public:
    ListenerLifetime() = default;
    ListenerLifetime(const ListenerLifetime&) {}
    ListenerLifetime& operator=(const ListenerLifetime&) { return *this; }
    virtual ~ListenerLifetime() = default;

    std::weak_ptr<const void> lifetime() const { return mark_; }

  private:
    std::shared_ptr<const char> mark_ = std::make_shared<const char>('\0');
};

class InitializationListener : public ListenerLifetime {
  public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener : public ListenerLifetime {
  public:
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error,
                                  const std::string& message) = 0;
};

class ShowListener : public ListenerLifetime {
  public:
    virtual void OnShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

}  // namespace engine::ads::netB
