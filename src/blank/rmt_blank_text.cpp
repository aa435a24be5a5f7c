// The key/value text of the base blank: its keys in the order stored texts
// have always had them, then the history.
#include "blank/key_value_text.h"
#include "blank/key_value_writer.h"
#include "blank/rmt_blank.h"
#include "rtl/date_time.h"

namespace kv::blank {
namespace {

constexpr IntegerKey kPriorityKey{"0", 0};
constexpr IntegerKey kOrderNo{"1", -1};
constexpr StampKey kOrderTime{"2", StampDefault::ReadTime};
constexpr StampKey kProcTime{"3", StampDefault::ReadTime};
constexpr StampKey kExecTime{"50", StampDefault::Zero};
// Where texts of older versions kept ExecTime; read only when "50" has no
// line, never written.
constexpr StampKey kOlderExecTime{"ExecTime", StampDefault::Zero};
constexpr IntegerKey kStatus{"99.-1", stInService};
constexpr IntegerKey kFirstOper{"99.-10", -1};
constexpr IntegerKey kLastOper{"99.-11", -1};
constexpr StampKey kCloseTime{"99.-12", StampDefault::Zero};
constexpr IntegerKey kOrderDuration{"14", -1};
// The history's compact lines (not its entries).
constexpr ListKey kHistory{"H"};
// Room for the keys besides the history: those of every blank class, with
// the texts of a full order.
constexpr std::size_t kKeysRoom = 1536;
// Room for a history entry's item line, its hour line's share included: the
// writer's room is a guess made without a pass over the history, and a
// longer text only moves it once more.
constexpr std::size_t kEntryRoom = 64;

} // namespace

// Written through the getters: an attached blank carries the host's order
// number and time, which may free the blank while it answers.
std::string tRMTBlank::SaveToText() { return WrittenKeys().TakeText(); }

KeyValueWriter tRMTBlank::WrittenKeys() {
    const auto keepAlive = KeepAlive();
    KeyValueWriter text(kKeysRoom + kEntryRoom * static_cast<std::size_t>(History.Count()));
    WriteKeys(text);
    return text;
}

void tRMTBlank::LoadFromText(std::string_view stored) { ReadKeys(KeyValueText(stored)); }

void tRMTBlank::WriteKeys(KeyValueWriter& text) {
    text.Put(kPriorityKey, GetPriorityKey());
    text.Put(kOrderNo, GetOrderNo());
    text.Put(kOrderTime, GetOrderTime());
    text.Put(kProcTime, GetProcTime());
    text.Put(kExecTime, GetExecTime());
    text.Put(kStatus, GetStatus());
    text.Put(kFirstOper, GetFirstOper());
    text.Put(kLastOper, GetLastOper());
    text.Put(kCloseTime, GetCloseTime());
    text.Put(kOrderDuration, GetOrderDuration());
    if (History.Count() > 0) {
        KeyValueWriter::ListWriter compact(text, kHistory, History.CompactCount());
        History.ForEachCompact([&](char letter, std::string_view digits, std::string_view line) {
            compact.Add({std::string_view(&letter, 1), digits, line});
        });
    }
}

// Read into the fields, not through the setters: a derived blank's setter
// may do more than store, and loading only restores what was stored. The
// history is replaced even by a text without one.
// An entry the stored lines would push outside the calendar makes the
// history as unloadable as an hour that does not exist.
void tRMTBlank::ReadKeys(const KeyValueText& text) {
    PriorityKey = text.Get(kPriorityKey);
    OrderNo = text.Get(kOrderNo);
    OrderTime = text.Get(kOrderTime);
    ProcTime = text.Get(kProcTime);
    ExecTime = text.Get(text.HasLine(kExecTime.Name) ? kExecTime : kOlderExecTime);
    Status = text.Get(kStatus);
    FirstOper = text.Get(kFirstOper);
    LastOper = text.Get(kLastOper);
    CloseTime = text.Get(kCloseTime);
    OrderDuration = text.Get(kOrderDuration);
    try {
        History.FromCompact(text.GetItems(kHistory));
    } catch (const DateTimeError& error) {
        throw HistoryLoadError(error.what());
    }
}

} // namespace kv::blank
