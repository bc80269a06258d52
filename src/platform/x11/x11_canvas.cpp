/*
 * Paints 0xRRGGBB pictures into an X window over a connection of its own, converting each pixel to
 * the layout of the window's visual. The constructor does all the setup: it connects, creates or
 * adopts the window, selects its events, and works out the pixel format before it makes the
 * graphics context, whose black depends on that format. If a step fails the connection is dropped,
 * and the painting and event calls then do nothing or report the window gone. TakeEvents keeps the
 * window's size current for FillBlackAround. Painting requests are queued, so a picture is
 * complete on the screen only after Flush.
 */
#include "platform/x11/x11_canvas.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/twips.h"
#include "platform/x11/display_scale.h"
#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

std::string WindowName(std::uint32_t window) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(window));
  return text;
}

// The server lists a visual under its depth, and the visual's own record does not carry it, so the
// two are paired here. The pointer leads into the connection's setup data and ends with the
// connection.
struct VisualAtDepth {
  const xcb_visualtype_t* type = nullptr;
  int depth = 0;
};

std::vector<VisualAtDepth> VisualsOf(const xcb_screen_t& screen) {
  std::vector<VisualAtDepth> visuals;
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
       xcb_depth_next(&depths)) {
    for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v)) {
      visuals.push_back({v.data, depths.data->depth});
    }
  }
  return visuals;
}

// Looks through every screen, as a window given by id need not be on the one the display names.
// TakeFormat reports a null result as a problem.
const xcb_visualtype_t* VisualOf(xcb_connection_t* c, std::uint32_t visual) {
  for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(c)); roots.rem;
       xcb_screen_next(&roots)) {
    for (const VisualAtDepth& v : VisualsOf(*roots.data)) {
      if (v.type->visual_id == visual) return v.type;
    }
  }
  return nullptr;
}

std::optional<int> ClassNamed(std::string_view name) {
  constexpr std::pair<std::string_view, int> kClasses[] = {
      {"staticgray", XCB_VISUAL_CLASS_STATIC_GRAY},
      {"grayscale", XCB_VISUAL_CLASS_GRAY_SCALE},
      {"staticcolor", XCB_VISUAL_CLASS_STATIC_COLOR},
      {"pseudocolor", XCB_VISUAL_CLASS_PSEUDO_COLOR},
      {"truecolor", XCB_VISUAL_CLASS_TRUE_COLOR},
      {"directcolor", XCB_VISUAL_CLASS_DIRECT_COLOR},
  };
  // Lowered first, so "TrueColor" and "truecolor" are the same class. A name that is no class goes
  // on to be read as an id in VisualNamed.
  std::string lower(name);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const auto& [known, visualClass] : kClasses) {
    if (lower == known) return visualClass;
  }
  return std::nullopt;
}

// xscreensaver's visual names: default, best (or color), a class name (the deepest of that
// class), or an id.
std::optional<VisualAtDepth> VisualNamed(const xcb_screen_t& screen, std::string_view name) {
  const std::vector<VisualAtDepth> visuals = VisualsOf(screen);
  // Only a greater depth replaces the best so far, so among equals the one the server lists first
  // wins.
  const auto deepest = [&visuals](auto accepts) -> std::optional<VisualAtDepth> {
    std::optional<VisualAtDepth> best;
    for (const VisualAtDepth& v : visuals) {
      if (accepts(v) && (!best || v.depth > best->depth)) best = v;
    }
    return best;
  };
  if (name.empty() || name == "default") {
    return deepest([&](const VisualAtDepth& v) { return v.type->visual_id == screen.root_visual; });
  }
  if (name == "best" || name == "color" || name == "colour") {
    // The richest colour the hack paints exactly; the default one where none is.
    const auto best = deepest([](const VisualAtDepth& v) {
      // The upper bound leaves out 32-bit visuals, whose spare bits are treated as alpha, and
      // those with more than the 8 bits a channel that the pictures have.
      return v.type->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.depth >= 15 && v.depth <= 24;
    });
    return best ? best : VisualNamed(screen, "default");
  }
  if (const std::optional<int> visualClass = ClassNamed(name)) {
    return deepest([&](const VisualAtDepth& v) { return v.type->_class == *visualClass; });
  }
  std::uint32_t id = 0;
  // The prefix is cut off because from_chars does not take it: "0x21" and "33" both give id 33.
  const bool hex = name.starts_with("0x") || name.starts_with("0X");
  const std::string_view digits = hex ? name.substr(2) : name;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), id, hex ? 16 : 10);
  // The whole text must be a number that fits: "0x21z" is refused although its start would parse.
  // An id this screen does not have ends in nullopt as well, from the search below.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return deepest([&](const VisualAtDepth& v) { return v.type->visual_id == id; });
}

// Bits per pixel is the storage size, which can exceed the depth: 24-bit pixels are often stored
// in 32. The 0 stands for a depth without a format, and TakeFormat refuses it for either kind of
// visual.
struct PixmapFormat {
  int bitsPerPixel = 0;
  int scanlinePad = 32;
};

PixmapFormat PixmapFormatAtDepth(xcb_connection_t* c, int depth) {
  for (auto f = xcb_setup_pixmap_formats_iterator(xcb_get_setup(c)); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == depth) return {f.data->bits_per_pixel, f.data->scanline_pad};
  }
  return {};
}

// The channel of a mask: its shift and width; nothing for a mask with a gap or over 16 bits.
std::optional<std::pair<int, int>> ChannelOf(std::uint32_t mask) {
  // An empty mask has to leave before the shift below, which would otherwise be by all 32 bits.
  if (mask == 0) return std::nullopt;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  // Shifted down, a mask without gaps is all ones: 0xF800 gives shift 11, 5 bits and 0x1F. The
  // mask 0xA gives shift 1 and 2 bits, but 5 instead of 3, and is refused.
  if ((mask >> shift) != (std::uint32_t{1} << bits) - 1 || bits > 16) return std::nullopt;
  return std::pair{shift, bits};
}

// An 8-bit value widened or narrowed to `bits`: narrowed by dropping low bits, widened by
// repeating its high bits, so that white stays all ones.
std::uint32_t Scaled(std::uint32_t value, int bits) {
  // To 5 bits, 0x80 becomes 0x10. To 10 bits it is repeated to 0x8080 and shifted right by 6,
  // which gives 0x202, and 0xFF gives 0x3FF.
  if (bits <= 8) return value >> (8 - bits);
  std::uint32_t wide = 0;
  for (int filled = 0; filled < bits; filled += 8) wide = (wide << 8) | value;
  return wide >> ((bits + 7) / 8 * 8 - bits);
}

const char* ClassName(int visualClass) {
  switch (visualClass) {
    case XCB_VISUAL_CLASS_STATIC_GRAY:
      return "StaticGray";
    case XCB_VISUAL_CLASS_GRAY_SCALE:
      return "GrayScale";
    case XCB_VISUAL_CLASS_STATIC_COLOR:
      return "StaticColor";
    default:
      return "unknown";
  }
}

}  // namespace

int CubeLevel(std::uint32_t channel) {
  // Rounds to the nearest level. With six levels, 51 apart, 25 gives 252 / 255 = 0 and 26 gives
  // 257 / 255 = 1.
  return static_cast<int>((channel * (XPixelFormat::kCubeLevels - 1) + 127) / 255);
}

std::optional<XPixelFormat> XPixelFormat::TrueColour(std::uint32_t redMask, std::uint32_t greenMask,
                                                     std::uint32_t blueMask, int depth,
                                                     int bitsPerPixel, bool serverLittleEndian) {
  const auto red = ChannelOf(redMask);
  const auto green = ChannelOf(greenMask);
  const auto blue = ChannelOf(blueMask);
  const bool storable =
      bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
  // Store writes whole bytes, so a pixel has to fill one to four of them, and the depth has to fit
  // in.
  if (!red || !green || !blue || !storable || depth > bitsPerPixel) return std::nullopt;
  XPixelFormat format;
  format.red_ = {red->first, red->second};
  format.green_ = {green->first, green->second};
  format.blue_ = {blue->first, blue->second};
  // A 32-bit visual's spare bits are alpha: opaque, or a compositor would show through.
  if (depth == 32) format.opaqueBits_ = ~(redMask | greenMask | blueMask);
  format.bytesPerPixel_ = bitsPerPixel / 8;
  format.littleEndian_ = serverLittleEndian;
  return format;
}

// The array's order is the one AllocatedCube fills: red changes slowest, blue fastest. At one byte
// a pixel the server's byte order does not matter.
XPixelFormat XPixelFormat::Cube(const std::array<std::uint32_t, 216>& pixels) {
  XPixelFormat format;
  format.cube_.assign(pixels.begin(), pixels.end());
  format.bytesPerPixel_ = 1;
  return format;
}

// A filled cube_ is what tells a palette format from one with channel masks. With masks of 5, 6
// and 5 bits, 0xFF8000 becomes 0xF800 | 0x0400 | 0 = 0xFC00.
std::uint32_t XPixelFormat::Pixel(std::uint32_t rgb) const {
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if (!cube_.empty()) {
    // Orange, 0xFF8000, has the levels 5, 3 and 0, so its cell is (5 * 6 + 3) * 6 + 0 = 198.
    return cube_[(CubeLevel(r) * kCubeLevels + CubeLevel(g)) * kCubeLevels + CubeLevel(b)];
  }
  return Scaled(r, red_.bits) << red_.shift | Scaled(g, green_.bits) << green_.shift |
         Scaled(b, blue_.bits) << blue_.shift | opaqueBits_;
}

void XPixelFormat::Store(std::uint32_t rgb, std::uint8_t* at) const {
  const std::uint32_t value = Pixel(rgb);
  // Built from shifts, so this machine's own byte order and the alignment of the target play no
  // part. The 16-bit pixel 0xFC00 is stored as 00 FC for a little-endian server and as FC 00 for a
  // big-endian one.
  for (int i = 0; i < bytesPerPixel_; ++i) {
    const int byte = littleEndian_ ? i : bytesPerPixel_ - 1 - i;
    at[i] = static_cast<std::uint8_t>(value >> (8 * byte));
  }
}

X11Canvas::X11Canvas(const CanvasRequest& request) {
  // A null connection_ is the mark of a failed canvas that the other methods test; problem_ keeps
  // the reason.
  if (!Open(request) && connection_) {
    xcb_disconnect(connection_);
    connection_ = nullptr;
  }
}

X11Canvas::~X11Canvas() {
  // The server frees what this connection made, such as its window, colormaps and graphics
  // contexts, so none is freed one by one. A window that was handed in belongs to another client
  // and stays.
  if (connection_) xcb_disconnect(connection_);
}

bool X11Canvas::Open(const CanvasRequest& request) {
  const ScreenConnection opened =
      ConnectToScreen(request.display.empty() ? nullptr : request.display.c_str());
  connection_ = opened.connection;
  const xcb_screen_t* screen = opened.screen;
  if (screen == nullptr) {
    problem_ = "cannot connect to the X server";
    return false;
  }
  // The scale every run of the program takes, so that the hack paints what /s paints.
  scale_ = DesktopDpi(ReadXDesktop(connection_, opened.number), &std::getenv) / kStandardDpi;
  root_ = screen->root;
  if (request.ownWindow) {
    if (!CreateOwnWindow(*screen, request)) return false;
  } else {
    // With neither a window of its own nor one named, the canvas paints on the root.
    window_ = request.window.value_or(screen->root);
  }
  if (!Watch(request.installColormap)) return false;
  // In 4-byte units; a put larger than this would end the connection.
  largestRequestBytes_ = std::size_t{xcb_get_maximum_request_length(connection_)} * 4;
  // Mapped last, once Watch has selected the events, so the first exposure is reported. The
  // request is only queued here and goes out with the next flush or wait for a reply.
  if (request.ownWindow) xcb_map_window(connection_, window_);
  return true;
}

// On the screen the display names (":0.1" is the second), whose root is the window's parent.
bool X11Canvas::CreateOwnWindow(const xcb_screen_t& screen, const CanvasRequest& request) {
  std::optional<VisualAtDepth> visual = VisualNamed(screen, request.visual);
  if (!visual) {
    warning_ = "no visual \"" + request.visual + "\" on this screen; the default one instead";
    visual = VisualNamed(screen, "default");
  }
  // The shared colormap where the visual allows it; another visual needs one of its own.
  std::uint32_t colormap = screen.default_colormap;
  // A window's colormap must have been made for the window's visual, or the server refuses to
  // create the window.
  if (visual->type->visual_id != screen.root_visual) {
    colormap = xcb_generate_id(connection_);
    const bool direct = visual->type->_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
    // Only writable cells can be given ramps, hence ALLOC_ALL for DirectColor. The other classes
    // start with nothing allocated, which leaves a PseudoColor map free for the cube.
    xcb_create_colormap(connection_, direct ? XCB_COLORMAP_ALLOC_ALL : XCB_COLORMAP_ALLOC_NONE,
                        colormap, root_, visual->type->visual_id);
    if (direct) StoreLinearRamps(colormap, *visual->type);
  }
  window_ = xcb_generate_id(connection_);
  const auto scaled = [this](int pixels) {
    // The server refuses a window of no width or height, and X positions are signed 16-bit, hence
    // the range.
    return static_cast<std::uint16_t>(
        std::clamp(TwipsToPixels(pixels * 15.0, 15 / scale_), 1, 32767));
  };
  // The values follow the order of the mask's bits. The border pixel is set although the border is
  // 0 wide: its default is taken from the parent, which fails where the depths differ.
  const std::uint32_t values[] = {0, 0, colormap};
  xcb_create_window(connection_, static_cast<std::uint8_t>(visual->depth), window_, root_, 0, 0,
                    scaled(request.ownWidth), scaled(request.ownHeight), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, visual->type->visual_id,
                    XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
  // With this protocol announced, a window manager asks for the close by a message, which
  // TakeEvents reports as gone, where it might otherwise cut the connection.
  deleteAtom_ = InternAtom(connection_, "WM_DELETE_WINDOW");
  const std::uint32_t protocols = InternAtom(connection_, "WM_PROTOCOLS");
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, protocols, XCB_ATOM_ATOM, 32, 1,
                      &deleteAtom_);
  constexpr std::string_view kTitle = "Kaleidra";
  constexpr char kClass[] = "kaleidra\0Kaleidra";
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                      XCB_ATOM_STRING, 8, kTitle.size(), kTitle.data());
  // WM_CLASS is two strings, each ended by a null, so sizeof counts the last null too: 18 bytes.
  // The title above goes without one.
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS,
                      XCB_ATOM_STRING, 8, sizeof kClass, kClass);
  return true;
}

// A DirectColor colormap of our own holds whatever its cells held: each channel gets the ramp
// that makes it read as TrueColor.
void X11Canvas::StoreLinearRamps(std::uint32_t colormap, const xcb_visualtype_t& visual) {
  const std::uint32_t masks[] = {visual.red_mask, visual.green_mask, visual.blue_mask};
  std::vector<xcb_coloritem_t> items;
  // One item sets the same step in all three channels: with 8 bits each, entry 128 is pixel
  // 0x808080 at level 32896 of 65535.
  for (int entry = 0; entry < visual.colormap_entries; ++entry) {
    xcb_coloritem_t item{};
    std::uint16_t* levels[] = {&item.red, &item.green, &item.blue};
    for (int channel = 0; channel < 3; ++channel) {
      const auto bits = ChannelOf(masks[channel]);
      // Leaves the cells as they are for a mask ChannelOf refuses; TakeFormat turns that visual
      // down later for the same reason.
      if (!bits) return;
      const std::uint32_t largest = (std::uint32_t{1} << bits->second) - 1;
      // Channels can differ in width. With 5, 6 and 5 bits, entry 40 sets green 40 while red and
      // blue stay at 31, their full level, so the short ramps are just stored again.
      const std::uint32_t value =
          std::min<std::uint32_t>(static_cast<std::uint32_t>(entry), largest);
      item.pixel |= value << bits->first;
      *levels[channel] = static_cast<std::uint16_t>(value * 65535 / largest);
    }
    item.flags = XCB_COLOR_FLAG_RED | XCB_COLOR_FLAG_GREEN | XCB_COLOR_FLAG_BLUE;
    items.push_back(item);
  }
  xcb_store_colors(connection_, colormap, static_cast<std::uint32_t>(items.size()), items.data());
}

// Told of the window's destruction from now on, so it cannot go unnoticed after the check.
bool X11Canvas::Watch(bool installColormap) {
  // Several clients may select these two masks on one window, so this also works on the root or
  // another client's window.
  const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // The checked request waits for the server's verdict: a non-null result is an error, such as a
  // window that does not exist.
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
  // Has to come before the graphics context, whose colours are made with format_.
  if (!TakeFormat(attributes->visual, geometry->depth, attributes->colormap, installColormap))
    return false;
  gc_ = xcb_generate_id(connection_);
  // Black is not pixel 0 everywhere: a 32-bit visual needs its alpha bits set, and a palette has
  // black in whatever cell the server gave.
  const std::uint32_t values[] = {format_.Pixel(0), 0};
  xcb_create_gc(connection_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
  return true;
}

// Settles format_ in one of two ways: from the channel masks of a TrueColor or DirectColor visual,
// or from a cube of 216 colours allocated in an 8-bit PseudoColor colormap. Any other visual fails
// with problem_ set.
bool X11Canvas::TakeFormat(std::uint32_t visual, int depth, std::uint32_t colormap, bool install) {
  const xcb_visualtype_t* type = VisualOf(connection_, visual);
  const PixmapFormat pixmap = PixmapFormatAtDepth(connection_, depth);
  scanlinePadBits_ = pixmap.scanlinePad;
  const bool serverLittle =
      xcb_get_setup(connection_)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  const std::string window = "window " + WindowName(window_);
  if (type == nullptr) {
    problem_ = window + " has a visual the server does not list";
    return false;
  }
  if (type->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
      type->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) {
    const std::optional<XPixelFormat> format =
        XPixelFormat::TrueColour(type->red_mask, type->green_mask, type->blue_mask, depth,
                                 pixmap.bitsPerPixel, serverLittle);
    if (!format) {
      problem_ = window + " has a TrueColor visual of depth " + std::to_string(depth) + " in " +
                 std::to_string(pixmap.bitsPerPixel) + " bits a pixel, which kaleidra cannot paint";
      return false;
    }
    format_ = *format;
    return true;
  }
  // Cube pixels are written as single bytes, so the storage must be 8 bits a pixel.
  if (type->_class != XCB_VISUAL_CLASS_PSEUDO_COLOR || pixmap.bitsPerPixel != 8) {
    problem_ = window + " has a " + ClassName(type->_class) + " visual of depth " +
               std::to_string(depth) + ", which kaleidra cannot paint in colour";
    return false;
  }
  // When asked to install a colormap, the window's present one is not even tried, and its cells
  // are left to others.
  std::optional<XPixelFormat> cube = install ? std::nullopt : AllocatedCube(colormap);
  if (!cube) {
    // The shared colormap is full: a colormap of our own, which the window then shows.
    const std::uint32_t own = xcb_generate_id(connection_);
    xcb_create_colormap(connection_, XCB_COLORMAP_ALLOC_NONE, own, window_, visual);
    // The attribute only names the colormap for the window; installing it is what loads it, so
    // that the cells show their colours at once.
    xcb_change_window_attributes(connection_, window_, XCB_CW_COLORMAP, &own);
    xcb_install_colormap(connection_, own);
    cube = AllocatedCube(own);
  }
  if (!cube) {
    problem_ = window + ": no room for 216 colours in its colormap nor in one of its own";
    return false;
  }
  format_ = *cube;
  return true;
}

// Asks for every colour before it reads the first reply, so the 216 requests take about one round
// trip instead of 216. Entry 198 is red 198 / 36 = 5, green 33 % 6 = 3 and blue 0, the index at
// which Pixel looks it up.
std::optional<XPixelFormat> X11Canvas::AllocatedCube(std::uint32_t colormap) {
  constexpr int kLevels = XPixelFormat::kCubeLevels;
  std::array<xcb_alloc_color_cookie_t, 216> cookies{};
  for (int i = 0; i < 216; ++i) {
    const auto level = [](int l) { return static_cast<std::uint16_t>(l * 65535 / (kLevels - 1)); };
    cookies[static_cast<std::size_t>(i)] =
        xcb_alloc_color(connection_, colormap, level(i / 36), level(i / 6 % 6), level(i % 6));
  }
  std::array<std::uint32_t, 216> pixels{};
  bool complete = true;
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    auto reply = OwnReply(xcb_alloc_color_reply(connection_, cookies[i], nullptr));
    // Goes on after a failure, because each reply still has to be collected. One missing colour
    // makes the cube unusable, since Pixel picks cells without checking them.
    complete &= reply != nullptr;
    if (reply) pixels[i] = reply->pixel;
  }
  if (!complete) return std::nullopt;
  return XPixelFormat::Cube(pixels);
}

int X11Canvas::FileDescriptor() const {
  // While waiting for a reply, xcb may already have read events into its own queue, where this
  // descriptor no longer shows them.
  return connection_ ? xcb_get_file_descriptor(connection_) : -1;
}

// Drains the queue and folds all it finds into one set of flags, so a burst of exposures leads to
// one repaint.
X11Canvas::Events X11Canvas::TakeEvents() {
  Events events;
  if (!connection_) return {.gone = true};
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    // Owns the event for this turn of the loop, so each way out of the switch frees it.
    const auto owned = OwnReply(event);
    // Without the top bit, events sent by a client, such as a window manager's notice of a move,
    // count like the server's own. Errors have type 0 and fall to the default.
    switch (event->response_type & 0x7F) {
      case XCB_EXPOSE:
        events.exposed |= reinterpret_cast<xcb_expose_event_t*>(event)->window == window_;
        break;
      case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        if (configure->window != window_) break;
        // Compared with the last size known, so a mere move is no resize. Once set it stays: from
        // 800 to 900 and back to 800 within one call still counts.
        events.resized |= configure->width != width_ || configure->height != height_;
        width_ = configure->width;
        height_ = configure->height;
        break;
      }
      case XCB_DESTROY_NOTIFY:
        events.gone |= reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window_;
        break;
      case XCB_CLIENT_MESSAGE: {
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        // deleteAtom_ is set only for a window made here; the test against 0 keeps a message whose
        // first word is 0 from passing as a close.
        events.gone |=
            deleteAtom_ != 0 && message->format == 32 && message->data.data32[0] == deleteAtom_;
        break;
      }
      default:
        break;
    }
  }
  // A lost connection delivers no destroy event, so it is asked about separately.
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
  // The upper and lower bands take the full width and the side ones only the rows between, so none
  // overlap. For 1000 by 800 and keep from (100, 50) to (900, 750), that is two of 1000 by 50 and
  // two of 100 by 700.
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
  // The pixels are rows of exactly `width` with no padding; too few of them and nothing is
  // painted, rather than reading past the end.
  if (pixels.size() < static_cast<std::size_t>(width) * height) return;
  constexpr std::size_t kRequestHeader = 24;
  const std::size_t bytes = static_cast<std::size_t>(format_.BytesPerPixel());
  const std::size_t padBytes = static_cast<std::size_t>(std::max(8, scanlinePadBits_)) / 8;
  // The server expects each row padded to its scanline unit: 5 pixels of 3 bytes make 15, which a
  // 32-bit pad rounds up to 16.
  const std::size_t rowBytes = (width * bytes + padBytes - 1) / padBytes * padBytes;
  // Bands of at most 256 kB: the server's largest request can be 16 MB, more than a hack at rest
  // should hold even for a moment.
  constexpr std::size_t kLargestBand = 256 * 1024;
  // The header counts towards the limit. A server that stops at 65535 units takes 262140 bytes,
  // which leaves 262116 for pixels, just under the 256 kB.
  const std::size_t bandBytes = std::min(kLargestBand, largestRequestBytes_ - kRequestHeader);
  // At least one row, or the loop would not advance. At 1920 pixels of 4 bytes a row is 7680
  // bytes, so 34 rows fit and a height of 1080 takes 32 puts, the last of 26 rows.
  const int rowsPerPut = static_cast<int>(std::max<std::size_t>(1, bandBytes / rowBytes));
  for (int row = 0; row < height; row += rowsPerPut) {
    const int rows = std::min(rowsPerPut, height - row);
    // A band at a time, given back at once: the hack at rest holds no copy of the picture.
    std::vector<std::uint8_t> band(rowBytes * static_cast<std::size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) {
      const std::uint32_t* source = pixels.data() + static_cast<std::size_t>(row + r) * width;
      std::uint8_t* target = band.data() + rowBytes * static_cast<std::size_t>(r);
      for (int i = 0; i < width; ++i) format_.Store(source[i], target + bytes * i);
    }
    // xcb has copied or written the data by the time this returns, so the band may go at the end
    // of the turn. The depth has to be the window's own, or the server refuses the image.
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                  static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                  static_cast<std::int16_t>(x), static_cast<std::int16_t>(y + row), 0, depth_,
                  static_cast<std::uint32_t>(band.size()), band.data());
  }
}

void X11Canvas::Text(std::string_view text, int x, int y) {
  if (!connection_ || text.empty()) return;
  // Made on the first text, so a canvas that writes none opens no font. If the font cannot be
  // opened textGc_ stays 0, and the next call tries again.
  if (textGc_ == 0) {
    constexpr std::string_view kFont = "fixed";
    const std::uint32_t font = xcb_generate_id(connection_);
    auto error = OwnReply(xcb_request_check(
        connection_, xcb_open_font_checked(connection_, font, kFont.size(), kFont.data())));
    if (error) return;
    textGc_ = xcb_generate_id(connection_);
    const std::uint32_t values[] = {format_.Pixel(0xFFFFFF), format_.Pixel(0), font, 0};
    xcb_create_gc(connection_, textGc_, window_,
                  XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT | XCB_GC_GRAPHICS_EXPOSURES,
                  values);
    // The graphics context keeps the font in use after its id is closed.
    xcb_close_font(connection_, font);
  }
  constexpr std::size_t kLongest = 255;
  // The request holds its length in one byte, so longer text is cut at 255; a bare cast would turn
  // 300 into 44. The glyphs are drawn on black, covering what stood there, and y is their
  // baseline.
  xcb_image_text_8(connection_, static_cast<std::uint8_t>(std::min(text.size(), kLongest)), window_,
                   textGc_, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                   text.data());
}

void X11Canvas::Flush() {
  // Sends what Put, Text and FillBlackAround have queued; needed after painting, as polling for
  // events does not send it.
  if (connection_) xcb_flush(connection_);
}

}  // namespace kaleidra
