#pragma once
// An xcb reply, freed when it goes out of scope; null when the request failed.

#include <cstdlib>
#include <memory>

namespace kaleidra {

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> OwnReply(T* reply) {
  return XcbReply<T>(reply, &std::free);
}

}  // namespace kaleidra
