#include "module_loader.h"

#include <gtest/gtest.h>

using kv::testing::LoadedModule;

TEST(Exports, ModuleLoadsAndExportsItsThreeEntryPoints) {
    const LoadedModule module = LoadedModule::load();
    ASSERT_TRUE(module.library) << "the built module could not be loaded";
    EXPECT_TRUE(module.complete());
    EXPECT_EQ(module.library->symbol("PT_Missing"), nullptr);
}
