// A module form for blank tests: it binds blanks as the real form does and
// records what the blank asked of it.
#pragma once

#include "blank/blank_form.h"
#include "blank/rmt_blank.h"
#include "plugin/descriptor.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kv::testing {

// The module's one form as a blank sees it, keeping count of what the blank
// asked. Like the real form, unbinding the blank it shows first commits the
// input into it and releases it, unless the blank has let go of the form.
class FakeForm : public kv::plugin::tPluginForm, public blank::tBlankFormLink {
public:
    static constexpr std::uint32_t kWindow = 0x77;

    void ShowBlankText(const char*, std::int32_t) override {}
    void Hide() override {
        Shown = false;
        ++Hides;
    }
    bool Visible() const override { return Shown; }
    std::uint32_t WindowHandle() const override { return kWindow; }
    kv::plugin::FormOrigin GetContentOrigin() const override { return {}; }

    blank::tRMTBlank* CurrentBlank() const override { return Bound; }
    std::int32_t UpdateDepth() const override { return Depth; }
    void BindBlank(blank::tRMTBlank* blank) override {
        if (Bound && Bound->GetForm() == this) {
            CommitInput();
            Bound->SetForm(nullptr);
        }
        Bound = blank;
        Shown = blank != nullptr && !RefuseToShow;
        if (!blank) return;
        blank->SetForm(this);
        OrderNo = blank->GetOrderNo(); // the header shows it
    }
    bool FocusField(std::int32_t kind) override {
        Focused.push_back(kind);
        return FocusAnswer;
    }
    void CommitInput() override { ++Commits; }
    void RefreshFromBlank() override { Calls += "refresh;"; }
    void ShowSourceIcon() override { Calls += "icon;"; }
    void UpdateEnabling() override { Calls += "enabling;"; }
    void ShowInfoText(std::string_view text) override { Calls += "info:" + std::string(text) + ";"; }
    void RefreshCost() override { Calls += "cost;"; }

    blank::tRMTBlank* Bound = nullptr;
    bool Shown = false;
    bool RefuseToShow = false;
    bool FocusAnswer = true;
    std::int32_t Depth = 0;
    std::int32_t OrderNo = 0;
    int Hides = 0;
    int Commits = 0;
    std::vector<std::int32_t> Focused;
    std::string Calls;
};

// Makes a FakeForm the module's form for the life of a test.
class ScopedModuleForm {
public:
    ScopedModuleForm() {
        auto form = std::make_unique<FakeForm>();
        Form = form.get();
        Saved = std::exchange(kv::plugin::Descriptor().Form, std::move(form));
    }
    ~ScopedModuleForm() { kv::plugin::Descriptor().Form = std::move(Saved); }
    ScopedModuleForm(const ScopedModuleForm&) = delete;
    ScopedModuleForm& operator=(const ScopedModuleForm&) = delete;

    FakeForm* Form;

private:
    std::unique_ptr<kv::plugin::tPluginForm> Saved;
};

} // namespace kv::testing
