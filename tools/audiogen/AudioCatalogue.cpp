/*
 * Wraps songs and effect recipes as assets whose callbacks render and encode only when called, so
 * building the list itself renders no song.
 */
#include "audiogen/AudioCatalogue.h"

#include "audiogen/Effects.h"
#include "audiogen/Sequencer.h"
#include "audiogen/Songs.h"
#include "audiogen/Wav.h"

namespace tools {

std::vector<Asset> AudioAssets() {
    std::vector<Asset> assets;
    for (music::SongSpec& song : music::AllSongs()) {
        // Name and description are copied out before the capture below moves the song away.
        std::string name = song.name;
        std::string description = song.description;
        assets.push_back(
            {std::move(name), ".wav", std::move(description),
             [spec = std::move(song)] { return EncodeWav16(music::RenderSong(spec)); }});
    }
    for (EffectRecipe& effect : AllEffects()) {
        assets.push_back({effect.name, ".wav", effect.description,
                          [make = std::move(effect.make)] { return EncodeWav16(make()); }});
    }
    return assets;
}

}  // namespace tools
