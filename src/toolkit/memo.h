// A memo: several lines of text, typed into with a caret; Tab and Enter are
// its own when it wants them, otherwise the form's dialog keys.
#pragma once

#include "toolkit/edit.h"

#include <string>
#include <vector>

namespace kv::toolkit {

class TMemo : public TEdit {
public:
    bool WantTabs = false;
    bool WantReturns = true;

    // The lines, split at CR LF.
    std::vector<std::string> Lines() const;
    void AddLine(std::string_view line);

    bool WantsKey(int key, shift_state shift) const override;
    void KeyDown(int& key, shift_state shift) override;
    void KeyPress(char& typed) override;
    void DoEnter() override {}
    void Paint(Canvas& canvas, const Rect& area) override;
};

} // namespace kv::toolkit
