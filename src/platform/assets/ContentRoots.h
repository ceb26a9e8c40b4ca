#pragma once
// The folders content is read from, searched in order (the source content,
// then generated assets). Paths given by content or scripts are relative and
// resolve only inside a root: "..", absolute paths, backslashes and links
// that lead out of the root are refused.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace engine {

class ContentRoots {
public:
    explicit ContentRoots(std::vector<std::filesystem::path> roots = {});

    // Checks the form of a content-relative path (no file access).
    static Result<void> CheckRelative(std::string_view relative);
    // The existing file for `relative` under the first root that has it.
    Result<std::filesystem::path> Resolve(std::string_view relative) const;
    // As Resolve, trying `relative` as given and then with each extension,
    // in each of the folders `prefixes` ("" is the root itself).
    Result<std::filesystem::path> Find(std::string_view relative, std::span<const std::string> extensions,
                                       std::span<const std::string> prefixes) const;

    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    void AddRoot(std::filesystem::path root);

private:
    bool Inside(const std::filesystem::path& root, const std::filesystem::path& file) const;
    std::vector<std::filesystem::path> roots_;
};

}  // namespace engine
