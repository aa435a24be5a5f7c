// Class references: what the frame needs of the one blank class and the one
// form class a module registers. The blank layer implements tBlankClass for
// its classes; the frame never sees a blank's own type.
#pragma once

#include "plugin/internal_class.h"
#include "plugin/manager_records.h"
#include "rtl/byte_view.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kv::plugin {

class tBlankClass {
public:
    virtual ~tBlankClass() = default;

    // Class functions, answered without an instance.
    virtual std::int32_t GetPaymentType() const = 0;
    // Zero-terminated, owned by the module, valid while it is loaded.
    virtual const char* GetTypeName() const = 0;
    virtual std::string DescribeBlankText(const char* data, std::int32_t length) const = 0;
    // Writes up to ids.size() template ids and answers how many the class has.
    virtual std::int32_t GetTemplateIds(std::span<std::int32_t> ids) const = 0;
    virtual std::string GetMacroHelp(std::int32_t templateId) const = 0;
    virtual std::int32_t GetTypeFlags() const = 0;

    // Instances. `blank` is always an object this class created.
    virtual ObjectRef Create(std::uint32_t hostReference, std::uint32_t sessionHandle,
                             std::int32_t tarSessionHigh, std::int32_t tarSessionLow) const = 0;
    virtual bool LoadFromBuffer(tInternalClass& blank, const char* data, std::int32_t length) const = 0;
    virtual void AfterCreate(tInternalClass& blank, bool fromData) const = 0;
    virtual void ForgetTarSessionId(tInternalClass& blank) const = 0;
    // Evaluates one print macro into the typed value area of manager message 3.
    virtual void ExpandMacro(tInternalClass& blank, std::int32_t templateId, std::string_view name,
                             const ByteView& valueArea) const = 0;
    // The blank message group for one of this class's blanks.
    virtual bool HandleBlankMessage(tInternalClass& blank, std::uint32_t code, void* buffer,
                                    std::int32_t* result) const = 0;
};

struct FormOrigin {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// The one form instance as the frame's window messages see it.
class tPluginForm {
public:
    virtual ~tPluginForm() = default;
    // Shows a read-only view of the stored blank text, or empty fields when
    // there is none.
    virtual void ShowBlankText(const char* data, std::int32_t length) = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual std::uint32_t WindowHandle() const = 0;
    virtual FormOrigin GetContentOrigin() const = 0;
    // Whether the form is inside one of its own events or loops: freeing it
    // then would pull it from under its own frames.
    virtual bool InUse() const { return false; }
    // Lets go of its blank and closes its windows, so that its events and
    // loops return and it can be freed afterwards.
    virtual void Retire() { Hide(); }
};

class tFormClass {
public:
    virtual ~tFormClass() = default;
    virtual std::unique_ptr<tPluginForm> Create() const = 0;
};

} // namespace kv::plugin
