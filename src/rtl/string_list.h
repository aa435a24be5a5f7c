// An ordered list of Windows-1251 lines, the module's one general container
// for text that the host and the stored blanks exchange: line text (CR LF),
// name=value lines, and comma lists.
//
// Each line may carry two attachments, independent of each other:
//   - an integer (a directory id, an item code, a look-up status); absent
//     until set, so "no id" and "id 0" stay apart;
//   - an object, held by shared ownership and typed: `object<T>` answers null
//     unless the object was attached as a T, so a wrong guess can only miss.
//     Copying a list shares its objects; the last list to drop one frees it.
//
// Lines compare without regard to letter case (cp1251::compareText). In the
// sorted mode the list keeps that order; lines that compare equal are kept
// too, in the order they were added.
//
// Contract violations (an index out of range, a positional change of a sorted
// list, `find` on an unsorted list) throw std::out_of_range or
// std::logic_error; they are faults of the caller, never of the data.
//
// Text views answered by `names`, `valueFromIndex` and `value` point into the
// list and stay valid until the list changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace kv {

class StringList {
public:
    // Where a line is or would go in a sorted list: `index` is the first line
    // equal to the one sought when `found`, else the place it would be added.
    struct FindResult {
        bool found = false;
        std::size_t index = 0;
    };

    std::size_t count() const noexcept { return lines_.size(); }
    bool empty() const noexcept { return lines_.empty(); }
    void reserve(std::size_t capacity) { lines_.reserve(capacity); }

    const std::string& operator[](std::size_t index) const { return at(index).text; }

    // Replaces the text of a line and keeps its attachments. Not in the sorted mode.
    void set(std::size_t index, std::string line);

    // Appends (or, in the sorted mode, inserts at the sorted place) and
    // answers the index the line got.
    std::size_t add(std::string line);
    std::size_t add(std::string line, std::int64_t integer);
    template <class T>
    std::size_t add(std::string line, std::shared_ptr<T> object) {
        const std::size_t index = add(std::move(line));
        setObject(index, std::move(object));
        return index;
    }

    // Inserts before `index` (== count() appends). Not in the sorted mode.
    void insert(std::size_t index, std::string line);
    void remove(std::size_t index);
    void clear() noexcept { lines_.clear(); }

    // The first line equal to `line` regardless of case (binary search when sorted).
    std::optional<std::size_t> indexOf(std::string_view line) const;
    // The first line whose integer is `integer`.
    std::optional<std::size_t> indexOfInteger(std::int64_t integer) const;

    bool sorted() const noexcept { return sorted_; }
    // Turning the sorted mode on sorts the lines (equal lines keep their order).
    void setSorted(bool sorted);
    // Binary search; only in the sorted mode.
    FindResult find(std::string_view line) const;

    std::optional<std::int64_t> integer(std::size_t index) const { return at(index).integer; }
    void setInteger(std::size_t index, std::optional<std::int64_t> integer) { at(index).integer = integer; }

    // The attached object when it was attached as a T (cv-qualifiers aside), else null.
    template <class T>
    std::shared_ptr<T> object(std::size_t index) const {
        const Line& line = at(index);
        if (line.objectType == nullptr || *line.objectType != typeid(std::remove_cv_t<T>)) return nullptr;
        return std::static_pointer_cast<T>(line.object);
    }
    // Attaches `object` (null detaches), dropping the line's previous object.
    template <class T>
    void setObject(std::size_t index, std::shared_ptr<T> object) {
        static_assert(!std::is_const_v<T>, "attach a mutable object; read it back as const if wanted");
        Line& line = at(index);
        line.objectType = object ? &typeid(T) : nullptr;
        line.object = std::move(object);
    }
    bool hasObject(std::size_t index) const { return at(index).object != nullptr; }

    // Every line followed by CR LF.
    std::string text() const;
    // Replaces the lines: a line ends at CR LF, a lone CR or a lone LF; a
    // final line without a break counts; an empty text gives no lines. NUL
    // bytes are kept as data: deciding where a zero-terminated text ends is
    // the business of whoever read it from a buffer.
    void setText(std::string_view text);

    // Name/value lines: the name is the text before the first "=", the value
    // everything after it. Lines without "=" have no name and never match.
    std::string_view names(std::size_t index) const;
    std::string_view valueFromIndex(std::size_t index) const;
    std::optional<std::size_t> indexOfName(std::string_view name) const;
    // The value of the first line of that name ("" when there is none).
    std::string_view value(std::string_view name) const;
    // Replaces the first line of that name with "name=value" (keeping its
    // attachments), removes it when `value` is empty, or adds "name=value".
    void setValue(std::string_view name, std::string_view value);

    // Comma text: items are separated by a comma or by blanks and control
    // characters (bytes up to 0x20), which are also skipped before an item.
    // A quoted item runs to its closing quotation mark, a doubled mark
    // standing for one; an unclosed one runs to the end of the text. Text
    // right after a closing mark starts the next item. Two commas in a row
    // give an empty item, and so does a comma at the end (blanks after it
    // aside).
    std::string commaText() const;
    void setCommaText(std::string_view text);

private:
    struct Line {
        std::string text;
        std::optional<std::int64_t> integer;
        std::shared_ptr<void> object;
        const std::type_info* objectType = nullptr;
    };

    const Line& at(std::size_t index) const;
    Line& at(std::size_t index);
    void requireUnsorted(const char* operation) const;
    std::size_t upperBound(std::string_view line) const;
    std::size_t place(Line&& line);
    void sortLines();

    std::vector<Line> lines_;
    bool sorted_ = false;
};

} // namespace kv
