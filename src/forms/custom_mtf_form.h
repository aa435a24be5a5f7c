// The base of the module's one editing window: the frame every blank form
// has (header, pages, tab strip, history page, blank menu, drop shadow),
// binding a blank, showing and hiding with the host, the blank menu with its
// questions, and the keyboard with the field-exit protocol on which every
// field handler rests.
//
// The form is what blanks and the frame's window messages talk to, so it is
// both the blank's form link and the frame's plug-in form. Derived forms
// (call order, credit enquiry) extend BuildLayout with their own controls and
// override the virtual operations, which keep their slot order.
#pragma once

#include "blank/blank_form.h"
#include "blank/rmt_blank.h"
#include "forms/exit_handlers.h"
#include "plugin/blank_class.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/page_control.h"
#include "toolkit/panel.h"
#include "toolkit/popup_menu.h"
#include "toolkit/rich_edit.h"
#include "toolkit/tab_set.h"

#include <cstdint>
#include <memory>

namespace kv::forms {

// The window message that turns the page (first parameter 0: the next tab,
// else the previous one).
inline constexpr std::uint32_t kNextPageMessage = 0x07E8;

class TfmCustomMTF : public toolkit::TForm, public blank::tBlankFormLink, public plugin::tPluginForm {
public:
    // A form of class `Form` with its layout built (its own controls added
    // to the base's) and its creation run; how every blank form is made.
    template <class Form, class... Args>
    static std::unique_ptr<Form> Create(toolkit::TApplication& application, Args&&... args) {
        std::unique_ptr<Form> form(new Form(application, std::forward<Args>(args)...));
        TfmCustomMTF& base = *form;
        base.BuildLayout();
        base.FormCreate();
        return form;
    }
    // FormDestroy: the exit handlers and the view blank go with the form; a
    // blank still bound forgets it without committing into it.
    ~TfmCustomMTF() override;

    // The interfaces blanks and the frame see.
    blank::tRMTBlank* CurrentBlank() const override { return FCurrentBlank; }
    bool Visible() const override;
    void Hide() override { TForm::Hide(); }
    std::uint32_t WindowHandle() const override;
    bool InUse() const override { return Application().Desktop().dispatching(); }
    // The bound blank is let go without writing into it, and every window of
    // the application closes, which ends the questions and lists open.
    void Retire() override;
    std::int32_t UpdateDepth() const override { return FUpdateDepth; }
    void BindBlank(blank::tRMTBlank* blank) override;

    // Virtual operations, in slot order.
    void SetFocusedControl(toolkit::TControl* control) override;
    plugin::FormOrigin GetContentOrigin() const override;
    virtual std::shared_ptr<blank::tRMTBlank> CreateViewBlank();
    virtual void OnActivated() {}
    virtual bool IsEditModified(const toolkit::TControl& control) const;
    virtual void ClearInputs();
    virtual void ShowHistory(const blank::tBlankHistory& history);
    virtual void LoadFromBlank();
    bool FocusField(std::int32_t kind) override;
    virtual void ClearFields() {}
    virtual void ReloadView();
    void CommitInput() override;
    void RefreshFromBlank() override;
    void ShowSourceIcon() override;
    virtual void UpdateMenu() {}
    void UpdateEnabling() override;
    virtual void ArchiveBlank();
    virtual void AnnulBlank();
    virtual void PostponeBlank();
    virtual void ExecuteBlank();
    virtual void DuplicateBlank();
    void ShowBlankText(const char* data, std::int32_t length) override;

    // Non-virtual operations.
    blank::SessionRef GetBlankSession() const;
    void SetUpdateDepth(std::int32_t depth) { FUpdateDepth = depth > 0 ? depth : 0; }
    void CountDisplay();
    blank::tRMTBlank* ViewBlank() const { return FViewBlank.get(); }

    // The field-exit protocol.
    void RegisterExitHandler(const toolkit::TControl& control, tExitProc handler);
    void RunExitHandler(toolkit::TControl& control, std::int32_t reason, toolkit::TControl*& next);
    // The Alt hot-key search: whether a control of the form took the key.
    bool FindHotKeyTarget(toolkit::TControl& within, char typed);
    toolkit::TControl* GetLastFocused() const { return LastFocused; }
    // After a question or a list the operator answered: whether `blank` is
    // still the one shown and the host has not freed it meanwhile.
    bool StillShows(const blank::tRMTBlank* blank) const {
        return blank && FCurrentBlank == blank && !blank->IsReleased();
    }

    // Keyboard and window messages.
    bool CMDialogKey(int key, toolkit::ShiftState shift) override;
    void FormKeyDown(int& key, toolkit::ShiftState shift) override;
    void FormKeyUp(int& key, toolkit::ShiftState shift) override;
    void FormShortCut() {}
    void WMSysChar(char typed) override { onWMSYSCHAR(typed); }
    bool WndMessage(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) override;
    void onWMSYSCHAR(char typed);
    void onWMNEXTPAGE(std::intptr_t direction);

    // Events.
    void FormShow();
    void FormActivate();
    void FormDeactivate();
    void FormHide();
    void BlankMenuPopup() { UpdateMenu(); }
    void tbsPagesClick();
    void btnCloseClick() { BindBlank(nullptr); }
    void miCancelClick();
    void miAttachAsAClick() { AttachCurrentCall(blank::kSideA); }
    void miAttachAsBClick() { AttachCurrentCall(blank::kSideB); }

    // Controls, by their names.
    toolkit::TPanel* pnlRShadow = nullptr;
    toolkit::TPanel* pnlBShadow = nullptr;
    toolkit::TPanel* MainPanel = nullptr;
    toolkit::TPanel* pnlHeader = nullptr;
    toolkit::TLabel* lblSource = nullptr;
    toolkit::TPanel* Panel2 = nullptr;
    toolkit::TLabel* lblDate = nullptr;
    toolkit::TLabel* lblPaymType = nullptr;
    toolkit::TPanel* Panel6 = nullptr;
    toolkit::TLabel* lblNumberSign = nullptr;
    toolkit::TLabel* lblNOrder = nullptr;
    toolkit::TPanel* pnlHdrFreeSpace = nullptr;
    toolkit::TPageControl* pcPages = nullptr;
    toolkit::TTabSheet* tsMainFields = nullptr;
    toolkit::TTabSheet* tsAddFields = nullptr;
    toolkit::TTabSheet* tsHistory = nullptr;
    toolkit::TRichEdit* edHistory = nullptr;
    toolkit::TMemo* mmHistory = nullptr;
    toolkit::TTabSet* tbsPages = nullptr;
    toolkit::TPopupMenu BlankMenu;
    toolkit::TMenuItem* miDuplicate = nullptr;
    toolkit::TMenuItem* miArchivate = nullptr;
    toolkit::TMenuItem* miAnnulate = nullptr;
    toolkit::TMenuItem* miPostpone = nullptr;
    toolkit::TMenuItem* miCancel = nullptr;
    toolkit::TMenuItem* N1 = nullptr;
    toolkit::TMenuItem* miAttachAsA = nullptr;
    toolkit::TMenuItem* miAttachAsB = nullptr;
    toolkit::TMenuItem* N2 = nullptr;
    toolkit::TMenuItem* miExecute = nullptr;

    // Design sizes before scaling.
    static constexpr int kClientWidth = 439;
    static constexpr int kClientHeight = 522;
    // How long a question waits for the operator before it counts as Cancel.
    static constexpr std::int32_t kQuestionSeconds = 10;

protected:
    explicit TfmCustomMTF(toolkit::TApplication& application);

    // The controls and the menu, as the window is designed; a derived form
    // calls this first and then adds its own fields.
    virtual void BuildLayout();
    // After the layout: the exit-handler table, the view blank, anchors,
    // scaling for small screens, the shape, the captions and the fonts.
    virtual void FormCreate();

    // Asks the operator to confirm an action (OK or Cancel, Cancel after
    // kQuestionSeconds); whether the answer was OK.
    virtual bool Confirm(std::string_view question);

    blank::tRMTBlank* FCurrentBlank = nullptr; // not owned
    std::int32_t FUpdateDepth = 0;
    std::shared_ptr<blank::tRMTBlank> FViewBlank;
    tExitHandlers ExitHandlers;
    toolkit::TControl* LastFocused = nullptr; // not owned

private:
    // Set while BindBlank lets the bound blank go.
    bool Releasing = false;

    class tUpdating;
    // Each menu action: its permission, its question (none: asked nothing),
    // and what it does on OK.
    struct tMenuAction;
    void RunMenuAction(const tMenuAction& action);
    void AttachCurrentCall(char side);
    // The view blank's state: only the history page can be used.
    void LockToHistory();
    void SetMenuItems(bool on);
    // rqHostKey with the form's rule: the host may rewrite the key; a key it
    // handled is consumed.
    static void OfferToHost(int& key, toolkit::ShiftState shift);
    void SelectPage(int index);
};

} // namespace kv::forms
