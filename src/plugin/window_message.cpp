// Window messages (0x50000 to 0x5FFFF): the one form and blank descriptions.
#include "plugin/descriptor.h"
#include "plugin/route_message.h"

namespace kv::plugin {
namespace {

enum : std::uint32_t {
    wmShowForm = 0x50001,
    wmHideForm = 0x50002,
    wmFormOrigin = 0x50003,
    wmDescribeBlank = 0x50004,
};

constexpr std::size_t kDescriptionCapacity = 1024;

tPluginForm& Form() {
    tPluginForm* form = Descriptor().Form.get();
    if (!form) throw std::logic_error("the module has no form");
    return *form;
}

// Runs one window operation: a fault gives `faultCode`, a field outside the
// buffer 7.
template <typename Operation>
bool Guarded(std::int32_t faultCode, std::int32_t* result, Operation operation) {
    return GuardedStep(result, faultCode, [&] {
        operation();
        SetResult(result, rcOk);
        return true;
    });
}

} // namespace

bool WindowMessage(std::uint32_t, std::uint32_t code, void* buffer, std::int32_t* result) {
    SetResult(result, rcUnknownCode);
    switch (code) {
    case wmShowForm: {
        if (!CheckSize(buffer, 21, result)) return false;
        const ByteView msg = MessageView(buffer);
        const Area data = LocateArea(msg, 13, 17);
        if (data.Outside()) return Refuse(result, rcTooSmall);
        return Guarded(rcShowFailed, result, [&] {
            Form().ShowBlankText(data.Chars(), data.Length());
            msg.put<std::uint32_t>(9, Form().WindowHandle());
        });
    }
    case wmHideForm:
        return Guarded(rcHideFailed, result, [] { Form().Hide(); });
    case wmFormOrigin: {
        if (!CheckSize(buffer, 17, result)) return false;
        const ByteView msg = MessageView(buffer);
        return Guarded(rcFailed, result, [&] {
            const FormOrigin origin = Form().GetContentOrigin();
            msg.put<std::int32_t>(9, origin.x);
            msg.put<std::int32_t>(13, origin.y);
        });
    }
    case wmDescribeBlank: {
        if (!CheckSize(buffer, 1046, result)) return false;
        const ByteView msg = MessageView(buffer);
        const Area data = LocateArea(msg, 1038, 1042);
        if (data.Outside()) return Refuse(result, rcTooSmall);
        return Guarded(rcFailed, result, [&] {
            const tBlankClass* blankClass = Descriptor().BlankClass;
            if (!blankClass) throw std::logic_error("no blank class");
            msg.putText(9, kDescriptionCapacity + 1,
                        blankClass->DescribeBlankText(data.Chars(), data.Length()));
        });
    }
    default:
        return false;
    }
}

} // namespace kv::plugin
