// Runs kaleidra-render as a user would and reads back what it wrote.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../render/recording_surface.h"
#include "platform/raster/raster_surface.h"
#include "platform/raster/stretch.h"
#include "render/frame.h"
#include "render/seed_point.h"
#include "saver/batch_table.h"

namespace kaleidra {
namespace {

namespace fs = std::filesystem;

// What one run left behind: its exit code, or -1 when there was none, and all it wrote to standard
// output and standard error.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ToolTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run at the same time in separate
  // directories. Removing the directory first matters because process ids get reused, and a
  // leftover file would upset the checks that nothing was written.
  ToolTest()
      : dir_(fs::path(::testing::TempDir()) /
             ("kaleidra-render-" + std::to_string(::getpid()) + "-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ToolTest() override { fs::remove_all(dir_); }

  fs::path File(const std::string& name) const { return dir_ / name; }

  // The arguments go through a shell as they stand, so the quotes in a test's text are the
  // shell's: ' 254.5' keeps its leading space and '' arrives as an empty argument. Each run
  // overwrites "out" and "err", so the texts are read back before returning.
  ToolRun Render(const std::string& arguments) const {
    const std::string command = std::string(KALEIDRA_RENDER_PATH) + " " + arguments + " >" +
                                File("out").string() + " 2>" + File("err").string();
    const int raw = std::system(command.c_str());
    // The value from std::system is a wait status, and WEXITSTATUS means something only after a
    // normal exit. No exit code is -1, so a run that ended otherwise fails the tests' comparisons
    // with 0 and 2.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(File("out")), Slurp(File("err"))};
  }

  fs::path dir_;
};

// Splits a dump into lines and each line into its words, dropping the spacing. An empty line still
// gives an empty record; the newline at the very end gives none.
std::vector<std::vector<std::string>> Records(const std::string& dump) {
  std::vector<std::vector<std::string>> records;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> record;
    for (std::string field; fields >> field;) record.push_back(field);
    records.push_back(record);
  }
  return records;
}

TEST_F(ToolTest, BadArgumentsAreNamedAndNothingIsWritten) {
  // Each row pairs the arguments with the word the error message must contain.
  const char* bad[][2] = {
      {"--mode abc", "--mode"},
      {"--mode", "--mode"},
      {"--batches -1", "--batches"},
      {"--batches 2.5", "--batches"},
      {"--size 0x10", "--size"},
      {"--size 10", "--size"},
      {"--size 10x", "--size"},
      {"--size 99999x10", "--size"},
      {"--diagnostic nope", "--diagnostic"},
      {"--frobnicate 1", "--frobnicate"},
      {"--dump ''", "--dump"},
      {"--scale 0", "--scale"},
      {"--scale 8.5", "--scale"},
      {"--scale two", "--scale"},
      {"stray", "stray"},
  };
  for (const auto& [arguments, named] : bad) {
    const std::string png = File("bad.png").string();
    const std::string dump = File("bad.txt").string();
    // The tested arguments come last, after two usable outputs. So a lone "--mode" really has no
    // value behind it, and a tool that opened its outputs before reading all arguments would leave
    // a file for the checks below to find.
    const ToolRun run = Render("--png " + png + " --dump " + dump + " " + arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(png)) << arguments;
    EXPECT_FALSE(fs::exists(dump)) << arguments;
  }
}

TEST_F(ToolTest, HelpPrintsTheUsage) {
  const ToolRun run = Render("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("--seed-style"), std::string::npos);
}

TEST_F(ToolTest, TheDumpIsEveryBatchOfASaverRunInOrder) {
  const ToolRun run = Render("--mode 4 --batches 2 --dump -");
  ASSERT_EQ(run.status, 0) << run.err;

  // The same two batches painted in this process, from the state of a saver's first timer event.
  RendererState state;
  state.ColourMode = 4;
  PrepareRenderer(state);
  // The trace has to be attached before painting, as it collects the seeds and polygons that the
  // dump is compared with.
  testing::RecordingTrace trace;
  state.trace = &trace;
  testing::RecordingSurface surface;
  // The callback clears nothing and only reports success, since this test compares the trace and
  // not pixels.
  for (int batch = 0; batch < 2; ++batch) PaintBatch(state, surface, [] { return true; });

  // Indexed by the kind's integer value, so the order here must be that of the enumerators.
  const std::string kinds[] = {"hex", "rising", "falling", "twin", "pattern"};
  // These two run on through the whole dump because the trace keeps one flat list of each, while
  // the frame number starts again at 1 with each batch. A dump longer than the trace makes at()
  // throw; a shorter one fails the totals at the end.
  std::size_t seed = 0, polygon = 0;
  int batch = 0, frame = 0;
  for (const std::vector<std::string>& r : Records(run.out)) {
    ASSERT_FALSE(r.empty());
    if (r[0] == "batch") {
      ASSERT_EQ(r.size(), 2u);
      EXPECT_EQ(std::stoi(r[1]), ++batch);
      frame = 0;
    } else if (r[0] == "frame") {
      ASSERT_EQ(r.size(), 2u);
      EXPECT_EQ(std::stoi(r[1]), ++frame);
    } else if (r[0] == "seed") {
      ASSERT_EQ(r.size(), 4u);
      const testing::TracedSeed& expected = trace.seeds.at(seed++);
      EXPECT_EQ(std::stoi(r[1]), expected.layer);
      // Nine digits read back to the very float.
      EXPECT_EQ(std::strtof(r[2].c_str(), nullptr), expected.x.value);
      EXPECT_EQ(std::strtof(r[3].c_str(), nullptr), expected.y.value);
    } else {
      ASSERT_EQ(r[0], "polygon");
      // The word, layer, kind and colour, then six points as x y pairs. The last point, i = 5, is
      // read from fields 14 and 15 of the 16.
      ASSERT_EQ(r.size(), 4u + 12);
      const testing::TracedPolygon& expected = trace.polygons.at(polygon++);
      EXPECT_EQ(std::stoi(r[1]), expected.layer);
      EXPECT_EQ(r[2], kinds[static_cast<int>(expected.kind)]);
      EXPECT_EQ(std::stoul(r[3]), expected.colour);
      for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::stoi(r[4 + 2 * i]), expected.points[i].x);
        EXPECT_EQ(std::stoi(r[5 + 2 * i]), expected.points[i].y);
      }
    }
  }
  EXPECT_EQ(batch, 2);
  EXPECT_EQ(seed, trace.seeds.size());
  EXPECT_EQ(polygon, trace.polygons.size());
  // A fixed total of 2880, so that a dump and a trace that are both too short cannot pass by
  // agreeing with each other.
  EXPECT_EQ(polygon, 2u * 6 * 240);
}

TEST_F(ToolTest, SettingsTextsAreReadAsStartUpReadsThem) {
  struct Case {
    const char* arguments;
    Colour colour;
  };
  // Text that is no number and a negative number both give the same blue as leaving the option
  // out. The last two rows pass no colour and expect black from the mode alone.
  const Case colours[] = {
      {"--mode 2 --colour 255", kRed},
      {"--mode 2 --colour ' 254.5'", 254},  // half to even
      {"--mode 2 --colour abc", kBlue},
      {"--mode 2 --colour -5", kBlue},
      {"--mode 2", kBlue},
      {"--mode 11", kBlack},
      {"--mode 0", kBlack},
  };
  for (const Case& c : colours) {
    const ToolRun run = Render(std::string(c.arguments) + " --dump -");
    ASSERT_EQ(run.status, 0) << c.arguments;
    for (const std::vector<std::string>& r : Records(run.out)) {
      if (r[0] == "polygon") {
        // An assertion, so the first wrong polygon ends the test instead of reporting thousands.
        ASSERT_EQ(std::stoul(r[3]), c.colour) << c.arguments;
      }
    }
  }

  struct SeedCase {
    const char* arguments;
    bool timeLinked;
  };
  // Only the absent option, 0 and 1 are expected to give seeds that are not time-linked; -1 and
  // text that is no number both give time-linked ones.
  const SeedCase seedStyles[] = {
      {"", false},
      {"--seed-style 0", false},
      {"--seed-style 1", false},
      {"--seed-style -1", true},
      {"--seed-style abc", true},
  };
  for (const SeedCase& c : seedStyles) {
    const ToolRun run = Render(std::string(c.arguments) + " --dump -");
    ASSERT_EQ(run.status, 0) << c.arguments;
    for (const std::vector<std::string>& r : Records(run.out)) {
      if (r[0] != "seed") continue;
      // A time-linked x is (k / 100) × 195: whole hundredths of the side, never a float's digits.
      const double x = std::strtod(r[2].c_str(), nullptr);
      // For example 72.15 gives 37 and passes as whole, while the nearest float, printed as
      // 72.1500015, gives about 37.0000008 and misses by far more than 1e-9.
      const double hundredths = x / 195 * 100;
      EXPECT_EQ(std::abs(hundredths - std::round(hundredths)) < 1e-9, c.timeLinked)
          << c.arguments << ": " << r[2];
      EXPECT_TRUE(SeedAccepted(x, std::strtod(r[3].c_str(), nullptr)));
    }
  }
}

TEST_F(ToolTest, ThePngHoldsTheDrawingAreaInRgb) {
  const std::string png = File("area.png").string();
  const ToolRun run = Render("--mode 9 --batches 2 --size 240x200 --png " + png);
  ASSERT_EQ(run.status, 0) << run.err;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
  EXPECT_EQ(image.width, 240u);
  EXPECT_EQ(image.height, 200u);
  // Reading the header sets the format to what the file itself holds, so this checks the file
  // before any conversion.
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));

  RendererState state;
  state.ColourMode = 9;
  PrepareRenderer(state);
  RasterSurface surface(240, 200);
  // Here the pixels are compared, so the callback must really clear the surface, unlike the one in
  // the dump test.
  const auto clear = [&] {
    surface.Clear();
    return true;
  };
  PaintBatch(state, surface, clear);
  PaintBatch(state, surface, clear);
  int mismatches = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 240; ++x) {
      const Colour c = surface.PixelColour(x, y);
      const png_byte* p = &rgb[static_cast<std::size_t>(y * 240 + x) * 3];
      // A Colour has red in its lowest byte, so 255 is pure red, while the PNG stores red first.
      // Counting mismatches gives one failure instead of up to 48000.
      mismatches += p[0] != (c & 0xFF) || p[1] != ((c >> 8) & 0xFF) || p[2] != ((c >> 16) & 0xFF);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The PNG as a screen at that scale shows the area: the batch's polygons painted at 433 x 380 and
// stretched by picking pixels, each side rounded half to even.
TEST_F(ToolTest, AScaledPngIsTheBatchStretchedByThePrograms) {
  RendererState state;
  state.ColourMode = 7;
  PrepareRenderer(state);
  RasterSurface surface(433, 380);
  PaintBatch(state, surface, [&] {
    surface.Clear();
    return true;
  });
  struct ScaleCase {
    const char* scale;
    png_uint_32 width, height;
  };
  // 433 × 1.5 = 649.5 goes up to the even 650, but 433 × 0.5 = 216.5 goes down to the even 216.
  // 433 × 1.25 = 541.25 is simply the nearest, 541.
  for (const ScaleCase& c : {ScaleCase{"2", 866, 760}, ScaleCase{"1.5", 650, 570},
                             ScaleCase{"1.25", 541, 475}, ScaleCase{"0.5", 216, 190}}) {
    const std::string png = File("scaled.png").string();
    const ToolRun run = Render(std::string("--mode 7 --scale ") + c.scale + " --png " + png);
    ASSERT_EQ(run.status, 0) << run.err;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
    ASSERT_EQ(image.width, c.width) << c.scale;
    ASSERT_EQ(image.height, c.height) << c.scale;
    // Must be set before the buffer is sized, because PNG_IMAGE_SIZE counts the channels of this
    // format.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    const std::vector<std::uint32_t> expected = StretchNearest(
        surface.Pixels(), 433, 380, static_cast<int>(c.width), static_cast<int>(c.height));
    int mismatches = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Pixels() has red in the high byte, the reverse of a Colour, so the bytes are packed as
      // 0xRRGGBB.
      const std::uint32_t seen =
          std::uint32_t{rgb[i * 3]} << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2];
      mismatches += seen != expected[i];
    }
    EXPECT_EQ(mismatches, 0) << c.scale;
    if (std::string(c.scale) == "2") {
      // Exact doubling: every 2 x 2 block is one pixel of the batch.
      int undoubled = 0;
      // The expected picture comes from StretchNearest itself, so this checks it independently:
      // column 3 of row 2 must equal column 1 of row 1 in the batch.
      for (int y = 0; y < 760; ++y) {
        for (int x = 0; x < 866; ++x) {
          undoubled += expected[static_cast<std::size_t>(y) * 866 + x] !=
                       surface.Pixels()[static_cast<std::size_t>(y / 2) * 433 + x / 2];
        }
      }
      EXPECT_EQ(undoubled, 0);
    }
  }
}

}  // namespace
}  // namespace kaleidra
