/*
 * Gathers the picture recipes into one list and wraps each as an asset whose PNG is drawn and
 * encoded only when its function is called.
 */
#include "imagegen/ImageCatalogue.h"

#include "imagegen/Pictures.h"

namespace tools {

namespace img {

std::vector<PictureRecipe> AllPictures() {
    std::vector<PictureRecipe> all = LoadingPictures();
    for (auto family : {Sprites, AppIcons}) {
        for (PictureRecipe& r : family()) all.push_back(std::move(r));
    }
    return all;
}

Canvas Draw(const PictureRecipe& recipe) {
    Canvas canvas(recipe.width, recipe.height);
    recipe.draw(canvas);
    return canvas;
}

}  // namespace img

std::vector<Asset> ImageAssets() {
    std::vector<Asset> assets;
    for (img::PictureRecipe& r : img::AllPictures()) {
        // Copied out first, because the lambda below takes over the whole recipe, strings
        // included.
        std::string name = r.name, description = r.description;
        assets.push_back({std::move(name), ".png", std::move(description),
                          [recipe = std::move(r)] { return img::Draw(recipe).EncodePng(); }});
    }
    return assets;
}

}  // namespace tools
