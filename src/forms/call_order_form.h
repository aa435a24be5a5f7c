// The form of the call-order blank and of the enquiry blanks built on it: the
// called and calling sides, the ordered date, time and duration, the service
// notes and services, free notes, the talk and money lines and the account's
// information panel. It moves values between its fields and the blank both
// ways, decides which fields the operator may change, and shows the order's
// cost.
//
// Every control is a public member under its own name so that the field
// handlers and the enquiry forms built on this one can reach, fold and
// extend them.
#pragma once

#include "callorder/call_order_blank.h"
#include "forms/custom_mtf_form.h"
#include "forms/info_panel.h"
#include "toolkit/edit.h"
#include "toolkit/group_box.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/mask_edit.h"
#include "toolkit/memo.h"
#include "toolkit/panel.h"
#include "toolkit/shape.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::forms {

class THtmlLibrary;

class TfmCustomMTF5 : public TfmCustomMTF {
public:
    // The blank shown, as a call order; none when nothing is bound or the
    // bound blank is of another kind.
    callorder::tCustomMTF5* CallOrder() const;

    // Virtual operations replaced, in the base's slot order.
    void LoadFromBlank() override;
    bool FocusField(std::int32_t kind) override;
    void ClearFields() override;
    void CommitInput() override;
    void UpdateEnabling() override;
    void DuplicateBlank() override;

    // Virtual operations added, in slot order.
    virtual void SetServicesText(std::string_view text);
    virtual void SetServiceNotesText(std::string_view text);
    virtual void ShowCost();

    // What the blank asks of its form: the cost line again, the panel's
    // new text.
    void RefreshCost() override { ShowCost(); }
    void ShowInfoText(std::string_view text) override { RenderInfoPanel(text); }

    // Non-virtual operations.
    void RenderInfoPanel(std::string_view text);
    const std::string& GetInfoPanelText() const { return InfoPanel->GetInfoPanelText(); }
    void ClearModified();

    // Events.
    void FormShow();
    // Before the tab `newTab` of tbsPages is selected.
    void tbsPagesChange(int newTab);
    void miPrintClick();

    // Header.
    toolkit::TLabel* lblCategType = nullptr;
    toolkit::TEdit* edCategType = nullptr;

    // Main page.
    toolkit::TPanel* Panel1 = nullptr;
    // The called side.
    toolkit::TPanel* pnlCalledParty = nullptr;
    toolkit::TLabel* Label3 = nullptr;
    toolkit::TLabel* lblDestPlace = nullptr;
    toolkit::TEdit* edDestPlace = nullptr;
    toolkit::TEdit* edDestCode = nullptr;
    toolkit::TLabel* lblDestPhones = nullptr;
    toolkit::TEdit* edDestPhones = nullptr;
    toolkit::TLabel* lblDestName = nullptr;
    toolkit::TEdit* edDestName = nullptr;
    toolkit::TLabel* lblDestAddress = nullptr;
    toolkit::TEdit* edDestAddress = nullptr;
    // The calling side.
    toolkit::TPanel* pnlCallingParty = nullptr;
    toolkit::TLabel* lblCallingParty = nullptr;
    toolkit::TPanel* pnlAuthorizeData = nullptr;
    toolkit::TPanel* pnlLocData = nullptr;
    toolkit::TLabel* lblLocPhones = nullptr;
    toolkit::TEdit* edLocPhones = nullptr;
    toolkit::TLabel* lblLocName = nullptr;
    toolkit::TEdit* edLocName = nullptr;
    toolkit::TPanel* pnlAddInfo = nullptr;
    toolkit::TImage* imgAdditionalInfo = nullptr;
    // Date, time and duration, service notes, services, the order's cost.
    toolkit::TPanel* pnlServices = nullptr;
    toolkit::TLabel* lblServicesSeparator = nullptr;
    toolkit::TPanel* Panel5 = nullptr;
    toolkit::TLabel* lblOrderDate = nullptr;
    toolkit::TMaskEdit* meOrderDate = nullptr;
    toolkit::TLabel* lblOrderTime = nullptr;
    toolkit::TMaskEdit* meOrderTime = nullptr;
    toolkit::TLabel* lblZakDur = nullptr;
    toolkit::TMaskEdit* meZakDur = nullptr;
    toolkit::TGroupBox* gbSLNotes = nullptr;
    toolkit::TListBox* lbxSLNotes = nullptr;
    toolkit::TGroupBox* gbServices = nullptr;
    toolkit::TListBox* lbxServices = nullptr;
    toolkit::TPanel* Panel11 = nullptr;
    toolkit::TLabel* lblOrderPayment = nullptr;
    toolkit::TLabel* lblMaxDuration = nullptr;
    // The talk and its money.
    toolkit::TPanel* pnlPayment = nullptr;
    toolkit::TLabel* lblPaymentSeparator = nullptr;
    toolkit::TLabel* lblTalkInfo = nullptr;
    toolkit::TLabel* lblTalkDate = nullptr;
    toolkit::TLabel* lblFullSumm = nullptr;
    toolkit::TEdit* edFullSumm = nullptr;

    // Additional page.
    toolkit::TPanel* pnlAddFields = nullptr;
    toolkit::TPanel* pnlText = nullptr;
    toolkit::TGroupBox* gbNotes = nullptr;
    toolkit::TMemo* mmNotes = nullptr;

    // Blank menu, after the base's items.
    toolkit::TMenuItem* N30 = nullptr;
    toolkit::TMenuItem* miPrint = nullptr;

    // The grey lines under the fields, one per underlined edit, in the
    // edit's parent; made by FormCreate.
    std::vector<toolkit::TShape*> Underlines;

    // Design sizes before scaling.
    static constexpr int kClientWidth = 465;
    static constexpr int kClientHeight = 521;
    // How long the duplication warning waits before it counts as No.
    static constexpr std::int32_t kDuplicateWarningSeconds = 10000;

protected:
    template <class Form, class... Args>
    friend std::unique_ptr<Form> TfmCustomMTF::Create(toolkit::TApplication&, Args&&...);

    // `library` draws the information panel; none leaves it to show its
    // error line. It must outlive the form.
    TfmCustomMTF5(toolkit::TApplication& application, const THtmlLibrary* library);

    void BuildLayout() override;
    void FormCreate() override;

    // The enter handler of edDestPhones, run by FormShow when the focus
    // lands there; the field handlers replace it.
    virtual void OnDestPhonesShownFocused();

    // The warning before a duplication archives a costly order: whether the
    // operator answered Yes.
    virtual bool ConfirmDuplicateArchive();
    // The duplicate-action dialog: 0 postpone, 1 archive, 2 annul, -1 none.
    virtual std::int32_t AskDuplicateChoice();

    // The colours of edFullSumm: a sum booked, and what the talk costs so far.
    static constexpr winsys::Color kBookedColor = winsys::colors::kRed;
    static constexpr winsys::Color kExpectedColor{0x008000};

    // The edits that carry an underline, in the order FormCreate draws them.
    std::vector<toolkit::TEdit*> UnderlinedEdits() const;
    // A grey line one pixel under the edit, as every field of the form has.
    void UnderlineEdit(toolkit::TEdit& edit);

private:
    void BuildHeader();
    void BuildCalledParty(toolkit::TControl& parent, int top);
    void BuildCallingParty(toolkit::TControl& parent, int top);
    void BuildServices(toolkit::TControl& parent, int top);
    void BuildPayment(toolkit::TControl& parent, int top);
    void BuildAddFields();
    void Underline();

    // meZakDur for a duration (negative: none ordered).
    void ShowOrderDuration(std::int32_t seconds);
    void ShowTalkLine(callorder::tCustomMTF5& blank);
    void ShowOrderCost(callorder::tCustomMTF5& blank);
    void ShowMaxDuration(callorder::tCustomMTF5& blank);
    void UpdateFieldStates(callorder::tCustomMTF5& blank);
    // The duration the field stands for: as loaded while it shows what it
    // was loaded with, else its text read.
    std::int32_t EnteredDuration() const;

    const THtmlLibrary* Library;
    std::unique_ptr<TInfoPanel> InfoPanel;
    // The duration text the field was last loaded with and the duration it
    // stood for: a field left as loaded commits that duration, whatever the
    // field's width could show of it.
    std::string LoadedZakDurText;
    std::int32_t LoadedZakDur = -1;

    // ---- The field handlers (call_order_form_fields.cpp, _place.cpp,
    // _phones.cpp, _lists.cpp): what runs while the operator fills an order.
public:
    // Exit handlers of the field-exit protocol.
    void edDestPlaceExit(toolkit::TControl& sender, std::int32_t reason, toolkit::TControl*& next);
    void edDestCodeExit(toolkit::TControl& sender, std::int32_t reason, toolkit::TControl*& next);
    void edDestNameExit(toolkit::TControl& sender, std::int32_t reason, toolkit::TControl*& next);
    void edDestPhonesExit(toolkit::TControl& sender, std::int32_t reason, toolkit::TControl*& next);
    void edLocPhonesExit(toolkit::TControl& sender, std::int32_t reason, toolkit::TControl*& next);
    void edDestAddressExit(toolkit::TControl& sender, std::int32_t reason, toolkit::TControl*& next);
    void edLocNameExit(toolkit::TControl& sender, std::int32_t reason, toolkit::TControl*& next);
    void meOrderDateExit(toolkit::TControl& sender, std::int32_t reason, toolkit::TControl*& next);
    void meZakDurExit(toolkit::TControl& sender, std::int32_t reason, toolkit::TControl*& next);
    void edCategTypeExit(toolkit::TControl& sender, std::int32_t reason, toolkit::TControl*& next);
    // Toolkit events.
    void edDestPhonesEnter(toolkit::TControl& sender);
    void edDestPhonesKeyDown(toolkit::TControl& sender, int& key, toolkit::ShiftState shift);
    void edDestPhonesKeyPress(toolkit::TControl& sender, char& typed);
    void edLocPhonesEnter(toolkit::TControl& sender);
    void edLocPhonesKeyDown(toolkit::TControl& sender, int& key, toolkit::ShiftState shift);
    void edLocPhonesKeyPress(toolkit::TControl& sender, char& typed);
    void meZakDurEnter(toolkit::TControl& sender);
    void meZakDurKeyDown(toolkit::TControl& sender, int& key, toolkit::ShiftState shift);
    void edCategTypeKeyDown(toolkit::TControl& sender, int& key, toolkit::ShiftState shift);
    void lbxSLNotesEnter(toolkit::TControl& sender);
    void lbxSLNotesExit(toolkit::TControl& sender);
    void lbxSLNotesKeyDown(toolkit::TControl& sender, int& key, toolkit::ShiftState shift);
    void lbxServicesEnter(toolkit::TControl& sender);
    void lbxServicesExit(toolkit::TControl& sender);
    void lbxServicesKeyDown(toolkit::TControl& sender, int& key, toolkit::ShiftState shift);
    void mmNotesExit(toolkit::TControl& sender);

    // The length of the part of each telephone list that was there when the
    // field was entered; while the field is read-only only what follows it
    // may change.
    std::int32_t GetDestPhonesKept() const { return DestPhonesKept; }
    std::int32_t GetLocPhonesKept() const { return LocPhonesKept; }

private:
    // FormCreate's first step: the exit handlers registered, the events hung on the fields.
    void RegisterFieldHandlers();
    // A telephone list field and what of the blank it stands for.
    struct tPhoneFieldLink;
    // The link of edDestPhones, else of edLocPhones.
    tPhoneFieldLink PhoneFieldLink(const toolkit::TControl& field);
    void PhonesEnter(const tPhoneFieldLink& link);
    void PhonesKeyDown(const tPhoneFieldLink& link, int& key);
    void PhonesKeyPress(const tPhoneFieldLink& link, char& typed);
    void PhonesExit(const tPhoneFieldLink& link);
    // A list of service notes or of services and what of the blank it stands for.
    struct tItemListLink;
    // The link of lbxSLNotes, else of lbxServices.
    tItemListLink ItemListLink(const toolkit::TControl& list);
    void ItemListKeyDown(const tItemListLink& link, int& key, toolkit::ShiftState shift);
    // Both place fields and the blank's destination emptied.
    void ClearDestination(callorder::tCustomMTF5& blank);
    // A cancelled pick list keeps the operator in the field, caret at its end.
    void StayIn(toolkit::TEdit& field, toolkit::TControl*& next);

    std::int32_t DestPhonesKept = 0;
    std::int32_t LocPhonesKept = 0;
};

} // namespace kv::forms
