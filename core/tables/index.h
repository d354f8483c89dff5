#pragma once
// Fixed-size, 1-based arrays for the shared tables.
//
// The tables keep the numbering of the data they hold (pile groups, nodes,
// layers and cases are numbered from 1), so the index helpers take 1-based
// indices and check them: an index outside the table is an engine fault
// (IndexFault), never a write past the table.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orven {

struct IndexFault : std::logic_error {
  using std::logic_error::logic_error;
};

[[noreturn]] void index_fault(const char* what, long index, long low, long high);

inline void check_index(long i, long low, long high) {
  if (i < low || i > high) [[unlikely]]
    index_fault("table index", i, low, high);
}

// T a(1..N)
template <class T, int N>
struct Arr1 {
  T a[N]{};
  static constexpr int size = N;
  T& operator()(int i) { check_index(i, 1, N); return a[i - 1]; }
  const T& operator()(int i) const { check_index(i, 1, N); return a[i - 1]; }
  T* data() { return a; }
  const T* data() const { return a; }
  void fill(const T& v) { for (auto& x : a) x = v; }
};

// A 1-based table seen by a loop whose whole index range [lo, hi] was
// checked once, when the view was taken (checked_view): the accesses in the
// loop then cost no check of their own. The sanitizer build checks every
// access against that range all the same.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEN_HAS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ORVEN_HAS_ADDRESS_SANITIZER
#define ORVEN_HAS_ADDRESS_SANITIZER 0
#endif

template <class T>
class RangeView {
 public:
  // A view of nothing: under the sanitizers every access faults.
  RangeView() = default;
  RangeView(T* base, long lo, long hi) : base_(base), lo_(lo), hi_(hi) {}
  T& operator()(int i) const {
#if defined(__SANITIZE_ADDRESS__) || ORVEN_HAS_ADDRESS_SANITIZER
    check_index(i, lo_, hi_);
#endif
    return base_[i - 1];
  }

 private:
  T* base_ = nullptr;
  long lo_ = 1, hi_ = 0;
};

// A view of t(lo..hi), the range checked here once.
template <class T, int N>
inline RangeView<T> checked_view(Arr1<T, N>& t, int lo, int hi) {
  check_index(lo, 1, N);
  check_index(hi, 1, N);
  return RangeView<T>(t.a, lo, hi);
}
template <class T, int N>
inline RangeView<const T> checked_view(const Arr1<T, N>& t, int lo, int hi) {
  check_index(lo, 1, N);
  check_index(hi, 1, N);
  return RangeView<const T>(t.a, lo, hi);
}

// A 2-D table t(i, j) seen with i held, for j in [lo, hi] (checked once, when
// the view is taken: checked_view(t, i, lo, hi)); the same checks under the
// sanitizers as RangeView.
template <class T>
class StrideView {
 public:
  // A view of nothing: under the sanitizers every access faults.
  StrideView() = default;
  StrideView(T* base, long stride, long lo, long hi) : base_(base), stride_(stride), lo_(lo), hi_(hi) {}
  T& operator()(int j) const {
#if defined(__SANITIZE_ADDRESS__) || ORVEN_HAS_ADDRESS_SANITIZER
    check_index(j, lo_, hi_);
#endif
    return base_[(j - 1) * stride_];
  }

 private:
  T* base_ = nullptr;
  long stride_ = 0;
  long lo_ = 1, hi_ = 0;
};

// T a(LO..HI), for the few tables indexed from 0 or below.
template <class T, int LO, int HI>
struct ArrRange {
  T a[HI - LO + 1]{};
  T& operator()(int i) { check_index(i, LO, HI); return a[i - LO]; }
  const T& operator()(int i) const { check_index(i, LO, HI); return a[i - LO]; }
  void fill(const T& v) { for (auto& x : a) x = v; }
};

// T a(1..N1, 1..N2), first index fastest (column-major), as the data is laid
// out in the records that write whole columns.
template <class T, int N1, int N2>
struct Arr2 {
  T a[N2][N1]{};
  static constexpr int size1 = N1, size2 = N2;
  T& operator()(int i, int j) {
    check_index(i, 1, N1); check_index(j, 1, N2); return a[j - 1][i - 1];
  }
  const T& operator()(int i, int j) const {
    check_index(i, 1, N1); check_index(j, 1, N2); return a[j - 1][i - 1];
  }
  // Column j as a contiguous run of N1 values.
  T* column(int j) { check_index(j, 1, N2); return a[j - 1]; }
  const T* column(int j) const { check_index(j, 1, N2); return a[j - 1]; }
  void fill(const T& v) { for (auto& c : a) for (auto& x : c) x = v; }
};

// A view of column j of t, t(lo..hi, j), j and the range checked here once.
template <class T, int N1, int N2>
inline RangeView<const T> checked_column_view(const Arr2<T, N1, N2>& t, int j, int lo, int hi) {
  check_index(j, 1, N2);
  check_index(lo, 1, N1);
  check_index(hi, 1, N1);
  return RangeView<const T>(t.a[j - 1], lo, hi);
}

// A view of t(i, lo..hi), i and the range checked here once.
template <class T, int N1, int N2>
inline StrideView<T> checked_view(Arr2<T, N1, N2>& t, int i, int lo, int hi) {
  check_index(i, 1, N1);
  check_index(lo, 1, N2);
  check_index(hi, 1, N2);
  return StrideView<T>(&t.a[0][0] + (i - 1), N1, lo, hi);
}
template <class T, int N1, int N2>
inline StrideView<const T> checked_view(const Arr2<T, N1, N2>& t, int i, int lo, int hi) {
  check_index(i, 1, N1);
  check_index(lo, 1, N2);
  check_index(hi, 1, N2);
  return StrideView<const T>(&t.a[0][0] + (i - 1), N1, lo, hi);
}

// T a(1..N1, 1..N2, 1..N3), first index fastest.
template <class T, int N1, int N2, int N3>
struct Arr3 {
  T a[N3][N2][N1]{};
  T& operator()(int i, int j, int k) {
    check_index(i, 1, N1); check_index(j, 1, N2); check_index(k, 1, N3);
    return a[k - 1][j - 1][i - 1];
  }
  const T& operator()(int i, int j, int k) const {
    check_index(i, 1, N1); check_index(j, 1, N2); check_index(k, 1, N3);
    return a[k - 1][j - 1][i - 1];
  }
  void fill(const T& v) { for (auto& p : a) for (auto& c : p) for (auto& x : c) x = v; }
};

// A fixed-length text, blank-padded, as the records read and write it.
template <int N>
struct Text {
  char c[N];
  constexpr Text() { for (auto& ch : c) ch = ' '; }
  constexpr Text(std::string_view s) : Text() { set(s); }
  static constexpr int size = N;
  // Copies s, cut to N characters or padded with blanks.
  constexpr void set(std::string_view s) {
    int n = 0;
    for (; n < N && n < static_cast<int>(s.size()); ++n) c[n] = s[n];
    for (; n < N; ++n) c[n] = ' ';
  }
  constexpr std::string_view view() const { return std::string_view(c, N); }
  // Without its trailing blanks.
  constexpr std::string_view trimmed() const {
    int n = N;
    while (n > 0 && c[n - 1] == ' ') --n;
    return std::string_view(c, n);
  }
  std::string str() const { return std::string(view()); }
};

}  // namespace orven
