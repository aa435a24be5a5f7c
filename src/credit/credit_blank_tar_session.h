// The tariff session of a credit enquiry: besides everything a call order's
// session asks, it opens the paying subscriber's account by the number the
// operator typed or the call brought, and keeps what the host tells about
// the account's owner and where the paying telephone is installed. The
// office's account groups are read once, when the session is made.
#pragma once

#include "blank/blank_tar_session.h"
#include "blank/tariff_request.h"
#include "plugin/shared_directories.h"
#include "rtl/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kv::credit {

// Where a telephone is installed.
struct tPhoneInstallPlace {
    std::string City;
    std::string Street;
    std::string House;
    std::string Flat;
    std::string Info;
};

// Service 20: opens the account that pays for a number; the host answers
// with the owner, the installation place and the account number. The bytes
// not named here go out zero.
namespace OpenAccountRecord {
inline constexpr std::size_t kSize = 927;
inline constexpr std::size_t kTime = 48;
inline constexpr std::size_t kViewOnly = 56;
inline constexpr std::size_t kPaymentType = 60;
inline constexpr std::size_t kSubRecordCount = 109;
inline constexpr std::size_t kSubRecordSize = 113;
inline constexpr std::size_t kSubRecordOffset = 117;
inline constexpr std::size_t kSubRecord = 133;
inline constexpr std::int32_t kSubRecordBytes = 794;
inline constexpr blank::tTextField kNumber{133, blank::kNumberChars};
// The answer.
inline constexpr blank::tTextField kOwner{202, 64};
inline constexpr blank::tTextField kInfo{271, 100};
inline constexpr blank::tTextField kCity{376, 128};
inline constexpr blank::tTextField kStreet{509, 128};
inline constexpr blank::tTextField kHouse{642, 10};
inline constexpr blank::tTextField kFlat{657, 10};
inline constexpr blank::tTextField kPlaceInfo{672, 100};
inline constexpr std::size_t kAccountNo = 777;
inline constexpr blank::tTextField kAccountId{890, 32};
} // namespace OpenAccountRecord

// Service 301: the office's account groups, as prepared entries.
namespace AccountGroupsRecord {
inline constexpr std::size_t kSize = 29'205;
inline constexpr std::size_t kKind = 48;
inline constexpr std::size_t kCount = 52; // in: room; out: entries filled
inline constexpr std::size_t kFirstOffset = 56;
inline constexpr std::size_t kFirst = 60;
// The room the host is told of; one more entry is prepared behind it.
inline constexpr std::size_t kRoom = 200;
inline constexpr std::size_t kPrepared = 201;
inline constexpr std::size_t kEntrySize = 145;
// Within an entry.
inline constexpr std::size_t kGroupId = 4;
inline constexpr blank::tTextField kName{8, 128};
} // namespace AccountGroupsRecord

// Result classes (the upper 8 bits of the host's result) after which the
// account record is read anew when opening fails.
inline constexpr std::int32_t kResultClassMask = static_cast<std::int32_t>(0xFF000000u);
inline constexpr std::int32_t kAccountResultClass = 0x03000000;
inline constexpr std::int32_t kHostResultClass = static_cast<std::int32_t>(0xFF000000u);
// The result an opening without a tariff session gives.
inline constexpr std::int32_t kNoSessionResult = 0x03000100;

class tCreditBlankTarSession : public blank::tBlankTarSession {
public:
    // Reads the groups when the blank has a tariff session id; a refused
    // request leaves them empty for the session's life.
    explicit tCreditBlankTarSession(blank::tTarBlankLink& blank);

    // Virtual operations after the call order session's.

    // Opens the account that pays for `number` (service 20): for viewing
    // only, or active. The account's texts are emptied first and filled only
    // by a successful answer. `hostResult` gets the host's result code.
    virtual bool OpenAccount(std::string_view number, bool viewOnly, std::int32_t& hostResult,
                             std::int32_t paymentType, double time);

    // Empty while no opening succeeded since the last attempt.
    const std::string& GetAccountPhone() const { return Opened().Phone; }
    const std::string& GetAccountFio() const { return Opened().Fio; }
    const std::string& GetAccountInfo() const { return Opened().Info; }
    const tPhoneInstallPlace& GetInstallPlace() const { return Opened().InstallPlace; }
    const std::string& GetAccountId() const { return Opened().Id; }
    // Name: the group's name; integer: its id.
    const StringList& GetGroups() const { return *Groups; }

private:
    // What a successful opening told of the account. Most blanks never open
    // one, so the texts are kept only once there are some.
    struct tOpenedAccount {
        std::string Phone;
        std::string Fio;
        std::string Info;
        tPhoneInstallPlace InstallPlace;
        std::string Id;
    };

    // Whether the host answered.
    bool ReadGroups(StringList& groups);
    const tOpenedAccount& Opened() const;

    std::unique_ptr<const tOpenedAccount> AccountTexts;
    // The orders of one tariff session share them.
    plugin::SharedList Groups = plugin::EmptySharedList();
};

} // namespace kv::credit
