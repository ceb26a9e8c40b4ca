#pragma once
// Opens an external link (a store page, a web page) with the platform.
// The link is data, never a command: an opener hands it over as a single
// argument or API parameter and never through a shell.
#include <string>

#include "platform/core/Result.h"

namespace engine {

class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    // `url` is non-empty, has no NUL and does not start with '-' (checked
    // by Services::OpenURL).
    virtual Result<void> Open(const std::string& url) = 0;
};

}  // namespace engine
