// audiogen: writes the game's sounds and music loops as WAV files.
//   audiogen --out <content root> [--only TEXT] [--jobs N] [--stamp FILE]
//   audiogen --list
#include "audiogen/AudioCatalogue.h"

int main(int argc, char** argv) {
    return tools::RunGenerator("audiogen", argc, argv, tools::AudioAssets());
}
