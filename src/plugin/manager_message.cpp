// Manager messages (codes 0 to 0xFFFF): objects as a whole and class-level facts.
#include "plugin/descriptor.h"
#include "plugin/route_message.h"

#include <vector>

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

bool FreeObject(std::uint32_t key, std::int32_t* result) {
    SetResult(result, rcOk);
    return ObjectManager() && ObjectManager()->FreeObject(key);
}

bool CreateBlank(void* buffer, std::int32_t* result) {
    if (!CheckSize(buffer, 37, result)) return false;
    const ByteView msg = MessageView(buffer);
    const Area data = LocateArea(msg, 25, 29);
    if (data.where == Area::Where::outside) {
        SetResult(result, rcTooSmall);
        return false;
    }
    const tBlankClass* blankClass = Descriptor().BlankClass;
    std::uint32_t handle = 0;
    try {
        if (blankClass && ObjectManager())
            handle = ObjectManager()->CreateBlank(
                *blankClass, msg.get<std::uint32_t>(9), msg.get<std::uint32_t>(13), msg.get<std::int32_t>(17),
                msg.get<std::int32_t>(21),
                data.present() ? reinterpret_cast<const char*>(data.bytes.data()) : nullptr,
                msg.get<std::int32_t>(25));
    } catch (...) {
        SetResult(result, rcCreateFailed);
        return false;
    }
    msg.put<std::uint32_t>(33, handle);
    SetResult(result, handle ? rcOk : rcCreateFailed);
    return handle != 0;
}

bool MacroValue(void* buffer, std::int32_t* result) {
    if (!CheckSize(buffer, 66, result)) return false;
    const ByteView msg = MessageView(buffer);
    const tBlankClass* blankClass = Descriptor().BlankClass;
    ObjectRef blank = ObjectManager() ? ObjectManager()->FindBlank(msg.get<std::uint32_t>(9)) : nullptr;
    if (!blank || !blankClass) {
        SetResult(result, rcNoObject);
        return false;
    }
    const Area value = LocateArea(msg, 54, 58);
    if (!value.present()) {
        SetResult(result, rcTooSmall);
        return false;
    }
    const std::string name = msg.getText(13, kMacroNameLength);
    const auto templateId = msg.get<std::int32_t>(62);
    try {
        blankClass->ExpandMacro(*blank, templateId, name, value.bytes);
    } catch (...) {
        SetResult(result, rcNoObject);
        return false;
    }
    SetResult(result, rcOk);
    return true;
}

bool TemplateIds(const tBlankClass& blankClass, void* buffer, std::int32_t* result) {
    if (!CheckSize(buffer, 14, result)) return false;
    const ByteView msg = MessageView(buffer);
    const std::size_t capacity = msg.get<std::uint32_t>(9) / 4;
    // Ids beyond what the buffer holds are not written, whatever the host claims.
    const std::size_t room = std::min(capacity, (msg.size() - 13) / 4);
    std::vector<std::int32_t> ids(room);
    const std::int32_t count = blankClass.GetTemplateIds(ids);
    for (std::size_t i = 0; i < room && i < static_cast<std::size_t>(count); ++i)
        msg.put<std::int32_t>(13 + 4 * i, ids[i]);
    msg.put<std::int32_t>(9, count * 4);
    if (capacity < static_cast<std::size_t>(count)) {
        SetResult(result, rcInvalid);
        return false;
    }
    SetResult(result, rcOk);
    return true;
}

bool MacroHelp(const tBlankClass& blankClass, void* buffer, std::int32_t* result) {
    if (!CheckSize(buffer, 21, result)) return false;
    const ByteView msg = MessageView(buffer);
    const auto capacity = msg.get<std::int32_t>(13);
    const auto offset = msg.get<std::int32_t>(17);
    if (capacity < 0 || offset <= 0 ||
        !msg.fits(static_cast<std::size_t>(offset), std::size_t(capacity) + 1)) {
        SetResult(result, rcTooSmall);
        return false;
    }
    try {
        const std::string help = blankClass.GetMacroHelp(msg.get<std::int32_t>(9));
        msg.putText(static_cast<std::size_t>(offset), std::size_t(capacity) + 1, help);
        if (help.size() < static_cast<std::size_t>(capacity))
            msg.put<std::int32_t>(13, std::int32_t(help.size()));
    } catch (...) {
        SetResult(result, rcInvalid);
        return false;
    }
    SetResult(result, rcOk);
    return true;
}

bool TypeFlags(const tBlankClass& blankClass, void* buffer, std::int32_t* result) {
    if (!CheckSize(buffer, 13, result)) return false;
    try {
        MessageView(buffer).put<std::int32_t>(9, blankClass.GetTypeFlags());
    } catch (...) {
        SetResult(result, rcInvalid);
        return false;
    }
    SetResult(result, rcOk);
    return true;
}

} // namespace

bool ManagerMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result) {
    SetResult(result, rcUnknownCode);
    const tBlankClass* blankClass = Descriptor().BlankClass;
    const bool classMessage = code == mmTemplateIds || code == mmMacroHelp || code == mmTypeFlags;
    if (classMessage && !blankClass) {
        SetResult(result, rcNoObject);
        return false;
    }
    try {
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
    } catch (...) {
        SetResult(result, code == mmMacroValue ? rcMacroFailed : rcInvalid);
    }
    return false;
}

} // namespace kv::plugin
