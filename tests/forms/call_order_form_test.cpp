// The call-order form over a credit enquiry of the simulated office: what
// it shows of the blank and writes back, which fields the order's state
// leaves open, the cost and longest-talk lines, the print item, duplicating,
// focusing a field of a kind, and the hot keys of its captions.
#include "forms/call_order_form_fixture.h"
#include "forms/order_duration_text.h"
#include "platform/clock.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace kv::testing {
namespace {

using host::RequestCode;

// Drives one call-order form through the simulated screen and office, and compares its controls
// with the order bound to it. A test prepares a blank and the office records behind it, hands the
// blank to the form with ShowForm or BindBlank, then reads the controls or edits them and calls
// CommitInput. Captions and field states are worked out at binding, so the arranging comes first;
// a later change to the blank shows after UpdateEnabling, RefreshForm or a return to the main
// page. Table loops reuse the same form and office, so they reset what a case changed and unbind
// with BindBlank(nullptr) before the next one.
class CallOrderForm : public CallOrderFormOffice {
protected:
    // Typing only queues the key; the jump has happened by the time this returns because the queue
    // is delivered here.
    void Alt(char typed) {
        Screen.typeAlt(typed);
        Screen.deliverInput();
    }
};

TEST_F(CallOrderForm, LoadingShowsTheOrdersFieldsWithNothingModified) {
    Enquiry = Priced();
    Enquiry->SetCliPhone(kPayer);
    Enquiry->SetDestPlace("ПЕТЕРБУРГ"_w);
    Enquiry->SetDestCode("812");
    Enquiry->SetDestName("ПЕТРОВ"_w);
    Enquiry->SetDestAddress("НЕВСКИЙ 1"_w);
    Enquiry->SetLocName("ИВАНОВ"_w);
    ASSERT_TRUE(Enquiry->SetServices("W1,N2"));
    Enquiry->SetNotes("позвонить\r\nвечером"_w);
    Enquiry->SetProcTime(At(2024, 3, 7, 14, 5, 0));
    // 125 seconds split into 2 * 60 + 5 and pad to "  2м. 5с."; the talk's 65 seconds read 1:05,
    // and its start drops the 30 seconds when shown as 14:06.
    Enquiry->SetOrderDuration(125);
    Enquiry->SetTalkDuration(65);
    Enquiry->SetTalkStart(At(2024, 3, 7, 14, 6, 30));
    S.Office().Directory.InputZones = {{7, std::string("Москва"_w)}};
    Enquiry->ShowForm(0);

    EXPECT_EQ(Form->lblNOrder->Caption(), "4217");
    EXPECT_EQ(Form->edCategType->Text(), "") << "no category names in this module";
    EXPECT_EQ(Form->edDestPlace->Text(), "ПЕТЕРБУРГ"_w);
    EXPECT_EQ(Form->edDestCode->Text(), "812");
    EXPECT_EQ(Form->edDestName->Text(), "ПЕТРОВ"_w);
    EXPECT_EQ(Form->edDestAddress->Text(), "НЕВСКИЙ 1"_w);
    EXPECT_EQ(Form->edLocPhones->Text(), kPayer);
    EXPECT_EQ(Form->edLocName->Text(), "ИВАНОВ"_w);
    // The caption is a fixed lead, the zone's name and a tail of 60 dashes whatever the name's
    // length.
    EXPECT_EQ(Form->lblCallingParty->Caption(), std::string("--Вызывающая сторона----"_w) +
                                                    std::string(Enquiry->GetInputZoneName()) +
                                                    std::string(60, '-'));
    EXPECT_EQ(Form->meOrderDate->Text(), "07.03.2024");
    EXPECT_EQ(Form->meOrderTime->Text(), "14:05");
    EXPECT_EQ(Form->meZakDur->Text(), "  2м. 5с."_w);
    // The blank keeps its services as one comma-separated text, which becomes one list item per
    // code, in the stored order.
    EXPECT_EQ(Form->lbxServices->Items, (std::vector<std::string>{"W1", "N2"}));
    EXPECT_EQ(Form->lbxServices->ItemIndex(), -1) << "not focused: no selection";
    EXPECT_EQ(Form->mmNotes->Text(), "позвонить\r\nвечером"_w);
    EXPECT_EQ(Form->lblTalkInfo->Caption(), "  Разговор    1:05с."_w);
    EXPECT_EQ(Form->lblTalkDate->Caption(), "07.03.2024 14:06");
    EXPECT_EQ(Form->GetInfoPanelText(), Enquiry->GetInfoText());
    // Text put in by loading must not count as the operator's edit, so the flag has to be clear on
    // each of these after binding.
    for (const TEdit* edit :
         {static_cast<const TEdit*>(Form->edDestPlace), static_cast<const TEdit*>(Form->mmNotes),
          static_cast<const TEdit*>(Form->meZakDur)})
        EXPECT_FALSE(edit->Modified) << edit->Name();
}

TEST_F(CallOrderForm, TheCallingSideWithoutAnInputZoneShowsQuestionMarks) {
    S.Office().Blanks[kHostRef].InputZone = -1;
    const auto enquiry = Make(-1, -1); // no tariff session: the stored zone, none
    enquiry->ShowForm(0);
    EXPECT_EQ(Form->lblCallingParty->Caption(),
              std::string("--Вызывающая сторона----???"_w) + std::string(60, '-'));
}

// A list box keeps its place over a reload, clamped to its new items, and
// shows it only while it has the focus.
TEST_F(CallOrderForm, AReloadedListShowsItsSelectionOnlyWhileFocused) {
    Enquiry = Priced();
    Enquiry->SetCliPhone(kPayer);
    ASSERT_TRUE(Enquiry->SetServices("W1,N2"));
    ASSERT_TRUE(Enquiry->SetSLNotes("W1"));
    Enquiry->ShowForm(0);
    ASSERT_TRUE(Form->lbxServices->SetFocus());
    // Index 1 is the second service. Once the reload leaves a single item, that place no longer
    // exists and falls back to 0.
    Form->lbxServices->SetItemIndex(1);
    // This list gets a selection without having the focus, so the reload has something to hide.
    Form->lbxSLNotes->SetItemIndex(0);

    ASSERT_TRUE(Enquiry->SetServices("W1"));
    Enquiry->RefreshForm();
    EXPECT_EQ(Form->lbxServices->ItemIndex(), 0) << "clamped to the one item left";
    EXPECT_EQ(Form->lbxSLNotes->ItemIndex(), -1) << "items, but no focus";
    EXPECT_EQ(Form->lbxSLNotes->Items.size(), 1u);
}

// The duration field holds three places of minutes; every duration reads
// back as it was loaded, and a typed one as typed.
TEST_F(CallOrderForm, TheDurationFieldReadsBackTheDurationItShows) {
    struct Case {
        std::int32_t Seconds;
        const char* Shown;
    };
    // -1 stands for no duration and shows empty places, unlike 0, which shows zeros. 59999 = 999 *
    // 60 + 59 is the longest duration the three minute places can express; 60000 would need 1000
    // minutes, so it and anything longer show the same top text.
    const Case cases[] = {
        {-1, "   м.  с."},    {0, "  0м. 0с."},     {125, "  2м. 5с."},
        {59999, "999м.59с."}, {60000, "999м.59с."}, {7'200'000, "999м.59с."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seconds);
        const auto enquiry = Make();
        enquiry->SetOrderDuration(c.Seconds);
        Form->BindBlank(enquiry.get());
        EXPECT_EQ(Form->meZakDur->Text(), cp1251::fromUtf8(c.Shown));
        // Three places of minutes, two of seconds and the two-character marks after each make 9;
        // in cp1251 a Cyrillic letter is one byte, so size() counts characters.
        EXPECT_EQ(Form->meZakDur->Text().size(), 9u);
        // Outside this range the text cannot give the number back: 60000 is shown as 999м.59с.,
        // which parses as 59999.
        if (c.Seconds >= 0 && c.Seconds < 60000) {
            EXPECT_EQ(forms::ParseOrderDurationText(Form->meZakDur->Text()), c.Seconds) << "the field alone";
        }
        // Nothing was typed, so the commit has to keep the stored number instead of the displayed
        // one: 7200000 must not shrink to 59999.
        Form->CommitInput();
        EXPECT_EQ(enquiry->GetOrderDuration(), c.Seconds);

        // A real entry replaces even a duration too long for the field: 3 * 60 + 20 = 200.
        Form->meZakDur->SetText("  3м.20с."_w);
        Form->CommitInput();
        EXPECT_EQ(enquiry->GetOrderDuration(), 200);
        // Lets the enquiry go before its pointer leaves scope at the end of the iteration.
        Form->BindBlank(nullptr);
    }
}

// The duration committed: the one entered when it covers the talk held, none
// only before any talk, else the stored one stays.
TEST_F(CallOrderForm, CommittingADurationShorterThanTheTalkKeepsTheStoredOne) {
    struct Case {
        std::int32_t Talk;
        const char* Entered;
        std::int32_t Stored;
    };
    // With a talk of 100 seconds, 2м. 0с. (120) and the exact 1м.40с. (100) are accepted, while
    // 1м. 0с. (60) is refused. An emptied field over a stored 500 becomes 0 without a talk and is
    // ignored after one.
    const Case cases[] = {
        {0, "  1м. 0с.", 60},    {100, "  2м. 0с.", 120}, {100, "  1м.40с.", 100},
        {100, "  1м. 0с.", 500}, {0, "   м.  с.", 0},     {100, "   м.  с.", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Entered) + " after a talk of " + std::to_string(c.Talk));
        const auto enquiry = Make();
        // 500 differs from every entered duration, so finding it afterwards proves that the entry
        // was refused.
        enquiry->SetOrderDuration(500);
        enquiry->SetTalkDuration(c.Talk);
        Form->BindBlank(enquiry.get());
        Form->meZakDur->SetText(cp1251::fromUtf8(c.Entered));
        Form->CommitInput();
        EXPECT_EQ(enquiry->GetOrderDuration(), c.Stored);
        Form->BindBlank(nullptr);
    }
}

TEST_F(CallOrderForm, CommittingWritesTheFieldsStraightIntoTheBlank) {
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    // Showing the form may already have sent requests; clearing them here leaves only those of the
    // commit to be counted.
    S.Host.ClearRequests();
    Form->edDestPlace->SetText("ТВЕРЬ"_w);
    Form->edDestCode->SetText("4822");
    Form->edDestPhones->SetText("  112233, 445566  ");
    Form->edDestName->SetText("СИДОРОВ"_w);
    Form->edDestAddress->SetText("ЛЕНИНА 2"_w);
    // The local phones are a separate value from the paying number set above, so this edit must
    // change GetLocPhones and leave GetCliPhone alone.
    Form->edLocPhones->SetText("7654321");
    Form->edLocName->SetText("ПЕТРОВА"_w);
    Form->mmNotes->SetText("заметка"_w);
    // An item that contains the separator has to be quoted when the list is joined, giving
    // N2,"a,b"; without the quotes it would read back as two services.
    Form->lbxServices->SetItems({"N2", "a,b"});
    Form->lbxSLNotes->SetItems({"W1"});
    // Date and time are two fields but one stored value, so the commit must combine them into
    // 09.04.2025 08:15.
    Form->meOrderDate->SetText("09.04.2025");
    Form->meOrderTime->SetText("08:15");
    Form->CommitInput();

    EXPECT_EQ(Enquiry->GetDestPlace(), "ТВЕРЬ"_w);
    EXPECT_EQ(Enquiry->GetDestCode(), "4822");
    EXPECT_EQ(Enquiry->GetDestPhones(), "112233, 445566") << "trimmed, not normalised";
    EXPECT_EQ(Enquiry->GetDestName(), "СИДОРОВ"_w);
    EXPECT_EQ(Enquiry->GetDestAddress(), "ЛЕНИНА 2"_w);
    EXPECT_EQ(Enquiry->GetLocPhones(), "7654321");
    EXPECT_EQ(Enquiry->GetLocName(), "ПЕТРОВА"_w);
    EXPECT_EQ(Enquiry->GetNotes(), "заметка"_w);
    EXPECT_EQ(Enquiry->GetServices(), "N2,\"a,b\"");
    EXPECT_EQ(Enquiry->GetSLNotes(), "W1");
    EXPECT_DOUBLE_EQ(Enquiry->GetProcTime(), At(2025, 4, 9, 8, 15, 0));
    EXPECT_EQ(Enquiry->GetInfoText(), Form->GetInfoPanelText());
    EXPECT_TRUE(S.Host.Requests().empty() || Count(RequestCode::rqService) == 0)
        << "no look-up, identification or money check ran";
    EXPECT_EQ(Enquiry->GetCliPhone(), kPayer) << "the account stays the one opened";
}

TEST_F(CallOrderForm, AnUnreadableDateOrTimeCommitsAsTodayOrNow) {
    // A time is a number of days: the whole part is the date and the fraction the time of day.
    // floor therefore gives today's midnight, and now - today the present time.
    const double now = platform::now();
    const double today = std::floor(now);
    struct Case {
        const char* Date;
        const char* Time;
        double Expected;
    };
    // Each field falls back on its own: a bad date becomes today and a bad time the present time,
    // while the readable one is kept. 31 February and 25:00 have the right shape but name no real
    // date or time. 08:15 is 8.25 hours, hence 8.25 / 24 of a day.
    const Case cases[] = {
        {"  .  .    ", "  :  ", now},
        {"31.02.2024", "25:00", now},
        {"  .  .    ", "08:15", today + 8.25 / 24},
        {"09.04.2025", "  :  ", At(2025, 4, 9, 0, 0, 0) + (now - today)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Date) + " " + c.Time);
        Enquiry->ShowForm(0);
        Form->meOrderDate->SetText(c.Date);
        Form->meOrderTime->SetText(c.Time);
        Form->CommitInput();
        // The tolerance of 1e-6 of a day is about 0.09 seconds, so the clock may hardly move
        // between the reading above and the commit.
        EXPECT_NEAR(Enquiry->GetProcTime(), c.Expected, 1e-6);
        Form->BindBlank(nullptr);
    }
}

TEST_F(CallOrderForm, TheEmptyFormShowsTodayAndNothingElse) {
    // Gives the field some text first, so that finding it empty later shows that it was cleared.
    Enquiry->SetDestPlace("X");
    Enquiry->ShowForm(0);
    Form->ShowBlankText(nullptr, 0);
    EXPECT_EQ(Form->edDestPlace->Text(), "");
    // The expected date and time are literals, so this test depends on the clock standing at
    // 05.03.2024 10:20.
    EXPECT_EQ(Form->meOrderDate->Text(), "05.03.2024");
    EXPECT_EQ(Form->meOrderTime->Text(), "10:20");
    EXPECT_EQ(Form->meZakDur->Text(), "   м.  с."_w);
    EXPECT_TRUE(Form->lbxServices->Items.empty());
    EXPECT_EQ(Form->edFullSumm->Text(), "");
}

// The sum: money booked in red, else what the talk would cost in green, else
// the fixed sum in the colour it had.
TEST_F(CallOrderForm, TheSumShowsBookedMoneyRedAndExpectedMoneyGreen) {
    struct Case {
        const char* What;
        Money Total;
        Money Display;
        bool Dials;
        const char* Shown;
        winsys::Color Color;
    };
    // A colour neither cost branch uses, so seeing it again proves that the fixed sum left the
    // font alone.
    const winsys::Color before{0x123456};
    // 10000 units make one rouble: 25000 shows as 2.50, 12345 is cut to 1.23, and the fixed 7500
    // gives 0.75. The booked case also has an expected cost, which must lose to the booked one. An
    // expected cost below zero shows as 0.00 and is still green.
    const Case cases[] = {
        {"booked", Units(25'000), Units(1), true, "2.50", winsys::colors::kRed},
        {"expected", Money(), Units(12'345), true, "1.23", winsys::Color{0x008000}},
        {"expected below zero", Money(), Units(-5), true, "0.00", winsys::Color{0x008000}},
        {"nothing dialled", Money(), Units(12'345), false, "0.75", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto blank = Priced();
        blank->TotalCost = c.Total;
        blank->DisplayCost = c.Display;
        blank->SetFullSumm(Units(7'500));
        if (!c.Dials) blank->SetDestPhones("");
        // The form is shared by the cases, so the colour left by the previous one has to be
        // replaced before binding.
        Form->edFullSumm->SetFontColor(before);
        Form->BindBlank(blank.get());
        EXPECT_EQ(Form->edFullSumm->Text(), c.Shown);
        EXPECT_EQ(Form->edFullSumm->Font().color, c.Color);
        EXPECT_TRUE(Form->edFullSumm->ReadOnly());
        Form->BindBlank(nullptr);
    }
}

TEST_F(CallOrderForm, TheOrdersCostShowsOneAmountOrSideBAndTheTotal) {
    struct Case {
        Money B;
        Money All;
        const char* Caption;
    };
    const Case cases[] = {
        {Units(12'500), Units(12'500), " Стоим.заказа: 1.25 (руб.). "},
        {Units(12'500), Units(30'000), " Стоим.заказа: 1.25/3.00 (руб.). "},
        {Units(12'500), Units(-10'000), " Стоим.заказа: 1.25/??? (руб.). "},
        {Units(-10'000), Units(-10'000), " Стоим.заказа: ??? (). "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        const auto blank = Priced();
        blank->CostB = c.B;
        blank->CostAll = c.All;
        Form->BindBlank(blank.get());
        EXPECT_EQ(Form->lblOrderPayment->Caption(), cp1251::fromUtf8(c.Caption));
        Form->BindBlank(nullptr);
    }
}

TEST_F(CallOrderForm, TheLongestTalkIsRedWhenNothingCanBeTalkedAndUnlimitedAboveTheBound) {
    struct Case {
        std::int32_t Seconds;
        const char* Caption;
        bool Alarm;
    };
    // 2147483644 = 35791394 * 60 + 4 is the last value written as minutes and seconds; one second
    // more turns the text into "неогр.". Zero and negative values both read 0:00 and raise the
    // alarm colours, so -7 never reaches the caption.
    const Case cases[] = {
        {125, " Макс.длит.:    2:05с.", false},     {0, " Макс.длит.:    0:00с.", true},
        {-7, " Макс.длит.:    0:00с.", true},       {2147483644, " Макс.длит.: 35791394:04с.", false},
        {2147483645, " Макс.длит.: неогр.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seconds);
        const auto blank = Priced();
        blank->MaxDuration = c.Seconds;
        Form->BindBlank(blank.get());
        EXPECT_EQ(Form->lblMaxDuration->Caption(), cp1251::fromUtf8(c.Caption));
        EXPECT_EQ(Form->lblMaxDuration->EffectiveColor(),
                  c.Alarm ? winsys::colors::kRed : winsys::Color{0xFFFFB0});
        EXPECT_EQ(Form->lblMaxDuration->Font().color,
                  c.Alarm ? winsys::colors::kWhite : winsys::colors::kBlack);
        Form->BindBlank(nullptr);
    }
}

// The cost lines need an order that can be executed and has a number to
// dial; a label folded to one pixel computes nothing.
TEST_F(CallOrderForm, TheCostLinesStayEmptyWhenTheyCannotOrNeedNotBeComputed) {
    struct Case {
        const char* What;
        bool Executable;
        bool Dials;
        bool Folded;
    };
    // Each case breaks just one condition and leaves the other two met, so an empty caption can be
    // put down to that condition.
    const Case cases[] = {
        {"not executable", false, true, false},
        {"nothing dialled", true, false, false},
        {"folded away", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto blank = Priced();
        blank->Executable = c.Executable;
        if (!c.Dials) blank->SetDestPhones("");
        // The height is set in every case, because the labels outlive the case and would otherwise
        // stay folded. It must precede the binding, which is when the captions are computed.
        for (toolkit::TLabel* label : {Form->lblOrderPayment, Form->lblMaxDuration})
            label->SetBounds(label->Left(), label->Top(), label->Width(), c.Folded ? 1 : 16);
        Form->BindBlank(blank.get());
        EXPECT_EQ(Form->lblOrderPayment->Caption(), "");
        EXPECT_EQ(Form->lblMaxDuration->Caption(), "");
        Form->BindBlank(nullptr);
    }
}

// What the order's state leaves the operator to change.
TEST_F(CallOrderForm, TheFieldStatesFollowTheTalkTheCallsAndTheMoney) {
    // Static, so the callB lambda can name it although it captures only this.
    static constexpr std::uint32_t kCallB = 0x6602;
    struct Case {
        const char* What;
        std::function<void(tPricedEnquiry&)> Arrange;
        // Place stands for both the place and the code, DateTime for both of those fields, and
        // Lists for both list boxes. The two Writable columns test the read-only flag, as the
        // phone fields are locked that way and not by being disabled.
        bool Category, Place, PhonesWritable, LocWritable, DateTime, Duration, Lists;
    };
    // The call is attached first and its record adjusted afterwards, so the line state and
    // direction given here are the ones the form sees.
    const auto callB = [this](bool incoming, plugin::tLineState line, bool special) {
        AttachCall('B', kCallB, "88121234567");
        host::Call& call = S.Office().Calls[kCallB];
        call.Incoming = incoming;
        call.LineState = line;
        if (special) {
            call.DialAddress = plugin::tDialAddress::Template();
            call.DialAddress->SetSpecial(true);
        }
    };
    // Links the order to a connection record and sets that record's state; the loop clears the
    // link again before each case.
    const auto connection = [this](std::int32_t state) {
        S.Office().Blanks[kHostRef].Connection = 0x4401;
        S.Office().Connections[0x4401].State = state;
    };
    // A talk closes all but the duration and the lists, and booked money only the date and time. A
    // cost on side B closes the place and both phone fields. Any connection closes the local
    // phones; one not yet released closes the date and time too, and connected sides also the
    // duration and lists. An outgoing B call locks its number, and the place as well while on the
    // line, but a special number or an incoming call locks nothing.
    const Case cases[] = {
        {"fresh, with an account", [](tPricedEnquiry&) {}, true, true, true, true, true, true, true},
        {"released connection", [&](tPricedEnquiry&) { connection(plugin::csReleased); }, true, true, true,
         false, true, true, true},
        {"connected sides", [&](tPricedEnquiry&) { connection(plugin::csConnected); }, true, true, true,
         false, false, false, false},
        {"connection in a state of the host's own", [&](tPricedEnquiry&) { connection(2); }, true, true, true,
         false, false, true, true},
        {"outgoing A call", [&](tPricedEnquiry&) { AttachCall('A', 0x6601, kPayer); }, true, true, true,
         false, true, true, true},
        {"talked", [](tPricedEnquiry& b) { b.SetTalkDuration(30); }, false, false, false, false, false, true,
         true},
        {"money booked", [](tPricedEnquiry& b) { b.TotalCost = Units(1); }, true, true, true, true, false,
         true, true},
        {"side B cost", [](tPricedEnquiry& b) { b.SetSummB(Units(1)); }, true, false, false, false, true,
         true, true},
        {"outgoing B call on the line", [&](tPricedEnquiry&) { callB(false, plugin::kSeized, false); }, true,
         false, false, true, true, true, true},
        {"outgoing B call off the line", [&](tPricedEnquiry&) { callB(false, plugin::kOffLine, false); },
         true, true, false, true, true, true, true},
        {"B call to a special number", [&](tPricedEnquiry&) { callB(false, plugin::kSeized, true); }, true,
         true, true, true, true, true, true},
        {"incoming B call", [&](tPricedEnquiry&) { callB(true, plugin::kSeized, false); }, true, true, true,
         true, true, true, true},
        {"not executable", [](tPricedEnquiry& b) { b.Executable = false; }, true, true, true, true, true,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Calls and connections live in the shared office, not in the blank, so a new blank would
        // inherit those of the previous case.
        S.Office().Blanks[kHostRef].Calls.clear();
        S.Office().Blanks[kHostRef].Connection = 0;
        const auto blank = Priced();
        // Without a paying number the duration and the lists would be closed in every case, hiding
        // the rules under test.
        blank->SetCliPhone(kPayer);
        // Has to run before the binding, which reads the states this arranges.
        c.Arrange(*blank);
        Form->BindBlank(blank.get());
        EXPECT_EQ(Form->edCategType->Enabled(), c.Category);
        EXPECT_EQ(Form->edDestPlace->Enabled(), c.Place);
        EXPECT_EQ(Form->edDestCode->Enabled(), c.Place);
        EXPECT_EQ(Form->edDestPhones->ReadOnly(), !c.PhonesWritable);
        // A read-only phone field stays enabled, so grey text is what marks it as locked.
        EXPECT_EQ(Form->edDestPhones->Font().color,
                  c.PhonesWritable ? winsys::colors::kBlack : winsys::Color{0x808080});
        EXPECT_EQ(Form->edLocPhones->ReadOnly(), !c.LocWritable);
        EXPECT_EQ(Form->meOrderDate->Enabled(), c.DateTime);
        EXPECT_EQ(Form->meOrderTime->Enabled(), c.DateTime);
        EXPECT_EQ(Form->meZakDur->Enabled(), c.Duration);
        EXPECT_EQ(Form->lbxServices->Enabled(), c.Lists);
        EXPECT_EQ(Form->lbxSLNotes->Enabled(), c.Lists);
        // The names and the address stay open in every case, even after a talk.
        for (const toolkit::TEdit* edit : {Form->edDestName, Form->edDestAddress, Form->edLocName})
            EXPECT_TRUE(edit->Enabled()) << edit->Name();
        Form->BindBlank(nullptr);
    }
}

TEST_F(CallOrderForm, WithoutAnAccountTheDurationAndTheListsAreClosed) {
    // Priced() sets no paying number, and this order is otherwise the fresh one of the previous
    // test, which has all three controls open.
    const auto blank = Priced();
    blank->ShowForm(0);
    EXPECT_FALSE(Form->meZakDur->Enabled());
    EXPECT_FALSE(Form->lbxServices->Enabled());
    EXPECT_FALSE(Form->lbxSLNotes->Enabled());
}

// A closed order keeps every field as the base form left it; only the print
// item follows the operator.
TEST_F(CallOrderForm, AnArchivedOrderUpdatesOnlyThePrintItem) {
    S.Office().NumberParams[1] = 12; // an operator is logged in
    Enquiry->SetStatus(blank::stArchived);
    // Both states are the reverse of what an open order without an account would get: the place
    // would be enabled and the duration disabled. Had the usual rules run, the checks below would
    // see it.
    Form->edDestPlace->SetEnabled(false);
    Form->meZakDur->SetEnabled(true);
    Enquiry->ShowForm(0);
    EXPECT_FALSE(Form->tsMainFields->Enabled());
    EXPECT_FALSE(Form->edDestPlace->Enabled()) << "left as it was";
    EXPECT_TRUE(Form->meZakDur->Enabled()) << "left as it was";
    EXPECT_TRUE(Form->miPrint->Visible());
    EXPECT_TRUE(Form->miPrint->Enabled());
    EXPECT_FALSE(Form->miDuplicate->Visible());

    S.Office().NumberParams.erase(1);
    // Logging the operator out changes only the office's data, so the form has to be told to work
    // out its states again.
    Form->UpdateEnabling();
    EXPECT_FALSE(Form->miPrint->Visible()) << "nobody to print for";
    EXPECT_FALSE(Form->miPrint->Enabled());
}

TEST_F(CallOrderForm, PrintingCommitsTheInputFirst) {
    S.Office().NumberParams[1] = 12;
    Enquiry->ShowForm(0);
    // The text sits only in the control at this point; finding it in the blank after the click
    // shows that printing ran the commit.
    Form->edDestName->SetText("НОВОЕ"_w);
    Form->miPrint->OnClick(*Form->miPrint);
    ASSERT_EQ(S.Office().Prints.size(), 1u);
    EXPECT_EQ(Enquiry->GetDestName(), "НОВОЕ"_w);
}

TEST_F(CallOrderForm, FocusingAFieldOfAKind) {
    const auto blank = Priced();
    // The paying number opens the duration and the lists, which the third kind needs as its
    // targets.
    blank->SetCliPhone(kPayer);
    blank->ShowForm(0);
    EXPECT_TRUE(Form->FocusField(1));
    EXPECT_EQ(Focused(), "edLocPhones");
    EXPECT_TRUE(Form->FocusField(2));
    EXPECT_EQ(Focused(), "edDestPhones");
    EXPECT_TRUE(Form->FocusField(3));
    EXPECT_EQ(Focused(), "meZakDur");
    // An unknown kind returns false and leaves the focus where it was.
    EXPECT_FALSE(Form->FocusField(4));
    EXPECT_EQ(Focused(), "meZakDur");

    blank->Executable = false; // the duration closes: the next field takes it
    Form->UpdateEnabling();
    EXPECT_TRUE(Form->FocusField(3));
    EXPECT_EQ(Focused(), "lbxSLNotes");
    // The first kind has no substitute when its field is hidden: the call fails and the focus
    // stays in the list.
    Form->edLocPhones->SetVisible(false);
    EXPECT_FALSE(Form->FocusField(1));
    EXPECT_EQ(Focused(), "lbxSLNotes");
}

TEST_F(CallOrderForm, HotKeysOfTheCaptionsAndGroupBoxes) {
    const auto blank = Priced();
    // Hot keys reach only enabled fields, and without an account the duration and the lists would
    // be closed.
    blank->SetCliPhone(kPayer);
    blank->ShowForm(0);
    // Cyrillic hot keys are given as the single cp1251 byte that typeAlt takes, hence the [0] on
    // the converted text.
    const struct {
        char Typed;
        const char* Focused;
    } jumps[] = {{'1', "edDestPlace"}, {'2', "edDestPhones"},    {"а"_w[0], "edDestAddress"},
                 {'4', "edLocPhones"}, {'7', "meOrderDate"},     {'8', "meOrderTime"},
                 {'9', "meZakDur"},    {"о"_w[0], "lbxSLNotes"}, {"у"_w[0], "lbxServices"},
                 {'0', "lbxServices"}, {"з"_w[0], "lbxServices"}};
    for (const auto& jump : jumps) {
        Alt(jump.Typed);
        EXPECT_EQ(Focused(), jump.Focused) << jump.Typed;
    }
    // The notes are reached only while their page is shown.
    Form->tbsPages->SetTabIndex(1);
    // The same letter led to the services on the main page; which control it reaches depends on
    // the page shown.
    Alt("з"_w[0]);
    EXPECT_EQ(Focused(), "mmNotes");
}

TEST_F(CallOrderForm, TurningBackToTheMainPageUpdatesTheFieldStates) {
    const auto blank = Priced();
    blank->SetCliPhone(kPayer);
    blank->ShowForm(0);
    Form->tbsPages->SetTabIndex(1);
    // Changing the blank directly does not refresh the form. A talk closes the date field, which
    // makes that field the one to watch for the update.
    blank->SetTalkDuration(20);
    Form->tbsPages->SetTabIndex(2);
    EXPECT_TRUE(Form->meOrderDate->Enabled()) << "other pages leave the states alone";
    Form->tbsPages->SetTabIndex(0);
    EXPECT_FALSE(Form->meOrderDate->Enabled());
    EXPECT_EQ(Form->pcPages->ActivePage(), Form->tsMainFields);
}

TEST_F(CallOrderForm, ServicesAndNotesChangeThroughTheBlankAndReloadTheForm) {
    Enquiry = Priced();
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    // The new text goes to the blank first and the list is then reloaded from it, so both must
    // agree afterwards.
    Form->SetServicesText("N2");
    EXPECT_EQ(Enquiry->GetServices(), "N2");
    EXPECT_EQ(Form->lbxServices->Items, std::vector<std::string>{"N2"});
    Form->SetServiceNotesText("W1");
    EXPECT_EQ(Enquiry->GetSLNotes(), "W1");
    EXPECT_EQ(Form->lbxSLNotes->Items, std::vector<std::string>{"W1"});
}

// A costly order is archived behind its copy once the operator agrees;
// otherwise the operator chooses what becomes of it.
TEST_F(CallOrderForm, DuplicatingAsksWhatBecomesOfTheOrder) {
    struct Case {
        const char* What;
        Money Total;
        // An empty optional means the question must not come up in this case; a value is the
        // answer the test form gives.
        std::optional<bool> Archive;
        std::optional<std::int32_t> Choice;
        bool Duplicated;
    };
    // 10000 units are one rouble booked, which leads to the yes-or-no archive warning; with
    // nothing booked the operator gets the list of choices, where 2 annuls the order and -1 is a
    // cancel.
    const Case cases[] = {
        {"costly, Yes", Units(10'000), true, std::nullopt, true},
        {"costly, No", Units(10'000), false, std::nullopt, false},
        {"free, annul", Money(), std::nullopt, 2, true},
        {"free, cancelled", Money(), std::nullopt, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto blank = Priced();
        blank->SetCliPhone(kPayer);
        blank->TotalCost = c.Total;
        blank->ShowForm(0);
        // The answers must be in place before Insert is pressed, because the questions are asked
        // while Press runs.
        Form->ArchiveAnswer = c.Archive;
        Form->DuplicateChoice = c.Choice;
        Form->ArchiveWarnings = Form->ChoicesAsked = 0;
        S.Host.ClearRequests();
        Form->edDestName->SetText("ДУБЛЬ"_w);
        Press(keys::kInsert);
        EXPECT_EQ(blank->GetDestName(), "ДУБЛЬ"_w) << "committed first";
        // This tests whether the optional holds a value, not the value itself: "costly, No" holds
        // false and still expects one warning.
        EXPECT_EQ(Form->ArchiveWarnings, c.Archive ? 1 : 0);
        EXPECT_EQ(Form->ChoicesAsked, c.Choice ? 1 : 0);
        EXPECT_EQ(Count(RequestCode::rqBlankDuplicate), c.Duplicated ? 1 : 0);
        Form->BindBlank(nullptr);
    }
}

TEST_F(CallOrderForm, ARefusedDuplicationShowsTheReasonAndAsksNothing) {
    const auto blank = Priced();
    blank->Duplicable = false;
    blank->ShowForm(0);
    // A choice is ready, but the blank's permission is checked before the question, so it is not
    // used.
    Form->DuplicateChoice = 0;
    Press(keys::kInsert);
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Нельзя"_w)});
    EXPECT_EQ(Form->ChoicesAsked, 0);
    EXPECT_EQ(Count(RequestCode::rqBlankDuplicate), 0);
}

class TfmShowHook : public TfmCallOrderTest {
public:
    using TfmCallOrderTest::TfmCallOrderTest;
    int Runs = 0;

protected:
    // Counts the calls of the form's virtual hook, so the test can tell a run on showing from none
    // at all.
    void OnDestPhonesShownFocused() override { ++Runs; }
};

// The same simulated office, but built around the counting form, which is what makes Form->Runs
// reachable.
class CallOrderFormShow : public BlankFormOffice<TfmShowHook> {};

TEST_F(CallOrderFormShow, TheDestPhonesEnterHandlerRunsWhenShowingFocusesThem) {
    Enquiry->ShowForm(0);
    EXPECT_EQ(Focused(), "edDestPlace");
    EXPECT_EQ(Form->Runs, 0);
    Form->BindBlank(nullptr);
    // With the place and the code closed, the destination phones are the next field to take the
    // focus. The form is then shown with no blank bound, since binding a fresh order would open
    // both fields again.
    Form->edDestPlace->SetEnabled(false);
    Form->edDestCode->SetEnabled(false);
    Form->Show();
    EXPECT_EQ(Focused(), "edDestPhones");
    EXPECT_EQ(Form->Runs, 1);
}

// The host frees the order while the operator is asked how to duplicate it.
TEST_F(CallOrderForm, AnOrderFreedDuringTheDuplicateQuestionIsNotDuplicated) {
    auto blank = Priced();
    blank->SetCliPhone(kPayer);
    blank->ShowForm(0);
    S.Host.ClearRequests();
    // Insert opens the question, the order is freed beneath it, and Enter then answers. The answer
    // arrives for a blank that no longer exists, so the form must notice this before acting and
    // send no request.
    ASSERT_TRUE(FreeUnderModalWindow(blank, keys::kInsert, [this] { Screen.pressKey(keys::kEnter); }));
    EXPECT_EQ(Count(RequestCode::rqBlankDuplicate), 0);
}

} // namespace
} // namespace kv::testing
