#pragma once
// A whole picture (a texture asset) stretched over the widget's rectangle,
// e.g. the loading screen's pictures. No texture draws nothing.
#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/ui/UIWidget.h"

namespace engine {

class UITexture : public UIWidget {
  public:
    // The part of the picture shown, in texture fractions from the top-left.
    Vector2 uvOffset{0, 0};
    Vector2 uvScale{1, 1};

    const std::shared_ptr<Texture>& mainTexture() const { return texture_; }
    void SetMainTexture(const std::shared_ptr<Texture>& t) { texture_ = t; }
    // Loads the texture by resource path ("Loading/Load3"); a path that is
    // not a picture leaves the widget without one and returns false.
    bool SetTexturePath(const std::string& path);

  private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
