/*
 * Drives the module through Initialize, ProcessMessage, HostRequest and Finalize and checks the
 * answer, the result value and what stays behind in the module-wide descriptor. A ScopedModule
 * registers fake classes first; a test that needs hooks calls RegisterPlugin again over that
 * registration. The classes are declared before the ScopedModule because its destructor may still
 * finalize and use them. The last tests follow a form from Initialize through its retirement in
 * Finalize to a later entry that frees it.
 */
#include "create_blank_message.h"
#include "host_callback.h"
#include "module_fixture.h"
#include "plugin/descriptor.h"
#include "plugin/headless_form.h"
#include "plugin/host_callout.h"
#include "plugin/plugin_entry.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>

using namespace kv::plugin;
using kv::testing::AsHostCallback;
using kv::testing::CreateBlankThroughEntry;
using kv::testing::FakeBlankClass;
using kv::testing::ScopedModule;

TEST(PluginEntry, WithoutABlankClassInitializeRefusesButStartsTheRegistry) {
    ScopedModule registration(nullptr);
    std::int32_t type = 99, result = -1;
    const char* name = "untouched";
    EXPECT_FALSE(Initialize(1, &type, &name, nullptr, &result));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(type, 99);
    EXPECT_STREQ(name, "untouched");
    EXPECT_NE(ObjectManager(), nullptr);
    EXPECT_EQ(Descriptor().Form, nullptr);
    EXPECT_FALSE(Initialize(1, nullptr, nullptr, nullptr, nullptr)); // no result pointer: nothing written
}

TEST(PluginEntry, FinalizeFreesLeftoverBlanksWithoutCallingTheHost) {
    FakeBlankClass blanks;
    ScopedModule registration(&blanks);
    // A static can be counted up by the lambda without a capture. It is reset by hand because it
    // keeps its value if the test runs again in the same process.
    static int hostCalls;
    hostCalls = 0;
    const tHostCallback countingHost =
        AsHostCallback([](int32_t, uint32_t, uint32_t, void*, int32_t*) -> int32_t {
            ++hostCalls;
            return 0;
        });
    std::int32_t result = -1;
    ASSERT_TRUE(Initialize(1, nullptr, nullptr, countingHost, &result));
    for (std::uint32_t ref : {101u, 102u, 103u})
        EXPECT_NE(CreateBlankThroughEntry(ref), 0u);
    EXPECT_EQ(ObjectManager()->Count(), 3u);
    // Taken after the blanks were made, so only calls made during Finalize could change the count.
    const int callsBefore = hostCalls;
    EXPECT_TRUE(Finalize(&result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(blanks.Log.Destroyed, 3);
    EXPECT_EQ(hostCalls, callsBefore);
    EXPECT_EQ(ObjectManager(), nullptr);
    EXPECT_EQ(Descriptor().HostCallback, nullptr);
}

TEST(PluginEntry, AFailureThatEscapesTheHandlerIsReportedAsOne) {
    FakeBlankClass blanks;
    ScopedModule registration(&blanks);
    // Registers over what ScopedModule did, to put in a message handler that throws.
    // ProcessMessage must turn the exception into false with result 1.
    RegisterPlugin(
        &blanks, nullptr, nullptr,
        [](std::uint32_t, std::uint32_t, void*, std::int32_t*) -> bool { throw std::runtime_error("x"); },
        nullptr);
    std::int32_t result = -1;
    EXPECT_FALSE(ProcessMessage(0, 0x50002, nullptr, &result));
    EXPECT_EQ(result, 1);
}

TEST(PluginEntry, StartAndStopHooksDecideTheResult) {
    FakeBlankClass blanks;
    ScopedModule registration(&blanks);
    // The comma stores the number before false is returned, so 42 can only come from the start
    // hook and 43 from the stop hook.
    RegisterPlugin(
        &blanks, nullptr, [](std::int32_t* r) { return *r = 42, false; }, nullptr,
        [](std::int32_t* r) { return *r = 43, false; });
    std::int32_t result = -1;
    EXPECT_FALSE(Initialize(1, nullptr, nullptr, nullptr, &result));
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(Finalize(&result));
    EXPECT_EQ(result, 43);
}

namespace {

// What became of the forms of one test: whether the module's code is
// running under them, and how many were closed and freed.
struct FormLife {
    bool InUse = false;
    int Retired = 0;
    int Freed = 0;
};

class LifeForm : public kv::plugin::tHeadlessForm {
public:
    explicit LifeForm(FormLife& life) : Life(life) {}
    ~LifeForm() override { ++Life.Freed; }
    bool InUse() const override { return Life.InUse; }
    void Retire() override { ++Life.Retired; }

private:
    // A reference, because the destructor raises Freed and the test reads it after the form is
    // gone. The FormLife must outlive its forms.
    FormLife& Life;
};

class LifeFormClass : public tFormClass {
public:
    std::unique_ptr<tPluginForm> Create() const override { return std::make_unique<LifeForm>(Life); }
    // Mutable because Create is const yet gives the form a non-const reference. Forms of one class
    // share this record, so the counts add up across them.
    mutable FormLife Life;
};

} // namespace

TEST(PluginEntry, AFormStillRunningIsClosedAtFinalizeAndFreedOnceIdle) {
    FakeBlankClass blanks;
    LifeFormClass forms;
    ScopedModule registration(&blanks, &forms);
    std::int32_t result = -1;
    ASSERT_TRUE(Initialize(1, nullptr, nullptr, nullptr, &result));
    forms.Life.InUse = true;
    EXPECT_TRUE(Finalize(&result));
    EXPECT_EQ(forms.Life.Retired, 1);
    EXPECT_EQ(forms.Life.Freed, 0);
    EXPECT_EQ(Descriptor().Form, nullptr);
    // Still running: the next entry leaves it alone.
    EXPECT_FALSE(ProcessMessage(0, 0, nullptr, &result));
    EXPECT_EQ(forms.Life.Freed, 0);

    // Clearing the flag frees nothing by itself. The next entry, here Initialize, frees the old
    // form and makes a new one, so Freed is 1 while the descriptor holds a form again.
    forms.Life.InUse = false;
    ASSERT_TRUE(Initialize(1, nullptr, nullptr, nullptr, &result));
    EXPECT_EQ(forms.Life.Freed, 1);
    EXPECT_NE(Descriptor().Form, nullptr);
}

TEST(PluginEntry, AHostThatStopsTheModuleWhileAnsweringItLeavesTheFormToTheNextEntry) {
    FakeBlankClass blanks;
    LifeFormClass forms;
    ScopedModule registration(&blanks, &forms);
    const tHostCallback stoppingHost =
        AsHostCallback([](int32_t, uint32_t, uint32_t, void*, int32_t* result) -> int32_t {
            return Finalize(result) ? 1 : 0;
        });
    std::int32_t result = -1;
    ASSERT_TRUE(Initialize(1, nullptr, nullptr, stoppingHost, &result));
    // The host finalizes the module while this request is still running. InUse stays false
    // throughout, so it is the unfinished request that keeps Freed at 0 until ProcessMessage
    // enters.
    EXPECT_TRUE(HostRequest(0, 1, nullptr, &result));
    EXPECT_EQ(forms.Life.Retired, 1);
    EXPECT_EQ(forms.Life.Freed, 0);
    EXPECT_FALSE(ProcessMessage(0, 0, nullptr, &result));
    EXPECT_EQ(forms.Life.Freed, 1);
}
