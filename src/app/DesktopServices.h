#pragma once
// The desktop's share sheet and link opener. A desktop has no sheet of apps
// to send a text through, so sharing puts the text on the clipboard and
// tells the player so; links go to the system's browser through SDL.
#include <functional>
#include <string>

#include "platform/services/LinkOpener.h"
#include "platform/services/ShareSheet.h"

namespace app {

class ClipboardShareSheet final : public engine::ShareSheet {
  public:
    // `notify` shows a short line to the player.
    explicit ClipboardShareSheet(std::function<void(const std::string&)> notify)
        : notify_(std::move(notify)) {}
    void Share(const engine::ShareRequest& request) override;

    static constexpr const char* kCopiedNotice = "Copied to the clipboard";

  private:
    std::function<void(const std::string&)> notify_;
};

class SdlLinkOpener final : public engine::LinkOpener {
  public:
    engine::Result<void> Open(const std::string& url) override;
};

}  // namespace app
