// tools/README.md is the list content authors work from: it must name every
// generated resource.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "audiogen/AudioCatalogue.h"
#include "imagegen/ImageCatalogue.h"

namespace tools {
namespace {

TEST(ToolsReadme, ListsEveryGeneratedResource) {
    std::ifstream in(std::string(HOLDOUT_SOURCE_DIR) + "/tools/README.md");
    ASSERT_TRUE(in) << "tools/README.md is missing";
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    for (const auto& assets : {AudioAssets(), ImageAssets()}) {
        for (const Asset& a : assets)
            EXPECT_NE(readme.find("`" + a.name + "`"), std::string::npos) << a.name;
    }
}

}  // namespace
}  // namespace tools
