#include "platform/platform.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace kv::platform {
namespace {

#ifdef _WIN32
// Used to build real paths for the file tests. The path tests spell out both kinds of separator
// instead, because both are recognised on either platform.
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// --- paths --------------------------------------------------------------------------------------------

TEST(Paths, ExtractFileDirKeepsTheFolderWithItsSeparator) {
    struct Case {
        const char* Path;
        const char* Folder;
    };
    for (const Case& c :
         {Case{"C:\\Host\\pt_Kolvane.dll", "C:\\Host\\"}, Case{"/opt/host/pt_Kolvane.so", "/opt/host/"},
          Case{"C:\\Host/mixed\\x", "C:\\Host/mixed\\"}, Case{"C:\\Host\\", "C:\\Host\\"},
          Case{"name.dll", ""}, Case{"", ""}, Case{"/", "/"}})
        EXPECT_EQ(extractFileDir(c.Path), c.Folder) << c.Path;
}

TEST(Paths, ChangeFileExtReplacesOnlyTheLastExtensionOfTheFileName) {
    struct Case {
        const char* Path;
        const char* Extension;
        const char* Result;
    };
    for (const Case& c :
         {Case{"C:\\Host\\pt_Kolvane.dll", ".nfo", "C:\\Host\\pt_Kolvane.nfo"},
          Case{"C:\\Host\\host.exe", ".ini", "C:\\Host\\host.ini"}, Case{"a.tar.gz", ".x", "a.tar.x"},
          Case{"C:\\v1.2\\host", ".ini", "C:\\v1.2\\host.ini"},
          Case{"/srv/v1.2/host", ".ini", "/srv/v1.2/host.ini"}, Case{"noext", "", "noext"},
          Case{"file.", ".txt", "file.txt"}, Case{"", ".ini", ".ini"}})
        EXPECT_EQ(changeFileExt(c.Path, c.Extension), c.Result) << c.Path;
}

TEST(Paths, TheTestProgramIsItsOwnModuleAndHost) {
    // The library is linked statically into the test program, so both name the same file.
    const std::string module = moduleFilePath();
    EXPECT_TRUE(fileExists(module)) << module;
    EXPECT_EQ(module, hostProgramPath());
    EXPECT_EQ(module.substr(extractFileDir(module).size()), KV_TEST_PROGRAM_FILE_NAME);
}

// --- files and folders --------------------------------------------------------------------------------

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string unique = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        FRoot = (std::filesystem::temp_directory_path() / ("kv_platform_" + unique)).string();
        std::filesystem::remove_all(FRoot);
        ASSERT_TRUE(std::filesystem::create_directory(FRoot));
    }
    void TearDown() override { std::filesystem::remove_all(FRoot); }

    std::string Path(const std::string& relative) const { return FRoot + kSeparator + relative; }

    void Write(const std::string& relative, std::string_view bytes) const {
        std::ofstream out(Path(relative), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }

    std::string FRoot;
};

TEST_F(Files, ExistenceTellsFilesFromFolders) {
    Write("file.txt", "x");
    EXPECT_TRUE(fileExists(Path("file.txt")));
    EXPECT_FALSE(directoryExists(Path("file.txt")));
    EXPECT_TRUE(directoryExists(FRoot));
    EXPECT_FALSE(fileExists(FRoot));
    EXPECT_FALSE(fileExists(Path("missing.txt")));
    EXPECT_FALSE(directoryExists(Path("missing")));
    EXPECT_FALSE(fileExists(""));
    EXPECT_FALSE(directoryExists(""));
}

TEST_F(Files, ReadFileGivesEveryByteUnchanged) {
    // A zero, high bytes, CR LF and the byte text-mode readers take for the end of a file.
    const std::string bytes = std::string("A") + '\0' + "\xC0\xFF\r\n\x1A" + "after";
    Write("bytes.bin", bytes);
    EXPECT_EQ(readFile(Path("bytes.bin")), bytes);

    Write("empty.txt", "");
    EXPECT_EQ(readFile(Path("empty.txt")), "");

    const std::string large(300 * 1024, 'q');
    Write("large.txt", large);
    EXPECT_EQ(readFile(Path("large.txt")), large);
}

TEST_F(Files, ReadFileGivesNothingForWhatIsNoReadableFile) {
    EXPECT_EQ(readFile(Path("missing.txt")), std::nullopt);
    EXPECT_EQ(readFile(FRoot), std::nullopt);
    EXPECT_EQ(readFile(""), std::nullopt);
}

TEST_F(Files, ForceDirectoriesCreatesEveryMissingParent) {
    const std::string deep = Path("Logs") + kSeparator + "2024_03_05" + kSeparator + "inner";
    EXPECT_TRUE(forceDirectories(deep));
    EXPECT_TRUE(directoryExists(deep));
    // Existing folders, a trailing separator and the other separator are all fine.
    EXPECT_TRUE(forceDirectories(deep));
    EXPECT_TRUE(forceDirectories(Path("Logs") + kSeparator));
    EXPECT_TRUE(forceDirectories(Path("other/sub")));
    EXPECT_TRUE(directoryExists(Path("other") + kSeparator + "sub"));
}

TEST_F(Files, ForceDirectoriesFailsWhereAFileStandsInTheWay) {
    Write("blocker", "x");
    EXPECT_FALSE(forceDirectories(Path("blocker")));
    EXPECT_FALSE(forceDirectories(Path("blocker") + kSeparator + "sub"));
    EXPECT_FALSE(directoryExists(Path("blocker") + kSeparator + "sub"));
    EXPECT_FALSE(forceDirectories(""));
}

// --- dynamic libraries --------------------------------------------------------------------------------

#ifdef _WIN32
constexpr const char* kSystemLibrary = "kernel32.dll";
constexpr const char* kSystemFunction = "lstrlenA";
using LengthFunction = int(__stdcall*)(const char*);
#else
constexpr const char* kSystemLibrary = "libc.so.6";
constexpr const char* kSystemFunction = "strlen";
using LengthFunction = std::size_t (*)(const char*);
#endif

TEST(DynamicLibraryTest, LoadsALibraryAndCallsAnEntryPointByName) {
    // Held until the end of the test, because an address taken from a library is good only while
    // the library stays loaded.
    const std::unique_ptr<DynamicLibrary> library = DynamicLibrary::open(kSystemLibrary);
    ASSERT_TRUE(library);
    const auto length = library->entryPoint<LengthFunction>(kSystemFunction);
    ASSERT_NE(length, nullptr);
    // The Windows function returns int and the other size_t; the cast lets one comparison serve
    // both.
    EXPECT_EQ(static_cast<int>(length("Kolvane")), 7);
    // A missing name must come back as null, which lets a caller test for an entry point before
    // calling it.
    EXPECT_EQ(library->symbol("KvNoSuchEntryPoint"), nullptr);
    EXPECT_EQ(library->symbol(""), nullptr);
}

TEST(DynamicLibraryTest, AMissingOrInvalidLibraryGivesNothing) {
    EXPECT_EQ(DynamicLibrary::open("kv_no_such_library_7f3a"), nullptr);
    EXPECT_EQ(DynamicLibrary::open(moduleFilePath() + ".missing"), nullptr);
    // A file that exists but is no library.
    const std::string notALibrary =
        (std::filesystem::temp_directory_path() / "kv_not_a_library.dll").string();
    std::ofstream(notALibrary, std::ios::binary) << "MZ but nothing after";
    EXPECT_EQ(DynamicLibrary::open(notALibrary), nullptr);
    // The system says why, differently for a missing file and for one it cannot read as a library.
    std::string missing, invalid;
    EXPECT_EQ(DynamicLibrary::open(moduleFilePath() + ".missing", missing), nullptr);
    EXPECT_EQ(DynamicLibrary::open(notALibrary, invalid), nullptr);
    EXPECT_FALSE(missing.empty());
    EXPECT_FALSE(invalid.empty());
    EXPECT_NE(missing, invalid);
    std::filesystem::remove(notALibrary);
}

// --- screen metrics -----------------------------------------------------------------------------------

// Sets or clears an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : FName(name) {
        if (const char* old = std::getenv(name)) FOld = old;
        Set(value);
    }
    ~ScopedEnvironment() { Set(FOld ? FOld->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const char* value) const {
#ifdef _WIN32
        ::_putenv_s(FName, value ? value : "");
#else
        if (value)
            ::setenv(FName, value, 1);
        else
            ::unsetenv(FName);
#endif
    }

    const char* FName;
    std::optional<std::string> FOld;
};

// The override belongs to the process, not to a test. Clearing it on both sides keeps a failed
// test from passing its screen on to the next.
class ScreenMetricsTest : public ::testing::Test {
protected:
    void SetUp() override { overrideScreenMetrics(std::nullopt); }
    void TearDown() override { overrideScreenMetrics(std::nullopt); }
};

TEST_F(ScreenMetricsTest, AnOverrideWinsUntilItIsCleared) {
    const ScreenMetrics before = screenMetrics();
    overrideScreenMetrics(ScreenMetrics{800, 600, 120});
    EXPECT_EQ(screenMetrics(), (ScreenMetrics{800, 600, 120}));
    overrideScreenMetrics(std::nullopt);
    EXPECT_EQ(screenMetrics(), before);
}

#ifdef _WIN32
TEST_F(ScreenMetricsTest, WindowsReportsItsScreen) {
    // The system answers; the environment describes only a screen the OS cannot.
    const ScreenMetrics system = screenMetrics();
    EXPECT_GT(system.width, 0);
    EXPECT_GT(system.height, 0);
    EXPECT_GT(system.dotsPerInch, 0);
    // A well-formed description, so it would show in the result if Windows consulted it.
    const ScopedEnvironment screen(kScreenVariable, "640x480@72");
    EXPECT_EQ(screenMetrics(), system);
}
#else
TEST_F(ScreenMetricsTest, WithoutAScreenTheDefaultsHold) {
    // Removes any value the test machine itself has set, which would otherwise replace the
    // defaults.
    const ScopedEnvironment screen(kScreenVariable, nullptr);
    EXPECT_EQ(screenMetrics(), (ScreenMetrics{1280, 1024, 96}));
}

TEST_F(ScreenMetricsTest, TheEnvironmentDescribesTheMissingScreen) {
    {
        const ScopedEnvironment screen(kScreenVariable, "1024x768@120");
        EXPECT_EQ(screenMetrics(), (ScreenMetrics{1024, 768, 120}));
        // The variable is still set, so this shows the order of precedence: override first, then
        // environment, then defaults.
        overrideScreenMetrics(ScreenMetrics{800, 600, 96});
        EXPECT_EQ(screenMetrics(), (ScreenMetrics{800, 600, 96}));
        overrideScreenMetrics(std::nullopt);
    }
    const ScopedEnvironment malformed(kScreenVariable, "1024 by 768");
    // A malformed text is dropped as a whole; the readable 1024 is not kept as a width.
    EXPECT_EQ(screenMetrics(), ScreenMetrics{});
}
#endif

TEST(ParseScreenMetrics, ReadsWidthHeightAndOptionalDotsPerInch) {
    EXPECT_EQ(parseScreenMetrics("1024x768@120"), (ScreenMetrics{1024, 768, 120}));
    // Without the "@" part the density is 96. The cases below mark the ends of the accepted range,
    // 1 and 65535, for all three numbers.
    EXPECT_EQ(parseScreenMetrics("800x600"), (ScreenMetrics{800, 600, 96}));
    EXPECT_EQ(parseScreenMetrics("1x1@1"), (ScreenMetrics{1, 1, 1}));
    EXPECT_EQ(parseScreenMetrics("65535x65535@65535"), (ScreenMetrics{65535, 65535, 65535}));
}

TEST(ParseScreenMetrics, RefusesEveryOtherText) {
    // The cases cover absent parts, wrong separators, blanks, signs, zeros and repeated parts.
    // 65536 is one above the range and 99999999999 does not fit in 32 bits. "0x400x300" would pass
    // if a parser read its start as hexadecimal.
    for (const std::string_view text : {"",
                                        "x",
                                        "1024",
                                        "1024x",
                                        "x768",
                                        "1024x768@",
                                        "@96",
                                        "1024X768",
                                        "1024*768",
                                        " 1024x768",
                                        "1024x768 ",
                                        "+1024x768",
                                        "-1024x768",
                                        "0x768",
                                        "1024x0",
                                        "1024x768@0",
                                        "65536x768",
                                        "1024x768@99999999999",
                                        "1024x768@96@96",
                                        "1024x768x96",
                                        "1024@96x768",
                                        "1024.5x768",
                                        "0x400x300"})
        EXPECT_EQ(parseScreenMetrics(text), std::nullopt) << '"' << text << '"';
    // The length is given because a plain literal would end at the zero: 11 characters, the zero
    // and "junk" make 16. The parser must judge the whole view, not stop at the zero.
    EXPECT_EQ(parseScreenMetrics(std::string_view("1024x768@96\0junk", 16)), std::nullopt);
}

// --- lock ---------------------------------------------------------------------------------------------

TEST(LockTest, KeepsAReadModifyWriteWhole) {
    // The yield between reading and writing makes lost updates near certain
    // if the lock let two threads in at once.
    Lock lock;
    // A plain int on purpose: only the lock orders the access, so an atomic would hide a failure.
    int counter = 0;
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                // Taken anew in each round and held across the read, the yield and the write; a
                // narrower scope would let another thread's increment be overwritten.
                const std::lock_guard<Lock> guard(lock);
                const int seen = counter;
                std::this_thread::yield();
                counter = seen + 1;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads of 2000 rounds must give 8000; one lost update makes it less. No lock is needed
    // here, as all threads have been joined.
    EXPECT_EQ(counter, kThreads * kRounds);
}

} // namespace
} // namespace kv::platform
