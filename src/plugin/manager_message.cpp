// Manager messages (codes 0 to 0xFFFF): objects as a whole and class-level facts.
#include "plugin/descriptor.h"
#include "plugin/route_message.h"

#include <array>

namespace kv::plugin {
namespace {

enum : std::uint32_t {
    mmFreeObject = 1,
    mmCreateBlank = 2,
    mmMacroValue = 3,
    mmTemplateIds = 4,
    mmMacroHelp = 5,
    mmTypeFlags = 6,
};

constexpr std::size_t kMacroNameLength = 33;
constexpr std::size_t kValueHeaderSize = 3;
constexpr std::size_t kMaxTemplateIds = 16;

bool FreeObject(std::uint32_t key, std::int32_t* result) {
    SetResult(result, rcOk);
    return ObjectManager() && ObjectManager()->FreeObject(key);
}

bool CreateBlank(void* buffer, std::int32_t* result) {
    if (!CheckSize(buffer, 37, result)) return false;
    const ByteView msg = MessageView(buffer);
    const Area data = LocateArea(msg, 25, 29);
    if (data.Outside()) return Refuse(result, rcTooSmall);
    const tBlankClass* blankClass = Descriptor().BlankClass;
    std::uint32_t handle = 0;
    const std::shared_ptr<tObjectManager> registry = ObjectManagerSlot();
    const bool created = GuardedStep(result, rcCreateFailed, [&] {
        if (blankClass && registry)
            handle = registry->CreateBlank(*blankClass, msg.get<std::uint32_t>(9), msg.get<std::uint32_t>(13),
                                           msg.get<std::int32_t>(17), msg.get<std::int32_t>(21), data.Chars(),
                                           msg.get<std::int32_t>(25));
        return true;
    });
    if (!created) return Refuse(result, rcCreateFailed);
    msg.put<std::uint32_t>(33, handle);
    SetResult(result, handle ? rcOk : rcCreateFailed);
    return handle != 0;
}

bool MacroValue(void* buffer, std::int32_t* result) {
    if (!CheckSize(buffer, 66, result)) return false;
    const ByteView msg = MessageView(buffer);
    const tBlankClass* blankClass = Descriptor().BlankClass;
    ObjectRef blank = ObjectManager() ? ObjectManager()->FindBlank(msg.get<std::uint32_t>(9)) : nullptr;
    if (!blank || !blankClass) return Refuse(result, rcNoObject);
    const Area value = LocateArea(msg, 54, 58);
    // The area holds at least the value's kind and its byte count.
    if (!value.Present() || value.bytes.size() < kValueHeaderSize) return Refuse(result, rcTooSmall);
    const std::string name = msg.getText(13, kMacroNameLength);
    const auto templateId = msg.get<std::int32_t>(62);
    return GuardedStep(result, rcNoObject, [&] {
        blankClass->ExpandMacro(*blank, templateId, name, value.bytes);
        SetResult(result, rcOk);
        return true;
    });
}

// The room the host gives is its byte size at +9; the class writes into a
// small array of its own, never into memory sized by the host.
bool TemplateIds(const tBlankClass& blankClass, void* buffer, std::int32_t* result) {
    if (!CheckSize(buffer, 14, result)) return false;
    const ByteView msg = MessageView(buffer);
    const std::int32_t capacity = msg.get<std::int32_t>(9) / 4;
    std::array<std::int32_t, kMaxTemplateIds> ids{};
    const std::size_t room = capacity > 0 ? std::min<std::size_t>(std::size_t(capacity), ids.size()) : 0;
    const std::int32_t count = blankClass.GetTemplateIds(std::span(ids).first(room));
    msg.put<std::int32_t>(9, count * 4);
    if (capacity < count) return Refuse(result, rcInvalid);
    const std::size_t written = std::min(room, static_cast<std::size_t>(count));
    if (!msg.fits(13, written * 4)) return Refuse(result, rcTooSmall);
    for (std::size_t i = 0; i < written; ++i)
        msg.put<std::int32_t>(13 + 4 * i, ids[i]);
    SetResult(result, rcOk);
    return true;
}

bool MacroHelp(const tBlankClass& blankClass, void* buffer, std::int32_t* result) {
    if (!CheckSize(buffer, 21, result)) return false;
    const ByteView msg = MessageView(buffer);
    const auto capacity = msg.get<std::int32_t>(13);
    const auto offset = msg.get<std::int32_t>(17);
    if (capacity < 0 || offset <= 0 || !msg.fits(static_cast<std::size_t>(offset), std::size_t(capacity) + 1))
        return Refuse(result, rcTooSmall);
    return GuardedStep(result, rcInvalid, [&] {
        const std::string help = blankClass.GetMacroHelp(msg.get<std::int32_t>(9));
        msg.putText(static_cast<std::size_t>(offset), std::size_t(capacity) + 1, help);
        if (help.size() < static_cast<std::size_t>(capacity))
            msg.put<std::int32_t>(13, std::int32_t(help.size()));
        SetResult(result, rcOk);
        return true;
    });
}

bool TypeFlags(const tBlankClass& blankClass, void* buffer, std::int32_t* result) {
    if (!CheckSize(buffer, 13, result)) return false;
    return GuardedStep(result, rcInvalid, [&] {
        MessageView(buffer).put<std::int32_t>(9, blankClass.GetTypeFlags());
        SetResult(result, rcOk);
        return true;
    });
}

} // namespace

bool ManagerMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result) {
    SetResult(result, rcUnknownCode);
    const tBlankClass* blankClass = Descriptor().BlankClass;
    const bool classMessage = code == mmTemplateIds || code == mmMacroHelp || code == mmTypeFlags;
    if (classMessage && !blankClass) return Refuse(result, rcNoObject);
    return GuardedStep(result, code == mmMacroValue ? rcMacroFailed : rcInvalid, [&] {
        switch (code) {
        case mmFreeObject:
            return FreeObject(key, result);
        case mmCreateBlank:
            return CreateBlank(buffer, result);
        case mmMacroValue:
            return MacroValue(buffer, result);
        case mmTemplateIds:
            return TemplateIds(*blankClass, buffer, result);
        case mmMacroHelp:
            return MacroHelp(*blankClass, buffer, result);
        case mmTypeFlags:
            return TypeFlags(*blankClass, buffer, result);
        default:
            return false;
        }
    });
}

} // namespace kv::plugin
