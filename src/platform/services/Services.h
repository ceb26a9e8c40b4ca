#pragma once
// What the game asks of the device besides input, drawing and sound: the
// share sheet, opening a link, keeping the screen awake, quitting, the
// back key and the local date. One set per engine; every call comes from
// the main thread.
//
// Headless runs keep the defaults: shares and links are recorded (and
// traced), nothing is opened. The desktop game installs its own share
// sheet (the clipboard) and link opener at start.
//
// Traced: "share" (subject, text, chooser) when the sheet opens,
// "open_url" (url) when a link is handed to the opener, "quit" (by the
// engine) when the game asks to quit.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/CalendarDate.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/ShareSheet.h"

namespace engine {

class Services final : public Subsystem {
  public:
    // Screen sleep timeouts: never dim, or as the system is set.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    Services();
    ~Services() override;

    static void Share(const std::string& subject, const std::string& text,
                      const std::string& chooserTitle);
    // Refuses (with a logged warning) an empty link, one with a NUL, and
    // one starting with '-', which an opener could take for an option.
    static Result<void> OpenURL(const std::string& url);

    static void SetSleepTimeout(int timeout);
    static int sleepTimeout();

    // Asks the program to end after this frame.
    static void Quit();
    // The back key (Escape on desktop) was pressed this frame.
    static bool BackKeyPressed();

    // The device's local date, or the override (tests, --date).
    static CalendarDate LocalDate();
    static void SetDateOverride(std::optional<CalendarDate> date);

    // Backends; the services own them.
    static void SetShareSheet(std::unique_ptr<ShareSheet> sheet);
    static void SetLinkOpener(std::unique_ptr<LinkOpener> opener);
    static ShareSheet& shareSheet();
    static LinkOpener& linkOpener();

  private:
    static Services& Get();
    std::unique_ptr<ShareSheet> shareSheet_;
    std::unique_ptr<LinkOpener> linkOpener_;
    std::optional<CalendarDate> date_;
    int sleepTimeout_ = kSystemSetting;
};

}  // namespace engine
