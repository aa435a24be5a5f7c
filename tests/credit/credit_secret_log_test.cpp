// The paying subscriber's second text goes nowhere but the stored text and
// the print: the log, running as fully as it ever does, never holds it,
// whatever the host asks of a credit enquiry that carries it.
#include "blank/blank_message.h"
#include "credit/credit_enquiry_blank.h"
#include "host/host_simulator.h"
#include "log/log_test_support.h"
#include "log/module_log.h"
#include "plugin/manager_records.h"
#include "plugin/message_buffer.h"
#include "plugin/module_fixture.h"
#include "plugin/plugin_entry.h"
#include "rtl/cp1251.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace kv::testing {
namespace {

using namespace kv::literals;

// Sends a blank's messages with a marker text in key 99.2 and then searches the log folder for
// that marker. The fixture starts the log before the module is initialized; the test creates the
// blank, proves through Save and Macro that the marker really is in it, sends the remaining
// messages and finalizes. The files are read after Finalize, so the lines written at shutdown are
// searched too.
constexpr std::string_view kSecret = "PIN-7731-SECRET";
constexpr std::uint32_t kHostRef = 0x501;

// Every byte of every file under the folder.
std::string AllFiles(const std::string& folder) {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) all += log::testing::ContentOf(entry.path().string());
    return all;
}

class CreditSecretLog : public ::testing::Test {
protected:
    CreditSecretLog() {
        host::Office& office = Host.GetOffice();
        office.Blanks[kHostRef].TarSession = {0x1234, 0x51};
        host::Account account;
        account.Number = "4951234567";
        account.Owner = "Owner";
        office.Tariff.Accounts.push_back(account);
        log::StartLog(Folder.Path("host"), Folder.Path("pt_Kolvane.so"));
    }
    ~CreditSecretLog() override { log::StopLog(); }

    bool Send(std::uint32_t key, std::uint32_t code, MessageBuffer& msg) {
        std::int32_t result = -1;
        return plugin::ProcessMessage(key, code, msg.data(), &result);
    }

    std::uint32_t Create(std::string_view text) {
        using namespace plugin::CreateBlankRecord;
        MessageBuffer msg(kSize + text.size());
        msg.put<std::uint32_t>(kHostReference, kHostRef);
        msg.put<std::int32_t>(kTarSessionLow, 0x51);
        msg.put<std::int32_t>(kTarSessionHigh, 0x1234);
        msg.PutArea(kDataLength, kDataOffset, kSize, text);
        return Send(0, 2, msg) ? msg.get<std::uint32_t>(kHandle) : 0;
    }

    // The value area behind the record holds a kind byte, a 16-bit count and then the text, hence
    // 3 + 200 bytes. The count goes in as the room, 200, and comes back as the length written, so
    // a value of 15 characters is read with count 15.
    std::string Macro(std::uint32_t blank, std::string_view name) {
        using namespace plugin::MacroValueRecord;
        MessageBuffer msg(kSize + 3 + 200);
        msg.put<std::uint32_t>(kBlank, blank);
        msg.view().putText(kName, kNameCapacity, name);
        msg.put<std::int32_t>(kValueLength, 3 + 200);
        msg.put<std::int32_t>(kValueOffset, kSize);
        msg.put<std::int32_t>(kTemplateId, 2000);
        msg.put<std::uint16_t>(kSize + 1, 200);
        if (!Send(0, 3, msg)) return {};
        return msg.view().getText(kSize + 3, msg.get<std::uint16_t>(kSize + 1));
    }

    std::string Save(std::uint32_t blank) {
        using namespace blank::BlankTextRecord;
        MessageBuffer msg(kText + 8192);
        msg.put<std::int32_t>(kRoom, 8192);
        if (!Send(blank, 0x30001, msg)) return {};
        return msg.view().getText(kText, 8192);
    }

    log::testing::TempFolder Folder;
    host::HostSimulator Host;
    ScopedModule Module{&credit::tCreditSpravkaMTFClass::Class()};
};

TEST_F(CreditSecretLog, NoMessageOnABlankCarryingTheSecondTextWritesItToTheLog) {
    std::int32_t result = -1;
    ASSERT_TRUE(plugin::Initialize(1, nullptr, nullptr, &host::HostSimulator::Callback, &result));
    const std::string stored =
        "12=4951234567\r\n99.1=4951234567\r\n99.2=" + std::string(kSecret) + "\r\n10=0\r\n";
    const std::uint32_t blank = Create(stored);
    ASSERT_NE(blank, 0u);

    // The text and the print carry it, as they must.
    EXPECT_NE(Save(blank).find(kSecret), std::string::npos);
    EXPECT_EQ(Macro(blank, "CLIPSW"), kSecret);

    // Every property, the form, the description, a buffer too short for its message.
    for (std::int32_t code = 0; code < 64; ++code) {
        using namespace blank::PropertyRecord;
        MessageBuffer msg(kSize + 1024);
        msg.put<std::int32_t>(kCode, code);
        msg.put<std::int32_t>(kLength, 1024);
        msg.put<std::int32_t>(kOffset, kSize);
        Send(blank, 0x30002, msg);
    }
    MessageBuffer show(21 + stored.size());
    show.PutArea(13, 17, 21, stored);
    Send(blank, 0x50001, show);
    MessageBuffer describe(1046 + stored.size());
    describe.PutArea(1038, 1042, 1046, stored);
    Send(0, 0x50004, describe);
    MessageBuffer tooShort(9);
    Send(blank, 0x30001, tooShort);

    // Left for the end of the module, which logs what the host did not free.
    ASSERT_TRUE(plugin::Finalize(&result));
    const std::string logged = AllFiles(Folder.Folder());
    ASSERT_NE(logged.find("Зависших объектов: 1"_w), std::string::npos) << "the log ran: " << logged;
    EXPECT_EQ(logged.find(kSecret), std::string::npos);
}

} // namespace
} // namespace kv::testing
