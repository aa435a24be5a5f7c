/*
 * Fills fixed-layout records by byte offset, sends them over the tariff session and reads the
 * answers out of the same records. The constructor gets the group list; OpenAccount sets the
 * account state and the texts that the getters read through Opened. The state can outlast the
 * texts: each attempt drops them first, while a failed one may leave an earlier account open.
 */
#include "credit/credit_blank_tar_session.h"

#include "plugin/descriptor.h"

#include <string>
#include <utility>

namespace kv::credit {

using blank::GetText;
using blank::PutText;

namespace {

// The one kind of group list the office keeps.
constexpr std::int32_t kGroupListKind = 1;
constexpr std::int32_t kOneSubRecord = 1;

} // namespace

tCreditBlankTarSession::tCreditBlankTarSession(blank::tTarBlankLink& blank) : tBlankTarSession(blank) {
    const plugin::tTarSessionId id = GetTarSessionId();
    // Groups then stays the shared empty list it was initialised with, so GetGroups still has a
    // list to return.
    if (id.None()) return;
    Groups = plugin::SharedDirectories().Get(plugin::tSharedDirectory::AccountGroups, id.Bits(),
                                             [this](StringList& groups) { return ReadGroups(groups); });
}

// A host that claims more entries than the room it was told of gets only
// that room read: the entries behind it were never prepared for an answer.
bool tCreditBlankTarSession::ReadGroups(StringList& groups) {
    using namespace AccountGroupsRecord;
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    r.put<std::int32_t>(kKind, kGroupListKind);
    r.put<std::int32_t>(kCount, static_cast<std::int32_t>(kRoom));
    r.put<std::int32_t>(kFirstOffset, static_cast<std::int32_t>(kFirst));
    // The prepared entries reach exactly to the record's end: 60 + 201 * 145 = 29205 bytes.
    blank::PrepareEntries(r, kFirst, kEntrySize, kPrepared);
    std::int32_t hostResult = 0;
    if (!Request(blank::tsAccountGroups, record, hostResult)) return false;
    blank::ForEachEntry(r, kCount, kFirst, kEntrySize, kRoom, [&](const ByteView& entry) {
        groups.add(GetText(entry, kName), entry.get<std::int32_t>(kGroupId));
    });
    return true;
}

const tCreditBlankTarSession::tOpenedAccount& tCreditBlankTarSession::Opened() const {
    static const tOpenedAccount kNone;
    return AccountTexts ? *AccountTexts : kNone;
}

bool tCreditBlankTarSession::OpenAccount(std::string_view number, bool viewOnly, std::int32_t& hostResult,
                                         std::int32_t paymentType, double time) {
    using namespace OpenAccountRecord;
    // References the getters gave earlier end here, so `number` must not be a view of them.
    AccountTexts.reset();
    hostResult = kNoSessionResult;
    if (GetTarSessionId().None()) {
        SetState(blank::asNone);
        return false;
    }
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    r.put<double>(kTime, time);
    r.put<std::int32_t>(kViewOnly, viewOnly ? 1 : 0);
    r.put<std::int32_t>(kPaymentType, paymentType);
    r.put<std::int32_t>(kSubRecordCount, kOneSubRecord);
    r.put<std::int32_t>(kSubRecordSize, kSubRecordBytes);
    // The one sub-record runs from byte 133 for 794 bytes, to the record's end at 927; the number
    // is its first field.
    r.put<std::int32_t>(kSubRecordOffset, static_cast<std::int32_t>(kSubRecord));
    PutText(r, kNumber, number);
    const bool ok = Request(blank::tsOpenAccount, record, hostResult);
    if (ok) {
        SetState(viewOnly ? blank::asViewOnly : blank::asActive);
        tOpenedAccount opened{std::string(number),
                              GetText(r, kOwner),
                              GetText(r, kInfo),
                              {GetText(r, kCity), GetText(r, kStreet), GetText(r, kHouse), GetText(r, kFlat),
                               GetText(r, kPlaceInfo)},
                              GetText(r, kAccountId)};
        // Without a text id the integer stands in, so 1520 gives "1520".
        if (opened.Id.empty()) opened.Id = std::to_string(r.get<std::int32_t>(kAccountNo));
        AccountTexts = std::make_unique<const tOpenedAccount>(std::move(opened));
        return true;
    }
    // The account may still be the one opened before: its record is read
    // again, and without one no account is open.
    const std::int32_t resultClass = hostResult & kResultClassMask;
    // Only the top byte decides: 0x03000100 gives 0x03000000, which calls for a new query whatever
    // the state, while the 0xFF class does so only if an account was open. After other failures
    // the state is not touched here.
    if (resultClass == kAccountResultClass ||
        (resultClass == kHostResultClass && GetState() != blank::asNone)) {
        ResetAccountRecord();
        if (!QueryAccount(nullptr)) SetState(blank::asNone);
    }
    // False even when the earlier account proves still open, since the one asked for was not
    // opened.
    return false;
}

} // namespace kv::credit
