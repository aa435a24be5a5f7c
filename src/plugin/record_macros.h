// The record rows of a catalogue (.def) as C++: one namespace per record with a
// named constant for every value and an offset and a width for every field
// (`ValueRecord::kValue`, `ValueRecord::kValueWidth`). Included right before a
// catalogue, inside the namespace its records belong to; the catalogue
// undefines the macros again, so this has no include guard.

#define KV_RECORD(Name, Help) namespace Name {
#define KV_VALUE(Record, Name, Type, Value, Help) inline constexpr Type k##Name = Value;
#define KV_FIELD(Record, Name, Offset, Size, Kind, Direction, Help)                                          \
    inline constexpr std::size_t k##Name = Offset;                                                           \
    inline constexpr std::size_t k##Name##Width = Size;
#define KV_RECORD_END(Name) }
