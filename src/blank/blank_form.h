// What a blank asks of the form that shows it. The model knows no window
// code: the module's one form implements this beside plugin::tPluginForm.
// Visible, Hide and WindowHandle mean what they mean there, so one
// implementation in the form serves both interfaces.
#pragma once

#include <cstdint>
#include <string_view>

namespace kv::blank {

class tRMTBlank;

class tBlankFormLink {
public:
    virtual ~tBlankFormLink() = default;

    // The blank shown now, or none.
    virtual tRMTBlank* CurrentBlank() const = 0;
    virtual bool Visible() const = 0;
    virtual void Hide() = 0;
    virtual std::uint32_t WindowHandle() const = 0;
    // Above 0 while the form reloads its controls from the blank, so the
    // blank can tell its own changes from the operator's.
    virtual std::int32_t UpdateDepth() const = 0;

    // Shows the blank (none unbinds and hides). Unbinding a blank whose
    // form is this one first commits its input and calls its SetForm(none);
    // binding calls the new blank's SetForm with this form.
    virtual void BindBlank(tRMTBlank* blank) = 0;
    // Puts the focus on the field of that kind; whether one took it.
    virtual bool FocusField(std::int32_t kind) = 0;
    // Writes the operator's pending edits into the bound blank.
    virtual void CommitInput() = 0;
    virtual void RefreshFromBlank() = 0;
    // Redraws only the cost and duration line; a form without one has
    // nothing to do.
    virtual void RefreshCost() {}
    virtual void ShowSourceIcon() = 0;
    virtual void UpdateEnabling() = 0;
    // The information panel's new text; a form without a panel ignores it.
    virtual void ShowInfoText(std::string_view /*text*/) {}
};

// The module's one form as blanks see it; none before the module is started,
// after it is stopped, or when the registered form cannot show blanks.
tBlankFormLink* ModuleBlankForm();

} // namespace kv::blank
