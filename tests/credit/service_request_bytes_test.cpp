// Every service record the module builds, byte for byte as the host receives
// it: one scripted enquiry in the simulated office asks each tariff service
// and each directory look-up once, and each request's bytes must hash to what
// the same script sent when the records were last checked field by field.
// A change to how records are built must never change what the host gets.
#include "blank/blank_tar_service.h"
#include "credit_office.h"
#include "plugin/directory_lookups.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kv::testing {
namespace {

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001B3u;
    }
    return hash;
}

struct SentRecord {
    std::int32_t Service;
    std::size_t Size; // the whole envelope
    std::uint64_t Hash;

    bool operator==(const SentRecord&) const = default;
};

void PrintTo(const SentRecord& r, std::ostream* out) {
    char line[64];
    std::snprintf(line, sizeof line, "{%d, %zu, 0x%016llX}", r.Service, r.Size,
                  static_cast<unsigned long long>(r.Hash));
    *out << line;
}

class ServiceRequestBytes : public CreditOffice {
protected:
    // The enquiry's creation asked for the groups and the directories; this asks
    // every other service once, each with its text fields and counts set.
    void AskEverything() {
        const double t = Clock.time();
        tCreditBlankTarSession& session = Session();
        std::int32_t result = 0;
        session.Identify(3, "1234567", 0, 2, 4, 5, "ident", 0);
        session.QueryAccount(nullptr);
        StringList items;
        session.QueryAllowedItems(10, items);
        session.QueryServiceSeconds(12, "W1", result, blank::skSideB, 9, "8812555", t);
        session.QueryTalkSeconds(12, result, t, {"8812555", "W1", blank::skSideB, 9},
                                 {kPayer, "", blank::skSideA, 3});
        session.QueryCost(12, "W1,N2", result, blank::skSideB, 61, 9, "8812555", t);
        session.QueryServicesCost(12, "W1,N2", blank::skSideB, 9, "8812555", t);
        session.OpenAccount(kPayer, false, result, 10, t);

        Blank.Id = {kTarLow, kTarHigh};
        blank::tBlankTarService charge(Blank, blank::skSideB, 12, t, "8812555", "555", "W1", 9);
        charge.Start(9, 0, false, "W1", "8812555", t);
        charge.Update(10, true, false, 4, "W1,N2");
        charge.Finish(20, 8, 0, "W1,N2");

        StringList list;
        plugin::tCodeLookup code;
        plugin::LookupCode(1, "8495", list, code);
        plugin::LookupPlaces(1, "Мос"_w, list);
        plugin::LookupSubscribers(1, "Иван"_w, list);
        plugin::LookupCurrencies(list);
        plugin::LookupInputZones(list);
        std::string text;
        plugin::LookupNumberValue(kPayer, text);
        plugin::tNumberForms forms;
        plugin::LookupNumberForms(7, kPayer, forms);
    }

    std::vector<SentRecord> SentRecords() const {
        std::vector<SentRecord> sent;
        for (const host::RecordedRequest& r : S.Host.Requests())
            if (r.Is(host::RequestCode::rqService))
                sent.push_back({r.Service(), r.Sent.size(), Fnv1a(r.Sent)});
        return sent;
    }
};

TEST_F(ServiceRequestBytes, EveryServiceRecordKeepsItsBytes) {
    AskEverything();
    // Service, envelope size and the hash of its bytes, in the order asked.
    const std::vector<SentRecord> expected = {
        {301, 29219, 0xB515324A1B9C39FF}, {5, 277, 0x7A708C17A113B002},    {21, 123, 0xC2BCEC4FC8851F26},
        {70, 7674, 0x90D4EAE0F4F52813},   {71, 1188, 0x2C04F26BB2F24D88},  {80, 2314, 0xD3593531807CCBCD},
        {72, 1220, 0x4CD57572F941CE06},   {31, 1204, 0xE5DEA3ADA03B0E16},  {20, 941, 0x0A3F40AA3C7E9C46},
        {30, 1342, 0x5ACC55FDE8C20233},   {40, 1208, 0x227B8903061741D2},  {50, 1160, 0x6B6ED227E0535496},
        {60, 1284, 0xF527F27934919587},   {300, 713, 0x318088C1C6BBCD67},  {300, 16165, 0x89284E3CDAFB396A},
        {305, 53311, 0x7CAEB79113874853}, {302, 4615, 0x8EC059F923298BC6}, {304, 27239, 0xDD098121D9EB2D43},
        {303, 240, 0xA8C1E89E8D89D025},   {25, 415, 0xA4C90E59AACB5FCD}};
    EXPECT_EQ(SentRecords(), expected);
}

} // namespace
} // namespace kv::testing
