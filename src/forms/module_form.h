// The module's one form together with everything it runs on: the window
// system, the application with the host's window as owner, and the drawing
// library of the information panel. The form is the object the frame holds,
// so blanks and window messages find it as they find any form; what it runs
// on is made before it and goes after it.
#pragma once

#include "forms/html_library.h"
#include "plugin/blank_class.h"
#include "plugin/plugin_entry.h"
#include "toolkit/application.h"
#include "winsys/desktop.h"

#include <cstdint>
#include <memory>

namespace kv::forms {

namespace detail {

struct tWindowSystem {
    explicit tWindowSystem(std::uintptr_t hostWindow);
    ~tWindowSystem();
    tWindowSystem(const tWindowSystem&) = delete;
    tWindowSystem& operator=(const tWindowSystem&) = delete;

    std::unique_ptr<winsys::Desktop> Screen;
    std::unique_ptr<toolkit::TApplication> OwnApplication;
    // Loaded with the windows rather than when the module's file is mapped:
    // the system forbids loading another library at that moment, and drawing
    // needs the desktop this library is told about.
    std::unique_ptr<THtmlLibrary> HtmlLibrary;
};

} // namespace detail

// `Form` is a blank form made from the application and the drawing library
// (which may be missing: the panel then shows its error line).
template <class Form>
class tModuleForm final : private detail::tWindowSystem, public Form {
public:
    static std::unique_ptr<tModuleForm> Make(std::uintptr_t hostWindow) {
        std::unique_ptr<tModuleForm> form(new tModuleForm(hostWindow));
        form->BuildLayout();
        form->FormCreate();
        form->HandleNeeded();
        return form;
    }

private:
    explicit tModuleForm(std::uintptr_t hostWindow)
        : tWindowSystem(hostWindow), Form(*OwnApplication, HtmlLibrary.get()) {}
};

template <class Form>
class tModuleFormClass final : public plugin::tFormClass {
public:
    std::unique_ptr<plugin::tPluginForm> Create() const override {
        return tModuleForm<Form>::Make(plugin::ApplicationOwnerHandle());
    }
};

} // namespace kv::forms
