// The smallest blank class the frame can hold: payment type 10, blanks that
// are bare registered objects. For tests of the frame's own work (requests,
// proxies, the registry) that need a registered class but no blank's rules.
#pragma once

#include "plugin/blank_class.h"
#include "plugin/frame.h"

#include <memory>

namespace kv::testing {

class FakeBlank : public plugin::tInternalClass {
public:
    using tInternalClass::tInternalClass;
};

class FakeBlankClass : public plugin::tBlankClass {
public:
    static const FakeBlankClass& Class() {
        static const FakeBlankClass blankClass;
        return blankClass;
    }

    std::int32_t GetPaymentType() const override { return 10; }
    const char* GetTypeName() const override { return "Fake"; }
    std::string DescribeBlankText(const char*, std::int32_t) const override { return {}; }
    std::int32_t GetTemplateIds(std::span<std::int32_t>) const override { return 0; }
    std::string GetMacroHelp(std::int32_t) const override { return {}; }
    std::int32_t GetTypeFlags() const override { return 0; }
    plugin::ObjectRef Create(std::uint32_t hostReference, std::uint32_t, std::int32_t,
                             std::int32_t) const override {
        return std::make_shared<FakeBlank>(hostReference);
    }
    bool LoadFromBuffer(plugin::tInternalClass&, const char*, std::int32_t) const override { return true; }
    void AfterCreate(plugin::tInternalClass&, bool) const override {}
    void ForgetTarSessionId(plugin::tInternalClass&) const override {}
    void ExpandMacro(plugin::tInternalClass&, std::int32_t, std::string_view,
                     const ByteView&) const override {}
    bool HandleBlankMessage(plugin::tInternalClass&, std::uint32_t, void*,
                            std::int32_t* result) const override {
        plugin::SetResult(result, plugin::rcUnknownCode);
        return false;
    }
};

} // namespace kv::testing
