// The form as the frame knows it before the module has windows: it remembers
// whether it is shown and which blank text it shows, and answers a window
// handle and a content origin.
#pragma once

#include "plugin/blank_class.h"

#include <string>

namespace kv::plugin {

class tHeadlessForm : public tPluginForm {
public:
    void ShowBlankText(const char* data, std::int32_t length) override;
    void Hide() override { Shown = false; }
    bool Visible() const override { return Shown; }
    std::uint32_t WindowHandle() const override { return kWindowHandle; }
    FormOrigin GetContentOrigin() const override { return {3, 3}; }

    const std::string& ShownText() const { return Text; }

    static constexpr std::uint32_t kWindowHandle = 0x00F0A001;

private:
    bool Shown = false;
    std::string Text;
};

class tHeadlessFormClass : public tFormClass {
public:
    std::unique_ptr<tPluginForm> Create() const override { return std::make_unique<tHeadlessForm>(); }
};

} // namespace kv::plugin
