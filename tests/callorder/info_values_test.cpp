#include "callorder/info_values.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace kv::literals;
using kv::StringList;
using kv::callorder::tInfoValues;

// The values must answer what the string list they replace answered: random
// sets and removals over names that differ in letter case only, with values
// holding "=", checked after every step against a string list given the same.
TEST(InfoValues, EverySetAndLookUpAgreesWithAStringList) {
    const std::vector<std::string> names = {"ACCOUNT_STATUS",
                                            "Account_Status",
                                            "GTS_CITY",
                                            std::string("Счет"_w),
                                            std::string("СЧЕТ"_w),
                                            "a=b",
                                            ""};
    std::mt19937 random(26);
    tInfoValues values;
    StringList expected;
    for (const std::string_view line : {"ACCOUNT_ID=17", "no name", "=x", ""}) {
        values.Add(line);
        expected.add(std::string(line));
    }
    for (int step = 0; step < 2000; ++step) {
        const std::string& name = names[random() % names.size()];
        const std::string value = random() % 4 ? "v=" + std::to_string(step) : std::string();
        values.SetValue(name, value);
        expected.setValue(name, value);
        ASSERT_EQ(values.Count(), expected.count()) << step;
        for (const std::string& each : names)
            ASSERT_EQ(values.Value(each), expected.value(each)) << step << ' ' << each;
    }
    EXPECT_EQ(values.ToList().text(), expected.text());
    values.Clear();
    EXPECT_TRUE(values.Empty());
    EXPECT_EQ(values.Count(), 0u);
}
