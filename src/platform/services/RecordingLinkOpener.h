#pragma once
// The headless opener: remembers the links and opens nothing.
#include <string>
#include <vector>

#include "platform/services/LinkOpener.h"

namespace engine {

class RecordingLinkOpener final : public LinkOpener {
  public:
    Result<void> Open(const std::string& url) override {
        links.push_back(url);
        return {};
    }
    std::vector<std::string> links;
};

}  // namespace engine
