#include "shell/shell_rules.h"

#include <algorithm>

#include "dialogs/support_settings.h"
#include "model/key_codes.h"

namespace {

char16_t FoldCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view part) {
  if (part.empty()) return true;
  const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                 [](char16_t a, char16_t b) { return FoldCase(a) == FoldCase(b); });
  return found != text.end();
}

ProgramAction CaptureAction(int function) {
  switch (function) {
    case kCaptureDesktop:
      return ProgramAction{ProgramAction::Capture, u"Clipcam.exe -t desktop -p"};
    case kCaptureWindow:
      return ProgramAction{ProgramAction::Capture, u"Clipcam.exe -t window -p"};
    default:
      return ProgramAction{ProgramAction::Capture, u"Clipcam.exe -t region -p"};
  }
}

uint32_t ReadUint32(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

bool IsNetworkOrDevicePath(std::u16string_view path) {
  // As the shell reads it: blanks and quotes around the path do not count.
  while (!path.empty() && (path.front() == u' ' || path.front() == u'"' || path.front() == u'\t')) path.remove_prefix(1);
  auto separator = [](char16_t c) { return c == u'\\' || c == u'/'; };
  // \\server\share, \\?\..., \\.\device, and \??\ (the native form of both).
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) return true;
  if (path.size() >= 4 && separator(path[0]) && path[1] == u'?' && path[2] == u'?' && separator(path[3])) return true;
  // A scheme ("file:", "search-ms:" ...) hands the text to whatever handles it; a drive
  // letter is the one form with a colon that names a local path.
  const std::size_t colon = path.find(u':');
  if (colon != std::u16string_view::npos && colon != 1) return true;
  return false;
}

std::optional<ProgramAction> DecodeProgramFunction(uint32_t eventWord, const KeyMap& keyMap,
                                                   const AuxiliaryRecords& auxiliary) {
  const uint32_t word = eventWord & 0xFFFF;
  if ((word & 0xC000) != 0xC000) return std::nullopt;
  const int function = static_cast<int>((word >> 8) & 0x0F);
  if (function < 1 || function > 8) return std::nullopt;
  const std::size_t position = word & 0xFF;
  // The low byte reaches 255; the keyboard has 160 key positions.
  if (position >= auxiliary.size() || position >= keyMap.size()) return std::nullopt;
  // Only a key that carries this very function runs it.
  if (keyMap[position] != ProgramFunctionCode(static_cast<ProgramFunction>(function), static_cast<int>(position))) return std::nullopt;
  if (function <= kCaptureRegion) return CaptureAction(function);
  const std::u16string text = ReadTextField(auxiliary[position].text);
  if (text.empty()) return std::nullopt;
  const ProgramAction::Kind kind = function == kPlaySound ? ProgramAction::PlaySound : ProgramAction::ShellOpen;
  if (function == kOpenWebAddress) {
    if (!IsWebAddress(text)) return ProgramAction{kind, text, TargetRefusal::NotWebAddress};
    return ProgramAction{kind, text};
  }
  if (IsNetworkOrDevicePath(text)) return ProgramAction{kind, text, TargetRefusal::NetworkPath};
  // The shell takes a file or folder with a blank only when it is quoted.
  if ((function == kOpenFile || function == kOpenFolder) && text.find(u' ') != std::u16string::npos)
    return ProgramAction{kind, u"\"" + text + u"\""};
  return ProgramAction{kind, text};
}

bool IsKeyboardInterfaceName(std::u16string_view name) { return ContainsIgnoringCase(name, u"VID_5E7D&PID_4005"); }

std::optional<std::u16string> DeviceInterfaceName(const unsigned char* record) {
  // DEV_BROADCAST_HDR: size, device type, reserved; a device interface record goes on with
  // its class GUID and the name, which runs to the end of the record.
  constexpr std::size_t kHeaderSize = 12;
  constexpr uint32_t kDeviceInterfaceType = 5;
  constexpr std::size_t kNameOffset = kHeaderSize + 16;
  if (record == nullptr) return std::nullopt;
  const std::size_t size = ReadUint32(record);
  // The size first: a record may end before its type field.
  if (size < kNameOffset || ReadUint32(record + 4) != kDeviceInterfaceType) return std::nullopt;
  std::u16string name;
  for (std::size_t at = kNameOffset; at + 2 <= size; at += 2) {
    const auto unit = static_cast<char16_t>(record[at] | record[at + 1] << 8);
    if (unit == 0) break;
    name.push_back(unit);
  }
  return name;
}

std::u16string_view FileNamePart(std::u16string_view path) {
  const auto slash = path.find_last_of(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

std::u16string_view ProgramBaseName(std::u16string_view imagePath) {
  const auto separator = imagePath.find_last_of(u"\\/");
  return separator == std::u16string_view::npos ? imagePath : imagePath.substr(separator + 1);
}

bool AnyLinkOn(const ProgramLinkTable& links) {
  return std::any_of(links.begin(), links.end(), [](const ProgramLink& link) { return link.linkOn != 0; });
}

int LinkedProfileFor(const ProgramLinkTable& links, std::u16string_view foregroundName, int storedProfile) {
  for (int i = 0; i < kProfileCount; ++i) {
    const ProgramLink& link = links[static_cast<std::size_t>(i)];
    if (link.linkOn == 0) continue;
    const std::u16string program = ReadTextField(link.program);
    if (program.empty()) continue;
    if (FileNamePart(program) == foregroundName && i != storedProfile) return i;
  }
  return -1;
}

bool IsProgramAlreadyLinked(const ProgramLinkTable& links, std::u16string_view fileName) {
  if (fileName.empty()) return false;
  return std::any_of(links.begin(), links.end(), [&](const ProgramLink& link) {
    return ContainsIgnoringCase(ReadTextField(link.program), fileName);
  });
}
