// The `expect` steps: a scenario's checks against what the module answered
// and what the host keeps; and the office's ledger for people.
#include "host/office_amount.h"
#include "host/scenario_runner.h"
#include "host/scenario_steps.h"
#include "rtl/cp1251.h"

#include <algorithm>
#include <iterator>

namespace kv::host {
namespace {

// Adds quotes and nothing else, so callers holding CP1251 text convert it to UTF-8 first.
std::string Mismatch(std::string_view expected, std::string_view actual) {
    return "expected \"" + std::string(expected) + "\", got \"" + std::string(actual) + "\"";
}

} // namespace

// Picks the check by the second word. Each check answers nothing when it holds, after printing
// what it found, or the text of the failure. Words are indexed here and in most checks without a
// test of their number, so the argument count must be right before a step gets here.
std::optional<std::string> ScenarioRunner::Expect(const ScenarioLine& line) {
    const std::string& what = line.Words[1];
    if (what == "result") {
        // Compared as text, so the script must write the number as to_string does: "01" does not
        // match 1.
        const std::string actual = std::to_string(LastResult);
        if (actual != line.Words[2]) return "result: " + Mismatch(line.Words[2], actual);
        Out << "  result " << actual << '\n';
        return std::nullopt;
    }
    if (what == "stored") return ExpectStored(line);
    if (what == "macro") return ExpectMacro(line);
    if (what == "history") return ExpectHistory(line);
    if (what == "shown") return ExpectShown(line);
    if (what == "reply") return ExpectReply(line);
    if (what == "call") return ExpectCall(line);
    if (what == "connection") return ExpectConnection(line);
    if (what == "talk") return ExpectTalk(line);
    if (what == "booked") return ExpectBooked(line);
    // Every other word ends up here as a balance check, so a new kind of check needs its own test
    // above this line.
    return ExpectBalance(line);
}

std::optional<std::string> ScenarioRunner::ExpectCall(const ScenarioLine& line) {
    const std::string& id = line.Words[2];
    const auto handle = Switchboard.Handle(id);
    if (!handle) return "no call \"" + id + "\": ring it first";
    // Dereferenced without a test: word 4 must already be known to be a number. The states are
    // compared as numbers, and CallStateText only words the output.
    const std::int32_t expected = *ParseInt(line.Words[4]);
    const std::int32_t actual = Host.GetOffice().Calls[*handle].State;
    if (actual != expected)
        return "state of call " + id + ": " + Mismatch(CallStateText(expected), CallStateText(actual));
    Out << "  call " << id << ": " << CallStateText(actual) << '\n';
    return std::nullopt;
}

// What the module last asked the host to show the operator about the blank
// (rqShowMessage): its refusals and the host's texts for its errors.
std::optional<std::string> ScenarioRunner::ExpectShown(const ScenarioLine& line) {
    const BlankEntry* entry = Find(line.Words[2]);
    if (!entry) return "no blank named \"" + line.Words[2] + "\"";
    const std::vector<std::string>& shown = Host.GetOffice().Blanks[entry->HostRef].Messages;
    // Messages are kept in CP1251, so the expected text is converted once for the comparison, and
    // the kept one is converted back only for printing.
    const std::string expected = cp1251::fromUtf8(line.RestAfter(3));
    // Must come before back(), which needs at least one message. Older messages are not searched:
    // with "A" and then "B" shown, expecting "A" fails.
    if (shown.empty()) return "shown to the operator: " + Mismatch(line.RestAfter(3), "(nothing)");
    if (shown.back() != expected)
        return "shown to the operator: " + Mismatch(line.RestAfter(3), cp1251::toUtf8(shown.back()));
    Out << "  shown: " << cp1251::toUtf8(shown.back()) << '\n';
    return std::nullopt;
}

// The answer at +9 of the last `send`: a check's or an action's bool, a value.
std::optional<std::string> ScenarioRunner::ExpectReply(const ScenarioLine& line) {
    // No reply yet is a failure of its own, distinct from a reply of 0, which can be expected like
    // any other value.
    if (!LastReply) return "no blank message was sent with `send` yet";
    const std::string actual = std::to_string(*LastReply);
    if (actual != line.Words[2]) return "reply: " + Mismatch(line.Words[2], actual);
    Out << "  reply " << actual << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::ExpectConnection(const ScenarioLine& line) {
    const BlankEntry* entry = Find(line.Words[2]);
    if (!entry) return "no blank named \"" + line.Words[2] + "\"";
    const Connection* connection = Switchboard.ConnectionOf(entry->HostRef);
    // A missing connection becomes the word "none", so a scenario can expect it in the place where
    // a state number would stand.
    const std::string actual = connection ? std::to_string(connection->State) : "none";
    if (actual != line.Words[3])
        return "connection of " + line.Words[2] + ": " + Mismatch(line.Words[3], actual);
    Out << "  connection of " << line.Words[2] << ": " << actual << '\n';
    return std::nullopt;
}

// The host's talk clock: the seconds it told the blank.
std::optional<std::string> ScenarioRunner::ExpectTalk(const ScenarioLine& line) {
    const BlankEntry* entry = Find(line.Words[2]);
    if (!entry) return "no blank named \"" + line.Words[2] + "\"";
    const Connection* talk = Switchboard.TalkOf(entry->HostRef);
    // A blank without a talk counts as 0 seconds, so expecting 0 holds before any talk has begun.
    const std::string actual = std::to_string(talk ? talk->TalkSeconds : 0);
    if (actual != line.Words[3]) return "talk of " + line.Words[2] + ": " + Mismatch(line.Words[3], actual);
    Out << "  talk of " << line.Words[2] << ": " << actual << " s\n";
    return std::nullopt;
}

// What the office's ledger booked on the account's charges so far.
std::optional<std::string> ScenarioRunner::ExpectBooked(const ScenarioLine& line) {
    const std::string number = cp1251::fromUtf8(line.Words[2]);
    const Tariffication& t = Host.GetOffice().Tariff;
    // Checked before summing, because a mistyped number would otherwise add up to nothing booked
    // and pass a check that expects zero.
    if (std::none_of(t.Accounts.begin(), t.Accounts.end(),
                     [&](const Account& a) { return a.Number == number; }))
        return "account " + line.Words[2] + ": no such account in this office";
    Money booked;
    // The ledger holds the bookings of all accounts together, so each is matched by number.
    // Bookings of 1.50, 1.50 and 0.75 on this account give 3.75, whichever charges they belong to.
    for (const Booking& b : t.Ledger)
        if (b.Account == number) booked += b.Amount;
    const Money expected = *ParseAmount(line.Words[3]);
    if (booked != expected)
        return "booked on " + line.Words[2] + ": " + Mismatch(AmountText(expected), AmountText(booked));
    Out << "  booked on " << line.Words[2] << " = " << AmountText(booked) << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::ExpectBalance(const ScenarioLine& line) {
    const std::string& number = line.Words[2];
    const auto expected = ParseAmount(line.Words[3]);
    // The amount is tested before the account is looked up, so a badly written one is reported as
    // such and never dereferenced.
    if (!expected) return "balance: \"" + line.Words[3] + "\" is no amount (write it like 123.45)";
    const std::vector<Account>& accounts = Host.GetOffice().Tariff.Accounts;
    const auto it = std::find_if(accounts.begin(), accounts.end(),
                                 [&](const Account& a) { return a.Number == cp1251::fromUtf8(number); });
    if (it == accounts.end()) return "account " + number + ": no such account in this office";
    const std::string actual = AmountText(it->Balance);
    // Compares the Money values, not their spelling; the texts serve only the message.
    if (it->Balance != *expected)
        return "balance of " + number + ": " + Mismatch(AmountText(*expected), actual);
    Out << "  balance of " << number << " = " << actual << '\n';
    return std::nullopt;
}

// Prints the bookings in ledger order, joining neighbours that are alike, and then the present
// balance of each account that was booked on. Accounts without bookings are left out.
void ScenarioRunner::ShowLedger() {
    const Tariffication& t = Host.GetOffice().Tariff;
    if (t.Ledger.empty()) Out << "  the office booked nothing\n";
    std::vector<std::string> touched;
    // A long talk books the same amount each minute: such a run shows as one
    // line with its count, its sum and the seconds it spans.
    for (auto b = t.Ledger.begin(); b != t.Ledger.end();) {
        const auto same = [&](const Booking& next) {
            // All three must agree, and only neighbours are joined: the same booking after a
            // different one starts a new line.
            return next.Charge == b->Charge && next.Account == b->Account && next.Amount == b->Amount;
        };
        // The search starts at `b`, which matches itself, so `end` lies at least one further and
        // the outer loop always moves on.
        const auto end = std::find_if_not(b, t.Ledger.end(), same);
        const auto count = end - b;
        Out << "  charge " << b->Charge << ": " << cp1251::toUtf8(b->Account) << " booked "
            << AmountText(b->Amount);
        if (count == 1) {
            Out << " (" << b->Seconds << " s talked)\n";
        } else {
            Money sum;
            // Three bookings of 2.00 at 60, 120 and 180 seconds print as "booked 2.00 x3, 6.00 in
            // all (60 s to 180 s talked)". The last one is just before `end`, hence std::prev.
            for (auto each = b; each != end; ++each)
                sum += each->Amount;
            Out << " x" << count << ", " << AmountText(sum) << " in all (" << b->Seconds << " s to "
                << std::prev(end)->Seconds << " s talked)\n";
        }
        // Each account is noted once, in the CP1251 form it is kept in, so the loop below can
        // compare it directly with a.Number.
        if (std::find(touched.begin(), touched.end(), b->Account) == touched.end())
            touched.push_back(b->Account);
        b = end;
    }
    for (const Account& a : t.Accounts)
        if (std::find(touched.begin(), touched.end(), a.Number) != touched.end())
            Out << "  account " << cp1251::toUtf8(a.Number) << ": balance " << AmountText(a.Balance) << '\n';
}

std::optional<std::string> ScenarioRunner::ExpectStored(const ScenarioLine& line) {
    const BlankEntry* entry = Find(line.Words[2]);
    if (!entry) return "no blank named \"" + line.Words[2] + "\"";
    if (!entry->Stored) return "the host keeps no text of \"" + line.Words[2] + "\": save it first";
    const std::string key = cp1251::fromUtf8(line.ArgCount() >= 3 ? line.Words[3] : "");
    // The expected text is all that follows the key, so it may hold blanks; with nothing there it
    // is empty.
    const std::string expected(line.RestAfter(4));
    // The value is a view into entry->Stored and is converted to a string of its own before
    // printing. If a key occurs twice, its first line is the one checked.
    const auto value = StoredValue(*entry->Stored, key);
    // An empty value is never written: expecting none is expecting the key left out.
    if (!value && expected.empty()) {
        Out << "  " << line.Words[3] << ": no such key\n";
        return std::nullopt;
    }
    if (!value) return "stored " + line.Words[3] + ": " + Mismatch(expected, "(no such key)");
    const std::string actual = cp1251::toUtf8(*value);
    if (actual != expected) return "stored " + line.Words[3] + ": " + Mismatch(expected, actual);
    Out << "  " << line.Words[3] << "=" << actual << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::ExpectMacro(const ScenarioLine& line) {
    // Tested before the module is asked, so a wrong blank name is not reported as a macro without
    // a value.
    if (!Find(line.Words[2])) return "no blank named \"" + line.Words[2] + "\"";
    const std::string expected(line.RestAfter(4));
    const auto reply = AskMacro(line.Words[2], line.Words[3], kDefaultTemplateId);
    // No answer fails even when the expected text is empty; an answer with an empty value would
    // pass that same check.
    if (!reply) return "macro " + line.Words[3] + ": the module answered no value";
    if (reply->Value != expected) return "macro " + line.Words[3] + ": " + Mismatch(expected, reply->Value);
    Out << "  " << line.Words[3] << " = " << reply->Value << '\n';
    return std::nullopt;
}

// A history line holds the text anywhere in its value (after its time stamp).
std::optional<std::string> ScenarioRunner::ExpectHistory(const ScenarioLine& line) {
    const BlankEntry* entry = Find(line.Words[2]);
    if (!entry) return "no blank named \"" + line.Words[2] + "\"";
    if (!entry->Stored) return "the host keeps no text of \"" + line.Words[2] + "\": save it first";
    const std::string expected = cp1251::fromUtf8(line.RestAfter(3));
    std::string lines;
    // Only keys beginning with "H." are history. The first line that holds the text settles the
    // check; the ones before it are gathered so that a failure can show the whole history, joined
    // by " | ".
    for (const std::string_view value : StoredValuesFrom(*entry->Stored, "H.")) {
        // The search runs in CP1251 on both sides. An empty expected text is found in any line, so
        // such a check passes as soon as there is some history and fails when there is none.
        if (value.find(expected) != std::string_view::npos) {
            Out << "  history: " << cp1251::toUtf8(value) << '\n';
            return std::nullopt;
        }
        lines += (lines.empty() ? "" : " | ") + cp1251::toUtf8(value);
    }
    return "history: expected a line with \"" + std::string(line.RestAfter(3)) + "\", got " +
           (lines.empty() ? "no history" : "\"" + lines + "\"");
}

} // namespace kv::host
