#pragma once
// The picture catalogue: every PNG the game's content can reference, by
// resource name, with its size, a one-line description and how to draw it.
#include <functional>
#include <string>
#include <vector>

#include "imagegen/Canvas.h"

namespace tools::img {

struct PictureRecipe {
    std::string name;  // e.g. "Loading/Load1"
    std::string description;
    int width, height;
    std::function<void(Canvas&)> draw;  // onto a clear canvas of that size
};

std::vector<PictureRecipe> LoadingPictures();  // "Loading/..."
std::vector<PictureRecipe> Sprites();          // "Sprites/..."
std::vector<PictureRecipe> AppIcons();         // "Icon/..."

std::vector<PictureRecipe> AllPictures();

// Draws a recipe onto a fresh canvas.
Canvas Draw(const PictureRecipe& recipe);

}  // namespace tools::img
