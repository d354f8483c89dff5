// Unformatted sequential records, framed as gfortran frames them: a 4-byte
// length before and after the bytes of each record, in the machine's byte
// order (little-endian here), so that a Fortran program reads the file with
// an ordinary unformatted sequential READ. Integers are 32-bit, reals
// 64-bit, texts their bytes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/records/lists.h"
#include "core/records/unit_core.h"

namespace orven::rec::detail {
namespace {

using core::Unit;

template <class T>
void append_raw(std::vector<unsigned char>& buf, const T& v) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  buf.insert(buf.end(), b, b + sizeof(T));
}

// The record under construction, reused by every write.
std::vector<unsigned char>& record_buffer() {
  static std::vector<unsigned char> b;
  return b;
}

}  // namespace

void write_unformatted(int unit, const ItemList& l) {
  Unit* u = core::find(unit);
  if (!u) return;
  if (u->form != Form::unformatted || u->is_stderr) {
    core::note_failure(*u);
    return;
  }
  auto& buf = record_buffer();
  buf.clear();
  for (const Item& it : l.v) {
    switch (it.kind) {
      case Item::Kind::integer: {
        // The engine's integers are 32-bit; a wider value cannot be written
        // as one and marks the unit failed rather than being cut silently.
        if (it.i < std::numeric_limits<std::int32_t>::min() ||
            it.i > std::numeric_limits<std::int32_t>::max())
          core::note_failure(*u);
        append_raw(buf, static_cast<std::int32_t>(it.i));
        break;
      }
      case Item::Kind::real: append_raw(buf, it.r); break;
      case Item::Kind::text: buf.insert(buf.end(), it.s.begin(), it.s.end()); break;
    }
  }
  // gfortran splits records above 2 GiB into subrecords; ours never come near.
  if (buf.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    core::note_failure(*u);
    return;
  }
  const std::int32_t len = static_cast<std::int32_t>(buf.size());
  core::write_bytes(*u, &len, 4);
  core::write_bytes(*u, buf.data(), buf.size());
  core::write_bytes(*u, &len, 4);
}

ReadStatus read_unformatted(int unit, const RefList& l) {
  Unit* u = core::find(unit);
  if (!u || u->is_stderr || u->form != Form::unformatted) return ReadStatus::error;
  core::end_open_record(*u);

  const long start = core::tell(*u);
  std::int32_t len = 0;
  if (!core::read_bytes(*u, &len, 4)) {
    // Nothing left (or a few stray bytes): the end of the file.
    core::seek(*u, start);
    u->at_end = true;
    return ReadStatus::end;
  }
  ++u->records;
  u->at_end = false;
  // A negative length marks a gfortran subrecord, which we never write.
  if (len < 0) return ReadStatus::error;

  // A length beyond the end of the file is a damaged record, not a reason
  // to allocate what it claims.
  const long body = core::tell(*u);
  std::fseek(u->f, 0, SEEK_END);
  const long size = std::ftell(u->f);
  core::seek(*u, body);
  if (static_cast<long>(len) > size - body - 4) return ReadStatus::error;

  auto& buf = record_buffer();
  buf.resize(static_cast<std::size_t>(len));
  std::int32_t tail = 0;
  if (!core::read_bytes(*u, buf.data(), buf.size()) || !core::read_bytes(*u, &tail, 4) ||
      tail != len)
    return ReadStatus::error;  // a damaged record

  // The record is read; now its values, in order. Reading past its end is
  // an error; what the list does not ask for is skipped.
  std::size_t pos = 0;
  auto take = [&](void* dst, std::size_t n) {
    if (n > buf.size() - pos) return false;
    if (n > 0) std::memcpy(dst, buf.data() + pos, n);
    pos += n;
    return true;
  };
  for (const Ref& r : l.v) {
    switch (r.kind) {
      case Ref::Kind::integer: {
        std::int32_t v;
        if (!take(&v, 4)) return ReadStatus::error;
        *static_cast<int*>(r.p) = v;
        break;
      }
      case Ref::Kind::real: {
        double v;
        if (!take(&v, 8)) return ReadStatus::error;
        *static_cast<double*>(r.p) = v;
        break;
      }
      case Ref::Kind::text:
        if (!take(r.p, static_cast<std::size_t>(r.len))) return ReadStatus::error;
        break;
      case Ref::Kind::string: {
        // A string has no fixed length: it takes the rest of the record.
        auto* s = static_cast<std::string*>(r.p);
        s->assign(reinterpret_cast<const char*>(buf.data()) + pos, buf.size() - pos);
        pos = buf.size();
        break;
      }
    }
  }
  return ReadStatus::ok;
}

}  // namespace orven::rec::detail

namespace orven::rec {

using core::Unit;

BackwardRecords::BackwardRecords(int unit, std::size_t block_bytes)
    : unit_(unit), block_bytes_(block_bytes > 0 ? block_bytes : 1) {
  Unit* u = core::find(unit);
  if (!u || u->is_stderr || u->form != Form::unformatted) return;
  if (std::fflush(u->f) != 0) u->failed = true;
  // After a read met the end, the position is already after the last
  // record: the end itself is no record to step over.
  u->at_end = false;
  pos_ = core::tell(*u);
  usable_ = pos_ >= 0;
}

BackwardRecords::~BackwardRecords() {
  Unit* u = usable_ ? core::find(unit_) : nullptr;
  if (!u) return;
  core::seek(*u, pos_);
  if (taken_ > 0) {
    u->may_have_tail = true;
    u->records = u->records > taken_ ? u->records - taken_ : 0;
  }
}

bool BackwardRecords::cover(long from, long to) {
  if (from >= first_ && to <= last_) return true;
  Unit* u = core::find(unit_);
  if (!u) return false;
  // A block that ends at to, reaching further back when a record is longer.
  const long span = static_cast<long>(std::min(block_bytes_, static_cast<std::size_t>(to)));
  const long lo = std::min(from, to - span);
  block_.resize(static_cast<std::size_t>(to - lo));
  core::seek(*u, lo);
  if (!core::read_bytes(*u, block_.data(), block_.size())) {
    first_ = last_ = 0;
    block_.clear();
    return false;
  }
  first_ = lo;
  last_ = to;
  return true;
}

ReadStatus BackwardRecords::previous(std::string_view& record) {
  if (!usable_ || !core::find(unit_)) return ReadStatus::error;
  if (pos_ == 0) return ReadStatus::end;
  std::int32_t tail = 0, head = 0;
  if (pos_ < 8 || !cover(pos_ - 4, pos_)) return ReadStatus::error;
  std::memcpy(&tail, block_.data() + (pos_ - 4 - first_), 4);
  if (tail < 0 || static_cast<long>(tail) > pos_ - 8) return ReadStatus::error;
  const long start = pos_ - 8 - static_cast<long>(tail);
  if (!cover(start, pos_)) return ReadStatus::error;
  std::memcpy(&head, block_.data() + (start - first_), 4);
  if (head != tail) return ReadStatus::error;  // a damaged record
  record = std::string_view(block_.data() + (start + 4 - first_), static_cast<std::size_t>(tail));
  pos_ = start;
  ++taken_;
  return ReadStatus::ok;
}

}  // namespace orven::rec
