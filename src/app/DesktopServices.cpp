#include "app/DesktopServices.h"

#include <SDL2/SDL.h>

#include "platform/core/Log.h"

namespace app {

void ClipboardShareSheet::Share(const engine::ShareRequest& request) {
    // The subject is what a mail app would put in its title line; on the
    // clipboard only the text is of use.
    if (SDL_SetClipboardText(request.text.c_str()) != 0) {
        engine::Log::Warn("cannot copy to the clipboard: ", SDL_GetError());
        if (notify_) notify_("Could not copy to the clipboard");
        return;
    }
    if (notify_) notify_(kCopiedNotice);
}

engine::Result<void> SdlLinkOpener::Open(const std::string& url) {
    // SDL hands the link to the system's opener as one argument, not
    // through a shell.
    if (SDL_OpenURL(url.c_str()) != 0)
        return engine::MakeError(std::string("cannot open the link: ") + SDL_GetError());
    return {};
}

}  // namespace app
