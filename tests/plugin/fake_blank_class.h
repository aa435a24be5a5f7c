// A blank class of the frame's own, payment type 10, whose answers a test
// sets: template ids, macro help and values, the stored-text description,
// loads refused and failures on demand. Its blanks are bare registered
// objects that log their creation and destruction, so the frame's work
// (messages, requests, proxies, the registry) is tested without any blank's
// rules.
#pragma once

#include "plugin/blank_class.h"
#include "plugin/frame.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::testing {

struct BlankLog {
    int Created = 0;
    int Destroyed = 0;
    std::vector<std::uint32_t> DestroyedReferences; // host references, in the order the blanks went
    int AfterCreateLoaded = -1;                     // -1 never called, else 0/1
    std::string LoadedText;
};

class FakeBlank : public plugin::tInternalClass {
public:
    FakeBlank(BlankLog& log, std::uint32_t hostReference) : tInternalClass(hostReference), Log(log) {
        ++Log.Created;
    }
    ~FakeBlank() override {
        ++Log.Destroyed;
        Log.DestroyedReferences.push_back(GetHostHandle());
    }

    FakeBlank(const FakeBlank&) = delete;
    FakeBlank& operator=(const FakeBlank&) = delete;

    BlankLog& Log;
};

class FakeBlankClass : public plugin::tBlankClass {
public:
    // A shared instance with the defaults, for tests that only need a class
    // registered.
    static const FakeBlankClass& Class() {
        static const FakeBlankClass kBlankClass;
        return kBlankClass;
    }

    std::int32_t GetPaymentType() const override { return 10; }
    const char* GetTypeName() const override { return "Fake"; }
    std::string DescribeBlankText(const char* data, std::int32_t length) const override {
        if (FailDescribe) throw std::runtime_error("describe");
        return Description.empty() && data ? std::string(data, static_cast<std::size_t>(length))
                                           : Description;
    }
    std::int32_t GetTemplateIds(std::span<std::int32_t> ids) const override {
        std::copy_n(TemplateIds.begin(), std::min(ids.size(), TemplateIds.size()), ids.begin());
        return static_cast<std::int32_t>(TemplateIds.size());
    }
    std::string GetMacroHelp(std::int32_t) const override { return Help; }
    std::int32_t GetTypeFlags() const override { return TypeFlags; }

    plugin::ObjectRef Create(std::uint32_t hostReference, std::uint32_t, std::int32_t,
                             std::int32_t) const override {
        return std::make_shared<FakeBlank>(Log, hostReference);
    }
    bool LoadFromBuffer(plugin::tInternalClass&, const char* data, std::int32_t length) const override {
        if (data) Log.LoadedText.assign(data, static_cast<std::size_t>(length));
        return !RefuseLoad;
    }
    void AfterCreate(plugin::tInternalClass&, bool fromData) const override {
        Log.AfterCreateLoaded = fromData ? 1 : 0;
        if (FailAfterCreate) throw std::runtime_error("after create");
    }
    void ForgetTarSessionId(plugin::tInternalClass&) const override {}
    // A known name as a text value, the room the host gives cut to the area;
    // an unknown name leaves what the host preset.
    void ExpandMacro(plugin::tInternalClass&, std::int32_t, std::string_view name,
                     const ByteView& valueArea) const override {
        using namespace plugin::TypedValueRecord;
        const auto macro = Macros.find(name);
        if (macro == Macros.end()) return;
        valueArea.put<std::uint8_t>(kKind, kTextKind);
        const std::size_t area = valueArea.size() > kValue ? valueArea.size() - kValue : 0;
        const std::size_t room = std::min<std::size_t>(valueArea.get<std::uint16_t>(kCount), area);
        const std::size_t n = std::min(room, macro->second.size());
        valueArea.copyFrom(kValue, macro->second.data(), n);
        valueArea.put<std::uint16_t>(kCount, static_cast<std::uint16_t>(n));
    }
    bool HandleBlankMessage(plugin::tInternalClass&, std::uint32_t, void*,
                            std::int32_t* result) const override {
        plugin::SetResult(result, plugin::rcUnknownCode);
        return false;
    }

    static constexpr std::uint8_t kTextKind = 1;

    mutable BlankLog Log;
    bool RefuseLoad = false;
    bool FailAfterCreate = false;
    bool FailDescribe = false;
    std::string Description; // empty: the stored text itself
    std::vector<std::int32_t> TemplateIds;
    std::string Help;
    std::int32_t TypeFlags = 0;
    std::map<std::string, std::string, std::less<>> Macros;
};

} // namespace kv::testing
