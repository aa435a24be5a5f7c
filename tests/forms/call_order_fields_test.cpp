// The call-order form's field handlers as the operator meets them: places,
// codes and subscribers looked up in the office's directories as fields are
// left, the pick lists, the telephone lists that may only grow once the
// order is under way, the service lists with their check list, and where the
// focus is when one of the module's modal windows closes.
#include "forms/call_order_form_fixture.h"
#include "toolkit/form.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

// The office files its calls under this number, so attaching call B and looking it up again must
// both use it.
constexpr std::uint32_t kCallB = 0x7B;

// Every test starts with these directories filled and no form showing. A test sets up its enquiry
// first and then calls Show, so the form opens on those values.
class CallOrderFields : public CallOrderFormOffice {
protected:
    CallOrderFields() {
        host::Directories& d = S.Office().Directory;
        // Codes are kept with a leading 8, while the form and the enquiry hold them without it:
        // 8495 becomes 495. The names are picked for their beginnings: "санкт" fits two entries,
        // "санкт-петерб" fits one, and "эн" fits two names within a single entry.
        d.Codes = {
            {"8495", std::string("Москва"_w), {"100", "09", "108", "107"}, 1, 1},
            {"8812", std::string("Санкт-Петербург"_w), {"060", "09", "108", "107"}, 2, 2},
            {"8813", std::string("Санкт-Петергоф"_w), {"", "", "", ""}, 3, 3},
            {"8453", std::string("Энгельс,Энск"_w), {"", "", "", ""}, 4, 4},
        };
        // "петр" fits one surname here and "иванов" fits two, so both the direct fill and the pick
        // list can be reached.
        d.Subscribers = {
            {std::string("Иванов"_w), "2345678", std::string("Тверская"_w), "12", "5"},
            {std::string("Иванова"_w), "3456789", std::string("Арбат"_w), "3", ""},
            {std::string("Петрова"_w), "4567890", "", "", ""},
        };
    }

    void Show() {
        // With 0 the focus starts on the place field; another test passes 2 to start on the called
        // phones. A failed ASSERT in this helper leaves the helper but does not end the test that
        // called it.
        Enquiry->ShowForm(0);
        ASSERT_EQ(Form->CurrentBlank(), Enquiry.get());
    }
    // The operator's typing into a field: the field focused, its text replaced.
    void TypeInto(toolkit::TEdit& field, std::string_view text) {
        ASSERT_TRUE(field.SetFocus()) << field.Name();
        // Selecting everything makes the typing replace the old text instead of adding to it.
        // Going through the keyboard, unlike SetText, also marks the field modified, which the
        // exit handlers look at.
        field.SelectAll();
        Screen.type(text);
        Screen.deliverInput();
    }
    // A key that leaves a field, and the keys the pick list it opens gets
    // while the key is held.
    void LeaveWith(int key, std::initializer_list<int> inList) {
        // The whole sequence is scripted before deliverInput, because the pick list runs modally
        // inside that call and keys scripted after it would come too late for the list.
        Screen.keyDown(key);
        for (const int listKey : inList)
            Screen.pressKey(listKey);
        Screen.type(key == keys::kTab ? "\t" : "\r"); // the key's own character comes after the list
        Screen.keyUp(key);
        Screen.deliverInput();
    }
    // A destination already known, so that leaving the place field by the
    // mouse on the way to another field changes nothing.
    void KnownDestination() {
        // Place and code are set together because an empty code alone is enough to have an
        // unchanged place looked up again. Tests call this before the form is shown.
        Enquiry->SetDestPlace("САНКТ-ПЕТЕРБУРГ"_w);
        Enquiry->SetDestCode("812");
    }
    // With no message shown this gives an empty string, so a comparison simply fails instead of
    // reading the back of an empty list.
    std::string LastMessage() { return Messages().empty() ? std::string() : Messages().back(); }
    // Call B dialled by the order on a line that may be let go.
    host::Call& DialledCallB() {
        // The call has to be attached before it is fetched, since the lookup below is by its
        // number. The reference returned is to the office's own record, so a test can watch its
        // releases and its dial address change.
        AttachCall('B', kCallB, "88121234567", 5);
        host::Call& call = S.Office().Calls[kCallB];
        plugin::tDialAddress address = plugin::tDialAddress::Template();
        address.SetNumber("88121234567");
        call.DialAddress = address;
        call.State = 11;
        return call;
    }
};

// ---- the place by name ----

TEST_F(CallOrderFields, OneMatchingPlaceFillsPlaceAndCodeWithoutAList) {
    Show();
    // One name begins with these letters, so Tab needs no list. The place is stored in capitals,
    // and 8495 gives the code 495.
    TypeInto(*Form->edDestPlace, "моск"_w);
    Press(keys::kTab);
    EXPECT_EQ(Form->edDestPlace->Text(), "МОСКВА"_w);
    EXPECT_EQ(Form->edDestCode->Text(), "495");
    EXPECT_EQ(Enquiry->GetDestPlace(), "МОСКВА"_w);
    EXPECT_EQ(Enquiry->GetDestCode(), "495");
    EXPECT_EQ(Focused(), "edDestCode") << "Tab moves on";
    EXPECT_FALSE(Form->edDestPlace->Modified);

    // The last letter matters: "санкт-петер" would fit Санкт-Петергоф as well, and a mouse exit
    // with two matches chooses nothing.
    TypeInto(*Form->edDestPlace, "санкт-петерб"_w);
    Click(*Form->edDestName);
    EXPECT_EQ(Focused(), "edDestName");
    EXPECT_EQ(Enquiry->GetDestPlace(), "САНКТ-ПЕТЕРБУРГ"_w) << "the mouse leaving the field looks up too";
    EXPECT_EQ(Enquiry->GetDestCode(), "812");
    EXPECT_TRUE(Messages().empty());
}

// Two places begin with "санкт", but a click opens no list, so no list keys are scripted. The
// enquiry ends up with the new place text beside the old code 495.
TEST_F(CallOrderFields, SeveralPlacesLeftByTheMouseChooseNothing) {
    Enquiry->SetDestPlace("МОСКВА"_w);
    Enquiry->SetDestCode("495");
    Show();
    TypeInto(*Form->edDestPlace, "санкт"_w);
    Click(*Form->edDestName);
    EXPECT_EQ(Focused(), "edDestName");
    EXPECT_EQ(Enquiry->GetDestPlace(), "САНКТ"_w) << "the typed place is stored";
    EXPECT_EQ(Enquiry->GetDestCode(), "495") << "the code keeps its old text";
    EXPECT_EQ(Form->edDestCode->Text(), "495");
}

TEST_F(CallOrderFields, ACancelledPickListKeepsTheFocusOnlyForEnter) {
    Show();
    TypeInto(*Form->edDestPlace, "санкт"_w);
    // The cancelled list makes the handler ask to stay in the field. The way the field was left
    // decides whether that is granted: Tab goes on to the code, Enter stays.
    LeaveWith(keys::kTab, {keys::kEscape});
    EXPECT_EQ(Focused(), "edDestCode") << "Tab ignores the wish to stay";
    EXPECT_EQ(Enquiry->GetDestPlace(), "САНКТ"_w);

    // The text is typed afresh so that the field counts as changed and the list opens once more
    // for the same letters.
    TypeInto(*Form->edDestPlace, "санкт"_w);
    LeaveWith(keys::kEnter, {keys::kEscape});
    EXPECT_EQ(Focused(), "edDestPlace") << "Enter honours it";
    EXPECT_EQ(Form->edDestPlace->SelStart(), static_cast<int>(Form->edDestPlace->Text().size()));
    EXPECT_EQ(Form->edDestPlace->SelLength(), 0) << "the caret at the end, nothing selected";

    TypeInto(*Form->edDestPlace, "санкт"_w);
    // The list opens on its first line, Санкт-Петербург, so one Down reaches Санкт-Петергоф, whose
    // 8813 is stored as 813.
    LeaveWith(keys::kEnter, {keys::kDown, keys::kEnter});
    EXPECT_EQ(Enquiry->GetDestPlace(), "САНКТ-ПЕТЕРГОФ"_w) << "the second line picked";
    EXPECT_EQ(Enquiry->GetDestCode(), "813");
}

// The entry for 8453 holds two names separated by a comma, and "эн" fits both. The list therefore
// has a line for each name, and the second gives ЭНСК with the code the two share.
TEST_F(CallOrderFields, TheChosenPlaceIsTheNameTheListShowed) {
    Show();
    TypeInto(*Form->edDestPlace, "эн"_w);
    LeaveWith(keys::kEnter, {keys::kDown, keys::kEnter});
    EXPECT_EQ(Enquiry->GetDestPlace(), "ЭНСК"_w) << "one entry's second matching name";
    EXPECT_EQ(Enquiry->GetDestCode(), "453");
}

// The old code 495 belongs to the former place and must not stay beside a name it does not fit.
// This differs from an unresolved choice between several places, where the code is kept.
TEST_F(CallOrderFields, APlaceNotFoundKeepsTheTypedNameAndEmptiesTheCode) {
    Enquiry->SetDestPlace("МОСКВА"_w);
    Enquiry->SetDestCode("495");
    Show();
    TypeInto(*Form->edDestPlace, "тверь"_w);
    Press(keys::kTab);
    EXPECT_EQ(LastMessage(), "Город не найден в базе данных!"_w);
    EXPECT_EQ(Enquiry->GetDestPlace(), "ТВЕРЬ"_w);
    EXPECT_EQ(Enquiry->GetDestCode(), "");
}

TEST_F(CallOrderFields, AnUnchangedPlaceIsLookedUpAgainOnlyWhenTheCodeIsEmpty) {
    Enquiry->SetDestPlace("МОСКВА"_w);
    // The enquiry has a place but no code here, so leaving the untouched field still looks it up
    // and fills in 495.
    Show();
    ASSERT_TRUE(Form->edDestPlace->SetFocus());
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetDestCode(), "495");

    // The count is taken after the first lookup has supplied the code, so any further service
    // request would come from the second exit alone.
    const int asked = Count(host::RequestCode::rqService);
    ASSERT_TRUE(Form->edDestPlace->SetFocus());
    Press(keys::kTab);
    EXPECT_EQ(Count(host::RequestCode::rqService), asked)
        << "with a code shown, an unchanged place asks nothing";
}

TEST_F(CallOrderFields, EmptyingThePlaceEmptiesTheDestination) {
    Enquiry->SetDestPlace("МОСКВА"_w);
    Enquiry->SetDestCode("495");
    Show();
    // A lone blank counts as an empty place, so both halves of the destination are cleared and not
    // just the text that was typed over.
    TypeInto(*Form->edDestPlace, " ");
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetDestPlace(), "");
    EXPECT_EQ(Enquiry->GetDestCode(), "");
    EXPECT_EQ(Form->edDestCode->Text(), "");
}

// ---- the place by code, and call B ----

TEST_F(CallOrderFields, ACodeNotFoundIsShownAfterAnEightWhateverThePrefix) {
    // With this parameter set to "0" the code 495 is not found, although the directory holds 8495.
    // The message still puts an 8 before the typed code.
    S.Office().TextParams[111] = "0";
    Show();
    TypeInto(*Form->edDestCode, "495");
    Press(keys::kTab);
    EXPECT_EQ(LastMessage(), "Код \"8495\"не найден в базе данных!"_w);
    EXPECT_EQ(Enquiry->GetDestCode(), "495");
    EXPECT_EQ(Enquiry->GetPlaceTimePhones(), "");

    // Removing the parameter brings back the default under which 8812 is found by typing 812. Its
    // first special number, 060, arrives with the place.
    S.Office().TextParams.erase(111);
    TypeInto(*Form->edDestCode, "812");
    Press(keys::kTab);
    EXPECT_EQ(Form->edDestPlace->Text(), "САНКТ-ПЕТЕРБУРГ"_w);
    EXPECT_EQ(Enquiry->GetDestPlace(), "САНКТ-ПЕТЕРБУРГ"_w);
    EXPECT_EQ(Enquiry->GetPlaceTimePhones(), "060") << "the place's special numbers come with it";
}

// The office's call starts with 88121234567. Changing the code from 812 to 495 releases it once
// and rebuilds its number from the 8, the new code and the enquiry's phone: 8 + 495 + 7654321 =
// 84957654321.
TEST_F(CallOrderFields, ANewDestinationLetsTheOldCallGoAndGivesItTheNewNumber) {
    host::Call& call = DialledCallB();
    KnownDestination();
    Enquiry->SetDestPhones("7654321");
    Show();
    TypeInto(*Form->edDestCode, "495");
    Press(keys::kTab);
    EXPECT_EQ(call.Releases, 1);
    ASSERT_TRUE(call.DialAddress);
    EXPECT_EQ(call.DialAddress->Number(), "84957654321");
    EXPECT_EQ(call.Option, 0);
}

// ---- the subscriber by surname ----

TEST_F(CallOrderFields, ASurnameOfALocalSubscriberFillsTheCalledSide) {
    Show();
    // No destination code is set, so the number is local and the subscriber directory is asked. A
    // found name is stored as the directory spells it, Петрова, and not in the capitals of the
    // typed text.
    TypeInto(*Form->edDestName, "петр"_w);
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetDestPhones(), "4567890");
    EXPECT_EQ(Enquiry->GetDestName(), "Петрова"_w);
    EXPECT_EQ(Form->edDestPhones->Text(), "4567890");

    // Down picks the second match, Иванова. Her number replaces the one stored before instead of
    // joining it, and street and house are put together as the address.
    TypeInto(*Form->edDestName, "иванов"_w);
    LeaveWith(keys::kEnter, {keys::kDown, keys::kEnter});
    EXPECT_EQ(Enquiry->GetDestPhones(), "3456789");
    EXPECT_EQ(Enquiry->GetDestName(), "Иванова"_w);
    EXPECT_EQ(Enquiry->GetDestAddress(), "Арбат 3"_w);

    // A surname that is not found stays as typed, in capitals, so the operator's text is not lost.
    TypeInto(*Form->edDestName, "сидоров"_w);
    Press(keys::kTab);
    EXPECT_EQ(LastMessage(), "Абонент не найден в базе данных!"_w);
    EXPECT_EQ(Enquiry->GetDestName(), "СИДОРОВ"_w);
}

// The same "петр" finds Петрова when no code is set. Code 495 makes the number a long-distance
// one, so the typed name is stored without a lookup and without a message.
TEST_F(CallOrderFields, ASurnameIsNotLookedUpForALongDistanceNumber) {
    Enquiry->SetDestCode("495");
    Enquiry->SetDestPlace("МОСКВА"_w);
    Show();
    TypeInto(*Form->edDestName, "петр"_w);
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetDestName(), "ПЕТР"_w);
    EXPECT_EQ(Enquiry->GetDestPhones(), "");
    EXPECT_TRUE(Messages().empty());
}

// ---- the telephone lists ----

TEST_F(CallOrderFields, AReadOnlyPhoneListOnlyGrows) {
    DialledCallB();
    KnownDestination();
    // Three characters are already in the list, so the kept part is 3 long. Entering the field
    // adds a comma after it, ready for the next number.
    Enquiry->SetDestPhones("123");
    Show();
    ASSERT_TRUE(Form->edDestPhones->ReadOnly()) << "call B dialled by the order fixes the numbers";
    ASSERT_TRUE(Form->edDestPhones->SetFocus());
    EXPECT_EQ(Form->edDestPhones->Text(), "123,");
    EXPECT_EQ(Form->GetDestPhonesKept(), 3);

    // Position 3 lies between the kept number and its comma. A digit accepted there would turn 123
    // into 1234 and so change a number that must stay as it is.
    Form->edDestPhones->SetSelection(3, 0);
    Screen.type("4");
    Screen.deliverInput();
    EXPECT_EQ(Form->edDestPhones->Text(), "123,") << "no digit right after the kept number";
    Screen.type(" ");
    Screen.deliverInput();
    EXPECT_EQ(Form->edDestPhones->Text(), "123 ,") << "a blank separates";
    Press(keys::kBack);
    EXPECT_EQ(Form->edDestPhones->Text(), "123 ,") << "nothing before the separator is erased";

    // Position 5 is the end of "123 ,". From there digits are accepted and can be erased again,
    // while the plus sign is dropped.
    Form->edDestPhones->SetSelection(5, 0);
    Screen.type("45+");
    Screen.deliverInput();
    EXPECT_EQ(Form->edDestPhones->Text(), "123 ,45");
    Press(keys::kBack);
    EXPECT_EQ(Form->edDestPhones->Text(), "123 ,4");
    EXPECT_TRUE(Form->edDestPhones->Modified);
    Press(keys::kTab);
    // The blank and the comma between the numbers are stored as a single comma, so "123 ,4"
    // becomes "123,4".
    EXPECT_EQ(Enquiry->GetDestPhones(), "123,4");
    EXPECT_FALSE(Form->edDestPhones->Modified);
}

// The comma added on entry is a help for typing and must not reach the enquiry, or merely passing
// through the field would change the stored list.
TEST_F(CallOrderFields, LeavingAPhoneListDropsItsTrailingSeparator) {
    KnownDestination();
    Enquiry->SetLocPhones("4951234567");
    Show();
    ASSERT_FALSE(Form->edLocPhones->ReadOnly());
    ASSERT_TRUE(Form->edLocPhones->SetFocus());
    EXPECT_EQ(Form->edLocPhones->Text(), "4951234567,");
    Press(keys::kTab);
    EXPECT_EQ(Form->edLocPhones->Text(), "4951234567");
    EXPECT_EQ(Enquiry->GetLocPhones(), "4951234567");

    ASSERT_TRUE(Form->edLocPhones->SetFocus());
    // No separator is typed: entering the field has added the comma again and put the caret after
    // it, so the digits begin a second number.
    Screen.type("8123456789");
    Screen.deliverInput();
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetLocPhones(), "4951234567,8123456789") << "an editable list takes any typing";
}

// The click runs the place's exit as well as the phone field's entry. A reload of the form from
// the enquiry would put back "2345678" and lose the comma just added.
TEST_F(CallOrderFields, LeavingAnEmptyPlaceByTheMouseKeepsTheNextFieldAsEntered) {
    Enquiry->SetDestPhones("2345678");
    Show();
    ASSERT_EQ(Focused(), "edDestPlace");
    Click(*Form->edDestPhones);
    EXPECT_EQ(Focused(), "edDestPhones");
    EXPECT_EQ(Form->edDestPhones->Text(), "2345678,") << "an empty destination left empty reloads nothing";
}

// The focus reaches the phones by showing the form and not by the operator moving there, yet the
// field must be prepared in the same way. Seven digits and the comma put the caret at 8.
TEST_F(CallOrderFields, ShowingTheFormWithTheFocusOnTheCalledPhonesPreparesThem) {
    KnownDestination();
    Enquiry->SetDestPhones("2345678");
    Enquiry->ShowForm(2);
    ASSERT_EQ(Focused(), "edDestPhones");
    EXPECT_EQ(Form->edDestPhones->Text(), "2345678,");
    EXPECT_EQ(Form->edDestPhones->SelStart(), 8);
}

// ---- single fields, date, time and duration ----

TEST_F(CallOrderFields, SingleTextsAreStoredAsTyped) {
    KnownDestination();
    Show();
    TypeInto(*Form->edDestAddress, "ленина 5"_w);
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetDestAddress(), "ЛЕНИНА 5"_w);
    TypeInto(*Form->edLocName, "сидоров"_w);
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetLocName(), "СИДОРОВ"_w);

    // SetText does not mark a field as modified, so the flag is set by hand before the handler is
    // called directly. Notes keep their case, unlike the name and the address above.
    Form->mmNotes->SetText("позвонить после 18"_w);
    Form->mmNotes->Modified = true;
    Form->mmNotesExit(*Form->mmNotes);
    EXPECT_EQ(Enquiry->GetNotes(), "позвонить после 18"_w);
    EXPECT_FALSE(Form->mmNotes->Modified);

    Form->edCategType->SetText("НЕТ ТАКОЙ"_w);
    Form->edCategType->Modified = true;
    // Starting from category 3 shows that the handler itself wrote the -1 and that it was not
    // merely left over.
    Enquiry->SetCategType(3);
    toolkit::TControl* next = nullptr;
    Form->edCategTypeExit(*Form->edCategType, forms::ExitByFocus, next);
    EXPECT_EQ(Enquiry->GetCategType(), -1) << "a name outside the category list is no category";
}

TEST_F(CallOrderFields, SpaceOnTheCategoryOffersTheCategoriesOverTheField) {
    KnownDestination();
    Show();
    ASSERT_TRUE(Form->edCategType->SetFocus());
    // Esc is scripted while Space is still down, because the list opened by the key press has to
    // receive it.
    Screen.keyDown(keys::kSpace);
    Screen.pressKey(keys::kEscape);
    Screen.keyUp(keys::kSpace);
    Screen.deliverInput();
    EXPECT_EQ(Form->CurrentBlank(), Enquiry.get()) << "Esc closed the pick list, not the order";
    EXPECT_EQ(Form->edCategType->Text(), "") << "the module knows no categories: nothing to choose";
    EXPECT_FALSE(Form->edCategType->Modified);
}

TEST_F(CallOrderFields, TheOrderedTimeIsNeverBeforeTheOrderWasTaken) {
    KnownDestination();
    Show();
    ASSERT_TRUE(Form->meOrderDate->SetFocus());
    // Date and time are two fields but one stored value. Marking the date alone is enough, since
    // the handler reads both texts: 06.03.2024 and 18:30 are stored together.
    Form->meOrderDate->SetText("06.03.2024");
    Form->meOrderTime->SetText("18:30");
    Form->meOrderDate->Modified = true;
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetProcTime(), At(2024, 3, 6, 18, 30, 0));
    EXPECT_EQ(Form->meOrderDate->Text(), "06.03.2024") << "the form shows the blank's time again";

    // Only the time is marked as changed, yet the date from 2020 counts too. The result would lie
    // before the order was taken, so the time of taking it is stored instead.
    ASSERT_TRUE(Form->meOrderTime->SetFocus());
    Form->meOrderDate->SetText("01.01.2020");
    Form->meOrderTime->Modified = true;
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetProcTime(), Enquiry->GetOrderTime()) << "the same handler serves the time field";

    // The new date would be acceptable, so the missing modified mark is the one thing that keeps
    // it from being stored.
    const double before = Enquiry->GetProcTime();
    ASSERT_TRUE(Form->meOrderDate->SetFocus());
    Form->meOrderDate->SetText("07.03.2024");
    Press(keys::kTab);
    EXPECT_EQ(Enquiry->GetProcTime(), before) << "an unmodified field stores nothing";
}

TEST_F(CallOrderFields, TheOrderedDurationIsStoredFromItsText) {
    KnownDestination();
    Show();
    // The handler takes this pointer by reference, to name where the focus should go, so it needs
    // a variable and not a plain null.
    toolkit::TControl* next = nullptr;
    Form->meZakDur->SetText("  2м.05с."_w);
    Form->meZakDurExit(*Form->meZakDur, forms::ExitByKey, next);
    EXPECT_EQ(Enquiry->GetOrderDuration(), -1) << "an unmodified field stores nothing";

    // The text is set again so that the second try does not depend on what the first left in the
    // field. Two minutes and five seconds give 2 * 60 + 5 = 125, shown again with a blank in place
    // of the leading zero.
    Form->meZakDur->SetText("  2м.05с."_w);
    Form->meZakDur->Modified = true;
    Form->meZakDurExit(*Form->meZakDur, forms::ExitByKey, next);
    EXPECT_EQ(Enquiry->GetOrderDuration(), 125);
    EXPECT_EQ(Form->meZakDur->Text(), "  2м. 5с."_w) << "the form shows the stored duration again";
    EXPECT_FALSE(Form->meZakDur->Modified);
}

// ---- service notes and services ----

class CallOrderItemLists : public CallOrderFields {
protected:
    void SetUp() override {
        CallOrderFields::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the code
        // below would go on to show a form with no display.
        if (IsSkipped()) return;
        host::Tariffication& t = S.Office().Tariff;
        // The enquiry offers W1 and V2 as services and N2 as a service note, which lets the tests
        // tell the two lists apart.
        t.Items = {{100, "W1", std::string("!7 Будильник"_w), Units(5'000), {}},
                   {101, "V2", std::string("Побудка"_w), Units(1'000), {}},
                   {1000, "N2", std::string("@^Срочно"_w), Units(12'500), {}}};
        // Every number has a price, so the money check lets the items in.
        t.Tariffs.push_back({"", -1, Units(1'000), host::Rating::PerStartedMinute});
        Enquiry->SetCliPhone(kPayer);
        ASSERT_TRUE(Enquiry->RefreshAccount(true));
        KnownDestination();
        Show();
        // The service texts are taken from the enquiry in the order it offers them, so the
        // expected values follow the check list instead of repeating its format.
        StringList allowed;
        Enquiry->GetAllowedServices(allowed);
        ASSERT_EQ(allowed.count(), 2u);
        FirstService = allowed[0];
        SecondService = allowed[1];
    }
    // A key on the focused list, then a blank typed (which ticks the first
    // item of a check list) and Enter (which confirms it).
    void KeyThenTickFirst(int key, winsys::ShiftState held) {
        // All the keys are scripted before delivery because the check list runs modally inside
        // deliverInput. If the first key opens no list, the blank and Enter go to the form
        // instead.
        Screen.pressKey(key, held);
        Screen.type(" ");
        Screen.pressKey(keys::kEnter);
        Screen.deliverInput();
    }
    std::string FirstService, SecondService;
};

TEST_F(CallOrderItemLists, TheCheckListOpensOnSpaceOrAltDownOnlyAndAppendsTheTickedItems) {
    ASSERT_TRUE(Form->lbxServices->SetFocus());
    KeyThenTickFirst(keys::kDown, shift::kAlt | shift::kShift);
    EXPECT_EQ(Enquiry->GetServices(), "") << "Alt+Shift+Down opens nothing";
    EXPECT_TRUE(Form->lbxServices->Items.empty());

    // The focus is set again since the blank and Enter of the first try had no list to close and
    // went to the form.
    ASSERT_TRUE(Form->lbxServices->SetFocus());
    KeyThenTickFirst(keys::kDown, shift::kAlt);
    EXPECT_EQ(Enquiry->GetServices(), FirstService);
    ASSERT_TRUE(Form->lbxServices->SetFocus());
    Screen.keyDown(keys::kSpace);
    Screen.pressKey(keys::kDown);
    Screen.type(" ");
    Screen.pressKey(keys::kEnter);
    Screen.keyUp(keys::kSpace);
    Screen.deliverInput();
    // A second use of the check list must add to the stored services, with a comma between, and
    // not replace them.
    EXPECT_EQ(Enquiry->GetServices(), FirstService + "," + SecondService) << "appended after what was there";
    EXPECT_EQ(Form->lbxServices->Items, (std::vector<std::string>{FirstService, SecondService}));
}

TEST_F(CallOrderItemLists, BackspaceRemovesTheSelectedItem) {
    // The services are set behind the form's back, so it has to be refreshed before the list box
    // shows them.
    Enquiry->SetServices(FirstService + "," + SecondService);
    Enquiry->RefreshForm();
    ASSERT_TRUE(Form->lbxServices->SetFocus());
    EXPECT_EQ(Form->lbxServices->ItemIndex(), 0) << "entering the list selects its first item";
    // Down moves the selection from item 0 to item 1, so Backspace takes the second service and
    // leaves the first.
    Press(keys::kDown);
    Press(keys::kBack);
    EXPECT_EQ(Enquiry->GetServices(), FirstService);
    EXPECT_EQ(Form->lbxServices->ItemIndex(), 0) << "the deleted item was the last: the new last is selected";
    Press(keys::kBack);
    EXPECT_EQ(Enquiry->GetServices(), "");
    Press(keys::kBack);
    EXPECT_EQ(Enquiry->GetServices(), "") << "nothing selected, nothing removed";
    // Leaving the list clears its selection, just as entering it makes one.
    ASSERT_TRUE(Form->edDestName->SetFocus());
    EXPECT_EQ(Form->lbxServices->ItemIndex(), -1);
}

// Both lists use the same kind of check list but store separately: the note goes to the service
// notes and the services stay empty.
TEST_F(CallOrderItemLists, ServiceNotesTakeTheAllowedNotes) {
    ASSERT_TRUE(Form->lbxSLNotes->SetFocus());
    KeyThenTickFirst(keys::kSpace, shift::kNone);
    EXPECT_EQ(Enquiry->GetSLNotes(), "N2");
    EXPECT_EQ(Enquiry->GetServices(), "");
}

// The host frees the order while the operator ticks services: once the list
// is closed nothing is appended or stored, and the order goes.
TEST_F(CallOrderItemLists, AnOrderFreedWhileTheCheckListIsOpenTakesNothingFromIt) {
    ASSERT_TRUE(Form->lbxServices->SetFocus());
    // The helper resets the fixture's own pointer, so a weak one is needed to see whether the form
    // or the handler still holds the order after the list has closed.
    const std::weak_ptr<blank::tRMTBlank> watched = Enquiry;
    // The helper returns true only if a second window was showing when the order was freed, so the
    // test cannot pass without the check list having opened.
    ASSERT_TRUE(FreeUnderModalWindow(Enquiry, keys::kSpace, [this] {
        Screen.type(" ");
        Screen.pressKey(keys::kEnter);
    }));
    EXPECT_TRUE(Form->lbxServices->Items.empty());
    EXPECT_TRUE(watched.expired()) << "freed once the handler let it go";
}

// ---- the form after the module's modal windows ----

// The module's windows owned by the host's window (another program's: here a
// window of a desktop of its own), which the system activates when a modal
// window of the module closes: the form takes the activation and the focus
// back, to the list that opened the window.
class CallOrderModalFocus : public CallOrderItemLists {
protected:
    // The host's window is up before the form is shown, which activates the form.
    CallOrderModalFocus() {
        // This runs in the constructor because SetUp shows the form under test. The window must be
        // shown before its native handle is passed on as the owner.
        HostForm.SetClientSize(200, 100);
        HostForm.Show();
        App.ReplaceOwner(HostForm.Handle()->nativeHandle());
    }
    // A key as the keyboard sends it: Space types its blank while held.
    void Key(int key) {
        if (key != keys::kSpace) return Screen.pressKey(key);
        Screen.keyDown(key);
        Screen.type(" ");
        Screen.keyUp(key);
    }
    // The declaration order matters: the application uses the desktop and the form uses the
    // application, so they are destroyed in the reverse order.
    std::unique_ptr<winsys::Desktop> HostDesktop = winsys::makeDesktop();
    toolkit::TApplication HostApp{*HostDesktop};
    toolkit::TForm HostForm{HostApp};
};

TEST_F(CallOrderModalFocus, EveryModalWindowGivesTheFormItsActivationAndFocusBack) {
    // The keys that open a window from the services list, then close it.
    const struct {
        const char* Window;
        std::vector<int> Keys;
    } cases[] = {
        {"the check list, taken", {keys::kSpace, keys::kSpace, keys::kEnter}},
        {"the check list, cancelled", {keys::kSpace, keys::kEscape}},
        {"the archive question, cancelled", {keys::kEnd, keys::kEscape}},
        {"the archive question, cancelled on its Cancel button", {keys::kEnd, keys::kTab, keys::kSpace}},
        {"the duplicate-action choice, cancelled", {keys::kInsert, keys::kEscape}},
    };
    // No case may change the order, because all of them run on the same enquiry and form. The
    // status check at the end of each round guards this for the next one.
    for (const auto& c : cases) {
        ASSERT_TRUE(Form->lbxServices->SetFocus()) << c.Window;
        for (const int key : c.Keys)
            Key(key);
        Screen.deliverInput();
        // The host's window belongs to another application object and is not counted here, so one
        // form means that only the order form is left.
        EXPECT_EQ(App.Forms().size(), 1u) << c.Window << ": the modal window is gone";
        // Three things are checked apart: the window is active, the system sends it the keys, and
        // within the form the services list is the active control.
        EXPECT_TRUE(Form->Handle()->active()) << c.Window;
        EXPECT_EQ(App.Desktop().focusWindow(), Form->Handle()) << c.Window;
        EXPECT_EQ(Focused(), "lbxServices") << c.Window;
        EXPECT_EQ(Enquiry->GetStatus(), blank::stNew) << c.Window << ": nothing was done";
    }
}

// The host frees the order while the archive question is open: the form,
// hidden with it, is neither shown nor activated again when the question
// closes.
TEST_F(CallOrderModalFocus, AnOrderFreedWhileAQuestionIsOpenLeavesTheFormHidden) {
    ASSERT_TRUE(Form->lbxServices->SetFocus());
    // The order is freed before Enter answers the question, so by the time the question closes
    // there is no order to go back to.
    ASSERT_TRUE(FreeUnderModalWindow(Enquiry, keys::kEnd, [this] { Screen.pressKey(keys::kEnter); }));
    EXPECT_EQ(App.Forms().size(), 1u);
    EXPECT_EQ(Form->CurrentBlank(), nullptr);
    EXPECT_FALSE(Form->Visible()) << "the form of a freed order is hidden, not shown again";
    EXPECT_FALSE(Form->Handle()->active());
}

} // namespace
} // namespace kv::testing
