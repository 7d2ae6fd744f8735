#include "mapview/picture_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace brindle {
namespace {

// A map picture is tens of megabytes written once by a full redraw: taken in huge pages where
// the system lends them on request, it costs a few hundred page faults instead of thousands,
// and as few to give back.
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeAtLeast = 4 * kHugePage;

struct Mapping {
  void* Base = nullptr;
  size_t Length = 0;
};

void* MapHugePages(size_t bytes, Mapping*& mapping) {
#if defined(MADV_HUGEPAGE)
  const size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
  void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  // The picture starts on a huge page's boundary; the slack before it and after its end goes.
  const auto start = reinterpret_cast<uintptr_t>(base);
  const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  const size_t used = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) ::munmap(base, aligned - start);
  const uintptr_t tail = aligned + used;
  if (start + length > tail) ::munmap(reinterpret_cast<void*>(tail), start + length - tail);
  void* data = reinterpret_cast<void*>(aligned);
  ::madvise(data, used, MADV_HUGEPAGE);  // advice only: without it the pages are small
  mapping = new (std::nothrow) Mapping{data, used};
  if (mapping == nullptr) {
    ::munmap(data, used);
    return nullptr;
  }
  return data;
#else
  (void)bytes;
  (void)mapping;
  return nullptr;
#endif
}

}  // namespace

void FaultInPicture(QImage& picture) {
  if (picture.isNull()) return;
  uchar* bits = picture.bits();  // the only reference: no copy is made
  const auto bytes = static_cast<size_t>(picture.sizeInBytes());
#if defined(MADV_POPULATE_WRITE)
  // Whole pages only: the kernel fills their tables in one call, huge pages where lent.
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(bits);
  const uintptr_t first = (start + page - 1) / page * page;
  const uintptr_t end = (start + bytes) / page * page;
  if (end > first &&
      ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0) {
    return;
  }
#endif
  // An older system: one write to each page, of the byte already there.
  volatile uchar* touch = bits;
  for (size_t at = 0; at < bytes; at += 4096) touch[at] = touch[at];
}

QImage NewAlignedPicture(QSize size, QImage::Format format) {
  if (size.isEmpty()) return {};
  const qsizetype rowBytes = (static_cast<qsizetype>(size.width()) * 4 + kPictureAlignment - 1) /
                             kPictureAlignment * kPictureAlignment;
  const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(size.height());
  if (bytes >= kHugeAtLeast) {
    Mapping* mapping = nullptr;
    if (void* data = MapHugePages(bytes, mapping)) {
      return QImage(
          static_cast<uchar*>(data), size.width(), size.height(), rowBytes, format,
          [](void* info) {
            auto* m = static_cast<Mapping*>(info);
            ::munmap(m->Base, m->Length);
            delete m;
          },
          mapping);
    }
  }
  void* data = std::aligned_alloc(kPictureAlignment, bytes);
  if (data == nullptr) return {};
  return QImage(
      static_cast<uchar*>(data), size.width(), size.height(), rowBytes, format,
      [](void* buffer) { std::free(buffer); }, data);
}

}  // namespace brindle
