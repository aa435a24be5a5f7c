/*
 * Turns a recorded request into transcript text. RequestName gives the name of its code, and
 * RequestFields lists the values worth showing by walking the table kFields. For each entry that
 * fits the request's code and service, FieldText picks the sent or the answered bytes, checks that
 * the field lies inside them, and has ValueText format the value. An empty text means there is
 * nothing to show, and that entry is left out. Showing a new field therefore mostly takes a new
 * table entry, placed before the last one.
 */
#include "host/request_names.h"

#include "blank/tariff_request.h"
#include "host/host_simulator.h"
#include "host/office_amount.h"
#include "plugin/directory_lookups.h"
#include "plugin/host_request_records.h"
#include "plugin/host_requests.h"
#include "rtl/byte_view.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace kv::host {
namespace {

using enum plugin::RequestCode;

} // namespace

std::string RequestName(std::uint32_t code) {
    // Searched from the front, so the first entry with the code gives the name.
    for (const auto& [known, name] : plugin::kRequestNames)
        if (plugin::ToCode(known) == code) return std::string(name);
    std::array<char, 16> hex{};
    // At most "0x", eight digits and the end mark, 11 characters in all, so the 16 suffice.
    std::snprintf(hex.data(), hex.size(), "0x%X", code);
    return hex.data();
}

namespace {

// The services of the service channel by number, as the transcript names them.
constexpr std::pair<std::int32_t, std::string_view> kServices[] = {
    {blank::tsIdentify, "identify caller"},
    {blank::tsOpenAccount, "open account"},
    {blank::tsAccount, "account"},
    {plugin::svNumberForms, "number forms"},
    {blank::tsOpen, "open charge"},
    {blank::tsServicesCost, "services cost"},
    {blank::tsStart, "start charge"},
    {blank::tsUpdate, "update charge"},
    {blank::tsFinish, "finish charge"},
    {blank::tsAllowedItems, "allowed items"},
    {blank::tsServiceSeconds, "service seconds"},
    {blank::tsCost, "cost"},
    {blank::tsTalkSeconds, "talk seconds"},
    {plugin::svCodes, "code look-up"},
    {blank::tsAccountGroups, "account groups"},
    {plugin::svCurrencies, "currencies"},
    {plugin::svNumberValue, "number value"},
    {plugin::svInputZones, "input zones"},
    {plugin::svSubscribers, "subscribers"},
};

// One field of a request record: read from what the module sent (In) or from
// what the host left (Out). A service's fields are offsets in its inner
// record; `Size` is a text's array. OutCode is shown only when not zero.
enum class FieldKind { In32, Out32, OutTime, InText, OutText, OutMoney, OutCode };
// A Service of -1 puts no condition on the service. The table uses it for requests outside the
// service channel and for the result code, which applies to every service.
struct RequestField {
    plugin::RequestCode Code;
    FieldKind Kind;
    std::size_t Offset;
    std::string_view Label;
    std::int32_t Service = -1;
    std::size_t Size = 0;
};

using enum FieldKind;

// Entries of one request are shown in the order they stand here, so inputs come before the answers
// they led to. The labels are printed as they are, followed by a blank and the value. The result
// code must stay last, because kResultField takes the last entry.
constexpr RequestField kFields[] = {
    {rqHostParam, In32, plugin::HostParamRecord::kNumber, "param"},
    {rqHostParam, Out32, plugin::HostParamRecord::kAnswer, "->"},
    {rqChannelInfo, In32, plugin::ChannelInfoRecord::kChannel, "channel"},
    {rqChannelInfo, In32, plugin::ChannelInfoRecord::kProperty, "property"},
    {rqBlankOrderNo, Out32, plugin::ValueRecord::kValue, "->"},
    {rqBlankOrderTime, OutTime, plugin::TimeRecord::kValue, "->"},
    {rqBlankHostTime, OutTime, plugin::TimeRecord::kValue, "->"},
    {rqBlankReasonCode, Out32, plugin::ValueRecord::kValue, "->"},
    {rqBlankInputZone, Out32, plugin::ValueRecord::kValue, "->"},
    {rqCallState, Out32, plugin::ValueRecord::kValue, "->"},
    {rqCallChannel, Out32, plugin::ValueRecord::kValue, "->"},
    {rqCallTime, OutTime, plugin::TimeRecord::kValue, "->"},
    {rqSessionSetCall, In32, plugin::ValueRecord::kValue, "call"},
    {rqErrorText, In32, plugin::ErrorTextRecord::kBaseIndex, "base"},
    {rqErrorText, In32, plugin::ErrorTextRecord::kErrorCode, "code"},
    {rqErrorText, OutText, plugin::ErrorTextRecord::kText, "->", -1,
     plugin::ErrorTextRecord::kZeroTail - plugin::ErrorTextRecord::kText},
    {rqShowMessage, InText, plugin::ShowMessageRecord::kText, "text", -1,
     plugin::ShowMessageRecord::kMaxText + 1},
    {rqService, InText, 64, "number", 5, 33},
    {rqService, Out32, 182, "zone", 5},
    {rqService, OutText, 190, "->", 5, 65},
    {rqService, InText, 133, "account", 20, 65},
    {rqService, OutText, 202, "owner", 20, 65},
    {rqService, OutMoney, 52, "balance", 21},
    {rqService, Out32, 64, "type", 21},
    {rqService, InText, 64, "number", 30, 65},
    {rqService, InText, 133, "items", 30, 1025},
    {rqService, Out32, 1166, "charge", 30},
    {rqService, Out32, 1182, "allowed", 30},
    {rqService, InText, 133, "items", 31, 1025},
    {rqService, OutMoney, 1178, "cost", 31},
    {rqService, In32, 48, "charge", 40},
    {rqService, Out32, 1186, "allowed", 40},
    {rqService, In32, 48, "charge", 50},
    {rqService, In32, 52, "seconds", 50},
    {rqService, OutMoney, 1126, "booked", 50},
    {rqService, Out32, 1118, "allowed", 50},
    {rqService, In32, 48, "charge", 60},
    {rqService, In32, 52, "seconds", 60},
    {rqService, OutMoney, 1105, "booked", 60},
    {rqService, Out32, 1113, "billed", 60},
    {rqService, In32, 48, "payment type", 70},
    {rqService, Out32, 52, "count", 70},
    {rqService, InText, 1089, "number", 71, 65},
    {rqService, Out32, 1162, "seconds", 71},
    {rqService, Out32, 64, "seconds", 80},
    {rqService, OutCode, plugin::ServiceHeaderRecord::kResult, "result"},
};
constexpr const RequestField& kResultField = kFields[std::size(kFields) - 1];

// Empty for a number not in the list; RequestFields then writes the number itself.
std::string_view ServiceName(std::int32_t service) {
    for (const auto& [number, name] : kServices)
        if (number == service) return name;
    return {};
}

// The bytes a field takes up in the record, for the bounds check in FieldText. It has to agree
// with what ValueText reads: 8 bytes for a time (a double) or an amount (a 64-bit integer), the
// whole array for a text, and 4 for the other kinds.
std::size_t FieldSize(const RequestField& field) {
    switch (field.Kind) {
    case OutTime:
    case OutMoney:
        return 8;
    case InText:
    case OutText:
        return field.Size;
    default:
        return 4;
    }
}

// Reads without checking bounds itself, so the field must have passed the fits check in FieldText
// first.
std::string ValueText(const ByteView& view, const RequestField& field) {
    switch (field.Kind) {
    case OutTime:
        // A double that cannot be formatted as a date still gives a text, so the transcript shows
        // that a value was there.
        return tryFormatDateTime("DD.MM.YYYY HH:NN:SS", view.get<double>(field.Offset))
            .value_or("(no date-time)");
    case OutMoney:
        return AmountText(Money::fromUnits(view.get<std::int64_t>(field.Offset)));
    case InText:
    case OutText:
        // Texts in the record are in code page 1251, while the transcript gets UTF-8.
        return "\"" + cp1251::toUtf8(view.getText(field.Offset, field.Size)) + "\"";
    default:
        return std::to_string(view.get<std::int32_t>(field.Offset));
    }
}

// Label and value of one field, or empty where there is nothing to show. Input kinds read what was
// sent and the others what was answered, so one request can show both sides of the same record.
std::string FieldText(const RecordedRequest& request, const RequestField& field) {
    const bool in = field.Kind == In32 || field.Kind == InText;
    std::vector<std::uint8_t> bytes = in ? request.Sent : request.Answered;
    // When the host answered false, no output field is shown; the inputs still are.
    if (!in && !request.Answer) return {};
    ByteView view{bytes.data(), bytes.size()};
    // Must come before the bounds check, since a service's offsets count from its inner record.
    if (request.Is(rqService)) view = ServiceInner(view);
    // A record too short for the field leaves it out instead of reading past the end.
    if (!view.fits(field.Offset, FieldSize(field))) return {};
    // Zero is left out, so a result appears only for a service that reported one. RequestFields
    // relies on this to recognise a refusal.
    if (field.Kind == OutCode && view.get<std::int32_t>(field.Offset) == 0) return {};
    // Only an empty input is dropped; an empty answer is still shown, as -> "".
    if (field.Kind == InText && view.getText(field.Offset, field.Size).empty()) return {};
    return std::string(field.Label) + " " + ValueText(view, field);
}

} // namespace

std::string RequestFields(const RecordedRequest& request) {
    // The number and the text forms of rqHostParam differ in size: only the
    // number form answers a number.
    constexpr std::size_t kNumberParamSize = plugin::HostParamRecord::kNumberSize;
    const std::int32_t service = request.Service();
    // A refused service's answers are whatever the record held before.
    const bool refused = service >= 0 && FieldText(request, kResultField).size() > 0;
    std::string text(ServiceName(service));
    // A service missing from kServices still gets a heading: number 99 shows as "service 99".
    if (text.empty() && service >= 0) text = "service " + std::to_string(service);
    for (const RequestField& field : kFields) {
        if (!request.Is(field.Code)) continue;
        if (field.Service != -1 && field.Service != service) continue;
        // The inputs and the result code itself pass, so a refused service shows what was asked
        // and why it failed.
        if (refused && (field.Kind == Out32 || field.Kind == OutText || field.Kind == OutMoney)) continue;
        // The size sent decides, not the size answered. For the text form, only "param" and its
        // number are shown.
        if (field.Code == rqHostParam && field.Kind == Out32 && request.Sent.size() != kNumberParamSize)
            continue;
        const std::string part = FieldText(request, field);
        // The blank goes in only between parts, so a request without a service name does not start
        // with one.
        if (!part.empty()) text += (text.empty() ? "" : " ") + part;
    }
    return text;
}

} // namespace kv::host
