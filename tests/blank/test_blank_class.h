// A base blank class whose behaviour a test controls (its log is the fake
// blank class's), for the base blank's own rules without a concrete blank.
#pragma once

#include "blank/rmt_blank.h"
#include "plugin/descriptor.h"
#include "plugin/fake_blank_class.h"
#include "plugin/module_fixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::testing {

// Holds the log by reference: it belongs to the TestBlankClass that made the blank, so that class
// object must outlive the blank, whose destructor still writes to it.
class TestBlank : public blank::tRMTBlank {
public:
    TestBlank(BlankLog& log, std::uint32_t hostHandle, std::uint32_t session, std::int32_t high,
              std::int32_t low)
        : tRMTBlank(hostHandle, session, high, low), Log(log) {
        ++Log.Created;
    }
    ~TestBlank() override {
        ++Log.Destroyed;
        Log.DestroyedReferences.push_back(GetHostHandle());
    }

    bool LoadFromBuffer(const char* data, std::int32_t length) override {
        // Null data leaves the text of an earlier load in the log, and the answer still depends on
        // RefuseLoad alone.
        if (data) Log.LoadedText.assign(data, static_cast<std::size_t>(length));
        return !RefuseLoad;
    }
    void AfterCreate(bool loaded) override {
        Log.AfterCreateLoaded = loaded ? 1 : 0;
        // Thrown after the log entry, so a test can still see which value of loaded arrived.
        if (FailAfterCreate) throw std::runtime_error("after create");
    }

    BlankLog& Log;
    bool RefuseLoad = false;
    bool FailAfterCreate = false;
};

class TestBlankClass : public blank::tRMTBlankClass {
public:
    std::int32_t GetPaymentType() const override { return 10; }
    const char* GetTypeName() const override { return "Test"; }
    std::string DescribeBlankText(const char* data, std::int32_t length) const override {
        if (FailDescribe) throw std::runtime_error("describe");
        // An empty Description means echo: the blank's own text comes back, or an empty string
        // when data is null.
        return Description.empty() && data ? std::string(data, static_cast<std::size_t>(length))
                                           : Description;
    }
    std::string GetMacroHelp(std::int32_t templateId) const override {
        return Help.empty() ? tRMTBlankClass::GetMacroHelp(templateId) : Help;
    }
    plugin::ObjectRef Create(std::uint32_t hostReference, std::uint32_t session, std::int32_t high,
                             std::int32_t low) const override {
        auto blank = std::make_shared<TestBlank>(Log, hostReference, session, high, low);
        // The switches are copied at creation, so changing them on the class later affects only
        // blanks made afterwards.
        blank->RefuseLoad = RefuseLoad;
        blank->FailAfterCreate = FailAfterCreate;
        return blank;
    }

    // Mutable because Create is const yet hands the log to blanks that write to it.
    mutable BlankLog Log;
    bool RefuseLoad = false;
    bool FailAfterCreate = false;
    bool FailDescribe = false;
    std::string Description;
    std::string Help;
};

} // namespace kv::testing
