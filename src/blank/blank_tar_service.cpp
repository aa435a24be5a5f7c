/*
 * Carries one tariff service of a blank through its four requests to the host: open in the
 * constructor, then Start, any number of Updates, and Finish. Each request fills a fixed-layout
 * record, sends it through SendTariffService and reads the answer from that same record. State
 * decides which request may go out, and the ServiceId given at opening ties the later requests to
 * the service. Members take over answered values only after a request succeeds, so a refused one
 * leaves the last good sums and limits standing.
 */
#include "blank/blank_tar_service.h"

#include "blank/tariff_request.h"
#include "platform/clock.h"

namespace kv::blank {
namespace {

namespace OpenRecord {
constexpr std::size_t kSize = 1328;
constexpr std::size_t kSideKind = 48;
constexpr std::size_t kServiceType = 52;
constexpr std::size_t kTime = 56;
constexpr tTextField kTarNumberText{64, kNumberChars};
constexpr tTextField kItemsText{133, kItemsChars};
constexpr std::size_t kChannel = 1162;
constexpr std::size_t kServiceId = 1166; // answer
constexpr std::size_t kPeriod = 1170;
constexpr std::size_t kTarValue16 = 1174;
constexpr std::size_t kTarValue20 = 1178;
constexpr std::size_t kAllowedSeconds = 1182;
// Sent with the request although it lies behind the answer fields.
constexpr tTextField kDialledNumber{1190, 64};
} // namespace OpenRecord

namespace StartRecord {
constexpr std::size_t kSize = 1194;
constexpr std::size_t kServiceId = 48;
constexpr std::size_t kStartTime = 52;
constexpr std::size_t kChannel = 60;
constexpr std::size_t kTime = 68;
constexpr std::size_t kValue = 76;
constexpr tTextField kTarNumberText{80, kNumberChars};
constexpr tTextField kItemsText{149, kItemsChars};
constexpr std::size_t kTarValue16 = 1178; // answer
constexpr std::size_t kTarValue20 = 1182;
constexpr std::size_t kAllowedSeconds = 1186;
// Goes out in place of a start time when Start is called with its flag set.
constexpr double kNoStartTime = -1.0;
} // namespace StartRecord

namespace UpdateRecord {
constexpr std::size_t kSize = 1146;
constexpr std::size_t kServiceId = 48;
constexpr std::size_t kSeconds = 52;
constexpr std::size_t kTime = 56; // sent now; the host echoes the time it booked to
constexpr std::size_t kMark = 64;
// The layout is packed: the one-byte mark at 64 puts this double at 65, and its eight bytes end
// where the items begin, at 73. A plain struct with natural alignment would not match.
constexpr std::size_t kTarTime = 65;
constexpr tTextField kItemsText{73, kItemsChars};
constexpr std::size_t kExtra = 1102;
constexpr std::size_t kTarValue16 = 1110; // answer
constexpr std::size_t kTarValue20 = 1114;
constexpr std::size_t kAllowedSeconds = 1118;
constexpr std::size_t kBookedSum = 1126;
constexpr std::size_t kTarValue64 = 1134;
} // namespace UpdateRecord

namespace FinishRecord {
constexpr std::size_t kSize = 1270;
constexpr std::size_t kServiceId = 48;
constexpr std::size_t kSeconds = 52;
constexpr std::size_t kTime = 56;
constexpr std::size_t kEndCode = 64;
constexpr std::size_t kValue = 68;
constexpr tTextField kItemsText{72, kItemsChars};
constexpr std::size_t kBookedSum = 1105; // answer
constexpr std::size_t kTarValue64 = 1113;
// From here on the fields are sent again, not answered.
constexpr std::size_t kTarDataC = 1129;
constexpr std::size_t kTarDataD = 1137;
constexpr std::size_t kTarDataB = 1145;
} // namespace FinishRecord

// The office books charges and never pays out: a booked sum below zero or
// beyond any account is a broken answer, not money.
bool IsPlausibleBooking(Money booked) { return booked >= Money() && IsPlausibleAmount(booked); }

} // namespace

tBlankTarService::tBlankTarService(tTarBlankLink& blank, std::int32_t sideKind, std::int32_t serviceType,
                                   double time, std::string_view tarNumber, std::string_view dialledNumber,
                                   std::string_view items, std::int32_t channel) {
    using namespace OpenRecord;
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    // The cut time is kept because TarTime must later repeat exactly what the host was told.
    const double sent = CutToSecond(time);
    r.put<std::int32_t>(kSideKind, sideKind);
    r.put<std::int32_t>(kServiceType, serviceType);
    r.put<double>(kTime, sent);
    PutText(r, kTarNumberText, tarNumber);
    PutText(r, kItemsText, items);
    r.put<std::int32_t>(kChannel, channel);
    PutText(r, kDialledNumber, dialledNumber);
    std::int32_t hostResult = 0;
    // Leaving here skips the change to tssOpened, and Start goes no further without that state.
    if (!SendTariffService(blank, tsOpen, record, hostResult)) return;

    // Only the address is kept, so the blank must outlive this object; the later requests go
    // through it.
    Blank = &blank;
    ServiceId = r.get<std::int32_t>(kServiceId);
    Period = r.get<std::int32_t>(kPeriod);
    TarValue16 = r.get<std::int32_t>(kTarValue16);
    TarValue20 = r.get<std::int32_t>(kTarValue20);
    AllowedSeconds = r.get<std::int32_t>(kAllowedSeconds);
    TarTime = sent;
    LastAnswer = platform::now();
    BookedSum = Money();
    TarValue64 = -1;
    // No real duration equals -1, so a first Update with 0 seconds still counts as a change and is
    // sent.
    LastSeconds = -1;
    State = tssOpened;
}

bool tBlankTarService::Start(std::int32_t channel, std::int32_t value, bool flag, std::string_view items,
                             std::string_view tarNumber, double time) {
    using namespace StartRecord;
    // A service starts once: success moves State on, while a refusal leaves it opened and Start
    // may be tried again.
    if (State != tssOpened) return false;
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    r.put<std::int32_t>(kServiceId, ServiceId);
    r.put<double>(kStartTime, flag ? kNoStartTime : CutToSecond(platform::now()));
    r.put<std::int32_t>(kChannel, channel);
    r.put<double>(kTime, CutToSecond(time));
    r.put<std::int32_t>(kValue, value);
    PutText(r, kTarNumberText, tarNumber);
    PutText(r, kItemsText, items);
    std::int32_t hostResult = 0;
    if (!SendTariffService(*Blank, tsStart, record, hostResult)) return false;

    State = tssStarted;
    TarValue16 = r.get<std::int32_t>(kTarValue16);
    TarValue20 = r.get<std::int32_t>(kTarValue20);
    AllowedSeconds = r.get<std::int32_t>(kAllowedSeconds);
    LastAnswer = platform::now();
    // Update compares against these items to tell whether anything has changed.
    Items = items;
    return true;
}

bool tBlankTarService::Update(std::int32_t seconds, bool mark, bool force, std::int32_t extra,
                              std::string_view items) {
    using namespace UpdateRecord;
    if (!IsRunning()) return false;
    // An unchanged repeat is answered from memory: a second Update with 60 seconds and the same
    // items and extra returns the first one's result, even false, without asking the host. Force,
    // a mark, or a marked previous update makes it go out regardless.
    if (!force && !mark && seconds == LastSeconds && items == Items && extra == LastFlags && !LastMark)
        return LastOk;

    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    r.put<std::int32_t>(kServiceId, ServiceId);
    r.put<std::int32_t>(kSeconds, seconds);
    r.put<double>(kTime, CutToSecond(platform::now()));
    r.put<std::uint8_t>(kMark, mark ? 1 : 0);
    // The time of the previous accepted booking, or of the opening if there has been none.
    r.put<double>(kTarTime, TarTime);
    PutText(r, kItemsText, items);
    r.put<std::int32_t>(kExtra, extra);
    std::int32_t hostResult = 0;
    // The sum is read only after a successful send; an implausible one makes the whole update
    // fail.
    const bool ok = SendTariffService(*Blank, tsUpdate, record, hostResult) &&
                    IsPlausibleBooking(GetMoney(r, kBookedSum));

    // Remembered before the outcome is checked, so that a refused update is not sent again until
    // its arguments change or force is set.
    LastSeconds = seconds;
    LastMark = mark;
    Items = items;
    LastFlags = extra;
    LastOk = ok;
    if (!ok) return false;

    // The host has overwritten the sent time with the one it booked to; the next Update and
    // possibly Finish send it back.
    TarTime = r.get<double>(kTime);
    // An unmarked update after a marked one returns the service to tssStarted.
    State = mark ? tssMarked : tssStarted;
    TarValue16 = r.get<std::int32_t>(kTarValue16);
    TarValue20 = r.get<std::int32_t>(kTarValue20);
    AllowedSeconds = r.get<std::int32_t>(kAllowedSeconds);
    BookedSum = GetMoney(r, kBookedSum);
    TarValue64 = r.get<std::int32_t>(kTarValue64);
    LastAnswer = platform::now();
    return true;
}

bool tBlankTarService::Finish(std::int32_t seconds, std::int32_t endCode, std::int32_t value,
                              std::string_view items) {
    using namespace FinishRecord;
    // An opened service can be finished without ever having been started.
    if (State == tssNotOpened) return false;
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    r.put<std::int32_t>(kServiceId, ServiceId);
    r.put<std::int32_t>(kSeconds, seconds);
    // With no seconds added since the last Update, the booked time is repeated: after an accepted
    // Update at 120, Finish at 120 sends TarTime, while Finish at 125 sends the current time.
    r.put<double>(kTime, seconds == LastSeconds ? TarTime : CutToSecond(platform::now()));
    r.put<std::int32_t>(kEndCode, endCode);
    r.put<std::int32_t>(kValue, value);
    PutText(r, kItemsText, items);
    r.put<std::int64_t>(kTarDataC, CallTariffData.C);
    // Zero means that no time was set, and the current one is sent instead.
    r.put<double>(kTarDataD, CallTariffData.D != 0 ? CallTariffData.D : platform::now());
    r.put<std::int32_t>(kTarDataB, CallTariffData.B);
    std::int32_t hostResult = 0;
    if (!SendTariffService(*Blank, tsFinish, record, hostResult) ||
        !IsPlausibleBooking(GetMoney(r, kBookedSum)))
        return false;

    BookedSum = GetMoney(r, kBookedSum);
    TarValue64 = r.get<std::int32_t>(kTarValue64);
    LastAnswer = platform::now();
    Items = items;
    return true;
}

// Takes b before a, while the structure is filled a first. Both are int32, so swapped arguments
// would compile unnoticed.
void tBlankTarService::SetCallTariffData(std::int32_t b, std::int32_t a, std::int64_t c, double d) {
    CallTariffData = {a, b, c, d};
}

// Fixes the time Finish will send, however much later it runs; a later SetCallTariffData replaces
// it.
void tBlankTarService::StampCloseTime() { CallTariffData.D = platform::now(); }

} // namespace kv::blank
