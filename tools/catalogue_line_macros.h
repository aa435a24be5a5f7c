// The record rows of a catalogue (.def) as lines of the interface catalogue
// (tools/interface_catalogue.cpp). Included before each catalogue, which
// undefines the macros again, so this has no include guard. KV_OF names the
// catalogue, KV_SPACE the namespace its records' constants are in: a value is
// read from the constant the module compiles, so a value given as an
// expression reads as a number.

#define KV_RECORD(name, help) {.Kind = LineKind::Record, .Of = KV_OF, .Name = #name, .Help = help},
#define KV_VALUE(record, name, type, value, help)                                                            \
    {.Kind = LineKind::Value,                                                                                \
     .Of = KV_OF,                                                                                            \
     .Name = #name,                                                                                          \
     .Record = #record,                                                                                      \
     .Number = static_cast<std::int64_t>(KV_SPACE::record::k##name),                                         \
     .Help = help},
#define KV_FIELD(record, name, offset, size, kind, direction, help)                                          \
    {.Kind = LineKind::Field,                                                                                \
     .Of = KV_OF,                                                                                            \
     .Name = #name,                                                                                          \
     .Record = #record,                                                                                      \
     .Number = offset,                                                                                       \
     .Width = size,                                                                                          \
     .Type = FieldType::kind,                                                                                \
     .Way = FieldWay::direction,                                                                             \
     .Help = help},
#define KV_RECORD_END(name)
