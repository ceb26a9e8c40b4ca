#pragma once
// A group of widgets drawn together at one depth, optionally clipped to a
// region and scrolled by dragging.
//
// The clip region is a rectangle in the panel's own UI units, centred on
// clipCenter and moved by the clip offset. Scrolling moves the panel and
// its content in its parent and moves the clip offset the opposite way, so
// the clipped window stays where it is on screen while the content slides
// under it: a panel at local position p with clip offset -p shows the
// same window as at the origin with no offset.
#include "platform/assets/FieldCodec.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/UIWidget.h"

namespace engine {

enum class UIClipping { None, Clip };
enum class UIScroll { None, Horizontal, Vertical, Free };

template <>
struct EnumNames<UIClipping> {
    static constexpr std::pair<UIClipping, const char*> values[] = {{UIClipping::None, "None"},
                                                                    {UIClipping::Clip, "Clip"}};
};

template <>
struct EnumNames<UIScroll> {
    static constexpr std::pair<UIScroll, const char*> values[] = {
        {UIScroll::None, "None"},
        {UIScroll::Horizontal, "Horizontal"},
        {UIScroll::Vertical, "Vertical"},
        {UIScroll::Free, "Free"}};
};

class UIPanel : public Behaviour {
  public:
    int depth = 0;
    UIClipping clipping = UIClipping::None;
    Vector2 clipCenter{0, 0};
    Vector2 clipSize{1280, 720};
    // Width of the faded edge, in UI units (drawing only).
    Vector2 clipSoftness{0, 0};
    // Dragging with the pointer scrolls along these axes.
    UIScroll scroll = UIScroll::None;
    // A drag never shows past the edge of the content (when the content is
    // larger than the clip region).
    bool restrictWithinBounds = true;
    // When above 0, a drag ends with the clip offset on a multiple of it.
    float snapSpacing = 0;

    const Vector2& clipOffset() const { return clipOffset_; }
    void SetClipOffset(const Vector2& offset) { clipOffset_ = offset; }
    // The clip region in the panel's UI units, offset included.
    UIRect clipRect() const;
    // True when the world point is inside the clip region (always without clipping).
    bool ClipContains(const Vector3& world) const;
    // Bounds of every widget below the panel, in the panel's UI units.
    UIRect ContentBounds() const;

    // Scrolls by `delta` in the parent's units (the way the content should
    // move), limited to the scroll axes and the content's bounds.
    void Drag(const Vector2& delta);
    // The pointer moved from one screen point to another while dragging.
    void DragScreen(const Vector2& from, const Vector2& to);
    // The pointer let go: snap if asked.
    void EndDrag();

  private:
    // Moves by a delta in the panel's own units, clamped as Drag says.
    void MoveContent(Vector2 localDelta);
    Vector2 clipOffset_{0, 0};
};

}  // namespace engine
