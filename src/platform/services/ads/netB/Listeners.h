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
enum class ShowError { NotInitialized, NotReady, PlaybackFailed, InvalidArgument, Internal };
enum class ShowResult { Skipped, Completed, Unknown };

std::string_view ToString(InitializationError e);
std::string_view ToString(LoadError e);
std::string_view ToString(ShowError e);
std::string_view ToString(ShowResult s);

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
    // Initialisation complete / failed.
    virtual void OnInitialized() = 0;
    virtual void OnInitFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener : public ListenerLifetime {
  public:
    // The placement loaded / failed to load.
    virtual void OnLoaded(const std::string& placementId) = 0;
    virtual void OnLoadFailed(const std::string& placementId, LoadError error,
                              const std::string& message) = 0;
};

class ShowListener : public ListenerLifetime {
  public:
    // A show failed: nothing was shown and nothing else follows.
    virtual void OnShowFailed(const std::string& placementId, ShowError error,
                              const std::string& message) = 0;
    virtual void OnShowStarted(const std::string& placementId) = 0;
    virtual void OnShowClicked(const std::string& placementId) = 0;
    // The show is complete: completed (watched to the end), skipped or unknown.
    virtual void OnShowEnded(const std::string& placementId, ShowResult result) = 0;
};

}  // namespace engine::ads::netB
