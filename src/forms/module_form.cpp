#include "forms/module_form.h"

namespace kv::forms::detail {

tWindowSystem::tWindowSystem(std::uintptr_t hostWindow)
    : Screen(winsys::makeDesktop()), OwnApplication(std::make_unique<toolkit::TApplication>(*Screen)),
      HtmlLibrary(THtmlLibrary::LoadBesideModule(*Screen)) {
    OwnApplication->ReplaceOwner(hostWindow);
}

// The owner goes back to the host before the window system is gone.
tWindowSystem::~tWindowSystem() {
    HtmlLibrary.reset();
    OwnApplication.reset();
}

} // namespace kv::forms::detail
