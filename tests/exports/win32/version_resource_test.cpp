// The version information of the shipped DLLs as Windows reads it (the file's
// properties, installers): a Russian block in the Windows-1251 code page with
// the product, what the file is, the company, the copyright and the version
// with its build number, the same in the fixed part.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// The build's version and names, as the build configured them.
const std::wstring kVersion = L"" KV_EXPECTED_VERSION;
const std::wstring kProduct = L"" KV_EXPECTED_PRODUCT;

class VersionResource {
public:
    explicit VersionResource(const wchar_t* file) {
        const DWORD size = ::GetFileVersionInfoSizeW(file, nullptr);
        if (size == 0) return;
        Data.resize(size);
        if (!::GetFileVersionInfoW(file, 0, size, Data.data())) Data.clear();
    }
    bool Present() const { return !Data.empty(); }
    // The value of `name` in the Russian Windows-1251 block; empty when absent.
    std::wstring Text(const std::wstring& name) const {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = L"\\StringFileInfo\\041904E3\\" + name;
        if (!::VerQueryValueW(Data.data(), path.c_str(), &value, &length) || length == 0) return {};
        return std::wstring(static_cast<const wchar_t*>(value), length - 1);
    }
    // The translations the file lists: language and code page pairs.
    std::vector<std::uint32_t> Translations() const {
        void* value = nullptr;
        UINT length = 0;
        if (!::VerQueryValueW(Data.data(), L"\\VarFileInfo\\Translation", &value, &length)) return {};
        const auto* pairs = static_cast<const WORD*>(value);
        std::vector<std::uint32_t> out;
        for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2)
            out.push_back(static_cast<std::uint32_t>(pairs[i]) << 16 | pairs[i + 1]);
        return out;
    }
    // The fixed part's file version as text, "major.minor.patch.build".
    std::wstring FixedVersion() const {
        void* value = nullptr;
        UINT length = 0;
        if (!::VerQueryValueW(Data.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
            return {};
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
               std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
               std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
               std::to_wstring(LOWORD(fixed->dwFileVersionLS));
    }

private:
    std::vector<unsigned char> Data;
};

TEST(VersionResource, EveryShippedDllCarriesItsFieldsInTheRussianBlock) {
    for (const wchar_t* file : {L"pt_Kolvane.dll", L"Pirvex.dll"}) {
        const VersionResource info(file);
        ASSERT_TRUE(info.Present()) << "no version information in the file";
        EXPECT_EQ(info.Translations(), std::vector<std::uint32_t>{0x041904E3});
        EXPECT_EQ(info.Text(L"FileVersion"), kVersion);
        EXPECT_EQ(info.Text(L"ProductVersion"), kVersion);
        EXPECT_EQ(info.FixedVersion(), kVersion);
        EXPECT_EQ(info.Text(L"ProductName"), kProduct);
        EXPECT_EQ(info.Text(L"OriginalFilename"), file);
        for (const wchar_t* field : {L"FileDescription", L"CompanyName", L"LegalCopyright"})
            EXPECT_FALSE(info.Text(field).empty()) << "no " << std::string(field, field + wcslen(field));
    }
    // The module says what it is in Russian, which the Windows-1251 block must carry unharmed.
    EXPECT_NE(VersionResource(L"pt_Kolvane.dll").Text(L"FileDescription").find(L"Спр.Кредит"),
              std::wstring::npos);
}

} // namespace
