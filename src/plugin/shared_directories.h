// The host's directories as the orders of one tariff session share them.
//
// Every order asks the currencies, the input zones and its account groups
// when it is made, and a workstation makes orders by the thousand within
// one tariff session; the answers are the same for all of them. So an
// answer is kept for as long as an order holding it lives: the next order
// of the session takes it without asking the host, and once the session's
// last order is gone the next one asks afresh.
#pragma once

#include "rtl/string_list.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace kv::plugin {

using SharedList = std::shared_ptr<const StringList>;

// The directories an order is made with.
enum class tSharedDirectory : std::int32_t { Currencies, InputZones, AccountGroups };

// The list before any directory has been read: empty, shared by all.
const SharedList& EmptySharedList();

class tSharedDirectories {
public:
    // The list `read` fills for `directory` of the tariff session `session`:
    // the one a live order of the session holds, else what `read` makes of
    // the host's answer now. `read` answers whether the host answered; after
    // a failure the order gets the empty list, and nothing is kept, so the
    // session's next order asks again rather than carry one refusal through
    // the shift. `read` may call the host, and through it the module.
    template <typename Read>
    SharedList Get(tSharedDirectory directory, std::uint64_t session, Read&& read) {
        const Key key{directory, session};
        if (SharedList held = Held(key)) return held;
        StringList answer;
        if (!std::forward<Read>(read)(answer)) return EmptySharedList();
        auto list = std::make_shared<const StringList>(std::move(answer));
        Keep(key, list);
        return list;
    }

    // Forgets every answer; orders keep the lists they hold.
    void Clear() { Lists.clear(); }
    std::size_t KeptCount() const { return Lists.size(); }

private:
    struct Key {
        tSharedDirectory Directory;
        std::uint64_t Session;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return std::hash<std::uint64_t>()(key.Session * 0x9E3779B97F4A7C15ull ^
                                              static_cast<std::uint32_t>(key.Directory));
        }
    };

    SharedList Held(const Key& key) const;
    void Keep(const Key& key, const SharedList& list);

    std::unordered_map<Key, std::weak_ptr<const StringList>, KeyHash> Lists;
    // Answers nobody holds any more are dropped when the map has doubled
    // since the last sweep, so sessions that come and go cost amortised
    // constant time and the map stays within twice the sessions alive.
    std::size_t SweepAt = kFirstSweep;
    static constexpr std::size_t kFirstSweep = 16;
};

} // namespace kv::plugin
