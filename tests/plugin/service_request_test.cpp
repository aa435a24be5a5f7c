#include "module_fixture.h"
#include "plugin/frame.h"
#include "plugin/service_request.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace kv::plugin {
namespace {

using kv::testing::SimulatedHost;

constexpr std::int32_t kTariffService = 100; // not a directory service

std::int32_t I32(const std::uint8_t* bytes, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// An inner record of `size` bytes inside a larger buffer whose tail must
// never be written.
struct GuardedRecord {
    explicit GuardedRecord(std::uint32_t size) : Bytes(size + 64, 0xEE) { InitRecord(Bytes.data(), size); }
    kv::ByteView View() { return {Bytes.data(), Bytes.size()}; }
    bool TailIntact(std::uint32_t size) const {
        for (std::size_t i = size; i < Bytes.size(); ++i)
            if (Bytes[i] != 0xEE) return false;
        return true;
    }
    std::vector<std::uint8_t> Bytes;
};

class ServiceRequestTest : public ::testing::Test {
protected:
    SimulatedHost S;
};

TEST_F(ServiceRequestTest, RefusesMissingOrShortRecords) {
    std::int32_t result = 0;
    EXPECT_EQ(ServiceRequest(kTariffService, kv::ByteView(), 0x7FFFFFFF, &result, -1, 0), 1);
    EXPECT_EQ(result, 4);
    GuardedRecord overstated(64); // a size field that claims more than the record holds
    result = 0;
    EXPECT_EQ(ServiceRequest(kTariffService, overstated.View().sub(0, 60), 0x7FFFFFFF, &result, -1, 0), 1);
    EXPECT_EQ(result, 4);
    EXPECT_TRUE(overstated.TailIntact(64));
    GuardedRecord tooShort(47);
    result = 0;
    EXPECT_EQ(ServiceRequest(kTariffService, tooShort.View(), 0x7FFFFFFF, &result, -1, 0), 1);
    EXPECT_EQ(result, 4);
    EXPECT_TRUE(S.Host.Requests().empty());
}

TEST_F(ServiceRequestTest, FillsTheEnvelope) {
    GuardedRecord inner(64);
    std::memset(inner.Bytes.data() + 48, 'd', 16);
    std::int32_t result = -7;
    EXPECT_EQ(ServiceRequest(kTariffService, inner.View(), 0x7FFFFFFF, &result, 0x11223344, 5), 3)
        << "the simulator does not serve tariff services yet";
    EXPECT_EQ(result, 1);

    const auto* sent = S.Host.LastOf(RequestCode::rqService);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Key, 0u);
    EXPECT_EQ(sent->Service(), kTariffService);
    const std::uint8_t* outer = sent->Sent.data();
    ASSERT_EQ(sent->Sent.size(), 64u + 14u);
    EXPECT_EQ(I32(outer, 0), 78);
    EXPECT_EQ(I32(outer, 9), 64);
    const std::uint8_t* in = outer + 13;
    EXPECT_EQ(I32(in, 0), 64);
    EXPECT_EQ(I32(in, 4), kTariffService);
    EXPECT_EQ(I32(in, 8), 0);
    EXPECT_EQ(I32(in, 12), 0x7FFFFFFF);
    EXPECT_EQ(I32(in, 16), 0x11223344);
    EXPECT_EQ(I32(in, 20), 5);
    EXPECT_EQ(I32(in, 24), 1) << "host result preset";
    EXPECT_EQ(I32(in, 28), 3) << "status preset";
    for (std::size_t i = 32; i < 48; ++i)
        EXPECT_EQ(in[i], 0) << i;
    EXPECT_EQ(in[48], 'd');
    EXPECT_EQ(in[63], 'd');
}

TEST_F(ServiceRequestTest, CopiesTheAnswerBackAndReadsStatusAndResult) {
    S.Host.SetHook([](host::HookContext& c) {
        const ByteView inner = host::ServiceInner(c.Record);
        inner.put<std::int32_t>(24, 77);
        inner.put<std::int32_t>(28, 0);
        inner.fill(48, 16, 'a');
    });
    GuardedRecord inner(64);
    std::int32_t result = 0;
    EXPECT_EQ(ServiceRequest(kTariffService, inner.View(), 0x7FFFFFFF, &result, -1, 0), 0);
    EXPECT_EQ(result, 77);
    EXPECT_EQ(inner.Bytes[48], 'a');
    EXPECT_EQ(inner.Bytes[63], 'a');
    EXPECT_TRUE(inner.TailIntact(64));
}

TEST_F(ServiceRequestTest, CopyBackIsCutToTheInnerRecord) {
    struct Case {
        std::int32_t Answered;
        std::size_t Copied;
    };
    for (const Case c : {Case{64 + 100, 64}, Case{0x7FFFFFFF, 64}, Case{40, 40}, Case{0, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(c.Answered);
        S.Host.SetHook([&](host::HookContext& context) {
            const ByteView inner = host::ServiceInner(context.Record);
            inner.fill(0, inner.size(), 'z');
            context.Record.put<std::int32_t>(9, c.Answered);
        });
        GuardedRecord inner(64);
        const std::vector<std::uint8_t> before = inner.Bytes;
        std::int32_t result = 0;
        ServiceRequest(kTariffService, inner.View(), 0x7FFFFFFF, &result, -1, 0);
        EXPECT_TRUE(inner.TailIntact(64));
        for (std::size_t i = 0; i < c.Copied; ++i)
            ASSERT_EQ(inner.Bytes[i], 'z') << i;
        // Service data not copied back stays as the caller left it.
        for (std::size_t i = std::max<std::size_t>(c.Copied, 48); i < 64; ++i)
            ASSERT_EQ(inner.Bytes[i], before[i]) << i;
    }
}

TEST_F(ServiceRequestTest, GarbageAnswerStaysInsideTheRecord) {
    // A copy-back length of 0x41414141 and a status of the same.
    S.Host.AnswerGarbageToAll(0x41);
    GuardedRecord inner(48);
    std::int32_t result = 0;
    EXPECT_EQ(ServiceRequest(kTariffService, inner.View(), 0x7FFFFFFF, &result, -1, 0), 0x41414141);
    EXPECT_EQ(result, 0x41414141);
    EXPECT_TRUE(inner.TailIntact(48));
}

TEST_F(ServiceRequestTest, SilentHostGivesStatusThree) {
    S.Host.AnswerFalseToAll();
    GuardedRecord inner(48);
    std::int32_t result = 0;
    EXPECT_EQ(ServiceRequest(kTariffService, inner.View(), 0x7FFFFFFF, &result, -1, 0), 3);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ServiceRequest(kTariffService, inner.View(), 0x7FFFFFFF, nullptr, -1, 0), 3)
        << "the result pointer is optional";
}

// Records built in place: the answer is read where the host left it, and only
// what the host says it answered counts as the result and the status.
TEST_F(ServiceRequestTest, InPlaceRecordKeepsPresetsTheHostDidNotAnswer) {
    struct Case {
        std::int32_t Answered;
        std::int32_t Status;
        std::int32_t Result;
    };
    for (const Case c : {Case{64, 0, 77}, Case{0x7FFFFFFF, 0, 77}, Case{32, 0, 77}, Case{28, 3, 77},
                         Case{24, 3, 1}, Case{0, 3, 1}, Case{-3, 3, 1}}) {
        SCOPED_TRACE(c.Answered);
        S.Host.SetHook([&](host::HookContext& context) {
            const ByteView inner = host::ServiceInner(context.Record);
            inner.put<std::int32_t>(24, 77);
            inner.put<std::int32_t>(28, 0);
            inner.fill(48, 16, 'a');
            context.Record.put<std::int32_t>(9, c.Answered);
        });
        ServiceRecord record(64);
        std::int32_t result = 0;
        EXPECT_EQ(record.Send(kTariffService, 0x7FFFFFFF, &result, -1, 0), c.Status);
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(record.Answered(), static_cast<std::size_t>(std::clamp(c.Answered, 0, 64)));
        EXPECT_EQ(record.View().get<std::uint8_t>(48), 'a') << "the answer is read in place";
    }
}

TEST_F(ServiceRequestTest, InPlaceRecordSizesAndASilentHost) {
    EXPECT_THROW(ServiceRecord(47), std::length_error);
    EXPECT_THROW(ServiceRecord(0x7FFFFFFF), std::length_error) << "refused before anything is allocated";
    S.Host.AnswerFalseToAll();
    ServiceRecord record(48);
    EXPECT_EQ(record.View().get<std::uint32_t>(0), 48u);
    std::int32_t result = 0;
    EXPECT_EQ(record.Send(kTariffService, 0x7FFFFFFF, &result, -1, 0), 3);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(record.Answered(), 0u);
    EXPECT_EQ(record.View().get<std::int32_t>(28), 3);
}

} // namespace
} // namespace kv::plugin
