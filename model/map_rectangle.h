#pragma once
// The map rectangle's rule, the same for Edit Values and New Scenario: starts 1..126, sizes
// 2..126, and no rectangle past column or row 126.

namespace brindle {

inline constexpr int kMapLimit = 126;  // last column and row a map may use
inline constexpr int kMapSizeLow = 2;

// One axis of the rectangle.
struct MapSpan {
  int Start = 1;
  int Size = 2;
};

// Shortens the size so the last cell stays at most kMapLimit, never moving the start; a start
// that leaves no room for the smallest size moves back.
constexpr MapSpan KeepInsideMap(MapSpan span) {
  if (span.Start + span.Size > kMapLimit) {
    span.Size = kMapLimit + 1 - span.Start;
  } else if (span.Start < 1) {
    span.Start = 1;
  }
  if (span.Size < kMapSizeLow) {
    span.Size = kMapSizeLow;
    span.Start = kMapLimit + 1 - span.Size;
  }
  return span;
}

}  // namespace brindle
