// imagegen: PNG files are well formed, of the promised sizes, deterministic,
// and show something (opaque illustrations, sprites on transparency).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "TestFiles.h"
#include "imagegen/ImageCatalogue.h"
#include "imagegen/Pictures.h"

namespace tools {
namespace {

// Exactly eight bytes with no terminator, so it is compared through begin and end and not as a
// string.
const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

TEST(ImageCatalogue, NamesEveryPictureTheGameLoadsByPath) {
    std::set<std::string> names;
    for (const img::PictureRecipe& r : img::AllPictures()) {
        EXPECT_TRUE(names.insert(r.name).second) << "duplicate " << r.name;
        EXPECT_FALSE(r.description.empty()) << r.name;
    }
    // Levels 0 to 8 inclusive, so nine loading pictures are required.
    for (int level = 0; level <= 8; ++level)
        EXPECT_TRUE(names.count("Loading/Load" + std::to_string(level))) << level;
    EXPECT_TRUE(names.count("Icon/holdout"));
    for (const char* n :
         {"Sprites/Icon_Pause", "Sprites/Icon_MusicOff", "Sprites/Star_Full", "Sprites/Stick_Knob",
          "Sprites/Button_Rect_Pressed", "Sprites/PageDot_On"}) {
        EXPECT_TRUE(names.count(n)) << n;
    }
}

TEST(ImageGen, WritesTheSameFilesOnEveryRun) {
    test::TempDir a("a"), b("b");
    std::vector<Asset> assets = ImageAssets();
    ASSERT_EQ(WriteAssets(a.path(), assets, "", 1), 0);
    // The last argument changes from 1 to 4 between the runs, and the output must not depend on
    // it.
    ASSERT_EQ(WriteAssets(b.path(), assets, "", 4), 0);
    auto first = test::ReadTree(a.path()), second = test::ReadTree(b.path());
    // Two assets sharing a path would overwrite each other and leave fewer files than assets.
    EXPECT_EQ(first.size(), assets.size());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [path, bytes] : first) {
        ASSERT_TRUE(second.count(path)) << path;
        EXPECT_TRUE(bytes == second.at(path)) << path << " differs between runs";
    }
}

TEST(ImageGen, PngHeadersMatchTheRecipes) {
    for (const img::PictureRecipe& r : img::AllPictures()) {
        Bytes png = img::Draw(r).EncodePng();
        // The signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13 and
        // checksum 4. Stopping here keeps the fixed offsets below, up to 25, in bounds.
        ASSERT_GT(png.size(), 33u) << r.name;
        EXPECT_TRUE(std::equal(std::begin(kPngSignature), std::end(kPngSignature), png.begin()))
            << r.name;
        EXPECT_EQ(test::Tag(png, 12), "IHDR") << r.name;
        // PNG stores its numbers big-endian, unlike WAV. The width follows the signature, the
        // chunk length and the chunk type, hence offset 16.
        EXPECT_EQ(test::Be32(png, 16), static_cast<std::uint32_t>(r.width)) << r.name;
        EXPECT_EQ(test::Be32(png, 20), static_cast<std::uint32_t>(r.height)) << r.name;
        EXPECT_EQ(png[24], 8) << r.name << " bit depth";
        EXPECT_EQ(png[25], 6) << r.name << " colour type RGBA";
    }
}

TEST(ImageGen, LoadingPicturesAreOpaqueAndTheSizeTheLoadingSceneShows) {
    for (const img::PictureRecipe& r : img::LoadingPictures()) {
        EXPECT_EQ(r.width, 512) << r.name;
        EXPECT_EQ(r.height, 256) << r.name;
        img::Canvas c = img::Draw(r);
        // Starting the low at one and the high at zero lets the first pixel sampled set both.
        float lo = 1.0f, hi = 0.0f;
        // Every fourth pixel each way is enough for a brightness range: 128 by 64 samples for a
        // 512 by 256 picture.
        for (int y = 0; y < c.Height(); y += 4) {
            for (int x = 0; x < c.Width(); x += 4) {
                img::Rgba p = c.At(x, y);
                EXPECT_GT(p.a, 0.99f) << r.name << " at " << x << "," << y;
                // The weights add up to one, so a grey of 0.4 has a luma of 0.4 and the range
                // stays on the scale of the colours.
                float luma = 0.3f * p.r + 0.6f * p.g + 0.1f * p.b;
                lo = std::min(lo, luma);
                hi = std::max(hi, luma);
            }
        }
        // A picture running from 0.1 to 0.5 passes with 0.4; one from 0.4 to 0.6 fails.
        EXPECT_GT(hi - lo, 0.3f) << r.name << " is flat";
    }
}

TEST(ImageGen, SpritesHaveTransparentAndOpaqueParts) {
    for (const img::PictureRecipe& r : img::Sprites()) {
        img::Canvas c = img::Draw(r);
        bool clear = false, solid = false;
        for (int y = 0; y < c.Height(); ++y) {
            for (int x = 0; x < c.Width(); ++x) {
                float a = c.At(x, y).a;
                // Each pixel is visited, since a thin clear or solid part could fall between
                // coarser samples. Alpha from 0.05 to 0.5 counts as neither, so an evenly
                // half-transparent sprite fails both checks.
                clear = clear || a < 0.05f;
                solid = solid || a > 0.5f;
            }
        }
        EXPECT_TRUE(clear) << r.name << " has no transparent pixel";
        EXPECT_TRUE(solid) << r.name << " has no solid pixel";
    }
}

TEST(ImageGen, TheIconIsSquareWithClearCorners) {
    // Copied out of the list, so the recipe stays valid even if the list is a temporary. The list
    // must not be empty.
    img::PictureRecipe icon = img::AppIcons().front();
    EXPECT_EQ(icon.width, 256);
    EXPECT_EQ(icon.height, 256);
    img::Canvas c = img::Draw(icon);
    EXPECT_LT(c.At(0, 0).a, 0.05f);
    // The middle of a 256-pixel square, which must be covered while the corner above stays clear.
    EXPECT_GT(c.At(128, 128).a, 0.99f);
}

}  // namespace
}  // namespace tools
