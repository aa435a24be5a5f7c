// Window messages (0x50000 to 0x5FFFF): the one form and blank descriptions.
#include "plugin/descriptor.h"
#include "plugin/route_message.h"
#include "plugin/window_records.h"

namespace kv::plugin {
namespace {

// Called inside the operations given to FormStep, so that a module without a form is answered with
// the step's fault code instead of an exception leaving WindowMessage.
tPluginForm& Form() {
    tPluginForm* form = Descriptor().Form.get();
    if (!form) throw std::logic_error("the module has no form");
    return *form;
}

// Runs one window operation, which answers nothing of its own: a fault gives
// `faultCode`, a field outside the buffer 7, and otherwise 0 and true.
template <typename Operation>
bool FormStep(std::int32_t faultCode, std::int32_t* result, Operation operation) {
    return GuardedStep(result, faultCode, [&] {
        operation();
        // Set only after the operation has returned; if it throws, the result is left for
        // GuardedStep to decide.
        SetResult(result, rcOk);
        return true;
    });
}

} // namespace

bool WindowMessage(std::uint32_t, std::uint32_t code, void* buffer, std::int32_t* result) {
    SetResult(result, rcUnknownCode);
    switch (code) {
    case wmShowForm: {
        using namespace ShowFormRecord;
        if (!CheckSize(buffer, kSize, result)) return false;
        const ByteView msg = MessageView(buffer);
        const Area data = LocateArea(msg, kDataLength, kDataOffset);
        if (data.Outside()) return Refuse(result, rcTooSmall);
        return FormStep(rcShowFailed, result, [&] {
            Form().ShowBlankText(data.Chars(), data.Length());
            msg.put<std::uint32_t>(kWindowHandle, Form().WindowHandle());
        });
    }
    case wmHideForm:
        return FormStep(rcHideFailed, result, [] { Form().Hide(); });
    case wmFormOrigin: {
        using namespace FormOriginRecord;
        if (!CheckSize(buffer, kSize, result)) return false;
        const ByteView msg = MessageView(buffer);
        return FormStep(rcFailed, result, [&] {
            const FormOrigin origin = Form().GetContentOrigin();
            msg.put<std::int32_t>(kX, origin.X);
            msg.put<std::int32_t>(kY, origin.Y);
        });
    }
    case wmDescribeBlank: {
        using namespace DescribeBlankRecord;
        if (!CheckSize(buffer, kSize, result)) return false;
        const ByteView msg = MessageView(buffer);
        const Area data = LocateArea(msg, kDataLength, kDataOffset);
        if (data.Outside()) return Refuse(result, rcTooSmall);
        return FormStep(rcFailed, result, [&] {
            const tBlankClass* blankClass = Descriptor().BlankClass;
            if (!blankClass) throw std::logic_error("no blank class");
            msg.putText(kDescription, kDescriptionCapacity,
                        blankClass->DescribeBlankText(data.Chars(), data.Length()));
        });
    }
    default:
        return false;
    }
}

} // namespace kv::plugin
