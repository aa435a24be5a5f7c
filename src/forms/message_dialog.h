// The module's own modal question: Russian captions and buttons, a bold font
// scaled to the screen, and a countdown that answers by itself when the
// operator does nothing.
#pragma once

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/modal_result.h"
#include "toolkit/timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace kv::forms {

// The dialog's kind: its caption and icon.
enum class TMsgDlgType : std::int32_t {
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtCustom = 4
};

// The buttons shown: bit n is button n, laid out in bit order.
using TMsgDlgButtons = std::uint32_t;
namespace buttons {
inline constexpr TMsgDlgButtons mbYes = 1u << 0;
inline constexpr TMsgDlgButtons mbNo = 1u << 1;
inline constexpr TMsgDlgButtons mbOK = 1u << 2;
inline constexpr TMsgDlgButtons mbCancel = 1u << 3;
inline constexpr TMsgDlgButtons mbAbort = 1u << 4;
inline constexpr TMsgDlgButtons mbRetry = 1u << 5;
inline constexpr TMsgDlgButtons mbIgnore = 1u << 6;
inline constexpr TMsgDlgButtons mbAll = 1u << 7;
inline constexpr TMsgDlgButtons mbNoToAll = 1u << 8;
inline constexpr TMsgDlgButtons mbYesToAll = 1u << 9;
inline constexpr TMsgDlgButtons mbHelp = 1u << 10;
} // namespace buttons

// The dialog: a dialog-bordered form whose countdown, once running, ends it
// with `TimeoutResult` when it reaches zero.
class TMessageForm : public toolkit::TForm {
public:
    explicit TMessageForm(toolkit::TApplication& application);
    ~TMessageForm() override;

    // Seconds left; 0 or less: no countdown.
    std::int32_t Countdown = 0;
    toolkit::TModalResult TimeoutResult = toolkit::mrNone;
    // What the Help button shows; the dialog stays open.
    std::function<void(TMessageForm&)> OnHelp;

    toolkit::TTimer& CountdownTimer() { return *FTimer; }
    void HelpButtonClick();

private:
    void CountdownTick();

    std::unique_ptr<toolkit::TTimer> FTimer;
};

// The dialog laid out for the text and buttons, not yet shown, its countdown
// running from `timeout_seconds`.
std::unique_ptr<TMessageForm> CreateMessageDialog(toolkit::TApplication& application, std::string_view text,
                                                  TMsgDlgType kind, TMsgDlgButtons shown,
                                                  toolkit::TModalResult timeoutResult,
                                                  std::int32_t timeoutSeconds);

// Asks and waits: the result of the button pressed (Esc presses the cancel
// button, Enter the default one), `timeout_result` when `timeout_seconds`
// ran out (0 or less: no countdown), or mrCancel when the window was closed.
toolkit::TModalResult ShowMessageDialog(toolkit::TApplication& application, std::string_view text,
                                        TMsgDlgType kind, TMsgDlgButtons shown,
                                        toolkit::TModalResult timeoutResult, std::int32_t timeoutSeconds);

} // namespace kv::forms
