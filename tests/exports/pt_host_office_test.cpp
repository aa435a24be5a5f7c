// pt-host's office file: every field written and read back, and the errors
// that name the file, the place in it and what was expected there.
#include "host/office_json.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>
#include <string>

using namespace kv::literals;
using kv::host::Office;
using kv::host::OfficeFileError;
using kv::host::OfficeFromJson;
using kv::host::OfficeToJson;

namespace {

// An office with every kind of field away from its default.
Office FullOffice() {
    Office office = kv::host::DemoOffice();
    office.Busy = 1;
    office.AcceptReference = false;
    office.TextParams[2] = std::string("Касса 3"_w);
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
    call.TarData = {1, 2, 3000000000LL, 0.25};
    office.Sessions[0x5001].ActiveCall = 0x7001;
    office.Connections[0x8001].State = 2;
    office.Directory.NumberValues["100"] = {3, std::string("Время"_w)};
    office.Directory.NumberForms.push_back({1, "8", "7", "", "+7"});
    return office;
}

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
}

TEST(PtHostOfficeTest, FieldsLeftOutKeepTheirDefaultsAndHandlesMayBeHex) {
    const Office office = OfficeFromJson(R"({"currentSession": 20481, "sessions": {"0x5001": {}}})", "f");
    EXPECT_EQ(office.CurrentSession, 0x5001u);
    ASSERT_EQ(office.Sessions.count(0x5001), 1u);
    EXPECT_TRUE(office.AcceptReference);
    EXPECT_TRUE(office.Directory.Codes.empty());
}

TEST(PtHostOfficeTest, ErrorsNameTheFileThePathAndWhatWasExpected) {
    struct Case {
        std::string_view Text;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            (void)OfficeFromJson(c.Text, "o.json");
            ADD_FAILURE() << "no error";
        } catch (const OfficeFileError& error) {
            EXPECT_EQ(std::string_view(error.what()).substr(0, c.Message.size()), c.Message) << error.what();
        }
    }
}

TEST(PtHostOfficeTest, AFileThatCannotBeReadIsNamed) {
    try {
        (void)kv::host::ReadOfficeFile("/nonexistent/office.json");
        ADD_FAILURE() << "no error";
    } catch (const OfficeFileError& error) {
        EXPECT_STREQ(error.what(), "/nonexistent/office.json: cannot read the file");
    }
}

} // namespace
