// The blank message group of the base blank.
//
// Every message is one row of a table: its code, the minimum size its buffer
// must declare, and the handler that reads its fields, calls the blank and
// writes the answer. How each kind of field travels in a buffer is decided
// by MessageFields alone.
#include "blank/blank_message.h"

#include "blank/blank_form.h"
#include "blank/rmt_blank.h"
#include "plugin/descriptor.h"
#include "plugin/frame.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kv::blank {
namespace {

// A counted text field: one length byte, then `capacity` character bytes.
struct CountedField {
    std::size_t Offset;
    std::size_t Capacity;
};

// A counted text field of a record, by its offset and its width (the length
// byte with the characters).
constexpr CountedField Counted(std::size_t offset, std::size_t width) { return {offset, width - 1}; }

// The fields of a blank message (or of an area inside one), read and written
// as the host lays them out. Every access is bounds-checked by ByteView.
class MessageFields {
public:
    explicit MessageFields(const ByteView& bytes) : Bytes(bytes) {}

    const ByteView& View() const { return Bytes; }

    std::int32_t Int32(std::size_t offset) const { return Bytes.get<std::int32_t>(offset); }
    std::uint8_t Byte(std::size_t offset) const { return Bytes.get<std::uint8_t>(offset); }
    // A side travels as its letter and is passed on as it is: what another
    // letter means is the blank's to decide.
    char Side(std::size_t offset) const { return static_cast<char>(Byte(offset)); }
    // The module's proxy for the host's call handle; none for handle 0.
    CallRef Call(std::size_t offset) const {
        const auto handle = Bytes.get<std::uint32_t>(offset);
        plugin::tObjectManager* manager = plugin::ObjectManager();
        return manager ? manager->CallFor(handle) : nullptr;
    }
    // A length byte beyond the field reads the whole field.
    std::string CountedText(CountedField field) const {
        return Bytes.getCountedText(field.Offset, field.Capacity);
    }
    // `count` int32 values from `offset`; none when the count is negative or
    // the values would not lie inside the buffer.
    std::optional<std::vector<std::int32_t>> Int32Array(std::size_t offset, std::int32_t count) const {
        if (count < 0 || offset > Bytes.size()) return std::nullopt;
        const auto n = static_cast<std::size_t>(count);
        if (n > (Bytes.size() - offset) / sizeof(std::int32_t)) return std::nullopt;
        std::vector<std::int32_t> values(n);
        for (std::size_t i = 0; i < n; ++i)
            values[i] = Int32(offset + i * sizeof(std::int32_t));
        return values;
    }

    void PutInt32(std::size_t offset, std::int32_t value) const { Bytes.put(offset, value); }
    void PutBool32(std::size_t offset, bool value) const { PutInt32(offset, value ? 1 : 0); }
    void PutHandle(std::size_t offset, std::uint32_t value) const { Bytes.put(offset, value); }
    void PutByte(std::size_t offset, std::uint8_t value) const { Bytes.put(offset, value); }
    // The answer of an operation: a bool as bool32, an int32 as it is.
    template <typename T>
    void PutAnswer(std::size_t offset, T value) const {
        static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t>);
        if constexpr (std::is_same_v<T, bool>)
            PutBool32(offset, value);
        else
            PutInt32(offset, value);
    }
    // Cut to the field; the unused rest of the field is zero.
    void PutCountedText(CountedField field, std::string_view text) const {
        Bytes.putCountedText(field.Offset, field.Capacity, text);
    }
    void PutRecord(std::size_t offset, std::span<const std::uint8_t> record) const {
        Bytes.copyFrom(offset, record.data(), record.size());
    }
    void Clear(std::size_t offset, std::size_t length) const { Bytes.fill(offset, length, 0); }

private:
    ByteView Bytes;
};

// Runs one piece of work for a message or property; a field outside the
// buffer gives 7, any other failure 2.
template <typename Work>
bool Guarded(std::int32_t& result, Work&& work) {
    return plugin::GuardedStep(&result, plugin::rcInvalid, std::forward<Work>(work));
}

// The messages.

constexpr std::size_t kArgument = plugin::kHeaderSize; // the first field, also the usual reply

using Handler = bool (*)(tRMTBlank& blank, const MessageFields& fields, std::int32_t& result);

struct BlankMessageEntry {
    std::uint32_t Code;
    // What CheckSize asks of the buffer; 0: the buffer is not read and may be absent.
    std::uint32_t Minimum;
    Handler Handle;
};

// An operation with nothing to read and nothing to answer.
template <auto Operation>
bool Run(tRMTBlank& blank, const MessageFields&, std::int32_t&) {
    (blank.*Operation)();
    return true;
}

// The operation's answer at +9.
template <auto Operation>
bool Answer(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    fields.PutAnswer(kArgument, (blank.*Operation)());
    return true;
}

// The operation given the field at +9 as `Read` reads it.
template <auto Operation, auto Read>
bool With(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    (blank.*Operation)((fields.*Read)(kArgument));
    return true;
}

// The same, its answer written over the argument.
template <auto Operation, auto Read>
bool AnswerWith(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    fields.PutAnswer(kArgument, (blank.*Operation)((fields.*Read)(kArgument)));
    return true;
}

// An action behind its check; a refused check answers false, and the message
// still succeeds (the reason stays in LastError).
template <auto Check, bool (*Action)(tRMTBlank&)>
bool AnswerChecked(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    fields.PutAnswer(kArgument, (blank.*Check)() && Action(blank));
    return true;
}

bool ArchiveNow(tRMTBlank& blank) { return blank.Archive(0); }
bool AnnulNow(tRMTBlank& blank) { return blank.Annul(0); }
bool PostponeNow(tRMTBlank& blank) { return blank.Postpone(); }

// The key/value text into the area at +13, whose room the host gives at +9;
// +9 gets the text's length, also when it does not fit, so the host can ask
// again with that much room.
bool SaveBlankText(tRMTBlank& blank, const MessageFields& fields, std::int32_t& result) {
    using namespace BlankTextRecord;
    const std::int32_t room = fields.Int32(kRoom);
    if (room < 0 || !fields.View().fits(kText, static_cast<std::size_t>(room)))
        return plugin::Refuse(&result, plugin::rcTooSmall);
    const ByteView area = fields.View().sub(kText, static_cast<std::size_t>(room));
    std::int32_t length = 0;
    const bool fitted =
        blank.SaveToBuffer({reinterpret_cast<char*>(area.data()), area.size()}, length, result);
    fields.PutInt32(kRoom, length);
    return fitted;
}

bool ReadProperty(tRMTBlank& blank, const MessageFields& fields, std::int32_t& result) {
    return blank.GetProperty(fields.View(), result);
}

bool WriteProperty(tRMTBlank& blank, const MessageFields& fields, std::int32_t& result) {
    return blank.SetProperty(fields.View(), result);
}

// The second form is not the host's business.
bool TranslateNumberForms(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    using namespace TranslateNumberRecord;
    const tNumberForms forms = blank.TranslateNumber(fields.CountedText(Counted(kNumber, kNumberWidth)));
    fields.PutCountedText(Counted(kThird, kThirdWidth), forms.Third);
    fields.PutCountedText(Counted(kFirst, kFirstWidth), forms.First);
    return true;
}

bool CallReleased(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    blank.OnCallReleased(fields.Call(CallReleasedRecord::kCall), fields.Int32(CallReleasedRecord::kValue));
    return true;
}

bool SideDialList(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    using namespace DialListRecord;
    const char side = fields.Side(kSide);
    fields.PutInt32(kCount, 0);
    const plugin::tRMTDialAddressList& list = blank.GetDialList(side);
    fields.PutInt32(kCount, list.Count());
    for (std::size_t i = 0; i < plugin::tRMTDialAddressList::kRoom; ++i) {
        const std::size_t at = kEntries + i * plugin::DialAddressRecord::kSize;
        if (const plugin::tDialAddress* entry = list.Get(static_cast<std::int32_t>(i)))
            fields.PutRecord(at, entry->Raw());
        else
            fields.Clear(at, plugin::DialAddressRecord::kSize);
    }
    return true;
}

bool TalkEnd(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    blank.OnTalkEnd(fields.Int32(TalkEndRecord::kKind), fields.Byte(TalkEndRecord::kValue));
    return true;
}

// The host learns which window shows the blank, not whether a field took the
// focus.
bool ShowFormForField(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    blank.ShowForm(fields.Int32(kArgument));
    const tBlankFormLink* form = blank.GetForm();
    fields.PutHandle(kArgument, form ? form->WindowHandle() : 0);
    return true;
}

bool ColumnText(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    using namespace ColumnTextRecord;
    fields.PutCountedText(Counted(kText, kTextWidth), blank.GetColumnText(fields.Int32(kIndex)));
    return true;
}

bool SideText(tRMTBlank& blank, const MessageFields& fields, std::int32_t&) {
    using namespace SideTextRecord;
    fields.PutCountedText(Counted(kText, kTextWidth),
                          blank.GetSideText(fields.Side(kSide), fields.Int32(kKind)));
    return true;
}

// The sender sizes the buffer for its count of values; a count the buffer
// does not hold is refused before the blank sees any of it.
bool IntList(tRMTBlank& blank, const MessageFields& fields, std::int32_t& result) {
    using namespace IntListRecord;
    const std::optional<std::vector<std::int32_t>> values = fields.Int32Array(kValues, fields.Int32(kCount));
    if (!values) return plugin::Refuse(&result, plugin::rcTooSmall);
    blank.OnIntList(fields.Int32(kValue), *values, fields.Byte(kFlag));
    return true;
}

using Blank = tRMTBlank;
using Fields = MessageFields;

constexpr BlankMessageEntry kBlankMessages[] = {
    {message_codes::kSaveText, BlankTextRecord::kSize, &SaveBlankText},
    {message_codes::kGetProperty, PropertyRecord::kSize, &ReadProperty},
    {message_codes::kSetProperty, PropertyRecord::kSize, &WriteProperty},
    {message_codes::kIsReadyToTalk, AnswerRecord::kSize, &Answer<&Blank::IsReadyToTalk>},
    {message_codes::kCanUseSide, SideRecord::kSize, &AnswerWith<&Blank::CanUseSide, &Fields::Side>},
    {message_codes::kHasCallOn, SideRecord::kSize, &AnswerWith<&Blank::HasCallOn, &Fields::Side>},
    {message_codes::kTranslateNumber, TranslateNumberRecord::kSize, &TranslateNumberForms},
    {message_codes::kUpdateFormState, NoBuffer::kSize, &Run<&Blank::UpdateFormState>},
    {message_codes::kRefreshForm, NoBuffer::kSize, &Run<&Blank::RefreshForm>},
    {message_codes::kOnTimer, NoBuffer::kSize, &Run<&Blank::OnTimer>},
    {message_codes::kOnNotice, NumberRecord::kSize, &With<&Blank::OnNotice, &Fields::Int32>},
    {message_codes::kAttachCall, CallRecord::kSize, &With<&Blank::AttachCall, &Fields::Call>},
    {message_codes::kDetachCall, CallRecord::kSize, &With<&Blank::DetachCall, &Fields::Call>},
    {message_codes::kOnCallReleased, CallReleasedRecord::kSize, &CallReleased},
    {message_codes::kOnCallTariffData, CallRecord::kSize, &With<&Blank::OnCallTariffData, &Fields::Call>},
    {message_codes::kOnCallStateChanged, CallRecord::kSize, &With<&Blank::OnCallStateChanged, &Fields::Call>},
    {message_codes::kGetCallReadiness, CallRecord::kSize, &With<&Blank::GetCallReadiness, &Fields::Call>},
    {message_codes::kOnCallConnected, CallCheckRecord::kSize,
     &AnswerWith<&Blank::OnCallConnected, &Fields::Call>},
    {message_codes::kGetDialList, DialListRecord::kSize, &SideDialList},
    {message_codes::kQueryProceed, AnswerRecord::kSize, &Answer<&Blank::QueryProceed>},
    {message_codes::kOnExecuteStart, NoBuffer::kSize, &Run<&Blank::OnExecuteStart>},
    {message_codes::kOnTalkCheck, AnswerRecord::kSize, &Answer<&Blank::OnTalkCheck>},
    {message_codes::kOnResetTarTime, NoBuffer::kSize, &Run<&Blank::OnResetTarTime>},
    {message_codes::kCanConnectSides, AnswerRecord::kSize, &Answer<&Blank::CanConnectSides>},
    {message_codes::kConnectSides, NoBuffer::kSize, &Run<&Blank::ConnectSides>},
    {message_codes::kOnTalkEvent, TalkEventRecord::kSize, &With<&Blank::OnTalkEvent, &Fields::Byte>},
    {message_codes::kOnTalkEnd, TalkEndRecord::kSize, &TalkEnd},
    {message_codes::kShowForm, FormFieldRecord::kSize, &ShowFormForField},
    {message_codes::kHideForm, NoBuffer::kSize, &Run<&Blank::HideForm>},
    {message_codes::kGetColumnText, ColumnTextRecord::kSize, &ColumnText},
    {message_codes::kGetSideText, SideTextRecord::kSize, &SideText},
    {message_codes::kOnBackToOpen, NoBuffer::kSize, &Run<&Blank::OnBackToOpen>},
    {message_codes::kOnCallInfoChanged, CallRecord::kSize, &With<&Blank::OnCallInfoChanged, &Fields::Call>},
    {message_codes::kGetServiceFlag, AnswerRecord::kSize, &Answer<&Blank::GetServiceFlag>},
    {message_codes::kCanArchive, AnswerRecord::kSize, &Answer<&Blank::CanArchive>},
    {message_codes::kCanAnnul, AnswerRecord::kSize, &Answer<&Blank::CanAnnul>},
    {message_codes::kCanPostpone, AnswerRecord::kSize, &Answer<&Blank::CanPostpone>},
    {message_codes::kArchive, AnswerRecord::kSize, &AnswerChecked<&Blank::CanArchive, &ArchiveNow>},
    {message_codes::kAnnul, AnswerRecord::kSize, &AnswerChecked<&Blank::CanAnnul, &AnnulNow>},
    {message_codes::kPostpone, AnswerRecord::kSize, &AnswerChecked<&Blank::CanPostpone, &PostponeNow>},
    {message_codes::kIntList, IntListRecord::kSize, &IntList},
    {message_codes::kGetTag3, AnswerRecord::kSize, &Answer<&Blank::GetTag3>},
    {message_codes::kCanUseCall, CallCheckRecord::kSize, &AnswerWith<&Blank::CanUseCall, &Fields::Call>},
};

// The catalogue's rows, which the table must follow one for one.
constexpr BlankMessageEntry kCatalogue[] = {
#define KV_BLANK_MESSAGE(Name, Code, Record, Operation, Reply) {Code, Record::kSize, nullptr},
#include "blank/blank_messages.def"
};

consteval bool FollowsCatalogue() {
    if (std::size(kBlankMessages) != std::size(kCatalogue)) return false;
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
        if (kBlankMessages[i].Code != kCatalogue[i].Code ||
            kBlankMessages[i].Minimum != kCatalogue[i].Minimum)
            return false;
    return true;
}
static_assert(FollowsCatalogue(),
              "one row per message of blank/blank_messages.def, in its order and with its "
              "record's size as the minimum");

consteval bool CodesAscend() {
    for (std::size_t i = 1; i < std::size(kBlankMessages); ++i)
        if (kBlankMessages[i - 1].Code >= kBlankMessages[i].Code) return false;
    return true;
}
static_assert(CodesAscend(), "one row per code, in ascending order");

const BlankMessageEntry* FindMessage(std::uint32_t code) {
    const auto* it = std::lower_bound(std::begin(kBlankMessages), std::end(kBlankMessages), code,
                                      [](const BlankMessageEntry& e, std::uint32_t c) { return e.Code < c; });
    return it != std::end(kBlankMessages) && it->Code == code ? it : nullptr;
}

} // namespace

bool RunBlankMessage(tRMTBlank& blank, std::uint32_t code, void* buffer, std::int32_t* result) {
    plugin::SetResult(result, plugin::rcUnknownCode);
    const BlankMessageEntry* message = FindMessage(code);
    if (!message) return false;
    if (message->Minimum && !plugin::CheckSize(buffer, message->Minimum, result)) return false;
    const MessageFields fields(message->Minimum ? plugin::MessageView(buffer) : ByteView{});
    std::int32_t local = plugin::rcOk;
    const bool success = Guarded(local, [&] { return message->Handle(blank, fields, local); });
    plugin::SetResult(result, local);
    return success;
}

} // namespace kv::blank
