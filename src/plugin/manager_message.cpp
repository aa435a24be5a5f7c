// Manager messages (codes 0 to 0xFFFF): objects as a whole and class-level facts.
#include "plugin/blank_class.h"
#include "plugin/descriptor.h"
#include "plugin/manager_records.h"
#include "plugin/route_message.h"

#include <array>

namespace kv::plugin {
namespace {

// Limits the local array in TemplateIds, and so how many ids one answer can carry, whatever room
// the host offers.
constexpr std::size_t kMaxTemplateIds = 16;

// The result code is set to rcOk whether or not an object was freed; the return value makes the
// difference. It is false when there is no manager or the manager's FreeObject returns false.
bool FreeObject(std::uint32_t key, std::int32_t* result) {
    SetResult(result, rcOk);
    return ObjectManager() && ObjectManager()->FreeObject(key);
}

bool CreateBlank(void* buffer, std::int32_t* result) {
    using namespace CreateBlankRecord;
    if (!CheckSize(buffer, kSize, result)) return false;
    const ByteView msg = MessageView(buffer);
    const Area data = LocateArea(msg, kDataLength, kDataOffset);
    if (data.Outside()) return Refuse(result, rcTooSmall);
    const tBlankClass* blankClass = Descriptor().BlankClass;
    std::uint32_t handle = 0;
    const std::shared_ptr<tObjectManager> registry = ObjectManagerSlot();
    const bool created = GuardedStep(result, rcCreateFailed, [&] {
        if (blankClass && registry)
            handle = registry->CreateBlank(
                *blankClass, msg.get<std::uint32_t>(kHostReference), msg.get<std::uint32_t>(kSession),
                msg.get<std::int32_t>(kTarSessionLow), msg.get<std::int32_t>(kTarSessionHigh), data.Chars(),
                msg.get<std::int32_t>(kDataLength));
        return true;
    });
    if (!created) return Refuse(result, rcCreateFailed);
    msg.put<std::uint32_t>(kHandle, handle);
    SetResult(result, handle ? rcOk : rcCreateFailed);
    return handle != 0;
}

bool MacroValue(void* buffer, std::int32_t* result) {
    using namespace MacroValueRecord;
    if (!CheckSize(buffer, kSize, result)) return false;
    const ByteView msg = MessageView(buffer);
    const tBlankClass* blankClass = Descriptor().BlankClass;
    ObjectRef blank = ObjectManager() ? ObjectManager()->FindBlank(msg.get<std::uint32_t>(kBlank)) : nullptr;
    if (!blank || !blankClass) return Refuse(result, rcNoObject);
    const Area value = LocateArea(msg, kValueLength, kValueOffset);
    if (!value.Present() || value.Bytes.size() < kValueHeaderSize) return Refuse(result, rcTooSmall);
    const std::string name = msg.getText(kName, kNameCapacity);
    const auto templateId = msg.get<std::int32_t>(kTemplateId);
    return GuardedStep(result, rcNoObject, [&] {
        blankClass->ExpandMacro(*blank, templateId, name, value.Bytes);
        SetResult(result, rcOk);
        return true;
    });
}

// The room the host gives is its byte size at +9; the class writes into a
// small array of its own, never into memory sized by the host.
bool TemplateIds(const tBlankClass& blankClass, void* buffer, std::int32_t* result) {
    using namespace TemplateIdsRecord;
    if (!CheckSize(buffer, kSize, result)) return false;
    const ByteView msg = MessageView(buffer);
    // The host gives bytes, the class counts ids of four bytes each: 40 bytes make room for 10
    // ids.
    const std::int32_t capacity = msg.get<std::int32_t>(kRoom) / 4;
    std::array<std::int32_t, kMaxTemplateIds> ids{};
    // A room of 400 bytes means a capacity of 100 but only 16 array places, and a negative room
    // gives none.
    const std::size_t room = capacity > 0 ? std::min<std::size_t>(std::size_t(capacity), ids.size()) : 0;
    const std::int32_t count = blankClass.GetTemplateIds(std::span(ids).first(room));
    // Stored before the capacity check so that a refused host still learns the size it needs. With
    // 5 ids and room for 3, it reads back 20 together with rcInvalid.
    msg.put<std::int32_t>(kRoom, count * 4);
    if (capacity < count) return Refuse(result, rcInvalid);
    const std::size_t written = std::min(room, static_cast<std::size_t>(count));
    // The stated room is only the host's claim; the ids must also fit in the message itself before
    // any is written.
    if (!msg.fits(kIds, written * 4)) return Refuse(result, rcTooSmall);
    for (std::size_t i = 0; i < written; ++i)
        msg.put<std::int32_t>(kIds + 4 * i, ids[i]);
    SetResult(result, rcOk);
    return true;
}

bool MacroHelp(const tBlankClass& blankClass, void* buffer, std::int32_t* result) {
    using namespace MacroHelpRecord;
    if (!CheckSize(buffer, kSize, result)) return false;
    const ByteView msg = MessageView(buffer);
    const auto capacity = msg.get<std::int32_t>(kCapacity);
    const auto offset = msg.get<std::int32_t>(kOffset);
    // One byte beyond the capacity is required for the closing zero: a capacity of 10 needs 11
    // bytes at the offset. The sign checks come first because a negative value cast to size_t
    // would become huge.
    if (capacity < 0 || offset <= 0 || !msg.fits(static_cast<std::size_t>(offset), std::size_t(capacity) + 1))
        return Refuse(result, rcTooSmall);
    return GuardedStep(result, rcInvalid, [&] {
        const std::string help = blankClass.GetMacroHelp(msg.get<std::int32_t>(kTemplateId));
        msg.putText(static_cast<std::size_t>(offset), std::size_t(capacity) + 1, help);
        // The capacity field comes back as the text length only when the help is shorter; a help
        // that fills or exceeds the room leaves it unchanged.
        if (help.size() < static_cast<std::size_t>(capacity))
            msg.put<std::int32_t>(kCapacity, std::int32_t(help.size()));
        SetResult(result, rcOk);
        return true;
    });
}

bool TypeFlags(const tBlankClass& blankClass, void* buffer, std::int32_t* result) {
    using namespace TypeFlagsRecord;
    if (!CheckSize(buffer, kSize, result)) return false;
    return GuardedStep(result, rcInvalid, [&] {
        MessageView(buffer).put<std::int32_t>(kFlags, blankClass.GetTypeFlags());
        SetResult(result, rcOk);
        return true;
    });
}

} // namespace

bool ManagerMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result) {
    // Set first so that the default branch below can simply return false for an unknown code.
    SetResult(result, rcUnknownCode);
    const tBlankClass* blankClass = Descriptor().BlankClass;
    // These three handlers take the class by reference, so its absence must be ruled out before
    // the switch dereferences the pointer. Creating a blank and expanding a macro check it
    // themselves, and freeing an object does not need it.
    const bool classMessage = code == mmTemplateIds || code == mmMacroHelp || code == mmTypeFlags;
    if (classMessage && !blankClass) return Refuse(result, rcNoObject);
    // The failure code depends on the message: macro expansion has one of its own, the others
    // share rcInvalid. Handlers with a guarded step inside pass their own code to that one.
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
