/*
 * Checks that a form made for a plugin host runs in an application of its own, whose desktop
 * records the host's window as owner. One small form is made in two ways: through the form class,
 * which hands it out as a plain plugin form, and through Make with a given window handle.
 */
#include "forms/custom_mtf_form.h"
#include "forms/module_form.h"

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

TEST(ModuleForm, TheFormRunsOnItsOwnWindowSystemOwnedByTheHostWindow) {
    constexpr std::uintptr_t kHostWindow = 0x00C0FFEE;
    const forms::tModuleFormClass<TfmOwnedTest> formClass;
    std::unique_ptr<plugin::tPluginForm> form = formClass.Create();
    ASSERT_NE(form, nullptr);
    auto* owned = dynamic_cast<TfmOwnedTest*>(form.get());
    ASSERT_NE(owned, nullptr);
    // Blanks find the module's form through the frame's pointer.
    EXPECT_NE(dynamic_cast<blank::tBlankFormLink*>(form.get()), nullptr);
    ASSERT_NE(owned->Library, nullptr);
    EXPECT_TRUE(owned->Library->CanDraw()) << "the drawing library beside the program is loaded";
    EXPECT_FALSE(form->Visible());
    EXPECT_NE(form->WindowHandle(), 0U);

    auto madeFor = forms::tModuleForm<TfmOwnedTest>::Make(kHostWindow);
    EXPECT_EQ(madeFor->Application().Desktop().owner(), kHostWindow);
    EXPECT_EQ(madeFor->Application().Forms().size(), 1U);
}

} // namespace
} // namespace kv::testing
