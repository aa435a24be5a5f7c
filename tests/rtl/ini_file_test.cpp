#include "rtl/cp1251.h"
#include "rtl/ini_file.h"

#include <gtest/gtest.h>
#include <string>

using namespace kv::literals;
using kv::IniFile;

TEST(IniFile, ReadsTheLogSettingsOfAHostSettingsFile) {
    const IniFile ini("[Main]\r\n"
                      "Title=Operator\r\n"
                      "\r\n"
                      "[Debug]\r\n"
                      "; where the log server listens\r\n"
                      "pt_Kolvane.dll=server=log1;port=7\r\n");
    // The line is split at its first equals sign only, so later ones, and the semicolon, stay in
    // the value. A semicolon marks a comment only when it starts the line.
    EXPECT_EQ(ini.readString("Debug", "pt_Kolvane.dll", ""), "server=log1;port=7");
    EXPECT_EQ(ini.readString("DEBUG", "PT_KOLVANE.DLL", ""), "server=log1;port=7");
    EXPECT_EQ(ini.readString("Debug", "Title", "none"), "none"); // keys belong to their section
    EXPECT_EQ(ini.readString("Main", "Title", ""), "Operator");
}

TEST(IniFile, LayoutRules) {
    // The byte-order mark is joined on as raw bytes, outside the part converted to Windows-1251. A
    // lone \r ends a line just as \n does, which is why the commented line is separate from the
    // value before it.
    const IniFile ini(std::string("\xEF\xBB\xBF") + // a byte-order mark some editors put first
                      std::string("outside=ignored\n"
                                  "  [ Раздел ]  trailing text\n"
                                  "\tКлюч\t =  значение с пробелами  \r"
                                  "  ; commented=out\n"
                                  "no equals sign\n"
                                  "quoted = \"  kept blanks  \"\r\n"
                                  "single='x'\r\n"
                                  "half=\"x\r\n"
                                  "empty=\r\n"
                                  "dup=first\r\n"
                                  "DUP=second\r\n"
                                  "[other]\r\n"
                                  "dup=other\r\n"
                                  "[раздел]\r\n"
                                  "later=found\r\n"
                                  "dup=third\r\n"
                                  "[open\r\n"
                                  "k=v\r\n"
                                  "[]\r\n"
                                  "k=nameless\r\n"_w));
    // Differs in case from both headers in the text, so the lookups below also prove that case is
    // ignored for Cyrillic letters.
    const std::string_view s = "РАЗДЕЛ"_w;
    EXPECT_EQ(ini.readString(s, "ключ"_w, ""), "значение с пробелами"_w);
    EXPECT_EQ(ini.readString(s, "quoted", ""), "  kept blanks  ");
    EXPECT_EQ(ini.readString(s, "single", ""), "x");
    // Quotes are removed only as a matching pair; a single one at the front is kept as part of the
    // value.
    EXPECT_EQ(ini.readString(s, "half", ""), "\"x");
    EXPECT_EQ(ini.readString(s, "empty", "default"), ""); // present, though empty
    // The first of several equal keys wins, whether the repeat differs in case or comes from a
    // later section of the same name.
    EXPECT_EQ(ini.readString(s, "dup", ""), "first");
    EXPECT_EQ(ini.readString(s, "later", ""), "found"); // a repeated section adds to the first
    EXPECT_EQ(ini.readString("other", "dup", ""), "other");
    EXPECT_EQ(ini.readString("open", "k", ""), "v");
    // An empty header opens a section that is found under the empty name. Keys before the first
    // header do not land there, as the check on "outside" shows.
    EXPECT_EQ(ini.readString("", "k", ""), "nameless");
    EXPECT_FALSE(ini.valueExists(s, "; commented"));
    EXPECT_FALSE(ini.valueExists(s, "no equals sign"));
    EXPECT_FALSE(ini.valueExists("", "outside"));
    EXPECT_TRUE(ini.sectionExists("OTHER"));
    EXPECT_FALSE(ini.sectionExists("Debug"));
}

TEST(IniFile, ReadIntegerAcceptsDecimalAndHexadecimal) {
    struct Case {
        const char* Value;
        std::int32_t Expected; // 77 is the default
    };
    const Case cases[] = {
        {"12", 12},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 77},
        {"-2147483649", 77},
        {"99999999999999999999999", 77},
        {"$FF", 255},
        {"0x1f", 31},
        {"0XaB", 171},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$100000000", 77},
        {"$", 77},
        {"0x", 77},
        {"-", 77},
        {"", 77},
        {"12abc", 77},
        {"1.5", 77},
        {"1 2", 77},
        {"$G", 77},
        {"--1", 77},
    };
    for (const Case& c : cases) {
        const IniFile ini(std::string("[S]\nk=") + c.Value + "\n");
        EXPECT_EQ(ini.readInteger("s", "K", 77), c.Expected) << '"' << c.Value << '"';
    }
    EXPECT_EQ(IniFile("[S]\nk= 42 \n").readInteger("S", "k", 0), 42);
    EXPECT_EQ(IniFile("[S]\n").readInteger("S", "k", -3), -3);
}

TEST(IniFile, AMissingFileReadsAsEmpty) {
    // An absent optional stands for a file that could not be found and gives a reader with no
    // sections, so callers need no separate branch for it.
    const IniFile missing = IniFile::load(std::nullopt);
    EXPECT_FALSE(missing.sectionExists("Debug"));
    EXPECT_EQ(missing.readString("Debug", "pt_Kolvane.dll", "dflt"), "dflt");
    EXPECT_EQ(missing.readInteger("Debug", "Level", 3), 3);
    const IniFile present = IniFile::load(std::string("[Debug]\nLevel=$A\n"));
    EXPECT_EQ(present.readInteger("Debug", "Level", 3), 10);
}

TEST(IniFile, HostileTextNeverBreaksReading) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    struct Case {
        std::string Text;
        std::string Key;   // looked up in section "s"
        std::string Value; // expected, "?" meaning absent
    };
    const Case cases[] = {
        {std::string("[s]\nk=a\0b\n", 10), "k", std::string("a\0b", 3)},
        {std::string("[s\0]\nk=v\n", 9), "k", "v"}, // control characters around a name are blanks
        {"[s]\n" + std::string(1 << 20, 'k') + "=v", std::string(1 << 20, 'k'), "v"},
        {"[s]\nk=" + std::string(1 << 20, '"'), "k", std::string((1 << 20) - 2, '"')},
        {"[s]\nk=\"", "k", "\""},
        {"[[[[s]]]]\nk=v", "k", "?"},
        {"[s]\n=\n==\n", "", ""},
        {"[", "k", "?"},
        {"]\n[s\n=", "", ""},
        {"[s]\n" + everyByte, "k", "?"},
        {everyByte + everyByte, "k", "?"},
        {std::string(100000, '\n') + "[s]\r\r\r\nk=v", "k", "v"},
    };
    for (const Case& c : cases) {
        const IniFile ini(c.Text);
        EXPECT_EQ(ini.readString("s", c.Key, "?"), c.Value) << c.Text.substr(0, 40);
        EXPECT_EQ(ini.readInteger("s", c.Key, -9), -9);
    }
}
