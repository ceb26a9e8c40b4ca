#pragma once
// The platform's share sheet: lets the player send a text through another
// app. On the desktop it copies the text to the clipboard and says so.
#include <string>

namespace engine {

struct ShareRequest {
    std::string subject;
    std::string text;
    // The title of the chooser of apps, where the platform shows one.
    std::string chooserTitle;
};

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    virtual void Share(const ShareRequest& request) = 0;
};

}  // namespace engine
