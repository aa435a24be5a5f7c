// A scroll bar in the classic look: an arrow button at each end, the track
// between them and the thumb, as long against the track as the page is
// against the whole. The arrows step by SmallChange, a press on the track
// beside the thumb by a page, both again and again while the button is held;
// the thumb follows the mouse that drags it.
#pragma once

#include "toolkit/control.h"
#include "winsys/desktop.h"
#include "winsys/image.h"

#include <functional>
#include <optional>

namespace kv::toolkit {

class TApplication;

enum class TScrollBarKind { sbHorizontal, sbVertical };

// The parts of a bar, from its start (top or left) to its end.
enum class TScrollCode { scNone, scLineUp, scPageUp, scTrack, scPageDown, scLineDown };

class TScrollBar : public TControl {
public:
    explicit TScrollBar(TScrollBarKind kind = TScrollBarKind::sbVertical);
    ~TScrollBar() override;

    // The side of a bar across its length, and of its arrow buttons.
    static constexpr int kThickness = 16;
    // The shortest thumb that can still be taken hold of.
    static constexpr int kMinThumb = 8;

    TScrollBarKind Kind() const { return FKind; }

    // What is scrolled is `range` units long, `pageSize` of them in view,
    // from `position` on (clamped to 0..range - pageSize). A program's
    // setting: OnChange does not run.
    void SetParams(int range, int pageSize, int position);
    int Range() const { return FRange; }
    int PageSize() const { return FPageSize; }
    int Position() const { return FPosition; }
    int MaxPosition() const;
    // Something lies out of view: the bar works and shows a thumb.
    bool CanScroll() const { return MaxPosition() > 0; }

    // Moves as the operator does, clamped; OnChange runs when the position changed.
    void ScrollTo(int position);
    void ScrollBy(int delta) { ScrollTo(FPosition + delta); }
    int SmallChange = 1;
    std::function<void(TScrollBar&)> OnChange;

    // The part under a point in the bar's own coordinates.
    TScrollCode PartAt(Point at) const;
    // The thumb in the bar's own coordinates; empty when there is nothing to scroll.
    Rect ThumbRect() const;

    void MouseDown(Point at, winsys::MouseButton button) override;
    void MouseMove(Point at, ShiftState shift) override;
    void MouseUp(Point at, winsys::MouseButton button) override;
    bool MouseWheel(int delta, ShiftState shift) override;
    void Paint(Canvas& canvas, const Rect& area) override;

private:
    // Along the bar: its length, and a span of it as a rectangle across the whole bar.
    int Length() const;
    int Along(Point at) const;
    Rect Span(int from, int to) const;
    int ArrowLength() const;
    // The thumb's start and length along the track.
    int ThumbLength() const;
    int ThumbStart() const;
    // What a press on a part does once (and again at each repeat).
    void Step(TScrollCode part);
    void StartRepeat();
    void StopRepeat();
    void OnRepeat();
    void DrawArrow(Canvas& canvas, const Rect& button, bool atStart, bool pressed) const;
    void DrawGlyph(Canvas& canvas, const Rect& button, bool atStart, Color color) const;
    void DrawTrack(Canvas& canvas, const Rect& track);

    TScrollBarKind FKind;
    int FRange = 0;
    int FPageSize = 0;
    int FPosition = 0;
    // The part pressed while the button is held, and where the mouse is now.
    TScrollCode FPressed = TScrollCode::scNone;
    Point FMouseAt;
    // Where along the thumb it was taken hold of.
    int FGrip = 0;
    // The repeat while an arrow or the track is held: the timer and the
    // application it runs on.
    std::optional<winsys::TimerId> FRepeat;
    TApplication* FRepeatApplication = nullptr;
    int FTicksToWait = 0;
    // The track's dots, made again when its size changes.
    winsys::Image FTrackDots;
    winsys::Image FPressedDots;
};

} // namespace kv::toolkit
