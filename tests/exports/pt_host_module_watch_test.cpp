// The watch's rule that a blank's status and history agree, on stored texts as
// the module writes them.
#include "host/module_watch.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

using namespace kv::literals;

// Builds one entry in the form ReadBlankLife gives a history: a fourteen-digit stamp of year,
// month, day, hour, minute and second, then a bar, then the Windows-1251 text.
std::string Line(std::string_view stamp, std::string_view text) {
    return std::string(stamp) + "|" + std::string(text);
}

// A stored text with a status and compact history lines (UTF-8 here).
std::string Text(int status, const std::vector<std::string>& compact) {
    std::string text =
        "1=500\r\n99.-1=" + std::to_string(status) + "\r\nH.Count=" + std::to_string(compact.size()) + "\r\n";
    for (std::size_t i = 0; i < compact.size(); ++i)
        text += "H." + std::to_string(i) + "=" + cp1251::fromUtf8(compact[i]) + "\r\n";
    return text;
}

TEST(ModuleWatch, ReadsTheStatusAndTheHistoryOfAStoredText) {
    const host::BlankLife life = host::ReadBlankLife(
        Text(5, {"I0102Раньше всех", "H2026121410", "I3000Создан оператором 7", "I3000Архивирован"}));
    EXPECT_EQ(life.Status, 5);
    // The expected order is that of the joined strings, not of storage: the archive line is stored
    // last, but at an equal stamp its text sorts before the creation line's.
    EXPECT_EQ(life.History, (std::vector<std::string>{Line("18991230000102", "Раньше всех"_w),
                                                      Line("20261214103000", "Архивирован"_w),
                                                      Line("20261214103000", "Создан оператором 7"_w)}));
}

// Each case judges a blank after a step against the same blank before it. A new line that names a
// status must match the status now stored, and a changed status needs such a line; lines that name
// no status, such as an attached call, leave it alone.
TEST(ModuleWatch, StatusAndHistoryAgreeWhenAStepAddsTheLineOfItsStatusChange) {
    struct Case {
        const char* What;
        std::optional<std::string> Before; // null: a new blank
        std::string After;
        bool Agree;
    };
    const std::string created = Text(2, {"H2026121410", "I3000Создан оператором 7"});
    const Case cases[] = {
        {"new, in service", std::nullopt, created, true},
        {"new, archived with no line", std::nullopt, Text(5, {"H2026121410", "I3000Создан оператором 7"}),
         false},
        {"new with no history", std::nullopt, Text(2, {}), false},
        {"taken over: its latest line", std::nullopt,
         Text(2, {"H2026121409", "I1000Создан оператором 7", "I2000Отложен", "H2026121410",
                  "I3000Взят оператором 7"}),
         true},
        {"archived in the second it was made", created,
         Text(5, {"H2026121410", "I3000Создан оператором 7", "I3000Архивирован"}), true},
        {"archived later", created, Text(5, {"H2026121410", "I3000Создан оператором 7", "I3100Архивирован"}),
         true},
        {"the archive line kept, the status put back", created,
         Text(2, {"H2026121410", "I3000Создан оператором 7", "I3100Архивирован"}), false},
        {"the status changed with no line", created, Text(6, {"H2026121410", "I3000Создан оператором 7"}),
         false},
        {"annulled under an archive line", created,
         Text(6, {"H2026121410", "I3000Создан оператором 7", "I3100Архивирован"}), false},
        {"a call attached: no status line", created,
         Text(2, {"H2026121410", "I3000Создан оператором 7", "I3100Присоединен вызов [Канал=3,АОН=1]"}),
         true},
        {"postponed twice", Text(1, {"H2026121410", "I3000Создан оператором 7", "I3100Отложен"}),
         Text(1, {"H2026121410", "I3000Создан оператором 7", "I3100Отложен", "I3200Отложен"}), true},
    };
    for (const Case& c : cases) {
        // The explicit std::optional gives both branches of the conditional a common type, and the
        // named variable keeps the earlier life alive while its address is passed below.
        const std::optional<host::BlankLife> before =
            c.Before ? std::optional(host::ReadBlankLife(*c.Before)) : std::nullopt;
        const auto disagreement =
            host::LifeDisagreement(before ? &*before : nullptr, host::ReadBlankLife(c.After));
        // An empty result means agreement, hence the negation before comparing with Agree.
        EXPECT_EQ(!disagreement.has_value(), c.Agree) << c.What << ": " << disagreement.value_or("agree");
    }
}

} // namespace
} // namespace kv::testing
