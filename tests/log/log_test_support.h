// Shared by the log tests: a temporary folder that plays the host program's
// folder, and readers for what the log left in it.
#pragma once

#include "platform/platform.h"
#include "rtl/date_time.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kv::log::testing {

inline constexpr char kSeparator = std::filesystem::path::preferred_separator;

// A fresh folder named after the running test, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string("kv_log_") + test->test_suite_name() + "_" + test->name();
        FRoot = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(FRoot);
        std::filesystem::create_directories(FRoot);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(FRoot, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its trailing separator, as the host's folder is given.
    std::string Folder() const { return FRoot.string() + kSeparator; }
    std::string Path(std::string_view relative) const { return Folder() + std::string(relative); }

    void Write(std::string_view relative, std::string_view bytes) const {
        std::ofstream out(Path(relative), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << relative;
    }

private:
    std::filesystem::path FRoot;
};

// The file's bytes; "<missing>" when it cannot be read, which no log line equals.
inline std::string ContentOf(const std::string& path) {
    return platform::readFile(path).value_or("<missing>");
}

inline double At(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return encodeDate(year, month, day) + encodeTime(hour, minute, second, millisecond);
}

} // namespace kv::log::testing
