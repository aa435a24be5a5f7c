// One paid call order from its creation to its archive, driven through the
// office's exchange as a host drives it: the services ordered, the order
// executed, both sides called back and put through, connected, a talk that
// runs until the account's money is spent, the calls let go and the order
// archived. At every step the order's sums, its stored text and its history
// must agree with what the office booked and the balance it left.
#include "blank/blank_message.h"
#include "host/exchange.h"
#include "host/scenario.h"
#include "order_office.h"

#include <chrono>
#include <sstream>

namespace kv::testing {
namespace {

constexpr std::uint32_t kSession = 0x601;
constexpr std::int32_t kOperator = 7;
constexpr std::int32_t kChannelA = 3;
constexpr std::int32_t kChannelB = 4;
constexpr std::int32_t kSideAKind = 2;
const std::uint32_t kExecuteCommand = plugin::ToCode(plugin::RequestCode::rqBlankExecute);
const std::uint32_t kArchiveCommand =
    plugin::ToCode(plugin::RequestCode::rqBlankArchive); // how the office marks a charge of the paying side
const Money kOpeningBalance = Units(100'000);            // 10.00

// The exchange's messages go to the one order, as the frame routes them.
class OrderLine : public host::BlankLine {
public:
    bool SendToBlank(std::uint32_t hostRef, std::uint32_t code, ByteRecord* message, std::string_view,
                     bool) override {
        if (!Order || hostRef != HostRef) return false;
        std::int32_t result = 0;
        return blank::RunBlankMessage(*Order, code, message ? message->data() : nullptr, &result);
    }
    std::uint32_t HostRef = 0;
    std::shared_ptr<PaidOrder> Order;
};

class OrderWholeLife : public OrderOffice {
protected:
    OrderWholeLife()
        : Exchange(S.Office(), Line, Transcript,
                   {[] { return platform::now(); },
                    [this](std::int64_t ms) { Clock.advance(std::chrono::milliseconds(ms)); }}) {
        S.Office().NumberParams[1] = kOperator;
        S.Office().CurrentSession = kSession;
        S.Office().Sessions[kSession];
        S.Office().Directory.Currencies = {{3, std::string("Рубль"_w)}};
        S.Office().Directory.InputZones = {{7, std::string("Москва"_w)}};
        Payer().Balance = kOpeningBalance;
        // The office knows the number side A is called back at as the payer's.
        S.Office().Tariff.Callers.push_back({"84951234567", "4951234567", 7, "4951234567"});
        // Both sides are called on long-distance channels, which the order keeps
        // while they ring.
        for (const std::int32_t channel : {kChannelA, kChannelB})
            S.Office().ChannelInfo[{channel, 2}] = std::string("МГЛ"_w);
        const std::uint32_t handle =
            S.Frame.Manager().CreateBlank(Class, kHostRef, kSession, kTarLow, kTarHigh, nullptr, 0);
        Order = std::static_pointer_cast<PaidOrder>(S.Frame.Manager().FindBlank(handle));
        Line.HostRef = kHostRef;
        Line.Order = Order;
    }

    // What the office booked on the paying account, by side; a side's
    // closed charges and its running one apart.
    struct Books {
        Money ClosedA, ClosedB, RunningA, RunningB;
        Money All() const { return ClosedA + ClosedB + RunningA + RunningB; }
    };
    Books Booked() const {
        Books books;
        for (const host::TarCharge& c : S.Host.GetOffice().Tariff.Charges) {
            const bool sideA = c.SideKind == kSideAKind;
            (c.Finished ? (sideA ? books.ClosedA : books.ClosedB)
                        : (sideA ? books.RunningA : books.RunningB)) += c.Booked;
        }
        return books;
    }

    // The order's sums against the office's books, its ledger and the balance.
    void ExpectSumsAgreeWithTheOffice(std::string_view step) {
        SCOPED_TRACE(step);
        const Books books = Booked();
        EXPECT_EQ(Ledger(), books.All());
        EXPECT_EQ(kOpeningBalance - Payer().Balance, books.All());
        EXPECT_GE(Payer().Balance, Money()) << "a debit account was overdrawn";
        EXPECT_EQ(Order->GetSummA(), books.ClosedA);
        EXPECT_EQ(Order->GetSummB(), books.ClosedB);
        EXPECT_EQ(Order->GetServiceA() ? Order->GetServiceA()->GetBookedSum() : Money(), books.RunningA);
        EXPECT_EQ(Order->GetServiceB() ? Order->GetServiceB()->GetBookedSum() : Money(), books.RunningB);
        EXPECT_EQ(Order->GetTotalCost(), books.All());
        // The stored text carries the closed sums only, and none while they are 0.
        const auto storedSum = [](Money sum) { return sum > Money() ? moneyToText(sum) : "(none)"; };
        EXPECT_EQ(Stored("24"), storedSum(books.ClosedA));
        EXPECT_EQ(Stored("25"), storedSum(books.ClosedB));
        EXPECT_EQ(Stored("23"), storedSum(Order->GetFullSumm()));
    }

    // The stored text's value of a key, "(none)" when it is left out.
    std::string Stored(std::string_view key) {
        const std::string text = Order->SaveToText();
        const auto value = host::StoredValue(text, key);
        return value ? std::string(*value) : "(none)";
    }
    static std::string Amount(Money sum) { return moneyToText(sum); }

    std::vector<std::string> History() const {
        std::vector<std::string> lines;
        double time = 0;
        std::string text;
        for (int i = 0; Order->GetHistory().Get(i, time, text); ++i)
            lines.push_back(text);
        return lines;
    }
    void Step(std::optional<std::string> error) { ASSERT_EQ(error, std::nullopt) << Transcript.str(); }
    host::Call& CallNamed(const std::string& id) { return S.Office().Calls.at(*Exchange.Handle(id)); }

    std::ostringstream Transcript;
    OrderLine Line;
    host::Exchange Exchange;
};

TEST_F(OrderWholeLife, FromCreationToArchiveTheOrdersMoneyIsTheOfficesAtEveryStep) {
    // Created: in service, nothing booked, nothing stored of money.
    EXPECT_EQ(Order->GetStatus(), blank::stInService);
    EXPECT_EQ(History(), std::vector<std::string>{std::string("Создан оператором 7"_w)});
    ExpectSumsAgreeWithTheOffice("created");
    EXPECT_EQ(Stored("99.-1"), "2");
    for (const char* key : {"22", "23", "24", "25"})
        EXPECT_EQ(Stored(key), "(none)") << key;

    // Both parties and a service (W1, 0.50) ordered; still nothing booked.
    Clock.advance(std::chrono::minutes(1));
    Order->SetLocPhones("84951234567");
    Order->SetDestPhones("88121234567");
    ASSERT_TRUE(Order->SetServices("W1"));
    ExpectSumsAgreeWithTheOffice("services ordered");
    EXPECT_EQ(Stored("16"), "W1");

    // Executed: the host is told; until the calls come the account is only viewed
    // again, but fixed to the order.
    ASSERT_TRUE(Order->Execute()) << Order->GetLastError();
    EXPECT_EQ(S.Office().Blanks[kHostRef].Commands, std::vector<std::uint32_t>{kExecuteCommand});
    EXPECT_EQ(Order->GetAccountFixed(), 1);
    ExpectSumsAgreeWithTheOffice("executed");

    // The exchange calls both sides back and puts them through: each side's
    // charge opens, nothing is booked yet.
    Step(Exchange.Ring("a", 'A', "84951234567", false));
    Step(Exchange.Attach("a", kHostRef));
    Step(Exchange.Dial("a", kChannelA, false));
    Step(Exchange.PutThrough("a"));
    EXPECT_EQ(CallNamed("a").State, host::CallStates::kAnswered) << Order->GetLastError();
    Step(Exchange.Ring("b", 'B', "88121234567", false));
    Step(Exchange.Attach("b", kHostRef));
    Step(Exchange.Dial("b", kChannelB, false));
    Step(Exchange.PutThrough("b"));
    EXPECT_EQ(CallNamed("b").State, host::CallStates::kAnswered);
    ASSERT_TRUE(Order->GetServiceA() && Order->GetServiceB());
    ExpectSumsAgreeWithTheOffice("put through");

    // Connected: both charges start, side B's with the service.
    Step(Exchange.Connect({"a", "b"}));
    const host::Connection* connection = Exchange.ConnectionOf(kHostRef);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->State, plugin::csConnected);
    EXPECT_TRUE(Order->GetServiceA()->IsRunning());
    EXPECT_TRUE(Order->GetServiceB()->IsRunning());
    ExpectSumsAgreeWithTheOffice("connected");

    // Ninety seconds of talk: the minute's event and the periodic updates book.
    Step(Exchange.Talk(kHostRef, 90));
    EXPECT_EQ(Order->GetTalkDuration(), 90);
    EXPECT_GT(Ledger(), Units(5'000));
    ExpectSumsAgreeWithTheOffice("90 s talked");
    EXPECT_EQ(Stored("22"), "90");

    // Until the money is spent: the order's allowed duration is reached, the
    // talk ends because the money ran out (kind 3): call A is told (state 9)
    // and the outgoing call B is released, which breaks the connection.
    Step(Exchange.Talk(kHostRef, std::nullopt));
    // 10.00 less the service pay 240 s: 4.80 on side B by the second and four
    // started minutes at 1.00 on side A; a second more would start a fifth.
    const std::int32_t talked = Order->GetTalkDuration();
    EXPECT_EQ(talked, 240);
    EXPECT_EQ(Ledger(), Units(93'000));
    std::int32_t error = 0;
    EXPECT_EQ(Order->GetMaxDuration(error), talked);
    EXPECT_EQ(CallNamed("a").State, host::CallStates::kOutOfMoney);
    EXPECT_EQ(CallNamed("b").State, host::CallStates::kNoLine);
    EXPECT_EQ(Exchange.ConnectionOf(kHostRef)->State, plugin::csReleased);
    ExpectSumsAgreeWithTheOffice("money spent");
    EXPECT_EQ(Stored("22"), std::to_string(talked));

    // The office lets the calls go: each side's charge closes into its sum.
    Step(Exchange.Release("a"));
    Step(Exchange.Release("b"));
    EXPECT_EQ(Order->GetServiceA(), nullptr);
    EXPECT_EQ(Order->GetServiceB(), nullptr);
    ExpectSumsAgreeWithTheOffice("released");
    const Money beforeArchive = Ledger();

    // Archived a minute later: nothing more is booked, the order keeps what it cost.
    Clock.advance(std::chrono::minutes(1));
    ASSERT_TRUE(Order->CanArchive());
    ASSERT_TRUE(Order->Archive(false)) << Order->GetLastError();
    EXPECT_EQ(Order->GetStatus(), blank::stArchived);
    EXPECT_EQ(S.Office().Blanks[kHostRef].Commands,
              (std::vector<std::uint32_t>{kExecuteCommand, kArchiveCommand}));
    ExpectSumsAgreeWithTheOffice("archived");
    EXPECT_EQ(Ledger(), beforeArchive);
    EXPECT_EQ(Order->GetFullSumm(), Ledger());
    EXPECT_EQ(Stored("99.-1"), "5");
    EXPECT_EQ(Stored("23"), Amount(Ledger()));
    EXPECT_EQ(Stored("24"), Amount(Order->GetSummA()));
    EXPECT_EQ(Stored("25"), Amount(Order->GetSummB()));
    EXPECT_EQ(Stored("22"), std::to_string(talked));
    // In time order: the calls attached before they were dialled, call B
    // detached after the order released it, call A still on its channel.
    const std::string attached("Присоединен вызов [Канал=-1,АОН=]"_w);
    EXPECT_EQ(History(), (std::vector<std::string>{std::string("Создан оператором 7"_w), attached, attached,
                                                   std::string("Отсоединен вызов [Канал=-1,АОН=]"_w),
                                                   std::string("Отсоединен вызов [Канал=3,АОН=]"_w),
                                                   std::string("Архивирован"_w)}));
}

} // namespace
} // namespace kv::testing
