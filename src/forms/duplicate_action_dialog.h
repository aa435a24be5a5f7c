// What becomes of an order once its copy exists: the small captionless
// question asked when an order with nothing charged yet is duplicated.
#pragma once

#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/panel.h"

#include <cstdint>

namespace kv::forms {

// The answers, by the index of the list's item.
inline constexpr std::int32_t kDuplicatePostpone = 0;
inline constexpr std::int32_t kDuplicateArchive = 1;
inline constexpr std::int32_t kDuplicateAnnul = 2;
inline constexpr std::int32_t kDuplicateCancelled = -1;

class TfmQueryDuplicateAction : public toolkit::TForm {
public:
    // Centred over `owner` when it is shown, else over the screen.
    TfmQueryDuplicateAction(toolkit::TApplication& application, toolkit::TForm* owner);

    toolkit::TPanel* pnlRShadow = nullptr;
    toolkit::TPanel* pnlBShadow = nullptr;
    toolkit::TPanel* MainPanel = nullptr;
    toolkit::TPanel* pTop = nullptr;
    toolkit::TLabel* lMsg = nullptr;
    toolkit::TPanel* pSep2 = nullptr;
    toolkit::TListBox* lbDuplicateAction = nullptr;
    toolkit::TPanel* pSep1 = nullptr;

    // The list's selected index, or -1.
    std::int32_t GetChosenAction() const;
    // The first item, then `index` when it names one.
    void SetChosenAction(std::int32_t index);

    void FormKeyDown(int& key, toolkit::ShiftState shift) override;
    void lbDuplicateActionDblClick(toolkit::TListBox& list, toolkit::Point at);
    void lMsgMouseDown(toolkit::TLabel& label, toolkit::Point at, winsys::MouseButton button);
    void lbDuplicateActionDrawItem(toolkit::TListBox& list, int index, toolkit::Canvas& canvas,
                                   const toolkit::Rect& area, bool selected);

private:
    void CreateControls();
    void FormCreate(toolkit::TForm* owner);
};

// Asks over the active form: the chosen index when the operator confirms,
// else kDuplicateCancelled.
std::int32_t AskDuplicateAction(toolkit::TApplication& application);

} // namespace kv::forms
