// Native stand-ins for the Windows services of the text loader: stdio files, iconv for
// code pages (Windows-1252 plays the ANSI code page) and a small INI reader and writer.
#include <iconv.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "i18n/text_platform.h"
#include "i18n/wide_text.h"

namespace {

// Windows-style path (backslashes, UTF-16) to a native one.
std::string NativePath(std::u16string_view path) {
  std::string out;
  for (char16_t c : path) {
    if (c == u'\\') {
      out.push_back('/');
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string ErrorText(int error) {
  std::u16string text = AsciiToU16String(std::strerror(error));
  return text.substr(0, 100);
}

const char* IconvName(uint32_t codePage) {
  switch (codePage) {
    case 0: return "WINDOWS-1252";
    case 37: return "IBM037";
    case 437: return "CP437";
    case 737: return "CP737";
    case 775: return "CP775";
    case 850: return "CP850";
    case 852: return "CP852";
    case 857: return "CP857";
    case 861: return "CP861";
    case 862: return "CP862";
    case 866: return "CP866";
    case 869: return "CP869";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "GBK";
    case 949: return "CP949";
    case 950: return "BIG5";
    case 1250: return "WINDOWS-1250";
    case 1251: return "WINDOWS-1251";
    case 1252: return "WINDOWS-1252";
    case 1253: return "WINDOWS-1253";
    case 1254: return "WINDOWS-1254";
    case 1255: return "WINDOWS-1255";
    case 1256: return "WINDOWS-1256";
    case 1257: return "WINDOWS-1257";
    case 1258: return "WINDOWS-1258";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 10007: return "MAC-CYRILLIC";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 28591: return "ISO-8859-1";
    case 28592: return "ISO-8859-2";
    case 28593: return "ISO-8859-3";
    case 28594: return "ISO-8859-4";
    case 28595: return "ISO-8859-5";
    case 28596: return "ISO-8859-6";
    case 28597: return "ISO-8859-7";
    case 28598: return "ISO-8859-8";
    case 28599: return "ISO-8859-9";
    case 28605: return "ISO-8859-15";
    case 50220: return "ISO-2022-JP";
    case 50225: return "ISO-2022-KR";
    case 51932: return "EUC-JP";
    case 51936: return "EUC-CN";
    case 65000: return "UTF-7";
    case 65001: return "UTF-8";
    default: return nullptr;
  }
}

}  // namespace

bool ReadBinaryFile(std::u16string_view path, std::vector<uint8_t>& bytes, std::u16string& errorText) {
  bytes.clear();
  std::FILE* file = std::fopen(NativePath(path).c_str(), "rb");
  if (!file) {
    errorText = ErrorText(errno);
    return false;
  }
  // A folder opens like a file here but is none (the system refuses it on Windows).
  struct stat info {};
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    errorText = ErrorText(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    std::fclose(file);
    return false;
  }
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  if (!ok) {
    errorText = ErrorText(errno ? errno : EIO);
    bytes.clear();
  }
  std::fclose(file);
  return ok;
}

bool CodePageToUtf16(uint32_t codePage, const uint8_t* bytes, std::size_t count, std::u16string& out) {
  out.clear();
  const char* name = IconvName(codePage);
  if (!name) return false;
  // Opening a converter is costly; the last one is kept for the next file.
  static thread_local uint32_t cachedCodePage = 0xFFFFFFFF;
  static thread_local iconv_t cached = reinterpret_cast<iconv_t>(-1);
  if (cachedCodePage != codePage) {
    if (cached != reinterpret_cast<iconv_t>(-1)) iconv_close(cached);
    cached = iconv_open("UTF-16LE", name);
    cachedCodePage = codePage;
  }
  iconv_t cd = cached;
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string buffer(count * 4 + 16, '\0');
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  std::size_t inLeft = count;
  char* outPtr = buffer.data();
  std::size_t outLeft = buffer.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == EILSEQ || errno == EINVAL) {
      // Like the system conversion: a byte it cannot read becomes U+FFFD.
      if (outLeft < 2) break;
      *outPtr++ = '\xFD';
      *outPtr++ = '\xFF';
      outLeft -= 2;
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {
      break;
    }
  }
  const std::size_t produced = (buffer.size() - outLeft) / 2;
  out.resize(produced);
  for (std::size_t i = 0; i < produced; ++i)
    out[i] = static_cast<char16_t>(static_cast<uint8_t>(buffer[2 * i]) | (static_cast<uint8_t>(buffer[2 * i + 1]) << 8));
  return true;
}

namespace {

std::string Narrow(std::u16string_view text) { return NativePath(text); }

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::u16string FromUtf8(const std::string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80 || i + 1 >= text.size()) {
      out.push_back(b);
      ++i;
    } else if (b < 0xE0) {
      out.push_back(static_cast<char16_t>(((b & 0x1F) << 6) | (text[i + 1] & 0x3F)));
      i += 2;
    } else if (i + 2 < text.size()) {
      out.push_back(static_cast<char16_t>(((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F)));
      i += 3;
    } else {
      out.push_back(b);
      ++i;
    }
  }
  return out;
}

}  // namespace

std::u16string ReadIniString(std::u16string_view file, std::u16string_view section, std::u16string_view key,
                                 std::u16string_view defaultValue, std::size_t bufferChars) {
  std::ifstream in(NativePath(file));
  std::u16string result(defaultValue);
  if (in) {
    const std::string wantedSection = Narrow(section), wantedKey = Narrow(key);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
      const std::string t = Trim(line);
      if (!t.empty() && t.front() == '[') {
        const auto close = t.find(']');
        inSection = close != std::string::npos && SameName(Trim(t.substr(1, close - 1)), wantedSection);
      } else if (inSection) {
        const auto eq = t.find('=');
        if (eq != std::string::npos && SameName(Trim(t.substr(0, eq)), wantedKey)) {
          result = FromUtf8(Trim(t.substr(eq + 1)));
          break;
        }
      }
    }
  }
  if (bufferChars > 0 && result.size() > bufferChars - 1) result.resize(bufferChars - 1);
  return result;
}

bool WriteIniString(std::u16string_view file, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value) {
  const std::string path = NativePath(file);
  const std::string wantedSection = Narrow(section), wantedKey = Narrow(key);
  std::vector<std::string> lines;
  {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
  }
  const std::string entry = wantedKey + "=" + Narrow(value);
  bool inSection = false, written = false;
  std::size_t sectionEnd = std::string::npos;
  for (std::size_t i = 0; i < lines.size() && !written; ++i) {
    const std::string t = Trim(lines[i]);
    if (!t.empty() && t.front() == '[') {
      if (inSection) break;
      const auto close = t.find(']');
      inSection = close != std::string::npos && SameName(Trim(t.substr(1, close - 1)), wantedSection);
      if (inSection) sectionEnd = i + 1;
    } else if (inSection) {
      const auto eq = t.find('=');
      if (eq != std::string::npos && SameName(Trim(t.substr(0, eq)), wantedKey)) {
        lines[i] = entry;
        written = true;
      } else if (!t.empty()) {
        sectionEnd = i + 1;
      }
    }
  }
  if (!written) {
    if (sectionEnd == std::string::npos) {
      lines.push_back("[" + wantedSection + "]");
      lines.push_back(entry);
    } else {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    }
  }
  // Whole file or nothing: write beside it, then rename over it.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const auto& line : lines) out << line << "\r\n";
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}
