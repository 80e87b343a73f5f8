#include "image_files.h"

#include <cstdio>
#include <cstring>

namespace {

class ByteWriter {
 public:
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) {
    U8(v & 0xFF);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Text(const char* four) { bytes.insert(bytes.end(), four, four + 4); }
  std::vector<uint8_t> bytes;
};

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// Straight (not premultiplied) BGRA of one pixel.
struct Bgra {
  uint8_t b, g, r, a;
};

Bgra PixelAt(cairo_surface_t* surface, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  uint32_t argb;
  std::memcpy(&argb, data + y * stride + x * 4, 4);
  uint8_t a = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 ? 255 : argb >> 24;
  uint8_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  if (a != 0 && a != 255) {
    r = static_cast<uint8_t>((r * 255 + a / 2) / a);
    g = static_cast<uint8_t>((g * 255 + a / 2) / a);
    b = static_cast<uint8_t>((b * 255 + a / 2) / a);
  }
  return {b, g, r, a};
}

// The bitmap part of an icon or cursor entry: header with doubled height, colour rows and
// the AND mask, both bottom-up.
std::vector<uint8_t> IconImage(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  ByteWriter w;
  w.U32(40);
  w.U32(width);
  w.U32(height * 2);
  w.U16(1);
  w.U16(32);
  w.U32(0);
  int maskStride = ((width + 31) / 32) * 4;
  w.U32(width * height * 4 + maskStride * height);
  w.U32(0);
  w.U32(0);
  w.U32(0);
  w.U32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      Bgra p = PixelAt(surface, x, y);
      w.U8(p.b);
      w.U8(p.g);
      w.U8(p.r);
      w.U8(p.a);
    }
  }
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (int x = 0; x < width; ++x) {
      if (PixelAt(surface, x, y).a < 128) row[x / 8] |= 0x80 >> (x % 8);
    }
    w.bytes.insert(w.bytes.end(), row.begin(), row.end());
  }
  return w.bytes;
}

// Icon and cursor files share one layout; cursors put the hot spot where icons keep
// planes and bit count.
bool WriteIconFile(const std::string& path, uint16_t type, const std::vector<cairo_surface_t*>& sizes,
                   Point hotSpot) {
  std::vector<std::vector<uint8_t>> images;
  for (cairo_surface_t* s : sizes) images.push_back(IconImage(s));
  ByteWriter w;
  w.U16(0);
  w.U16(type);
  w.U16(static_cast<uint16_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    int width = cairo_image_surface_get_width(sizes[i]);
    int height = cairo_image_surface_get_height(sizes[i]);
    w.U8(width >= 256 ? 0 : width);
    w.U8(height >= 256 ? 0 : height);
    w.U8(0);
    w.U8(0);
    if (type == 1) {
      w.U16(1);
      w.U16(32);
    } else {
      w.U16(static_cast<uint16_t>(hotSpot.x));
      w.U16(static_cast<uint16_t>(hotSpot.y));
    }
    w.U32(static_cast<uint32_t>(images[i].size()));
    w.U32(offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const auto& image : images) w.bytes.insert(w.bytes.end(), image.begin(), image.end());
  return Save(path, w.bytes);
}

}  // namespace

bool WriteBmp24(const std::string& path, cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  int rowBytes = (width * 3 + 3) & ~3;
  ByteWriter w;
  w.U8('B');
  w.U8('M');
  w.U32(14 + 40 + rowBytes * height);
  w.U32(0);
  w.U32(14 + 40);
  w.U32(40);
  w.U32(width);
  w.U32(height);  // bottom-up rows
  w.U16(1);
  w.U16(24);
  w.U32(0);
  w.U32(rowBytes * height);
  w.U32(2835);  // 72 dpi
  w.U32(2835);
  w.U32(0);
  w.U32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      // Pictures are opaque; anything transparent would be drawn over black.
      Bgra p = PixelAt(surface, x, y);
      w.U8(static_cast<uint8_t>(p.b * p.a / 255));
      w.U8(static_cast<uint8_t>(p.g * p.a / 255));
      w.U8(static_cast<uint8_t>(p.r * p.a / 255));
    }
    for (int pad = width * 3; pad < rowBytes; ++pad) w.U8(0);
  }
  return Save(path, w.bytes);
}

bool WritePng(const std::string& path, cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool WriteIco(const std::string& path, const std::vector<cairo_surface_t*>& sizes) {
  return WriteIconFile(path, 1, sizes, {});
}

bool WriteCur(const std::string& path, cairo_surface_t* surface, Point hotSpot) {
  return WriteIconFile(path, 2, {surface}, hotSpot);
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, uint16_t channels,
              uint32_t samplesPerSecond) {
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
  ByteWriter w;
  w.Text("RIFF");
  w.U32(36 + dataBytes);
  w.Text("WAVE");
  w.Text("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(channels);
  w.U32(samplesPerSecond);
  w.U32(samplesPerSecond * blockAlign);
  w.U16(blockAlign);
  w.U16(16);
  w.Text("data");
  w.U32(dataBytes);
  for (int16_t s : samples) w.U16(static_cast<uint16_t>(s));
  return Save(path, w.bytes);
}
