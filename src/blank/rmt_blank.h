// The base of every blank (order) the module keeps for the host.
#pragma once

#include "plugin/blank_class.h"
#include "plugin/internal_class.h"

#include <cstdint>
#include <string>

namespace kv::blank {

class tRMTBlank : public plugin::tInternalClass {
public:
    tRMTBlank(std::uint32_t hostHandle, std::uint32_t sessionHandle, std::int32_t tarSessionHigh,
              std::int32_t tarSessionLow);

    std::uint32_t GetSessionHandle() const { return SessionHandle; }
    std::int32_t TarSessionLow() const { return TarSessionId[0]; }
    std::int32_t TarSessionHigh() const { return TarSessionId[1]; }
    void ForgetTarSessionId() { TarSessionId[0] = TarSessionId[1] = -1; }

    virtual bool LoadFromBuffer(const char* data, std::int32_t length);
    virtual void AfterCreate(bool loaded);

protected:
    std::uint32_t SessionHandle;
    // Low word, high word.
    std::int32_t TarSessionId[2];
};

// The class reference of tRMTBlank: the class functions, answered without an
// instance, as virtual functions so that a base class function reaches the
// derived class's answers (the template ids follow the payment type).
class tRMTBlankClass : public plugin::tBlankClass {
public:
    std::int32_t GetTemplateIds(std::span<std::int32_t> ids) const override;
    std::string GetMacroHelp(std::int32_t templateId) const override;
    std::int32_t GetTypeFlags() const override { return -1; }

    bool LoadFromBuffer(plugin::tInternalClass& blank, const char* data, std::int32_t length) const override;
    void AfterCreate(plugin::tInternalClass& blank, bool fromData) const override;
    void ForgetTarSessionId(plugin::tInternalClass& blank) const override;
    void ExpandMacro(plugin::tInternalClass& blank, std::int32_t templateId, std::string_view name,
                     const plugin::ByteView& valueArea) const override;
    bool BlankMessage(plugin::tInternalClass& blank, std::uint32_t code, void* buffer,
                      std::int32_t* result) const override;

protected:
    static tRMTBlank& AsBlank(plugin::tInternalClass& blank) { return static_cast<tRMTBlank&>(blank); }
};

} // namespace kv::blank
