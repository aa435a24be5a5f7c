// The call-order blank's services and notes: what the account allows, the
// choice with its money re-check, and the priority and flags derived.
#include "order_office.h"

#include <chrono>

namespace kv::testing {
namespace {

// Covers how an order's items are filtered, changed and ranked. Refreshing the account fills the
// allowed list, where each item packs a code, a priority and flags; the code sorts it into
// services or notes, and the priority decides which chosen service names the order. SetServices
// and SetSLNotes test a new choice with the office and put the old one back when it is refused.
class OrderItems : public OrderOffice {
protected:
    // The packed value of an allowed item.
    static std::int64_t Packed(std::int64_t code, std::int64_t priority, std::int64_t flags) {
        // Priority and flags have 8 bits each, so values outside 0 to 255 would spill into the
        // neighbouring field. Packed(105, 7, 1) is 105 * 65536 + 7 * 256 + 1 = 6883073.
        return code << 16 | priority << 8 | flags;
    }
    void Allow(const std::string& name, std::int64_t packed) {
        // This changes the order's own list only; the office needs a priced item of the same name,
        // or it refuses the choice.
        StringList& allowed = *Order->GetAllowedItems();
        if (const auto index = allowed.indexOf(name))
            allowed.setInteger(*index, packed);
        else
            allowed.add(name, packed);
    }
    std::vector<std::string> Lines(const StringList& list) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < list.count(); ++i)
            lines.push_back(list[i]);
        return lines;
    }
};

TEST_F(OrderItems, ItemCodesSortTheAllowedItemsIntoServicesAndNotes) {
    host::Tariffication& t = S.Office().Tariff;
    // The codes sit on both sides of each limit: 16 to 999 are services, 1000 to 1999 are notes,
    // and 15 and 2000 are allowed but are neither.
    t.Items = {{15, "C15", "", Units(1), {}},     {16, "C16", "", Units(1), {}},
               {999, "C999", "", Units(1), {}},   {1000, "C1000", "", Units(1), {}},
               {1999, "C1999", "", Units(1), {}}, {2000, "C2000", "", Units(1), {}}};
    StringList services;
    StringList notes;
    services.add("stale");
    EXPECT_EQ(Order->GetAllowedServices(services), 0); // no account yet
    EXPECT_TRUE(services.empty());

    ASSERT_TRUE(Order->RefreshAccount(false));
    EXPECT_EQ(Order->GetAllowedItems()->count(), 6u);
    EXPECT_EQ(Order->GetAllowedServices(services), 2);
    EXPECT_EQ(Lines(services), (std::vector<std::string>{"C16", "C999"}));
    EXPECT_EQ(Order->GetAllowedNotes(notes), 2);
    EXPECT_EQ(Lines(notes), (std::vector<std::string>{"C1000", "C1999"}));
}

TEST_F(OrderItems, ReconcilingKeepsOnlyWhatTheAccountAllowsInTheChosenOrder) {
    ReadyToTalk();
    ASSERT_TRUE(Order->SetServices("X3,W1,Z9"));
    ASSERT_TRUE(Order->SetSLNotes("X3,N2,W1"));
    // X3 is not for this payment type; a service is no note.
    Order->ReconcileItems();
    EXPECT_EQ(Order->GetServices(), "W1,Z9");
    EXPECT_EQ(Order->GetSLNotes(), "N2");

    // Without an account nothing is allowed, and nothing chosen is dropped.
    auto closed = std::static_pointer_cast<PaidOrder>(Class.Create(kHostRef, 0, kTarHigh, kTarLow));
    closed->SetServices("X3,W1");
    // Planted by hand to show that reconciling without an account empties the allowed list yet
    // leaves the choice alone.
    closed->GetAllowedItems()->add("W1", Packed(100, 0, 0));
    closed->ReconcileItems();
    EXPECT_TRUE(closed->GetAllowedItems()->empty());
    EXPECT_EQ(closed->GetServices(), "X3,W1");
}

TEST_F(OrderItems, TheFirstItemOfHighestPriorityNamesTheOrder) {
    ReadyToTalk();
    S.Office().Tariff.Items.push_back({103, "A", "", Units(100), {}});
    S.Office().Tariff.Items.push_back({104, "B", "", Units(100), {}});
    S.Office().Tariff.Items.push_back({105, "C", "", Units(100), {}});
    S.Office().Tariff.Items.push_back({106, "D", "", Units(100), {}});
    Allow("A", Packed(103, 5, 0));
    Allow("B", Packed(104, 5, 0));
    Allow("C", Packed(105, 7, 1));
    Allow("D", Packed(106, 0, 0));
    struct Case {
        const char* Services;
        const char* Name;
        std::int32_t Priority;
        std::int32_t Flags;
    };
    // The priority stays when no item has one.
    for (const Case& c : {Case{"A,B,C", "C", 7, 1}, Case{"A,B", "A", 5, 0}, Case{"D,B,A", "B", 5, 0},
                          Case{"D", "", 5, 0}, Case{"D,C", "C", 7, 1}, Case{"", "", 7, 0}}) {
        // The cases share one order and depend on their sequence: D has priority 0, so the 5 of
        // the case before stays, and the empty choice keeps C's 7. At equal priority the earlier
        // item wins, as B does in D,B,A.
        ASSERT_TRUE(Order->SetServices(c.Services)) << c.Services;
        EXPECT_EQ(Order->GetPriorService(), c.Name) << c.Services;
        EXPECT_EQ(Order->GetPriorServValue(), c.Priority) << c.Services;
        EXPECT_EQ(Order->GetServFlagsValue(), c.Flags) << c.Services;
        EXPECT_EQ(Order->GetServiceFlag(), c.Flags & 1) << c.Services;
        EXPECT_EQ(Order->GetColumnText(1), c.Name) << c.Services;
    }
    std::int32_t flags = 99;
    // Lookup ignores case. An unknown item gives -1 and leaves the caller's flags untouched, so
    // check the result before using them.
    EXPECT_EQ(Order->ItemPriority("c", flags), 7);
    EXPECT_EQ(flags, 1);
    flags = 99;
    EXPECT_EQ(Order->ItemPriority("Q", flags), -1);
    EXPECT_EQ(flags, 99);
    EXPECT_EQ(Order->GetColumnText(2), std::string(3, '\0'));
}

TEST_F(OrderItems, TheSameItemsInAnotherOrderAreNoChange) {
    ReadyToTalk();
    ASSERT_TRUE(Order->SetServices("W1,Z9,W1"));
    const auto asked = Service(80).size();
    // Case, spaces and order do not count, but repeats do: both lists hold W1 twice and Z9 once.
    // The stored text stays and no request 80 goes out.
    EXPECT_TRUE(Order->SetServices("z9, W1,w1"));
    EXPECT_EQ(Order->GetServices(), "W1,Z9,W1");
    EXPECT_EQ(Service(80).size(), asked);
    // One W1 fewer is a change.
    EXPECT_TRUE(Order->SetServices("Z9,W1"));
    EXPECT_EQ(Order->GetServices(), "Z9,W1");
}

TEST_F(OrderItems, AChangeTheRunningChargeCannotPayIsQuietlyUndone) {
    ReadyToTalk();
    ASSERT_TRUE(Order->SetServices("W1"));
    ASSERT_TRUE(Order->CheckServicesMoney());
    Clock.advance(std::chrono::seconds(60));
    Order->SetTalkDuration(60);
    Order->UpdateServices();
    const auto messages = Messages().size();

    EXPECT_FALSE(Order->SetServices("W1,Z9")); // 1000.00 on a 100.00 account
    EXPECT_EQ(Order->GetServices(), "W1");
    EXPECT_EQ(Order->GetServiceB()->GetItems(), "W1");
    const host::TarCharge& charge = ChargeOf(1);
    EXPECT_EQ(charge.Items, "W1");
    // W1's 0.50 and 60 seconds at 0.02 make 1.70; nothing of Z9 may stay booked once the change is
    // undone.
    EXPECT_EQ(charge.Booked, Units(5'000 + 12'000));
    EXPECT_EQ(Messages().size(), messages);

    EXPECT_TRUE(Order->SetSLNotes("N2"));
    EXPECT_EQ(Order->GetSLNotes(), "N2");
    EXPECT_EQ(charge.Items, "N2,W1");
    EXPECT_EQ(Order->GetTotalCost(), Units(5'000 + 12'500 + 12'000));
    EXPECT_EQ(Order->GetTotalCost(), LedgerOf(1));
}

TEST_F(OrderItems, AChangeThatLeavesNoTalkWithAnErrorIsUndoneAndShown) {
    ReadyToTalk();
    ASSERT_TRUE(Order->SetServices("W1"));
    Allow("Q7", 300LL << 16); // allowed, but the office has no price for it
    EXPECT_FALSE(Order->SetServices("W1,Q7"));
    // An office error undoes the choice too, but with a message, unlike the quiet undo on a
    // running charge.
    EXPECT_EQ(Order->GetServices(), "W1");
    EXPECT_EQ(Order->GetLastError(), "Нет услуги"_w);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Нет услуги"_w);

    // No talk time without an error is no refusal: the account decides at
    // the talk.
    Payer().Balance = Units(1'000);
    // The balance of 0.10 cannot cover W1 and N2 at 1.75, yet the choice stands because the office
    // reports no error.
    EXPECT_TRUE(Order->SetSLNotes("N2"));
    EXPECT_EQ(Order->GetSLNotes(), "N2");
}

} // namespace
} // namespace kv::testing
