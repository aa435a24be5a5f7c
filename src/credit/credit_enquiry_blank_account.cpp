// The credit enquiry's paying subscriber: the number that names the account,
// opening the account through the credit session, and whether the account
// open is still the number's.
#include "credit/credit_enquiry_blank.h"
#include "platform/clock.h"
#include "rtl/text.h"

#include <exception>

namespace kv::credit {

namespace {

// What the host's number look-up answers for a number to show as trusted.
constexpr std::int32_t kKnownNumber = 1;

} // namespace

void tCreditSpravkaMTF::SetCliPhone(std::string_view text) {
    const auto keepAlive = KeepAlive();
    const std::string number(trimBlanks(text));
    if (number.empty() && CliPhone.empty()) return;
    if (GetAccountFixed() == 0 || GetAccountState() == blank::asNone) {
        CliPhone = number;
        if (AccountChanged()) ClearTarCache();
        // The fields themselves: their setters would identify the caller anew.
        LocPhones = number;
        LocName.clear();
        if (RefreshAccount(false)) {
            const std::string second = TranslateNumber(CliPhone).Second;
            CliPhoneAlert = second.empty() || LookupNumber(second) == kKnownNumber;
        } else if (!number.empty()) {
            SetInfoText(LastError);
            ShowMessage(GetInfoText());
        } else {
            SetInfoText({});
        }
    }
    RefreshForm();
}

bool tCreditSpravkaMTF::AccountChanged() {
    const tCreditBlankTarSession* session = GetCreditSession();
    if (!session) return true;
    try {
        return GetCliPhone() != session->GetAccountPhone();
    } catch (const std::exception&) {
        return true;
    }
}

bool tCreditSpravkaMTF::OpenAccount(bool viewOnly, std::int32_t& error) {
    const auto keepAlive = KeepAlive();
    error = 0;
    const auto held = TarSession; // the number's translation asks the host
    tCreditBlankTarSession* session = GetCreditSession();
    if (!session) return false;
    const std::string number = TranslateNumber(GetCliPhone()).Second;
    const bool ok =
        session->OpenAccount(number, viewOnly, error, BlankClass().GetPaymentType(), platform::now());
    if (ok && GetLocName().empty()) SetLocName(session->GetAccountFio());
    return ok;
}

} // namespace kv::credit
