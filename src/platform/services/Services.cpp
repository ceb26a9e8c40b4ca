/*
 * Static calls that forward to the one Services object held by the engine, which owns the share
 * and link backends and the stored date and sleep settings. Both backend pointers start as
 * recorders and fall back to recorders when set to null, so the calls use them without a null
 * check.
 */
#include "platform/services/Services.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/input/InputSystem.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/RecordingShareSheet.h"

namespace engine {

Services::Services()
    : shareSheet_(std::make_unique<RecordingShareSheet>()),
      linkOpener_(std::make_unique<RecordingLinkOpener>()) {}

Services::~Services() = default;

Services& Services::Get() {
    return Engine::Get().Subsystem<Services>();
}

void Services::Share(const std::string& subject, const std::string& text,
                     const std::string& chooserTitle) {
    Trace::Get().Emit("share", {{"subject", subject}, {"text", text}, {"chooser", chooserTitle}});
    Get().shareSheet_->Share({subject, text, chooserTitle});
}

Result<void> Services::OpenURL(const std::string& url) {
    std::string why;
    // The empty test must come first, because front() on an empty string is undefined.
    if (url.empty())
        why = "an empty link";
    else if (url.find('\0') != std::string::npos)
        why = "a link with a NUL character";
    else if (url.front() == '-')
        why = "a link starting with '-'";
    if (!why.empty()) {
        Log::Warn("not opening ", why);
        return MakeError("not opening " + why);
    }
    // Traced before the opener runs, so a link that fails to open still appears in the trace,
    // while a refused one does not.
    Trace::Get().Emit("open_url", {{"url", url}});
    auto r = Get().linkOpener_->Open(url);
    if (!r) Log::Warn("cannot open a link: ", r.error());
    return r;
}

void Services::SetSleepTimeout(int timeout) {
    Get().sleepTimeout_ = timeout;
}
int Services::sleepTimeout() {
    return Get().sleepTimeout_;
}

void Services::Quit() {
    Engine::Get().RequestQuit();
}

bool Services::BackKeyPressed() {
    return InputSystem::Get().backPressed();
}

CalendarDate Services::LocalDate() {
    Services& s = Get();
    // Passing nullopt to SetDateOverride brings the clock's date back.
    return s.date_ ? *s.date_ : CalendarDate::Today();
}

void Services::SetDateOverride(std::optional<CalendarDate> date) {
    Get().date_ = date;
}

void Services::SetShareSheet(std::unique_ptr<ShareSheet> sheet) {
    // Replacing the sheet destroys the old one, so a reference obtained earlier from shareSheet()
    // dangles.
    Get().shareSheet_ = sheet ? std::move(sheet) : std::make_unique<RecordingShareSheet>();
}

void Services::SetLinkOpener(std::unique_ptr<LinkOpener> opener) {
    Get().linkOpener_ = opener ? std::move(opener) : std::make_unique<RecordingLinkOpener>();
}

ShareSheet& Services::shareSheet() {
    return *Get().shareSheet_;
}
LinkOpener& Services::linkOpener() {
    return *Get().linkOpener_;
}

}  // namespace engine
