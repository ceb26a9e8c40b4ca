// imagegen: draws the game's loading pictures, UI sprites and icon as PNG files.
//   imagegen --out <content root> [--only TEXT] [--jobs N] [--stamp FILE]
//   imagegen --list
#include "imagegen/ImageCatalogue.h"

int main(int argc, char** argv) {
    return tools::RunGenerator("imagegen", argc, argv, tools::ImageAssets());
}
