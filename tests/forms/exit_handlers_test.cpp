// The table of field-exit handlers on its own: a handler that is running is
// not run again from inside itself, and one replaced while it runs finishes.
#include "forms/exit_handlers.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::forms {
namespace {

using toolkit::TControl;

TEST(ExitHandlers, AHandlerRunningAlreadyIsNotRunAgainInsideItself) {
    tExitHandlers handlers;
    TControl field;
    TControl other;
    int depth = 0;
    int deepest = 0;
    std::vector<std::string> runs;
    // As a handler whose pick list lets the host commit the form's input:
    // the commit runs the same field's handler, and another field's.
    handlers.Register(field, [&](TControl& control, std::int32_t, TControl*&) {
        ++depth;
        deepest = std::max(deepest, depth);
        runs.push_back("field");
        TControl* next = nullptr;
        EXPECT_FALSE(handlers.Run(control, ExitByFocus, next)) << "skipped, not run nested";
        EXPECT_TRUE(handlers.Run(other, ExitByFocus, next));
        --depth;
    });
    handlers.Register(other, [&](TControl&, std::int32_t, TControl*&) { runs.push_back("other"); });

    TControl* next = nullptr;
    EXPECT_TRUE(handlers.Run(field, ExitByKey, next));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(runs, (std::vector<std::string>{"field", "other"}));

    // Done running, the field's handler runs again on the next request; one
    // that threw is not left marked as running either.
    handlers.Register(other,
                      [](TControl&, std::int32_t, TControl*&) { throw std::runtime_error("refused"); });
    EXPECT_TRUE(handlers.Run(other, ExitByKey, next));
    EXPECT_TRUE(handlers.Run(other, ExitByKey, next));
    EXPECT_TRUE(handlers.Run(field, ExitByKey, next));
    EXPECT_EQ(runs.size(), 3u);
}

// What a running handler keeps alive; the handler reads it through this
// watch, not through its own captures, which a freed handler would no longer have.
std::weak_ptr<int> RunningHandlerState;

TEST(ExitHandlers, AHandlerReplacedWhileItRunsFinishesAndTheNewOneRunsNextTime) {
    tExitHandlers handlers;
    TControl field;
    TControl redirect;
    std::vector<std::string> runs;
    auto state = std::make_shared<int>(0);
    RunningHandlerState = state;
    handlers.Register(field, [&handlers, &runs, &redirect, state](TControl& control, std::int32_t reason,
                                                                  TControl*& next) {
        handlers.Register(control, [&runs](TControl&, std::int32_t, TControl*&) { runs.push_back("new"); });
        control.SetName(RunningHandlerState.expired() ? "freed while running" : "alive");
        if (control.Name() != "alive") return;
        runs.push_back("old" + std::to_string(reason));
        next = &redirect;
    });
    state.reset();

    TControl* next = nullptr;
    EXPECT_TRUE(handlers.Run(field, ExitByFocus, next));
    EXPECT_EQ(field.Name(), "alive");
    EXPECT_TRUE(RunningHandlerState.expired()) << "the replaced handler is freed once it has run";
    EXPECT_EQ(next, &redirect);
    EXPECT_TRUE(handlers.Run(field, ExitByKey, next));
    EXPECT_EQ(runs, (std::vector<std::string>{"old1", "new"}));

    handlers.Register(field, nullptr);
    EXPECT_TRUE(handlers.Run(field, ExitByKey, next)) << "a registration with no handler is ignored";
    EXPECT_EQ(runs.back(), "new");
    EXPECT_FALSE(handlers.Run(redirect, ExitByKey, next)) << "a control without a handler";
}

} // namespace
} // namespace kv::forms
