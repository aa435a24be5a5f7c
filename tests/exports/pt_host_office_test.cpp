// pt-host's office file: every field written and read back, and the errors
// that name the file, the place in it and what was expected there.
#include "host/office_json.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kv::literals;
using kv::host::Office;
using kv::host::OfficeFileError;
using kv::host::OfficeFromJson;
using kv::host::OfficeToJson;

namespace {

// An office with every kind of field away from its default.
Office FullOffice() {
    // The demo office supplies the records that the at() calls below change and several values the
    // round trip checks later; at() throws if the demo has no such account or item.
    Office office = kv::host::DemoOffice();
    office.Busy = 1;
    office.AcceptReference = false;
    office.TextParams[2] = std::string("Касса 3"_w);
    // The key is a pair, which the file holds as nested objects: 4 outside, 2 inside. A text
    // directly under 4 is refused in the error cases below.
    office.ChannelInfo[{4, 2}] = "ISDN";
    office.Keys[0x70] = {0x71, true};
    office.FindCodes["495"] = 1;
    office.ErrorTexts[{0, 5}] = std::string("Нет денег"_w);
    kv::host::Call& call = office.Calls[0x7001];
    call.State = 3;
    call.LineState = 2;
    call.Side = 'B';
    call.Time = 46005.5;
    call.Number = "4952345678";
    call.Incoming = true;
    // 3000000000 is above 2147483647, so a reader or writer that narrowed this field to a signed
    // 32-bit integer would change it.
    call.TarData = {1, 2, 3000000000LL, 0.25};
    office.Sessions[0x5001].ActiveCall = 0x7001;
    office.Connections[0x8001].State = 2;
    office.Directory.NumberValues["100"] = {3, std::string("Время"_w)};
    office.Directory.NumberForms.push_back({1, "8", "7", "", "+7"});
    kv::host::Tariffication& t = office.Tariff;
    // This reference points into t.Accounts, so add no account while it is in use; growing the
    // container could leave it dangling.
    kv::host::Account& account = t.Accounts.at(0);
    account.HasLastService = true;
    account.LastServiceType = 10;
    account.LastServiceTime = 46005.25;
    // An amount of 1 is 10000 units, so this is -1.2345: a negative value that uses all four
    // decimals and would show any rounding to two.
    account.LastServicePaid = kv::Money::fromUnits(-12345);
    account.AccountId = "L-1001";
    account.PlaceInfo = std::string("Узел 2"_w);
    // One unit is 0.0001, the smallest step an amount can hold. This tariff goes to the end of the
    // list, where the test finds it again with back().
    t.Tariffs.push_back({"8453", 2, kv::Money::fromUnits(1), kv::host::Rating::PerSecond});
    t.Items.at(0).PaymentTypes = {10, 11};
    t.Period = 30;
    t.MaxTalkSeconds = 3600;
    t.Errors.NoTariff = 77;
    // What the office books is its output, never read from a file.
    t.Ledger.push_back({1, "4952345678", kv::Money::fromUnits(30000), 60});
    t.Contexts.push_back({1, 2, "4952345678", 1});
    return office;
}

// Writing, reading and writing again must give the same text. That alone would miss a field that
// is neither written nor read, so the checks after it look at chosen values in the office that was
// read.
TEST(PtHostOfficeTest, EveryFieldSurvivesWritingAndReading) {
    const std::string written = OfficeToJson(FullOffice());
    const Office read = OfficeFromJson(written, "office.json");
    EXPECT_EQ(OfficeToJson(read), written);

    // Texts are UTF-8 in the file and Windows-1251 in the office.
    EXPECT_NE(written.find("\"Санкт-Петербург\""), std::string::npos);
    EXPECT_EQ(read.Directory.Codes.at(1).Places, "Санкт-Петербург"_w);
    EXPECT_EQ(read.ErrorTexts.at({0, 5}), "Нет денег"_w);
    EXPECT_EQ(read.ChannelInfo.at({4, 2}), "ISDN");
    EXPECT_EQ(read.Calls.at(0x7001).Side, 'B');
    EXPECT_EQ(read.Calls.at(0x7001).TarData.C, 3000000000LL);
    EXPECT_TRUE(read.Keys.at(0x70).Handled);
    EXPECT_FALSE(read.AcceptReference);
    EXPECT_EQ(read.NumberParams.at(1), 7);

    const kv::host::Tariffication& t = read.Tariff;
    EXPECT_EQ(t.Accounts.at(0).LastServicePaid, kv::Money::fromUnits(-12345));
    EXPECT_EQ(t.Accounts.at(0).PlaceInfo, "Узел 2"_w);
    // This value comes from the demo office, not from FullOffice, as do the number parameter, the
    // second directory code and the third item checked here.
    EXPECT_EQ(t.Accounts.at(1).Type, 1);
    EXPECT_EQ(t.Tariffs.back().Charging, kv::host::Rating::PerSecond);
    EXPECT_EQ(t.Tariffs.back().MinutePrice, kv::Money::fromUnits(1));
    EXPECT_EQ(t.Items.at(0).PaymentTypes, (std::vector<std::int32_t>{10, 11}));
    EXPECT_EQ(t.Items.at(2).Name, "@Срочный"_w);
    EXPECT_EQ(t.Errors.NoTariff, 77);
    EXPECT_EQ(t.Period, 30);
    EXPECT_TRUE(t.Ledger.empty());
    EXPECT_TRUE(t.Contexts.empty());
    // Amounts are written as quoted text with a decimal point, so 1500000 units appear as 150.00.
    EXPECT_NE(written.find("\"balance\": \"150.00\""), std::string::npos);
    EXPECT_NE(written.find("\"charging\": \"perSecond\""), std::string::npos);
    // The name itself must be absent, not just its entries: the reader refuses a ledger field as
    // unknown, so a file that carried one could not be read back.
    EXPECT_EQ(written.find("ledger"), std::string::npos);
}

// Starts from a nearly empty object, so what is not given shows the defaults of a plain Office
// rather than the demo's values.
TEST(PtHostOfficeTest, FieldsLeftOutKeepTheirDefaultsAndHandlesMayBeHex) {
    // 20481 is 0x5001, so the decimal value and the hexadecimal key name the same handle. The
    // empty object still creates the session, with its fields at their defaults.
    const Office office = OfficeFromJson(R"({"currentSession": 20481, "sessions": {"0x5001": {}}})", "f");
    EXPECT_EQ(office.CurrentSession, 0x5001u);
    ASSERT_EQ(office.Sessions.count(0x5001), 1u);
    EXPECT_TRUE(office.AcceptReference);
    EXPECT_TRUE(office.Directory.Codes.empty());

    // An amount may also be a plain JSON number.
    const Office priced = OfficeFromJson(
        R"({"tariff": {"accounts": [{"number": "1", "balance": 12.5}, {"number": "2", "balance": -3}]}})",
        "f");
    // 12.5 times 10000 units is 125000, and -3 becomes -30000 in the same way.
    EXPECT_EQ(priced.Tariff.Accounts.at(0).Balance, kv::Money::fromUnits(125000));
    EXPECT_EQ(priced.Tariff.Accounts.at(1).Balance, kv::Money::fromUnits(-30000));
    // The tariff object is present but has no period, so defaults hold field by field inside an
    // object that is given, not only for objects left out.
    EXPECT_EQ(priced.Tariff.Period, 60);
}

// Each text has one mistake, and its message must give the file name, the slash-separated path
// with array positions counted from 0, and the expectation. The cases include values just outside
// a rule: five numbers where four fit, 0.00001 where the smallest unit is 0.0001, and a third
// account repeating the first one's number, where the message also names the earlier holder.
TEST(PtHostOfficeTest, ErrorsNameTheFileThePathAndWhatWasExpected) {
    struct Case {
        std::string_view Text;
        // Only the beginning of the message, so a case can stop before wording it does not fix,
        // such as the parser's own explanation after "not JSON: ".
        std::string_view Message;
    };
    const Case cases[] = {
        {"{\"busy\": 1,", "o.json: not JSON: "},
        {"[]", "o.json: /: expected an object"},
        {R"({"busy": "1"})", "o.json: /busy: expected an integer from -2147483648 to 2147483647"},
        {R"({"currentSession": -1})", "o.json: /currentSession: expected an integer from 0 to 4294967295"},
        {R"({"numberParams": {"1": 3000000000}})", "o.json: /numberParams/1: expected an integer from"},
        {R"({"numberParams": {"one": 1}})", "o.json: /numberParams/one: expected a key that is an integer"},
        {R"({"directory": {"codez": []}})",
         "o.json: /directory/codez: expected no such field here; the fields are"},
        {R"({"directory": {"codes": [{"code": 495}]}})", "o.json: /directory/codes/0/code: expected a text"},
        {R"({"directory": {"codes": [{"numbers": ["1","2","3","4","5"]}]}})",
         "o.json: /directory/codes/0/numbers: expected an array of at most 4 items"},
        {R"({"directory": {"subscribers": [{"surname": "漢字"}]}})",
         "o.json: /directory/subscribers/0/surname: expected a text of Windows-1251 characters"},
        {R"({"calls": {"1": {"side": "AB"}}})", "o.json: /calls/1/side: expected one character"},
        {R"({"channelInfo": {"4": "ISDN"}})", "o.json: /channelInfo/4: expected an object"},
        {R"({"keys": {"70000": {}}})",
         "o.json: /keys/70000: expected a key that is an integer from 0 to 65535"},
        {R"({"acceptReference": 1})", "o.json: /acceptReference: expected true or false"},
        {R"({"tariff": {"accounts": [{"balance": "12,50"}]}})",
         "o.json: /tariff/accounts/0/balance: expected an amount like \"123.45\""},
        {R"({"tariff": {"accounts": [{"balance": 0.00001}]}})",
         "o.json: /tariff/accounts/0/balance: expected an amount like"},
        {R"({"tariff": {"tariffs": [{"charging": "perHour"}]}})",
         "o.json: /tariff/tariffs/0/charging: expected \"perStartedMinute\" or \"perSecond\""},
        {R"({"tariff": {"items": [{"code": 70000}]}})",
         "o.json: /tariff/items/0/code: expected an integer from 0"},
        {R"({"tariff": {"ledger": []}})", "o.json: /tariff/ledger: expected no such field here"},
        {R"({"tariff": {"errors": {"noTariff": "x"}}})",
         "o.json: /tariff/errors/noTariff: expected an integer"},
        {R"({"tariff": {"accounts": [{"number": "1"}, {"number": "2", "type": 3}]}})",
         "o.json: /tariff/accounts/1/type: expected an account type: 0 (debit), 1 (credit) or 2 (unlimited)"},
        {R"({"tariff": {"accounts": [{"number": "1"}, {"number": "2"}, {"number": "1", "type": 2}]}})",
         "o.json: /tariff/accounts/2/number: expected a number no other account has; /tariff/accounts/0 has "
         "it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            (void)OfficeFromJson(c.Text, "o.json");
            // Reached only when the text was accepted. An exception of another type passes the
            // handler below and fails the test through the framework.
            ADD_FAILURE() << "no error";
        } catch (const OfficeFileError& error) {
            // substr shortens its count when the message is shorter than the expected beginning,
            // so a short message fails the comparison instead of throwing; the full message is
            // printed either way.
            EXPECT_EQ(std::string_view(error.what()).substr(0, c.Message.size()), c.Message) << error.what();
        }
    }
}

// The message has no variable part here, so it is compared whole. The absolute path keeps the
// result independent of the directory the test runs in.
TEST(PtHostOfficeTest, AFileThatCannotBeReadIsNamed) {
    try {
        (void)kv::host::ReadOfficeFile("/nonexistent/office.json");
        ADD_FAILURE() << "no error";
    } catch (const OfficeFileError& error) {
        EXPECT_STREQ(error.what(), "/nonexistent/office.json: cannot read the file");
    }
}

} // namespace
