#include "callorder/comma_list.h"
#include "rtl/cp1251.h"
#include "rtl/text.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

using namespace kv::literals;
using kv::callorder::CommaItems;
using kv::callorder::FirstItem;
using kv::callorder::NormalisedCommaText;

// A stored list without blanks or quotation marks is taken as it stands; it
// must come out as the list made of it would write it, whatever its commas.
TEST(CommaList, PlainTextsReadAsTheListMadeOfThemWouldWriteThem) {
    for (const std::string_view text :
         {std::string_view(), std::string_view(","), std::string_view(",,"), std::string_view("a,,b"),
          std::string_view(",a"), std::string_view("a,"), std::string_view("1234567,7654321"),
          "МОСКВА,ТВЕРЬ"_w, std::string_view("a b"), std::string_view("\"a,b\",c"),
          std::string_view(" a , b "), std::string_view("a\"b"), std::string_view("a\tb,c")}) {
        const kv::StringList items = CommaItems(text);
        EXPECT_EQ(NormalisedCommaText(text), items.commaText()) << text;
        EXPECT_EQ(FirstItem(text), items.empty() ? std::string() : std::string(kv::trimBlanks(items[0])))
            << text;
    }
}
