// The form of the enquiry blanks: the call-order form with everything about
// the called side, the calling subscriber's own fields, the ordered date,
// time and duration, the talk and the cost lines folded away. What remains
// is the calling side's heading and authorisation row, the information
// panel, the services and service notes and the money field; services added
// have their description documents shown by the host.
//
// A folded panel is one pixel high and disabled: nothing in it can be seen,
// reached with Tab or reached with a hot key.
#pragma once

#include "forms/call_order_form.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::forms {

class TfmSpravkaMTF : public TfmCustomMTF5 {
public:
    // Virtual operations of the call-order form replaced.
    void SetServicesText(std::string_view text) override;
    void ShowCost() override;

    // Design sizes before scaling.
    static constexpr int kClientWidth = 457;
    static constexpr int kClientHeight = 419;
    static constexpr int kServicesWidth = 306;
    static constexpr int kSLNotesWidth = 122;

protected:
    template <class Form, class... Args>
    friend std::unique_ptr<Form> TfmCustomMTF::Create(toolkit::TApplication&, Args&&...);

    TfmSpravkaMTF(toolkit::TApplication& application, const THtmlLibrary* library);

    void BuildLayout() override;

    // The information panel's design height.
    virtual int InfoPanelHeight() const { return 85; }

private:
    void FitAdditionalPage();
    void LayOutMainPage();
    int LayOutCallingParty(int top);
    void LayOutServices(int top, int height);
    int LayOutPayment();
};

// The items of the comma list `after` that `before` does not hold, one for
// one (an item twice in `after` and once in `before` counts once), in the
// order of `after`.
std::vector<std::string> AddedItems(std::string_view before, std::string_view after);

} // namespace kv::forms
