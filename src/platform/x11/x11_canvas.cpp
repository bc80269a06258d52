#include "platform/x11/x11_canvas.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

std::string WindowName(std::uint32_t window) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(window));
  return text;
}

const xcb_visualtype_t* VisualOf(xcb_connection_t* c, std::uint32_t visual) {
  for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(c)); roots.rem;
       xcb_screen_next(&roots)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(roots.data); depths.rem;
         xcb_depth_next(&depths)) {
      for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
           xcb_visualtype_next(&visuals)) {
        if (visuals.data->visual_id == visual) return visuals.data;
      }
    }
  }
  return nullptr;
}

int BitsPerPixelAtDepth(xcb_connection_t* c, int depth) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
       xcb_format_next(&formats)) {
    if (formats.data->depth == depth) return formats.data->bits_per_pixel;
  }
  return 0;
}

// The shift of an 8-bit channel mask; -1 for any other mask.
int ChannelShift(std::uint32_t mask) {
  if (mask == 0) return -1;
  const int shift = std::countr_zero(mask);
  return (mask >> shift) == 0xFF ? shift : -1;
}

}  // namespace

X11Canvas::X11Canvas(std::optional<std::uint32_t> window) {
  if (!Open(window) && connection_) {
    xcb_disconnect(connection_);
    connection_ = nullptr;
  }
}

X11Canvas::~X11Canvas() {
  if (connection_) xcb_disconnect(connection_);
}

bool X11Canvas::Open(std::optional<std::uint32_t> window) {
  int screenNumber = 0;
  connection_ = xcb_connect(nullptr, &screenNumber);
  const xcb_screen_t* screen =
      xcb_connection_has_error(connection_) ? nullptr : ScreenNumbered(connection_, screenNumber);
  if (screen == nullptr) {
    problem_ = "cannot connect to the X server";
    return false;
  }
  window_ = window.value_or(screen->root);
  // Told of the window's destruction from now on, so it cannot go unnoticed after the check.
  const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  auto selected = OwnReply(xcb_request_check(
      connection_,
      xcb_change_window_attributes_checked(connection_, window_, XCB_CW_EVENT_MASK, &events)));
  auto attributes = OwnReply(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window_), nullptr));
  auto geometry = OwnReply(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
  if (selected || !attributes || !geometry) {
    problem_ = "no window " + WindowName(window_);
    return false;
  }
  width_ = geometry->width;
  height_ = geometry->height;
  depth_ = geometry->depth;
  const std::optional<XPixelFormat> format = FormatOf(attributes->visual, geometry->depth);
  if (!format) {
    problem_ = "window " + WindowName(window_) + " has no 24-bit colour pixels";
    return false;
  }
  format_ = *format;
  gc_ = xcb_generate_id(connection_);
  const std::uint32_t values[] = {format_.Pixel(0), 0};
  xcb_create_gc(connection_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
  // In 4-byte units; a put larger than this would end the connection.
  largestRequestBytes_ = std::size_t{xcb_get_maximum_request_length(connection_)} * 4;
  return true;
}

std::optional<XPixelFormat> XPixelFormat::Of(std::uint32_t redMask, std::uint32_t greenMask,
                                             std::uint32_t blueMask, int depth, int bitsPerPixel,
                                             bool serverLittleEndian) {
  XPixelFormat format;
  format.redShift_ = ChannelShift(redMask);
  format.greenShift_ = ChannelShift(greenMask);
  format.blueShift_ = ChannelShift(blueMask);
  const bool eightBitChannels =
      format.redShift_ >= 0 && format.greenShift_ >= 0 && format.blueShift_ >= 0;
  if (bitsPerPixel != 32 || !eightBitChannels || (depth != 24 && depth != 32)) return std::nullopt;
  // A 32-bit visual's spare byte is alpha: opaque, or a compositor would show through.
  if (depth == 32) format.opaqueBits_ = ~(redMask | greenMask | blueMask);
  format.swapBytes_ = serverLittleEndian != (std::endian::native == std::endian::little);
  return format;
}

std::uint32_t XPixelFormat::Pixel(std::uint32_t rgb) const {
  const std::uint32_t value = ((rgb >> 16) & 0xFF) << redShift_ |
                              ((rgb >> 8) & 0xFF) << greenShift_ | (rgb & 0xFF) << blueShift_ |
                              opaqueBits_;
  return swapBytes_ ? __builtin_bswap32(value) : value;
}

std::optional<XPixelFormat> X11Canvas::FormatOf(std::uint32_t visual, int depth) const {
  const xcb_visualtype_t* type = VisualOf(connection_, visual);
  if (type == nullptr) return std::nullopt;
  if (type->_class != XCB_VISUAL_CLASS_TRUE_COLOR &&
      type->_class != XCB_VISUAL_CLASS_DIRECT_COLOR) {
    return std::nullopt;
  }
  const bool serverLittle =
      xcb_get_setup(connection_)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  return XPixelFormat::Of(type->red_mask, type->green_mask, type->blue_mask, depth,
                          BitsPerPixelAtDepth(connection_, depth), serverLittle);
}

int X11Canvas::FileDescriptor() const {
  return connection_ ? xcb_get_file_descriptor(connection_) : -1;
}

X11Canvas::Events X11Canvas::TakeEvents() {
  Events events;
  if (!connection_) return {.gone = true};
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    const auto owned = OwnReply(event);
    switch (event->response_type & 0x7F) {
      case XCB_EXPOSE:
        events.exposed |= reinterpret_cast<xcb_expose_event_t*>(event)->window == window_;
        break;
      case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        if (configure->window != window_) break;
        events.resized |= configure->width != width_ || configure->height != height_;
        width_ = configure->width;
        height_ = configure->height;
        break;
      }
      case XCB_DESTROY_NOTIFY:
        events.gone |= reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window_;
        break;
      default:
        break;
    }
  }
  events.gone |= xcb_connection_has_error(connection_) != 0;
  return events;
}

void X11Canvas::FillBlackAround(const PixelRect& keep) {
  if (!connection_) return;
  const auto Band = [](int left, int top, int right, int bottom) {
    return xcb_rectangle_t{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                           static_cast<std::uint16_t>(std::max(0, right - left)),
                           static_cast<std::uint16_t>(std::max(0, bottom - top))};
  };
  const xcb_rectangle_t bands[] = {
      Band(0, 0, width_, keep.top),
      Band(0, keep.bottom, width_, height_),
      Band(0, keep.top, keep.left, keep.bottom),
      Band(keep.right, keep.top, width_, keep.bottom),
  };
  xcb_poly_fill_rectangle(connection_, window_, gc_, 4, bands);
}

void X11Canvas::Put(std::span<const std::uint32_t> pixels, int width, int height, int x, int y) {
  if (!connection_ || width <= 0 || height <= 0) return;
  if (pixels.size() < static_cast<std::size_t>(width) * height) return;
  constexpr std::size_t kRequestHeader = 24;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  const int rowsPerPut = static_cast<int>(
      std::max<std::size_t>(1, (largestRequestBytes_ - kRequestHeader) / rowBytes));
  std::vector<std::uint32_t> band;
  for (int row = 0; row < height; row += rowsPerPut) {
    const int rows = std::min(rowsPerPut, height - row);
    const auto source = pixels.subspan(static_cast<std::size_t>(row) * width,
                                       static_cast<std::size_t>(rows) * width);
    band.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) band[i] = format_.Pixel(source[i]);
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                  static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                  static_cast<std::int16_t>(x), static_cast<std::int16_t>(y + row), 0, depth_,
                  static_cast<std::uint32_t>(band.size() * 4),
                  reinterpret_cast<const std::uint8_t*>(band.data()));
  }
}

void X11Canvas::Flush() {
  if (connection_) xcb_flush(connection_);
}

}  // namespace kaleidra
