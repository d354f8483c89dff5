#pragma once
// Record layouts ("(5X,'NL ',I5,2X,1P,E12.4)") parsed into a flat list of
// operations that the formatted writer and the fixed-field reader walk.
//
// Groups are expanded when the layout is parsed (73('=') becomes 73 texts),
// so running a layout is one pass over a plain array; reversion restarts at
// the first operation of the last top-level group. Each distinct layout text
// is parsed once and kept for the life of the library (the engine is
// single-threaded, as is the rest of the record layer).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orven::rec::layout {

// A layout that cannot be parsed: an engine fault (the layouts are the
// engine's own), reported like an index outside a table.
struct LayoutFault : std::logic_error {
  using std::logic_error::logic_error;
};

enum class Code : std::uint8_t {
  text,    // literal text ('...' or nH...)
  skip,    // nX
  slash,   // /
  colon,   // :
  dollar,  // $ or \ (the record is left open)
  scale,   // kP
  i_field, // Iw, Iw.m
  f_field, // Fw.d
  e_field, // Ew.d, Ew.dEe
  d_field, // Dw.d
  g_field, // Gw.d, Gw.dEe
  a_field, // Aw, A
};

struct Op {
  Code code;
  // Reads: the next operation is an A field of the same repeat (20A4), so
  // a text longer than this field goes on filling from it.
  bool a_run = false;
  int w = 0;   // field width (A: 0 when bare); skip: the count; scale: k
  int d = -1;  // decimals (F, E, D, G), minimum digits (I); -1 when absent
  int e = -1;  // exponent digits (E, G); -1 when absent
  std::uint32_t text_pos = 0, text_len = 0;  // text: its bytes in Layout::texts

  bool is_data() const { return code >= Code::i_field; }
};

struct Layout {
  std::vector<Op> ops;
  std::string texts;        // the bytes of every literal text
  std::size_t revert = 0;   // where the layout starts again when values remain
  bool has_data = false;    // some data field at or after `revert`
  std::string_view text(const Op& op) const {
    return std::string_view(texts).substr(op.text_pos, op.text_len);
  }
};

// Parses a layout; throws LayoutFault when it is not one.
Layout parse(std::string_view source);

// The parsed form of a layout text, parsed on first use and cached by its
// text. The reference stays valid for the life of the library.
const Layout& cached(std::string_view source);

}  // namespace orven::rec::layout
