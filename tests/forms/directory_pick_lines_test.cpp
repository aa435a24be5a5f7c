/*
 * Checks how a comma-separated directory entry becomes a line of a pick list, and how the entry
 * behind the chosen line is split back into fields. Both directions take the raw entry, not the
 * padded line, so the same kind of quoted text serves for both. Widths are counted in characters
 * of the _w text.
 */
#include "forms/directory_pick_lines.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>

namespace kv::forms {
namespace {

using namespace kv::literals;

TEST(DirectoryPickLines, PlaceLinesShowTheLastNameInAColumnAndTheCode) {
    // The name fills 25 characters and a blank parts it from the code: six letters of МОСКВА, 19
    // of padding, the blank, then 495.
    EXPECT_EQ(PlacePickLine("495,МОСКВА"_w), "МОСКВА                    495"_w);
    EXPECT_EQ(PlacePickLine("812,ПЕТЕРБУРГ,\" САНКТ-ПЕТЕРБУРГ \""_w), "САНКТ-ПЕТЕРБУРГ           812"_w);
    EXPECT_EQ(PlacePickLine("8453,\"ОЧЕНЬ ДЛИННОЕ НАЗВАНИЕ НАСЕЛЁННОГО ПУНКТА\""_w),
              "ОЧЕНЬ ДЛИННОЕ НАЗВАНИЕ НА 8453"_w)
        << "a long name is cut to its column";
    EXPECT_EQ(PlacePickLine("495"), "495                       495") << "a code alone is its own last item";
    EXPECT_EQ(PlacePickLine(""), std::string(26, ' '));
}

TEST(DirectoryPickLines, AChosenPlaceLineGivesTheNameItShowedAndTheCode) {
    const tChosenPlace chosen = ChosenPlace("812,ПЕТЕРБУРГ,\" САНКТ-ПЕТЕРБУРГ \""_w);
    EXPECT_EQ(chosen.Place, "САНКТ-ПЕТЕРБУРГ"_w) << "the entry's second matching name, as the list showed it";
    EXPECT_EQ(chosen.Code, "812");
    const tChosenPlace quoted = ChosenPlace("\" 495 \",\" МОСКВА \""_w);
    EXPECT_EQ(quoted.Place, "МОСКВА"_w);
    EXPECT_EQ(quoted.Code, "495");
    // With fewer than two items there is no name to tell from the code, so both fields stay empty.
    for (const char* line : {"495", ""}) {
        const tChosenPlace none = ChosenPlace(line);
        EXPECT_EQ(none.Place, "") << line;
        EXPECT_EQ(none.Code, "") << line;
    }
}

TEST(DirectoryPickLines, SubscriberLinesArePaddedColumnsSeparatedByTabs) {
    // The number takes 12 characters and the name 25; the address comes last and is not padded.
    EXPECT_EQ(SubscriberPickLine("2345678,ИВАНОВ,\"ЛЕНИНА 5 кв. 3\""_w),
              "2345678     \t ИВАНОВ                   \t ЛЕНИНА 5 кв. 3"_w);
    EXPECT_EQ(SubscriberPickLine("12345678901234,\"ОЧЕНЬ-ОЧЕНЬ-ДЛИННАЯ-ФАМИЛИЯ-АБОНЕНТА\""_w),
              "123456789012\t ОЧЕНЬ-ОЧЕНЬ-ДЛИННАЯ-ФАМИЛ"_w)
        << "cut to the columns; no address, no third part";
    EXPECT_EQ(SubscriberPickLine("2345678"), "2345678     ");
}

TEST(DirectoryPickLines, AChosenSubscriberLineFillsAllThreeFields) {
    const tChosenSubscriber full = ChosenSubscriber("2345678, ИВАНОВ ,\"ЛЕНИНА 5 кв. 3\""_w);
    EXPECT_EQ(full.Phones, "2345678");
    EXPECT_EQ(full.Name, "ИВАНОВ"_w);
    EXPECT_EQ(full.Address, "ЛЕНИНА 5 кв. 3"_w);
    const tChosenSubscriber partial = ChosenSubscriber("2345678");
    EXPECT_EQ(partial.Phones, "2345678");
    EXPECT_EQ(partial.Name, "");
    EXPECT_EQ(partial.Address, "");
    const tChosenSubscriber unclosed = ChosenSubscriber("\"2345678");
    // The input has no commas: the chooser adds six, and the open quotation swallows them as text,
    // so no name is left.
    EXPECT_EQ(unclosed.Phones, "2345678,,,,,,") << "an unclosed quotation runs to the end";
    EXPECT_EQ(unclosed.Name, "");
}

TEST(DirectoryPickLines, TheCodeMessageAlwaysSaysEight) {
    // Blanks around the code are trimmed before the 8 goes in front.
    EXPECT_EQ(CodeNotFoundText(" 495 "), "Код \"8495\"не найден в базе данных!"_w);
    EXPECT_EQ(CodeNotFoundText("%s%d"), "Код \"8%s%d\"не найден в базе данных!"_w)
        << "a code is never a format";
}

} // namespace
} // namespace kv::forms
