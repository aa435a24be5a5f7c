#include "platform/resources.h"

#include <gtest/gtest.h>
#include <string>

namespace kv::platform {
namespace {

// The samples of tests/platform/resources/kolvane_tests.rc.
const std::string kBinarySample("A\0\xC0\xFF\r\n\x1AZ", 8);
const std::string kTextSample = "Kolvane sample text\n";

TEST(Resources, FindsEachTypeOfANameWithItsBytesUnchanged) {
    EXPECT_EQ(findResource("KV_SAMPLE", "KV_TEST_BINARY"), kBinarySample);
    EXPECT_EQ(findResource("KV_SAMPLE", "KV_TEST_TEXT"), kTextSample);
}

TEST(Resources, NamesAndTypesAreComparedWithoutRegardToCase) {
    EXPECT_EQ(findResource("kv_sample", "kv_test_text"), kTextSample);
    EXPECT_EQ(findResource("Kv_Sample", "KV_test_BINARY"), kBinarySample);
}

TEST(Resources, WhatIsNotListedIsNotFound) {
    EXPECT_EQ(findResource("KV_SAMPLE", "KV_TEST_OTHER"), std::nullopt);
    EXPECT_EQ(findResource("KV_OTHER", "KV_TEST_TEXT"), std::nullopt);
    // Name and type are not interchangeable.
    EXPECT_EQ(findResource("KV_TEST_TEXT", "KV_SAMPLE"), std::nullopt);
    // Neither is a prefix enough.
    EXPECT_EQ(findResource("KV_SAMPL", "KV_TEST_TEXT"), std::nullopt);
    EXPECT_EQ(findResource("KV_SAMPLE", "KV_TEST_TEXTS"), std::nullopt);
    // A listed name under a type it is not listed with is no resource either.
    EXPECT_EQ(findResource("PT_KOLVANE_NFO", "TEMPLATE_HTML_640"), std::nullopt);
}

TEST(Resources, TextThatIsNoIdentifierNamesNoResource) {
    using namespace std::string_literals;
    for (const std::string& text :
         {""s, "#1"s, "1KV_SAMPLE"s, "KV SAMPLE"s, "KV_SAMPLE "s, "KV-SAMPLE"s, "KV_SAMPLE\0"s,
          "KV_SAMPLE\0junk"s, "\xCA\xC2_SAMPLE"s, std::string(256, 'A')}) {
        EXPECT_EQ(findResource(text, "KV_TEST_TEXT"), std::nullopt) << text;
        EXPECT_EQ(findResource("KV_SAMPLE", text), std::nullopt) << text;
    }
}

} // namespace
} // namespace kv::platform
