#pragma once
// GDI's polygon rules written the slow, obvious way: every pixel asks every edge and every
// segment whether it covers it, in 128-bit arithmetic. No spans, no stepping, no clipping, so it
// shares none of the fast painter's shortcuts.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace kaleidra::test {

bool ReferenceInside(const Point (&points)[6], std::int64_t x, std::int64_t y);
// Whether the segment from `from` to `to` (its first pixel drawn, its last not) plots (x, y).
bool ReferenceOnSegment(Point from, Point to, std::int64_t x, std::int64_t y);

// The 0x00RRGGBB pixels of a black bitmap after one polygon: fill with `brush` when there is one,
// then the outline with `pen`.
std::vector<std::uint32_t> ReferencePaint(int width, int height, const Point (&points)[6],
                                          std::optional<std::uint32_t> brush, std::uint32_t pen);

}  // namespace kaleidra::test
