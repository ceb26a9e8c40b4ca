#pragma once
// A network-A banner: a strip at the top or bottom of the screen. Once
// loaded it is on screen unless hidden; Show and Hide may be called before
// it has loaded and take effect when it does.
#include <memory>
#include <string>

#include "platform/services/ads/netA/AdObject.h"

namespace engine::ads::netA {

class Banner final : public AdObject {
  public:
    static std::shared_ptr<Banner> Create(std::string unitId, BannerSize size,
                                          BannerPosition position);

    void Show();
    void Hide();
    // Loaded, not hidden and not destroyed: what a player would see.
    bool IsVisible() const { return IsLoaded() && shown_; }

    BannerSize size() const { return size_; }
    BannerPosition position() const { return position_; }

  private:
    Banner(std::string unitId, BannerSize size, BannerPosition position);

    BannerSize size_;
    BannerPosition position_;
    bool shown_ = true;
};

}  // namespace engine::ads::netA
