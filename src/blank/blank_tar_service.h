// One running charge of one side of a talk, kept by the host's tariffication:
// opened, started, updated while the talk goes on, finished at its end. The
// module books nothing itself; it sends the talk's seconds and items and
// keeps what the host says it booked.
#pragma once

#include "blank/tar_blank_link.h"
#include "blank/tariff_request.h"
#include "plugin/host_requests.h"
#include "rtl/money.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kv::blank {

enum tTarServiceState : std::uint8_t {
    tssNotOpened = 0, // the host refused to open it
    tssOpened = 1,
    tssStarted = 2,
    tssMarked = 3, // started, and the last update was marked
};

class tBlankTarService {
public:
    // Opens the service (service 30): State tells whether the host did. The
    // blank outlives the service.
    tBlankTarService(tTarBlankLink& blank, std::int32_t sideKind, std::int32_t serviceType, double time,
                     std::string_view tarNumber, std::string_view dialledNumber, std::string_view items,
                     std::int32_t channel);

    // Only an opened, not yet started service starts (service 40). A set
    // flag sends no start time.
    bool Start(std::int32_t channel, std::int32_t value, bool flag, std::string_view items,
               std::string_view tarNumber, double time);
    // Tells a started service the talk's duration (service 50). Unforced and
    // unmarked, the same seconds, items and extra as last time send nothing
    // and answer the last result.
    bool Update(std::int32_t seconds, bool mark, bool force, std::int32_t extra, std::string_view items);
    // Closes the charge (service 60). A service the host never opened has
    // nothing to close: false, nothing sent.
    bool Finish(std::int32_t seconds, std::int32_t endCode, std::int32_t value, std::string_view items);

    void SetCallTariffData(std::int32_t b, std::int32_t a, std::int64_t c, double d);
    // The close time handed to the host: now.
    void StampCloseTime();

    tTarBlankLink* GetBlank() const { return Blank; }
    std::int32_t GetServiceId() const { return ServiceId; }
    std::int32_t GetPeriod() const { return Period; }
    std::int32_t GetTarValue16() const { return TarValue16; }
    std::int32_t GetTarValue20() const { return TarValue20; }
    std::int32_t GetAllowedSeconds() const { return AllowedSeconds; }
    double GetTarTime() const { return TarTime; }
    double GetLastAnswer() const { return LastAnswer; }
    tTarServiceState GetState() const { return State; }
    bool IsRunning() const { return State == tssStarted || State == tssMarked; }
    Money GetBookedSum() const { return BookedSum; }
    std::int32_t GetTarValue64() const { return TarValue64; }
    const plugin::tCallTarData& GetCallTariffData() const { return CallTariffData; }
    std::int32_t GetLastSeconds() const { return LastSeconds; }
    bool GetLastMark() const { return LastMark; }
    const std::string& GetItems() const { return Items; }
    std::int32_t GetLastFlags() const { return LastFlags; }
    bool GetLastOk() const { return LastOk; }

private:
    // Set only when the host opened the service.
    tTarBlankLink* Blank = nullptr;
    std::int32_t ServiceId = 0;
    std::int32_t Period = 0;
    std::int32_t TarValue16 = 0;
    std::int32_t TarValue20 = 0;
    std::int32_t AllowedSeconds = 0;
    double TarTime = 0;
    double LastAnswer = 0;
    tTarServiceState State = tssNotOpened;
    Money BookedSum;
    std::int32_t TarValue64 = 0;
    plugin::tCallTarData CallTariffData;
    std::int32_t LastSeconds = 0;
    bool LastMark = false;
    std::string Items;
    std::int32_t LastFlags = 0;
    bool LastOk = false;
};

} // namespace kv::blank
