/*
 * Creates banners and records whether the game wants them shown. Show and Hide only set a flag,
 * which IsVisible combines with the loaded state, so they work before a load has been answered.
 */
#include "platform/services/ads/netA/Banner.h"

namespace engine::ads::netA {

Banner::Banner(std::string unitId, BannerSize size, BannerPosition position)
    : AdObject("banner", std::move(unitId)), size_(size), position_(position) {}

std::shared_ptr<Banner> Banner::Create(std::string unitId, BannerSize size,
                                       BannerPosition position) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Banner> banner(new Banner(std::move(unitId), size, position));
    banner->TraceCall("create", {{"size", size == BannerSize::Smart ? "smart" : "standard"},
                                 {"position", position == BannerPosition::Top ? "top" : "bottom"}});
    return banner;
}

void Banner::Show() {
    TraceCall("show");
    if (!destroyed()) shown_ = true;
}

void Banner::Hide() {
    TraceCall("hide");
    if (!destroyed()) shown_ = false;
}

}  // namespace engine::ads::netA
