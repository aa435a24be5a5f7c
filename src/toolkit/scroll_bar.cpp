/*
 * Draws and runs a classic scroll bar whose position goes from 0 to the range less one page. The
 * owner sets its figures through SetParams, which raises no event; clicks, drags, repeats and the
 * wheel all end in ScrollTo, which calls OnChange. PartAt decides what the mouse is on, and both
 * the repeat timer and the painting ask it again while a part is held. The geometry is worked out
 * along the bar, and Span turns it into rectangles for either direction.
 */
#include "toolkit/scroll_bar.h"

#include "toolkit/application.h"
#include "toolkit/classic_look.h"
#include "toolkit/form.h"

#include <algorithm>
#include <chrono>

namespace kv::toolkit {

namespace colors = winsys::colors;

namespace {

// A held arrow or track waits this long before it repeats, then repeats at each tick.
constexpr int kRepeatTickMs = 50;
// Seven ticks are counted down and the eighth steps: 8 * 50 = 400.
constexpr int kRepeatWaitTicks = 7; // 400 ms to the first repeat
// Lines a notch of the wheel scrolls, as the system's setting has it by default.
constexpr int kWheelLines = 3;

// The track's checkered dots, two colours pixel by pixel.
winsys::Image Dots(winsys::Size size, Color even, Color odd) {
    // Filled with the even colour first; the loop then sets the pixels whose x + y is odd.
    winsys::Image dots(size.width, size.height, even);
    for (int y = 0; y < size.height; ++y)
        for (int x = (y + 1) % 2; x < size.width; x += 2)
            dots.setPixel(x, y, odd);
    return dots;
}

} // namespace

TScrollBar::TScrollBar(TScrollBarKind kind) : FKind(kind) {}

// The timer's callback holds this object, so it must not outlive it.
TScrollBar::~TScrollBar() { StopRepeat(); }

// Negative figures count as 0, and the position is limited: range 100, page 20 and position 95
// give 80, so a caller that keeps its own copy should read it back. Unchanged figures ask for no
// repaint, which lets an owner call this while painting without causing another paint.
void TScrollBar::SetParams(int range, int pageSize, int position) {
    range = std::max(range, 0);
    pageSize = std::max(pageSize, 0);
    position = std::clamp(position, 0, std::max(range - pageSize, 0));
    if (range == FRange && pageSize == FPageSize && position == FPosition) return;
    FRange = range;
    FPageSize = pageSize;
    FPosition = position;
    Invalidate();
}

int TScrollBar::MaxPosition() const { return std::max(FRange - FPageSize, 0); }

// The new position is stored before OnChange, so the handler can read it. A move that the limits
// cancel raises nothing.
void TScrollBar::ScrollTo(int position) {
    position = std::clamp(position, 0, MaxPosition());
    if (position == FPosition) return;
    FPosition = position;
    Invalidate();
    if (OnChange) OnChange(*this);
}

int TScrollBar::Length() const { return FKind == TScrollBarKind::sbVertical ? Height() : Width(); }

int TScrollBar::Along(Point at) const { return FKind == TScrollBarKind::sbVertical ? at.y : at.x; }

Rect TScrollBar::Span(int from, int to) const {
    return FKind == TScrollBarKind::sbVertical ? Rect{0, from, Width(), to} : Rect{from, 0, to, Height()};
}

// Square buttons, unless the bar is too short: 16 across and 20 long gives two arrows of 10 and no
// track.
int TScrollBar::ArrowLength() const {
    const int across = FKind == TScrollBarKind::sbVertical ? Width() : Height();
    return std::min(across, Length() / 2);
}

// The thumb's share of the track is the page's share of the range: a track of 168 with page 20 of
// 100 gives 33, before the limits. A length of 0 means no thumb; the test against kMinThumb also
// keeps the clamp's limits in order.
int TScrollBar::ThumbLength() const {
    const int track = Length() - 2 * ArrowLength();
    if (!CanScroll() || track < kMinThumb) return 0;
    return std::clamp(track * FPageSize / FRange, kMinThumb, track);
}

// Spreads the positions over the track the thumb leaves free. Length 200, arrows 16 and thumb 33
// leave 135, so position 40 of 80 starts at 16 + 67 = 83. The maximum counts as at least 1 to
// avoid dividing by zero.
int TScrollBar::ThumbStart() const {
    const int free = Length() - 2 * ArrowLength() - ThumbLength();
    const int maxPosition = std::max(MaxPosition(), 1);
    return ArrowLength() + free * FPosition / maxPosition;
}

Rect TScrollBar::ThumbRect() const {
    const int length = ThumbLength();
    if (length == 0) return {};
    return Span(ThumbStart(), ThumbStart() + length);
}

// The arrows are tested before CanScroll, so they can be pressed even with nothing to scroll,
// while the track then answers scNone. Without a thumb the length is 0, and no point can be
// scTrack.
TScrollCode TScrollBar::PartAt(Point at) const {
    if (!Rect{0, 0, Width(), Height()}.contains(at)) return TScrollCode::scNone;
    const int along = Along(at);
    if (along < ArrowLength()) return TScrollCode::scLineUp;
    if (along >= Length() - ArrowLength()) return TScrollCode::scLineDown;
    if (!CanScroll()) return TScrollCode::scNone;
    // A track too short for a thumb still pages, by its halves.
    const int length = ThumbLength();
    const int start = length > 0 ? ThumbStart() : Length() / 2;
    if (along < start) return TScrollCode::scPageUp;
    return along < start + length ? TScrollCode::scTrack : TScrollCode::scPageDown;
}

void TScrollBar::Step(TScrollCode part) {
    // A page size of 0 still moves by one.
    const int page = std::max(FPageSize, 1);
    switch (part) {
    case TScrollCode::scLineUp:
        return ScrollBy(-SmallChange);
    case TScrollCode::scLineDown:
        return ScrollBy(SmallChange);
    case TScrollCode::scPageUp:
        return ScrollBy(-page);
    case TScrollCode::scPageDown:
        return ScrollBy(page);
    default:
        return;
    }
}

void TScrollBar::MouseDown(Point at, winsys::MouseButton button) {
    if (button != winsys::MouseButton::Left) return;
    FMouseAt = at;
    FPressed = PartAt(at);
    Invalidate();
    if (FPressed == TScrollCode::scTrack) {
        // Where on the thumb it was taken; MouseMove subtracts this, so the thumb does not jump to
        // the mouse.
        FGrip = Along(at) - ThumbStart();
        return;
    }
    // The first step comes at once, and the timer only adds the repeats.
    Step(FPressed);
    StartRepeat();
}

void TScrollBar::MouseMove(Point at, ShiftState shift) {
    (void)shift;
    FMouseAt = at;
    if (FPressed != TScrollCode::scTrack) {
        // A held part looks pressed only while the mouse is over it.
        if (FPressed != TScrollCode::scNone) Invalidate();
        return;
    }
    const int free = Length() - 2 * ArrowLength() - ThumbLength();
    if (free <= 0) return;
    const int moved = std::clamp(Along(at) - FGrip - ArrowLength(), 0, free);
    // The reverse of ThumbStart, rounded to the nearest position. With 135 free and a maximum of
    // 80, a thumb moved by 67 gives 5427 / 135 = 40, the position drawn there; without the added
    // half it would fall to 39.
    ScrollTo((moved * MaxPosition() + free / 2) / free);
}

void TScrollBar::MouseUp(Point at, winsys::MouseButton button) {
    (void)at, (void)button;
    StopRepeat();
    FPressed = TScrollCode::scNone;
    Invalidate();
}

bool TScrollBar::MouseWheel(int delta, ShiftState shift) {
    (void)shift;
    if (!CanScroll()) return false;
    // A positive delta scrolls toward the start, three small changes a notch. Multiplying before
    // dividing lets part of a notch count: half a notch with SmallChange 1 moves by one.
    ScrollBy(-delta * kWheelLines * SmallChange / winsys::kWheelNotch);
    return true;
}

void TScrollBar::StartRepeat() {
    TForm* form = OwnerForm();
    // One timer at a time, and none for a press that hit no part.
    if (!form || FRepeat || FPressed == TScrollCode::scNone) return;
    // Kept so that StopRepeat reaches the application that holds the timer without asking for the
    // form again.
    FRepeatApplication = &form->Application();
    FTicksToWait = kRepeatWaitTicks;
    FRepeat =
        FRepeatApplication->StartTimer(std::chrono::milliseconds(kRepeatTickMs), [this] { OnRepeat(); });
}

void TScrollBar::StopRepeat() {
    if (!FRepeat) return;
    FRepeatApplication->StopTimer(*FRepeat);
    FRepeat.reset();
}

// The held part steps while the mouse stays on it: a page press stops where
// the thumb comes under the mouse.
void TScrollBar::OnRepeat() {
    if (FTicksToWait > 0) {
        --FTicksToWait;
        return;
    }
    // PartAt uses the thumb's present place, so the answer changes as the thumb moves under a
    // still mouse.
    if (PartAt(FMouseAt) == FPressed) Step(FPressed);
}

void TScrollBar::DrawArrow(Canvas& canvas, const Rect& button, bool atStart, bool pressed) const {
    canvas.fillRect(button, colors::kFace);
    if (pressed)
        canvas.frameRect(button, colors::kShadow);
    else {
        canvas.bevel(button, colors::kLight, colors::kDarkShadow);
        canvas.bevel(button.inflate(-1, -1), colors::kHighlight, colors::kShadow);
    }
    // Pressed, the triangle sinks by a pixel; with nothing to scroll it is etched grey.
    const Rect glyph = pressed ? button.offset(1, 1) : button;
    if (CanScroll() && EffectivelyEnabled()) return DrawGlyph(canvas, glyph, atStart, colors::kBlack);
    // The light copy goes first, one pixel down and right, so that the dark one covers all but its
    // edge.
    DrawGlyph(canvas, glyph.offset(1, 1), atStart, colors::kHighlight);
    DrawGlyph(canvas, glyph, atStart, colors::kShadow);
}

// The triangle, four rows on a 16-pixel button, its point toward its end of the bar.
void TScrollBar::DrawGlyph(Canvas& canvas, const Rect& button, bool atStart, Color color) const {
    const bool vertical = FKind == TScrollBarKind::sbVertical;
    // On a 16-pixel button this is (16 - 4) / 3 = 4 rows, starting 6 pixels in, with the middle at
    // 7.
    const int rows = std::max(1, (std::min(button.width(), button.height()) - 4) / 3);
    const int first =
        vertical ? button.top + (button.height() - rows) / 2 : button.left + (button.width() - rows) / 2;
    const int middle =
        vertical ? button.left + (button.width() - 1) / 2 : button.top + (button.height() - 1) / 2;
    for (int i = 0; i < rows; ++i) {
        // Half-widths run 0, 1, 2, 3 for the arrow at the start and 3, 2, 1, 0 for the one at the
        // end.
        const int half = atStart ? i : rows - 1 - i;
        if (vertical)
            canvas.line({middle - half, first + i}, {middle + half + 1, first + i}, color);
        else
            canvas.line({first + i, middle - half}, {first + i, middle + half + 1}, color);
    }
}

void TScrollBar::DrawTrack(Canvas& canvas, const Rect& track) {
    if (track.empty()) return;
    // Both patterns are kept between paints and made anew together when the track's size changes,
    // so Paint may use FPressedDots once this has run.
    if (FTrackDots.width() != track.width() || FTrackDots.height() != track.height()) {
        FTrackDots = Dots({track.width(), track.height()}, colors::kFace, colors::kHighlight);
        FPressedDots = Dots({track.width(), track.height()}, colors::kBlack, colors::kShadow);
    }
    canvas.drawImage({track.left, track.top}, FTrackDots);
}

void TScrollBar::Paint(Canvas& canvas, const Rect& area) {
    const int arrow = ArrowLength();
    const int length = Length();
    // A held part looks released while the mouse is off it, though FPressed stays set until
    // MouseUp.
    const auto over = [this](TScrollCode part) { return FPressed == part && PartAt(FMouseAt) == part; };
    const Rect track = Span(arrow, length - arrow).offset(area.left, area.top);
    DrawTrack(canvas, track);
    // The held side of the track darkens, from the thumb to the arrow.
    if (over(TScrollCode::scPageUp) || over(TScrollCode::scPageDown)) {
        const int start = ThumbStart();
        const Rect held =
            over(TScrollCode::scPageUp) ? Span(arrow, start) : Span(start + ThumbLength(), length - arrow);
        canvas.pushClip(held.offset(area.left, area.top));
        // Drawn from the track's own corner and cut by the clip, so the dark dots line up with the
        // light ones.
        canvas.drawImage({track.left, track.top}, FPressedDots);
        canvas.popClip();
    }
    if (const Rect thumb = ThumbRect(); !thumb.empty())
        DrawButtonFace(canvas, thumb.offset(area.left, area.top), false);
    DrawArrow(canvas, Span(0, arrow).offset(area.left, area.top), true, over(TScrollCode::scLineUp));
    DrawArrow(canvas, Span(length - arrow, length).offset(area.left, area.top), false,
              over(TScrollCode::scLineDown));
}

} // namespace kv::toolkit
