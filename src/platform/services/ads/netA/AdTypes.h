#pragma once
// Value types of ad network A's interface.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ads::netA {

// What a load asks for. The simulated network serves every request alike;
// keywords are carried for the trace and for real networks' sake.
struct Request {
    std::vector<std::string> keywords;
};

// Marks every emulator as a test device in RequestConfiguration::testDeviceIds.
inline constexpr std::string_view kEmulatorDevice = "EMULATOR";

// Applies to every later request.
struct RequestConfiguration {
    std::optional<bool> childDirected;  // treat requests as directed at children
    std::vector<std::string> testDeviceIds;
};

// Given to Initialize's completion callback.
struct InitStatus {
    bool ready = true;
    std::string message;
};

enum class AdErrorCode {
    Internal,        // the network failed (or a simulated show failure)
    InvalidRequest,  // e.g. an empty ad unit id
    NoFill,          // no ad to give for this request
    NotInitialized,  // loaded before the network finished initialising
    NotReady,        // shown before it loaded, or shown twice
};
std::string_view ToString(AdErrorCode code);

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class BannerSize {
    Standard,  // 320 x 50 virtual pixels
    Smart,     // the screen's width, its height picked by the screen's size
};

enum class BannerPosition { Top, Bottom };

}  // namespace engine::ads::netA
