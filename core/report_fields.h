#pragma once
// Field writers for report lines whose layout is only known at run time.
//
// Each writer appends one field to the record being built on a unit and
// leaves the record open; end_line closes it. The first writer after a
// complete record starts a new line. The trailing blank that end_line adds
// is part of every such line.

#include <string_view>

namespace orven {

// x right-justified in w columns: fixed form F w.d when
// 10^(3-nd) < |x| < 10^nd (single-precision powers of ten) and at most
// nd + 2 decimals are needed, else the exponent form (1P,Ew.nd); zero, -0.0
// and magnitudes below 1.0E-50 print as a fixed zero with nd decimals.
// w and nd lie in 0..99 (an IndexFault otherwise).
void put_real(int unit, int w, int nd, double x);

// The integer right-justified in w columns (Iw), w in 0..99.
void put_int(int unit, int w, int value);

// n blanks; nothing when n <= 0.
void put_blanks(int unit, int n);

// One blank, the first 10 (6) characters of the text, one blank. A shorter
// text is taken blank-padded on the right, as a fixed-length text holds it.
void put_text10(int unit, std::string_view text);
void put_text6(int unit, std::string_view text);

// The first 1, 2 or 3 characters of the text (blank-padded when shorter).
void put_text1(int unit, std::string_view text);
void put_text2(int unit, std::string_view text);
void put_text3(int unit, std::string_view text);

// One blank, then ends the record.
void end_line(int unit);

}  // namespace orven
