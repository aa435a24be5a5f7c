// The enquiry and credit enquiry forms over credit enquiries of the
// simulated office: what the folds leave, the description documents of
// added services, the money line, the paying number and its account, the
// Info button, the field's state, the hot keys, and the operator's first
// order typed and executed from the keyboard.
#include "forms/credit_enquiry_form_fixture.h"
#include "plugin/host_request_records.h"
#include "rtl/text.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

using forms::AddedItems;
using host::RequestCode;

constexpr const char* kOtherPayer = "4957654321";
constexpr std::int32_t kOpenAccount = 20;
constexpr std::int32_t kIdentify = 5;

TEST(AddedServices, AreTheNewListsItemsNotMatchedOneForOneInTheOldList) {
    using Items = std::vector<std::string>;
    const struct {
        const char* Before;
        const char* After;
        Items Added;
    } cases[] = {
        {"", "W1,N2", {"W1", "N2"}},
        {"W1", "N2,W1,X3", {"N2", "X3"}},
        {"W1,N2", "N2", {}},
        {"W1", "W1,W1", {"W1"}},
        {"W1,W1", "W1", {}},
        {"N2,W1", "W1,N2", {}},
        {"\"a,b\"", "\"a,b\",a", {"a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddedItems(c.Before, c.After), c.Added) << c.Before << " -> " << c.After;
}

class CreditEnquiryForm : public CreditEnquiryFormOffice {
protected:
    std::vector<host::Reference>& References() { return S.Office().References; }
};

// The layout the enquiry keeps: folded panels are one pixel and out of
// reach, the list boxes sit services left and notes right.
TEST_F(CreditEnquiryForm, TheFoldsLeaveTheCallingSideTheServicesAndTheMoney) {
    for (const TControl* folded :
         {static_cast<const TControl*>(Form->pnlCalledParty), static_cast<const TControl*>(Form->pnlLocData),
          static_cast<const TControl*>(Form->Panel5)}) {
        EXPECT_EQ(folded->Height(), 1) << folded->Name();
        EXPECT_FALSE(folded->Enabled()) << folded->Name();
    }
    EXPECT_FALSE(Form->pnlHdrFreeSpace->Visible());
    EXPECT_FALSE(Form->lblTalkInfo->Visible());
    EXPECT_FALSE(Form->lblTalkDate->Visible());
    EXPECT_EQ(Form->Panel11->Height(), 1);
    EXPECT_EQ(Form->lblMaxDuration->Height(), 1);
    EXPECT_EQ(Form->pnlAddInfo->Height(), 91);
    EXPECT_EQ(Form->gbServices->Width(), TfmSpravkaMTF::kServicesWidth);
    EXPECT_EQ(Form->gbSLNotes->Width(), TfmSpravkaMTF::kSLNotesWidth);
    EXPECT_LT(Form->gbServices->Left(), Form->gbSLNotes->Left());
    EXPECT_LE(Form->gbSLNotes->FormRect().right, Form->Panel1->FormRect().right);
    EXPECT_LE(Form->mmNotes->FormRect().bottom, Form->tsAddFields->FormRect().bottom) << "notes page fitted";
    EXPECT_FALSE(Form->btnInfo->TabStop());
    EXPECT_EQ(Form->edCliPhone->CharCase, toolkit::TEditCharCase::ecUpperCase);
}

class EnquiryForm : public BlankFormOffice<TfmEnquiryTest> {
protected:
    EnquiryForm() {
        S.Office().Tariff.Tariffs.push_back({"495", -1, Units(10'000), host::Rating::PerStartedMinute});
    }
};

TEST_F(EnquiryForm, TheEnquiryFormsPanelIsLowerAndHasNoPayingNumber) {
    EXPECT_EQ(Form->pnlAddInfo->Height(), 85);
    EXPECT_EQ(Form->Width(), TfmSpravkaMTF::kClientWidth);
    EXPECT_EQ(Form->Height(), TfmSpravkaMTF::kClientHeight);
    EXPECT_EQ(Form->FindComponent("edCliPhone"), nullptr);
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    Form->SetServicesText("W1");
    ASSERT_EQ(S.Office().References.size(), 1u) << "the enquiry form shows documents too";
    EXPECT_EQ(S.Office().References[0].Document, "W1.dsc");
}

// Each added service's document, in the order of the blank's new list,
// under the first title the host takes; nothing for a removal.
TEST_F(CreditEnquiryForm, AddedServicesHaveTheirDocumentsShownInTheNewListsOrder) {
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    Form->SetServicesText("N2,W1");
    ASSERT_EQ(Enquiry->GetServices(), "N2,W1");
    ASSERT_EQ(References().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(References()[i].Key, kHostRef);
        EXPECT_EQ(References()[i].Title, "Справка РМТ"_w);
        EXPECT_EQ(References()[i].Body, "");
    }
    EXPECT_EQ(References()[0].Document, "N2.dsc");
    EXPECT_EQ(References()[1].Document, "W1.dsc");
    EXPECT_EQ(Form->lbxServices->Items, (std::vector<std::string>{"N2", "W1"}));

    References().clear();
    Form->SetServicesText("W1");
    Form->SetServicesText("W1,N2"); // back again: one added
    ASSERT_EQ(References().size(), 1u);
    EXPECT_EQ(References()[0].Document, "N2.dsc");

    References().clear();
    Form->SetServiceNotesText("W1");
    EXPECT_EQ(Enquiry->GetSLNotes(), "W1");
    EXPECT_TRUE(References().empty()) << "notes have no documents";
}

TEST_F(CreditEnquiryForm, ADocumentTheHostRefusesIsAskedForAsReferenceThenPassedOver) {
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    S.Office().AcceptReference = false;
    Messages().clear();
    Form->SetServicesText("W1");
    ASSERT_EQ(References().size(), 2u);
    EXPECT_EQ(References()[0].Title, "Справка РМТ"_w);
    EXPECT_EQ(References()[1].Title, "Reference");
    EXPECT_EQ(References()[1].Document, "W1.dsc");
    EXPECT_TRUE(Messages().empty()) << "nothing is shown to the operator";
    EXPECT_EQ(Enquiry->GetServices(), "W1") << "the service stays";

    // A host that knows only the second title is asked once more, no further.
    References().clear();
    S.Office().AcceptReference = true;
    S.Host.SetHook([](host::HookContext& c) {
        if (c.Is(RequestCode::rqShowReference) &&
            c.Record.getText(plugin::ShowReferenceRecord::kTitle, 4) != "Refe")
            c.Answer = false;
    });
    Form->SetServicesText("W1,N2");
    ASSERT_EQ(References().size(), 2u);
    EXPECT_EQ(References()[1].Title, "Reference");
}

// The sum of an enquiry: booked money red, else the expected cost green for
// a blank the host knows (no number dialled needed), else the fixed sum; no
// talk, order cost or longest talk ever.
TEST_F(CreditEnquiryForm, TheMoneyLineShowsTheSumAndNothingOfTalkOrCost) {
    struct Case {
        const char* What;
        std::uint32_t HostHandle;
        Money Total;
        bool Dials;
        const char* Shown;
        winsys::Color Color;
    };
    const winsys::Color before{0x123456};
    const Case cases[] = {
        {"booked", kHostRef, Units(25'000), true, "2.50", winsys::colors::kRed},
        {"expected", kHostRef, Money(), true, "1.23", winsys::Color{0x008000}},
        {"expected, nothing dialled", kHostRef, Money(), false, "1.23", winsys::Color{0x008000}},
        {"no host blank", 0, Money(), true, "0.75", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto blank = Priced(c.HostHandle);
        blank->TotalCost = c.Total;
        blank->DisplayCost = Units(12'345);
        blank->SetFullSumm(Units(7'500));
        blank->SetTalkDuration(65);
        blank->SetTalkStart(At(2024, 3, 5, 10, 0, 0));
        if (c.Dials) blank->SetDestPhones("1234567"); // the call-order form would price the order
        Form->edFullSumm->SetFontColor(before);
        Form->BindBlank(blank.get());
        EXPECT_EQ(Form->edFullSumm->Text(), c.Shown);
        EXPECT_EQ(Form->edFullSumm->Font().color, c.Color);
        EXPECT_TRUE(Form->edFullSumm->ReadOnly());
        EXPECT_EQ(Form->lblTalkInfo->Caption(), "");
        EXPECT_EQ(Form->lblTalkDate->Caption(), "");
        EXPECT_EQ(Form->lblOrderPayment->Caption(), "");
        EXPECT_EQ(Form->lblMaxDuration->Caption(), "");
        Form->BindBlank(nullptr);
    }
}

TEST_F(CreditEnquiryForm, ThePayingNumberIsLoadedRedWhenAlertedElseGreen) {
    const auto blank = Priced();
    blank->LoadFromText("99.1=4951234567\r\n10=0\r\n"); // a stored 0 reads as the alert
    ASSERT_TRUE(blank->GetCliPhoneAlert());
    Form->BindBlank(blank.get());
    EXPECT_EQ(Form->edCliPhone->Text(), kPayer);
    EXPECT_EQ(Form->edCliPhone->Font().color, winsys::colors::kRed);
    EXPECT_FALSE(Form->edCliPhone->Modified);
    EXPECT_TRUE(Form->btnInfo->Visible());
    Form->BindBlank(nullptr);
    EXPECT_EQ(Form->edCliPhone->Text(), "") << "emptied with the form";

    blank->LoadFromText("99.1=4951234567\r\n10=1\r\n");
    Form->BindBlank(blank.get());
    EXPECT_EQ(Form->edCliPhone->Font().color, winsys::Color{0x008000});
    // Typing turns it black until the blank has its say again.
    Form->edCliPhone->SetFocus();
    Type("7");
    EXPECT_EQ(Form->edCliPhone->Font().color, winsys::colors::kBlack);
    Form->BindBlank(nullptr);

    const auto unknown = Priced(0);
    Form->BindBlank(unknown.get());
    EXPECT_FALSE(Form->btnInfo->Visible()) << "a blank the host does not know has no Info";
}

TEST_F(CreditEnquiryForm, AStoredEnquiryIsViewedWithItsNumberAndWithoutInfo) {
    const std::string text = "99.1=4951234567\r\n10=1\r\n";
    Form->ShowBlankText(text.data(), static_cast<std::int32_t>(text.size()));
    EXPECT_EQ(Form->edCliPhone->Text(), kPayer);
    EXPECT_FALSE(Form->btnInfo->Visible());
    EXPECT_FALSE(Form->tsMainFields->Enabled()) << "only the history page can be used";
    EXPECT_FALSE(Form->edCliPhone->CanFocus());
}

// Committing writes the field as it stands, without opening its account.
TEST_F(CreditEnquiryForm, CommittingWritesTheNumberStraightIntoTheBlank) {
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    S.Host.ClearRequests();
    Form->tbsPages->SetTabIndex(1); // the field is not the one left
    Form->edCliPhone->SetText(" 4957654321 ");
    Form->CommitInput();
    EXPECT_EQ(Enquiry->GetCliPhone(), " 4957654321 ");
    EXPECT_EQ(Service(kOpenAccount).size(), 0u);
}

// Leaving a changed number: a new client loses the services and notes
// before the account is opened; the same number keeps them.
TEST_F(CreditEnquiryForm, LeavingAChangedNumberEmptiesServicesAndNotesBeforeTheAccountOpens) {
    S.Office().Tariff.Accounts.push_back(Payer());
    S.Office().Tariff.Accounts.back().Number = kOtherPayer;
    const struct {
        const char* Typed;
        bool Emptied;
    } cases[] = {{kPayer, false}, {kOtherPayer, true}, {"  4951234567 ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Enquiry->SetCliPhone(kPayer);
        ASSERT_TRUE(Enquiry->SetServices("W1"));
        ASSERT_TRUE(Enquiry->SetSLNotes("N2"));
        Enquiry->ShowForm(0);
        ASSERT_EQ(Focused(), "edCliPhone");
        std::vector<std::string> atOpening;
        S.Host.SetHook([&](host::HookContext& h) {
            if (h.Is(RequestCode::rqService) &&
                host::ServiceInner(h.Record).get<std::int32_t>(4) == kOpenAccount)
                atOpening.push_back(Enquiry->GetServices() + "|" + Enquiry->GetSLNotes());
        });
        Form->edCliPhone->SelectAll();
        Type(c.Typed);
        Press(keys::kTab);
        S.Host.SetHook(nullptr);
        ASSERT_FALSE(atOpening.empty()) << "the account is opened again";
        EXPECT_EQ(atOpening.front(), c.Emptied ? "|" : "W1|N2");
        EXPECT_EQ(Enquiry->GetServices(), c.Emptied ? "" : "W1");
        EXPECT_EQ(Enquiry->GetCliPhone(), trimBlanks(c.Typed));
        EXPECT_EQ(Form->edCliPhone->Text(), trimBlanks(c.Typed));
        Form->BindBlank(nullptr);
    }
}

// Host parameter 105 makes the paying number the calling telephone as well,
// the calling surname emptied before the number identifies the caller.
TEST_F(CreditEnquiryForm, WithParameter105TheNumberBecomesTheCallingTelephone) {
    for (const bool param : {true, false}) {
        SCOPED_TRACE(param);
        if (param)
            S.Office().NumberParams[TfmSpravkaCredit::kCliPhoneAsLocPhonesParam] = 1;
        else
            S.Office().NumberParams.erase(TfmSpravkaCredit::kCliPhoneAsLocPhonesParam);
        const auto blank = InSession();
        blank->SetLocPhones("1112233");
        blank->SetLocName("СТАРОЕ"_w);
        blank->ShowForm(0);
        std::vector<std::string> atIdentifying;
        S.Host.SetHook([&](host::HookContext& c) {
            if (c.Is(RequestCode::rqService) &&
                host::ServiceInner(c.Record).get<std::int32_t>(4) == kIdentify)
                atIdentifying.push_back(blank->GetLocName() + "|" + Form->edLocPhones->Text());
        });
        Form->edCliPhone->SetFocus();
        Type(kPayer);
        Press(keys::kTab);
        S.Host.SetHook(nullptr);
        if (param) {
            ASSERT_EQ(atIdentifying.size(), 1u);
            EXPECT_EQ(atIdentifying[0], std::string("|") + kPayer);
        } else {
            EXPECT_TRUE(atIdentifying.empty()) << "the calling telephone is not set through its setter";
        }
        EXPECT_EQ(blank->GetLocPhones(), kPayer);
        EXPECT_FALSE(Form->edLocPhones->Modified);
        Form->BindBlank(nullptr);
    }
}

// Tab walks the page as the operator sees it: the paying number, then the
// services on the left, then the service notes on the right, and Shift+Tab
// back the same way.
TEST_F(CreditEnquiryForm, TabWalksTheListsInTheirOrderOnTheScreen) {
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    ASSERT_EQ(Focused(), "edCliPhone");
    ASSERT_LT(Form->gbServices->Left(), Form->gbSLNotes->Left()) << "the services are on the left";
    std::vector<std::string> forward{Focused()};
    for (int i = 0; i < 2; ++i) {
        Press(keys::kTab);
        forward.push_back(Focused());
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"edCliPhone", "lbxServices", "lbxSLNotes"}));
    Press(keys::kTab, shift::kShift);
    EXPECT_EQ(Focused(), "lbxServices");
    Form->BindBlank(nullptr);
}

// A right click anywhere on the form opens the blank menu: its header, its
// lists and its tab strip have no menu of their own. In view mode there is none.
TEST_F(CreditEnquiryForm, ARightClickOnTheHeaderTheServicesOrTheTabsOpensTheBlankMenu) {
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    int opened = 0;
    const auto popup = Form->BlankMenu.OnPopup;
    Form->BlankMenu.OnPopup = [&](toolkit::TPopupMenu& menu) {
        popup(menu);
        ++opened;
    };
    const auto rightClick = [&](const TControl& control) {
        const winsys::Rect r = control.FormRect();
        Screen.click(Form->ClientToScreen({r.left + 5, r.top + 5}), winsys::MouseButton::Right);
        Screen.pressKey(keys::kEscape); // closes the menu
        Screen.deliverInput();
    };
    for (const TControl* on :
         {static_cast<const TControl*>(Form->pnlHeader), static_cast<const TControl*>(Form->lbxServices),
          static_cast<const TControl*>(Form->tbsPages)}) {
        opened = 0;
        rightClick(*on);
        EXPECT_EQ(opened, 1) << on->Name();
        EXPECT_EQ(Form->CurrentBlank(), Enquiry.get()) << on->Name() << ": Esc closed the menu, not the form";
    }
    EXPECT_EQ(Focused(), "edCliPhone") << "the clicks moved no focus";

    std::string text = Enquiry->SaveToText();
    Form->ShowBlankText(text.data(), static_cast<std::int32_t>(text.size()));
    opened = 0;
    const winsys::Rect tabs = Form->tbsPages->FormRect();
    Screen.click(Form->ClientToScreen({tabs.left + 5, tabs.top + 5}), winsys::MouseButton::Right);
    Screen.deliverInput();
    EXPECT_EQ(opened, 0) << "view mode has no menu";
    Form->BindBlank(nullptr);
}

TEST_F(CreditEnquiryForm, OnlyTheFirstShowingOfABlankStartsAtThePayingNumber) {
    // The form's first field is elsewhere, as a reordered page would have it.
    Form->pnlCallingParty->SetTabOrder(9);
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    EXPECT_EQ(Enquiry->GetDisplayCount(), 1);
    EXPECT_EQ(Focused(), "edCliPhone");
    Form->BindBlank(nullptr);
    Enquiry->ShowForm(0);
    EXPECT_EQ(Enquiry->GetDisplayCount(), 2);
    EXPECT_EQ(Focused(), "lbxServices") << "the second time, the form's own first field (the left list)";
}

// Info commits the input and, with no account open, opens it; a refresh
// that fails shows the blank's error in the panel and as a message.
TEST_F(CreditEnquiryForm, InfoWithNoAccountOpensItOrShowsWhyNot) {
    Enquiry->ShowForm(0);
    ASSERT_EQ(Enquiry->GetAccountState(), blank::asNone);
    Form->edCliPhone->SetText(kPayer); // not typed: only the commit takes it
    Form->edDestName->SetText("");
    Messages().clear();
    Alt("и"_w[0]);
    EXPECT_EQ(Enquiry->GetCliPhone(), kPayer) << "committed first";
    EXPECT_EQ(Enquiry->GetAccountState(), blank::asViewOnly);
    EXPECT_TRUE(Messages().empty());
    EXPECT_NE(Form->GetInfoPanelText().find("Иванов И.И."_w), std::string::npos);

    // Open already: nothing more is asked.
    S.Host.ClearRequests();
    Form->btnInfo->Click();
    EXPECT_EQ(Service(kOpenAccount).size(), 0u);

    const auto stranger = InSession(kOtherHostRef);
    stranger->ShowForm(0);
    Form->edCliPhone->SetText("4950000000");
    Messages().clear();
    Form->btnInfo->Click();
    EXPECT_EQ(stranger->GetAccountState(), blank::asNone);
    ASSERT_FALSE(stranger->GetLastError().empty());
    EXPECT_EQ(stranger->GetInfoText(), stranger->GetLastError());
    EXPECT_EQ(Form->GetInfoPanelText(), stranger->GetLastError());
    EXPECT_EQ(S.Office().Blanks[kOtherHostRef].Messages, std::vector<std::string>{stranger->GetLastError()});
}

// The number names the account: closed once anything ran or was charged.
TEST_F(CreditEnquiryForm, ThePayingNumberIsClosedOnceTheAccountIsInUse) {
    struct Case {
        const char* What;
        std::function<void(tPricedEnquiry&)> Arrange;
        bool Open;
    };
    const Case cases[] = {
        {"fresh", [](tPricedEnquiry&) {}, true},
        {"viewing the account", [this](tPricedEnquiry& b) { b.SetCliPhone(kPayer); }, true},
        {"talked", [](tPricedEnquiry& b) { b.SetTalkDuration(1); }, false},
        {"side A charged", [](tPricedEnquiry& b) { b.SetSummA(Units(1)); }, false},
        {"side B charged", [](tPricedEnquiry& b) { b.SetSummB(Units(1)); }, false},
        {"account fixed", [](tPricedEnquiry& b) { b.SetAccountFixed(1); }, false},
        {"connected",
         [this](tPricedEnquiry&) {
             S.Office().Blanks[kHostRef].Connection = 0x99;
             S.Office().Connections[0x99];
         },
         false},
        {"account active",
         [](tPricedEnquiry& b) {
             std::int32_t error = 0;
             b.SetCliPhone(kPayer);
             ASSERT_TRUE(b.OpenAccount(false, error));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        S.Office().Blanks[kHostRef].Connection = 0;
        const auto blank = Priced();
        c.Arrange(*blank);
        Form->BindBlank(blank.get());
        EXPECT_EQ(Form->edCliPhone->Enabled(), c.Open);
        EXPECT_FALSE(Form->miAttachAsB->Visible()) << "only side A takes a call";
        EXPECT_TRUE(Form->miAttachAsA->Visible());
        Form->BindBlank(nullptr);
    }
}

TEST_F(CreditEnquiryForm, HotKeysReachOnlyWhatTheFoldsLeave) {
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    Alt("у"_w[0]);
    EXPECT_EQ(Focused(), "lbxServices");
    for (const char typed : {'1', '2', '4', '7', '8', '9', '0', "а"_w[0], "к"_w[0]}) {
        Alt(typed);
        EXPECT_EQ(Focused(), "lbxServices") << "Alt+" << typed << " finds nothing";
    }
    Alt('3');
    EXPECT_EQ(Focused(), "edCliPhone");
    Alt("о"_w[0]);
    EXPECT_EQ(Focused(), "lbxSLNotes");
    EXPECT_EQ(Enquiry->GetServices(), "") << "no key changed anything";

    // Attaching as B is out of the menu and its shortcut: only A answers.
    Messages().clear();
    Press(keys::kPageDown, shift::kCtrl);
    EXPECT_TRUE(Messages().empty());
    Press(keys::kPageUp, shift::kCtrl);
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Не указан вызов для привязки!"_w)});
}

// What the operator does first: the paying number typed and left with Tab
// opens the account for viewing; PgUp executes the order.
TEST_F(CreditEnquiryForm, TheNumberTypedOpensTheAccountAndPgUpExecutes) {
    Enquiry->ShowForm(0);
    ASSERT_EQ(Focused(), "edCliPhone");
    Type(kPayer);
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetCliPhone(), kPayer);
    EXPECT_EQ(Enquiry->GetAccountState(), blank::asViewOnly);
    EXPECT_NE(Form->GetInfoPanelText().find("Иванов И.И."_w), std::string::npos)
        << "the panel shows the account";
    EXPECT_EQ(Form->edLocName->Text(), "Иванов И.И."_w);
    EXPECT_NE(Focused(), "edCliPhone");
    EXPECT_TRUE(Messages().empty());

    Press(keys::kPageUp);
    EXPECT_EQ(S.Office().Blanks[kHostRef].Commands,
              std::vector<std::uint32_t>{plugin::ToCode(RequestCode::rqBlankExecute)});
    EXPECT_TRUE(Messages().empty());
}

} // namespace
} // namespace kv::testing
