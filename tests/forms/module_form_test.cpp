#include "blank/blank_form.h"
#include "forms/custom_mtf_form.h"
#include "forms/module_form.h"
#include "plugin/descriptor.h"
#include "plugin/module_fixture.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

class TfmOwnedTest : public forms::TfmCustomMTF {
public:
    TfmOwnedTest(toolkit::TApplication& application, const forms::THtmlLibrary* library)
        : TfmCustomMTF(application), Library(library) {}

    // Borrowed, not owned: it is kept so that the test can see which library the form was made
    // with.
    const forms::THtmlLibrary* Library;
};

// The frame makes the module's form as PT_Initialize does, from the form
// class, while it holds the host's window. The host's windows are real ones
// (a system refuses to give a window an owner that does not exist), here
// those of forms made without an owner.
TEST(ModuleForm, TheFormRunsOnItsOwnWindowSystemOwnedByTheHostWindow) {
    const auto hostForm = forms::tModuleForm<TfmOwnedTest>::Make(0);
    const auto otherHostForm = forms::tModuleForm<TfmOwnedTest>::Make(0);
    const auto hostWindow = static_cast<std::uint32_t>(hostForm->WindowHandle());
    const std::uintptr_t otherHostWindow = otherHostForm->WindowHandle();
    ASSERT_NE(hostWindow, 0U);
    ScopedModule frame(ScopedModule::kStarted, nullptr);
    plugin::Descriptor().OwnerHandle = hostWindow;
    const forms::tModuleFormClass<TfmOwnedTest> formClass;
    plugin::Descriptor().Form = formClass.Create();
    auto* owned = dynamic_cast<TfmOwnedTest*>(plugin::Descriptor().Form.get());
    ASSERT_NE(owned, nullptr);
    // Blanks find the module's form through the frame's pointer.
    EXPECT_EQ(blank::ModuleBlankForm(), owned);
    ASSERT_NE(owned->Library, nullptr);
    EXPECT_TRUE(owned->Library->CanDraw()) << "the drawing library beside the program is loaded";
    EXPECT_FALSE(owned->Visible());
    EXPECT_NE(owned->WindowHandle(), 0U);
    EXPECT_EQ(owned->Application().Desktop().owner(), hostWindow);

    // Another one beside it: a window system and an application of its own.
    auto madeFor = forms::tModuleForm<TfmOwnedTest>::Make(otherHostWindow);
    EXPECT_EQ(madeFor->Application().Desktop().owner(), otherHostWindow);
    EXPECT_NE(&madeFor->Application().Desktop(), &owned->Application().Desktop());
    EXPECT_EQ(madeFor->Application().Forms().size(), 1U);
    EXPECT_EQ(owned->Application().Forms().size(), 1U);
}

} // namespace
} // namespace kv::testing
