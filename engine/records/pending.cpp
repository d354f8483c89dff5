// Placeholders until the layout writer and the free-format code are in.
#include "engine/records/lists.h"

namespace orven::rec::detail {
// Weak definitions: a strong definition elsewhere in the link replaces each one. Until then the
// writes emit nothing and format_string yields an empty string.
__attribute__((weak)) void write_formatted(int, std::string_view, const ItemList&) {}
__attribute__((weak)) std::string format_string(std::string_view, const ItemList&) { return {}; }
__attribute__((weak)) void write_list(int, const ItemList&) {}
__attribute__((weak)) void write_unformatted(int, const ItemList&) {}
// Every read reports ReadStatus::error, so a caller that checks the status stops rather than using
// items never filled.
__attribute__((weak)) ReadStatus read_formatted(int, std::string_view, const RefList&) { return ReadStatus::error; }
__attribute__((weak)) ReadStatus read_list(int, const RefList&) { return ReadStatus::error; }
__attribute__((weak)) ReadStatus read_unformatted(int, const RefList&) { return ReadStatus::error; }
}  // namespace orven::rec::detail
