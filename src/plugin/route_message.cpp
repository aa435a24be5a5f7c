#include "plugin/route_message.h"

#include "plugin/descriptor.h"
#include "plugin/frame.h"

namespace kv::plugin {
namespace {

// The blank message that hides the form, which the frame answers itself
// when it names no blank.
constexpr std::uint32_t kBlankHideForm = 0x30029;

tMessageHandler GroupFor(std::uint32_t code) {
    switch (code >> 16) {
    case 0x0000:
        return &ManagerMessage;
    case 0x0003:
        return &BlankMessage;
    case 0x0005:
        return &WindowMessage;
    default:
        return nullptr;
    }
}

void WriteHeader(void* buffer, std::int32_t result, bool success) {
    const ByteView header(buffer, kHeaderSize);
    header.put<std::int32_t>(kResultField, result);
    header.put<std::uint8_t>(kSuccessField, success ? 1 : 0);
}

} // namespace

bool RouteMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result) {
    std::int32_t local = rcOk;
    if (buffer && !CheckSize(buffer, kHeaderSize, &local)) {
        SetResult(result, local);
        return false;
    }
    bool success = false;
    local = rcUnknownCode;
    try {
        if (tMessageHandler group = GroupFor(code)) success = group(key, code, buffer, &local);
        if (buffer) WriteHeader(buffer, local, success);
    } catch (...) {
        local = rcInvalid;
    }
    SetResult(result, local);
    return success;
}

// Blank messages are the registered blank class's; the frame only finds the
// blank and keeps it alive while its class handles the message, so a host
// that frees the blank from inside one of its requests frees it afterwards.
// Without a blank (key 0) only hiding means something: the module's one form
// is hidden, and the answer is still that there is no blank.
bool BlankMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result) {
    const tPluginDescriptor& d = Descriptor();
    SetResult(result, rcNoObject);
    if (key == 0) {
        if (code == kBlankHideForm && d.Form) d.Form->Hide();
        return false;
    }
    const ObjectRef blank = d.BlankClass && ObjectManager() ? ObjectManager()->FindBlank(key) : nullptr;
    if (!blank) return false;
    return d.BlankClass->HandleBlankMessage(*blank, code, buffer, result);
}

} // namespace kv::plugin
