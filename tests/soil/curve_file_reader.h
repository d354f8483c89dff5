#pragma once
// A reader of the curve data file for the tests, in both forms: the
// formatted file by the columns of its layouts, the unformatted file by
// gfortran's framing (a 4-byte length before and after every record). It
// walks the block structure by the counts the file announces and fails the
// test when a record does not have the items its place calls for.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orven::curvetest {

struct Point {
  int k;
  double y, p;
};

struct Station {
  int i = 0;
  double x = 0.0;
  std::vector<int> header;  // (flag, records, code) p-y; (1, 19) or (0, 0) t-z and torsion
  std::vector<Point> points;
};

struct Block {
  int g = 0, count = 0, kind = -1;
  std::vector<Station> stations;
};

struct Interval {
  int i = 0;
  double xm = 0.0;
  std::vector<double> section;
};

struct Profile {
  int g = 0, nsta = 0, kind = -1;
  double length = 0.0;
  std::vector<double> head;
  std::vector<std::vector<double>> rows;
  std::vector<Interval> intervals;
};

struct Group {
  Profile profile;
  std::vector<Block> blocks;  // p-y, t-z and (spatial) torsion
};

struct CurveFile {
  int npiles = 0, analysis_type = 0, units = 0;
  std::vector<Group> groups;
  bool complete = false;  // the whole structure read and nothing left over
};

// ---- Record sources ----------------------------------------------------------------

class Source {
 public:
  virtual ~Source() = default;
  virtual bool ints(int n, std::vector<int>& out) = 0;     // one record of n integers
  virtual bool station(int& i, double& x) = 0;             // (I10,F10.4)
  virtual bool reals(int n, std::vector<double>& out) = 0; // (1P,10X,6(1X,G15.8))
  virtual bool point(Point& pt) = 0;                       // (1P,I10,2(1X,G15.8))
  virtual bool at_end() const = 0;
};

class FormattedSource : public Source {
 public:
  explicit FormattedSource(const std::string& text) {
    std::string line;
    for (char c : text) {
      if (c == '\n') {
        lines_.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines_.push_back(line);
  }
  bool ints(int n, std::vector<int>& out) override {
    std::string r;
    if (!next(r) || static_cast<int>(r.size()) != 10 * n) return false;
    out.clear();
    for (int j = 0; j < n; ++j) out.push_back(std::atoi(r.substr(10 * j, 10).c_str()));
    return true;
  }
  bool station(int& i, double& x) override {
    std::string r;
    if (!next(r) || r.size() != 20) return false;
    i = std::atoi(r.substr(0, 10).c_str());
    x = std::strtod(r.substr(10, 10).c_str(), nullptr);
    return true;
  }
  bool reals(int n, std::vector<double>& out) override {
    std::string r;
    if (!next(r) || static_cast<int>(r.size()) != 10 + 16 * n) return false;
    out.clear();
    for (int j = 0; j < n; ++j) {
      if (r[10 + 16 * j] != ' ') return false;
      out.push_back(std::strtod(r.substr(11 + 16 * j, 15).c_str(), nullptr));
    }
    return true;
  }
  bool point(Point& pt) override {
    std::string r;
    if (!next(r) || r.size() != 42) return false;
    pt.k = std::atoi(r.substr(0, 10).c_str());
    pt.y = std::strtod(r.substr(11, 15).c_str(), nullptr);
    pt.p = std::strtod(r.substr(27, 15).c_str(), nullptr);
    return true;
  }
  bool at_end() const override { return pos_ == lines_.size(); }

 private:
  bool next(std::string& r) {
    if (pos_ >= lines_.size()) return false;
    r = lines_[pos_++];
    return true;
  }
  std::vector<std::string> lines_;
  size_t pos_ = 0;
};

class UnformattedSource : public Source {
 public:
  explicit UnformattedSource(const std::string& bytes) : b_(bytes) {}
  bool ints(int n, std::vector<int>& out) override {
    std::string r;
    if (!next(r) || static_cast<int>(r.size()) != 4 * n) return false;
    out.assign(n, 0);
    for (int j = 0; j < n; ++j) std::memcpy(&out[j], r.data() + 4 * j, 4);
    return true;
  }
  bool station(int& i, double& x) override {
    std::string r;
    if (!next(r) || r.size() != 12) return false;
    std::memcpy(&i, r.data(), 4);
    std::memcpy(&x, r.data() + 4, 8);
    return true;
  }
  bool reals(int n, std::vector<double>& out) override {
    std::string r;
    if (!next(r) || static_cast<int>(r.size()) != 8 * n) return false;
    out.assign(n, 0.0);
    for (int j = 0; j < n; ++j) std::memcpy(&out[j], r.data() + 8 * j, 8);
    return true;
  }
  bool point(Point& pt) override {
    std::string r;
    if (!next(r) || r.size() != 20) return false;
    std::memcpy(&pt.k, r.data(), 4);
    std::memcpy(&pt.y, r.data() + 4, 8);
    std::memcpy(&pt.p, r.data() + 12, 8);
    return true;
  }
  bool at_end() const override { return pos_ == b_.size(); }

 private:
  // One record: its leading and trailing lengths must agree.
  bool next(std::string& r) {
    if (pos_ + 4 > b_.size()) return false;
    std::int32_t len = 0, tail = 0;
    std::memcpy(&len, b_.data() + pos_, 4);
    if (len < 0 || pos_ + 8 + static_cast<size_t>(len) > b_.size()) return false;
    r = b_.substr(pos_ + 4, static_cast<size_t>(len));
    std::memcpy(&tail, b_.data() + pos_ + 4 + len, 4);
    if (tail != len) return false;
    pos_ += 8 + static_cast<size_t>(len);
    return true;
  }
  std::string b_;
  size_t pos_ = 0;
};

// ---- The structure -------------------------------------------------------------------

// Reads the whole file; ADD_FAILUREs name the first record that does not fit.
inline CurveFile read_curve_file(Source& s) {
  CurveFile f;
  std::vector<int> v;
  if (!s.ints(3, v)) {
    ADD_FAILURE() << "file header";
    return f;
  }
  f.npiles = v[0];
  f.analysis_type = v[1];
  f.units = v[2];
  const bool planar = f.analysis_type == 2;
  const int dims = planar ? 2 : 3;
  for (int n = 0; n < f.npiles; ++n) {
    Group gr;
    Profile& pr = gr.profile;
    std::vector<double> r;
    if (!s.ints(3, v)) {
      ADD_FAILURE() << "profile header of group " << n + 1;
      return f;
    }
    pr.g = v[0];
    pr.nsta = v[1];
    pr.kind = v[2];
    if (!s.reals(1, r)) {
      ADD_FAILURE() << "pile length of group " << pr.g;
      return f;
    }
    pr.length = r[0];
    if (!s.reals(dims, pr.head)) {
      ADD_FAILURE() << "head position of group " << pr.g;
      return f;
    }
    for (int row = 0; row < dims; ++row) {
      if (!s.reals(dims, r)) {
        ADD_FAILURE() << "orientation row " << row + 1 << " of group " << pr.g;
        return f;
      }
      pr.rows.push_back(r);
    }
    for (int i = 1; i <= pr.nsta; ++i) {
      Interval it;
      if (!s.station(it.i, it.xm) || !s.reals(planar ? 4 : 6, it.section)) {
        ADD_FAILURE() << "interval " << i << " of group " << pr.g;
        return f;
      }
      pr.intervals.push_back(it);
    }
    const int blocks = planar ? 2 : 3;
    for (int b = 0; b < blocks; ++b) {
      Block bl;
      if (!s.ints(3, v)) {
        ADD_FAILURE() << "block header " << b + 1 << " of group " << pr.g;
        return f;
      }
      bl.g = v[0];
      bl.count = v[1];
      bl.kind = v[2];
      for (int i = 1; i <= bl.count; ++i) {
        Station st;
        const int items = bl.kind == 1 ? 3 : 2;
        if (!s.station(st.i, st.x) || !s.ints(items, st.header)) {
          ADD_FAILURE() << "station " << i << " of block " << bl.kind << " of group " << pr.g;
          return f;
        }
        const int records = st.header[0] == 1 ? st.header[1] : 0;
        for (int k = 0; k < records; ++k) {
          Point pt;
          if (!s.point(pt)) {
            ADD_FAILURE() << "point " << k + 1 << " of station " << i << " of block " << bl.kind
                          << " of group " << pr.g;
            return f;
          }
          st.points.push_back(pt);
        }
        bl.stations.push_back(st);
      }
      gr.blocks.push_back(bl);
    }
    f.groups.push_back(gr);
  }
  f.complete = s.at_end();
  return f;
}

inline CurveFile read_formatted(const std::string& text) {
  FormattedSource s(text);
  return read_curve_file(s);
}

inline CurveFile read_unformatted(const std::string& bytes) {
  UnformattedSource s(bytes);
  return read_curve_file(s);
}

// Every spring is symmetric about the origin: records numbered from 1, in
// increasing y, record k the mirror of record 2n - k. The t-z tip station
// (tip_of_tz) mirrors its movements only: its push side adds the tip load.
inline void expect_symmetric(const Station& s, bool tip_of_tz, const std::string& what) {
  const int nrec = static_cast<int>(s.points.size());
  ASSERT_EQ(nrec % 2, 1) << what;
  for (int k = 1; k <= nrec; ++k) {
    const Point& a = s.points[k - 1];
    const Point& b = s.points[nrec - k];
    EXPECT_EQ(a.k, k) << what;
    if (k > 1) {
      EXPECT_LE(s.points[k - 2].y, a.y) << what << " point " << k;
    }
    EXPECT_EQ(a.y, -b.y) << what << " point " << k;
    if (!tip_of_tz) {
      EXPECT_EQ(a.p, -b.p) << what << " point " << k;
    }
  }
}

// The push side (records n .. 2n - 1) of a station curve: (y(j), p(j)), j = 1 .. n.
inline std::vector<Point> push_side(const Station& s) {
  const size_t n = (s.points.size() + 1) / 2;
  return std::vector<Point>(s.points.begin() + static_cast<long>(n - 1), s.points.end());
}

// A Fortran program that reads the unformatted curve file "curves.bin" by
// the same structure and writes it to standard output in the formatted
// layouts: gfortran's own framing and layouts as the oracle of both forms.
inline const char* fortran_unformatted_to_formatted() {
  return R"(program copy
  implicit none
  integer :: npiles, atype, units, n, g, nsta, kind, i, k, b, nb, nrec, dims, nsec, flag, code
  integer :: a1, a2, ii, kk
  double precision :: x, y, p, r(6)
  open(10, file='curves.bin', form='unformatted', access='sequential', status='old')
  read(10) npiles, atype, units
  write(*, '(3I10)') npiles, atype, units
  dims = 3
  nsec = 6
  nb = 3
  if (atype == 2) then
    dims = 2
    nsec = 4
    nb = 2
  end if
  do n = 1, npiles
    read(10) g, nsta, kind
    write(*, '(3I10)') g, nsta, kind
    read(10) r(1)
    write(*, '(1P,10X,6(1X,G15.8))') r(1)
    read(10) r(1:dims)
    write(*, '(1P,10X,6(1X,G15.8))') r(1:dims)
    do i = 1, dims
      read(10) r(1:dims)
      write(*, '(1P,10X,6(1X,G15.8))') r(1:dims)
    end do
    do i = 1, nsta
      read(10) ii, x
      write(*, '(I10,F10.4)') ii, x
      read(10) r(1:nsec)
      write(*, '(1P,10X,6(1X,G15.8))') r(1:nsec)
    end do
    do b = 1, nb
      read(10) g, nsta, kind
      write(*, '(3I10)') g, nsta, kind
      do i = 1, nsta
        read(10) ii, x
        write(*, '(I10,F10.4)') ii, x
        if (kind == 1) then
          read(10) flag, nrec, code
          write(*, '(3I10)') flag, nrec, code
        else
          read(10) a1, a2
          write(*, '(3I10)') a1, a2
          flag = a1
          nrec = a2
        end if
        if (flag == 1) then
          do k = 1, nrec
            read(10) kk, y, p
            write(*, '(1P,I10,2(1X,G15.8))') kk, y, p
          end do
        end if
      end do
    end do
  end do
  close(10)
end program copy
)";
}

}  // namespace orven::curvetest
