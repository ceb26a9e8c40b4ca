#pragma once
// The headless share sheet: remembers what was shared.
#include <vector>

#include "platform/services/ShareSheet.h"

namespace engine {

class RecordingShareSheet final : public ShareSheet {
  public:
    void Share(const ShareRequest& request) override { shared.push_back(request); }
    std::vector<ShareRequest> shared;
};

}  // namespace engine
