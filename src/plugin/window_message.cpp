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

const char* DataOf(const Area& area) {
    return area.present() ? reinterpret_cast<const char*>(area.bytes.data()) : nullptr;
}

std::int32_t LengthOf(const Area& area) {
    return area.present() ? static_cast<std::int32_t>(area.bytes.size()) : 0;
}

// Runs one window operation; a fault gives `faultCode`, an area outside the
// buffer 7.
template <typename Operation>
bool Guarded(std::int32_t faultCode, std::int32_t* result, Operation operation) {
    try {
        operation();
    } catch (const BufferRangeError&) {
        SetResult(result, rcTooSmall);
        return false;
    } catch (...) {
        SetResult(result, faultCode);
        return false;
    }
    SetResult(result, rcOk);
    return true;
}

bool RefuseOutside(const Area& area, std::int32_t* result) {
    if (area.where != Area::Where::outside) return false;
    SetResult(result, rcTooSmall);
    return true;
}

} // namespace

bool WindowMessage(std::uint32_t, std::uint32_t code, void* buffer, std::int32_t* result) {
    SetResult(result, rcUnknownCode);
    switch (code) {
    case wmShowForm: {
        if (!CheckSize(buffer, 21, result)) return false;
        const ByteView msg = MessageView(buffer);
        const Area data = LocateArea(msg, 13, 17);
        if (RefuseOutside(data, result)) return false;
        return Guarded(rcShowFailed, result, [&] {
            Form().ShowBlankText(DataOf(data), LengthOf(data));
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
        if (RefuseOutside(data, result)) return false;
        return Guarded(rcFailed, result, [&] {
            const tBlankClass* blankClass = Descriptor().BlankClass;
            if (!blankClass) throw std::logic_error("no blank class");
            msg.putText(9, kDescriptionCapacity + 1,
                        blankClass->DescribeBlankText(DataOf(data), LengthOf(data)));
        });
    }
    default:
        return false;
    }
}

} // namespace kv::plugin
