#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "model/key_codes.h"
#include "shell/shell_rules.h"

namespace {

// The key map as the keyboard holds it: the event word's key carries the word's function.
KeyMap CarryingFunctionOf(uint32_t word) {
  KeyMap keyMap{};
  const int position = static_cast<int>(word & 0xFF);
  if (position < static_cast<int>(keyMap.size()))
    keyMap[static_cast<std::size_t>(position)] =
        ProgramFunctionCode(static_cast<ProgramFunction>((word >> 8) & 0x0F), position);
  return keyMap;
}

TEST(ProgramFunctions, EventWordsDecodeToTheirActions) {
  auto auxiliary = std::make_unique<AuxiliaryRecords>();
  WriteTextField((*auxiliary)[5].text, u"C:\\My Music\\ding.wav");
  WriteTextField((*auxiliary)[6].text, u"C:\\Program Files\\tool.exe");
  WriteTextField((*auxiliary)[7].text, u"C:\\Docs");
  WriteTextField((*auxiliary)[9].text, u"https://example.org/a b");
  WriteTextField((*auxiliary)[10].text, u"HTTP://example.org/");
  WriteTextField((*auxiliary)[11].text, u"\\\\server\\share\\run.exe");
  WriteTextField((*auxiliary)[12].text, u"//server/share/song.wav");
  WriteTextField((*auxiliary)[13].text, u"\\\\?\\C:\\Docs");
  WriteTextField((*auxiliary)[14].text, u"\\\\.\\kvdrvx");
  WriteTextField((*auxiliary)[15].text, u"file:///C:/Windows/system32/calc.exe");
  WriteTextField((*auxiliary)[16].text, u"\"\\\\srv\\s\\x.exe\"");
  WriteTextField((*auxiliary)[17].text, u"file://srv/s/x.exe");
  WriteTextField((*auxiliary)[18].text, u"\\??\\UNC\\srv\\s\\x");
  WriteTextField((*auxiliary)[19].text, u"search-ms:query=x");
  WriteTextField((*auxiliary)[20].text, u" \\\\srv\\song.wav");
  WriteTextField((*auxiliary)[159].text, u"C:\\Sounds\\last.wav");
  constexpr auto kRun = TargetRefusal::None;
  struct Case {
    uint32_t word;
    std::optional<ProgramAction::Kind> kind;
    std::u16string target;
    TargetRefusal refusal = kRun;
  } cases[] = {
      {0xC205, ProgramAction::Capture, u"Clipcam.exe -t window -p"},
      {0xC105, ProgramAction::Capture, u"Clipcam.exe -t desktop -p"},
      {0x1C305, ProgramAction::Capture, u"Clipcam.exe -t region -p"},  // only the low 16 bits count
      {0xC405, ProgramAction::PlaySound, u"C:\\My Music\\ding.wav"},
      {0xC505, ProgramAction::ShellOpen, u"\"C:\\My Music\\ding.wav\""},     // file with a blank: quoted
      {0xC605, ProgramAction::ShellOpen, u"\"C:\\My Music\\ding.wav\""},     // folder with a blank: quoted
      {0xC606, ProgramAction::ShellOpen, u"\"C:\\Program Files\\tool.exe\""},
      {0xC607, ProgramAction::ShellOpen, u"C:\\Docs"},                      // no blank: as it is
      {0xC706, ProgramAction::ShellOpen, u"C:\\Program Files\\tool.exe"},  // program: never quoted
      {0xC408, std::nullopt, u""},                                          // empty text: nothing
      {0x8205, std::nullopt, u""},                                          // bit 14 clear
      {0x4205, std::nullopt, u""},                                          // bit 15 clear
      {0xC905, std::nullopt, u""},                                          // function 9
      {0xC005, std::nullopt, u""},                                          // function 0
      {0xC49F, ProgramAction::PlaySound, u"C:\\Sounds\\last.wav"},  // the last key position
      {0xC2A0, std::nullopt, u""},                                          // past the last position
      {0xC1FF, std::nullopt, u""},
      {0xC4A0, std::nullopt, u""},
      {0xC8FF, std::nullopt, u""},
      // Stored and imported targets are checked before they run.
      {0xC806, ProgramAction::ShellOpen, u"C:\\Program Files\\tool.exe", TargetRefusal::NotWebAddress},
      {0xC809, ProgramAction::ShellOpen, u"https://example.org/a b", TargetRefusal::NotWebAddress},
      {0xC80A, ProgramAction::ShellOpen, u"HTTP://example.org/"},
      {0xC80F, ProgramAction::ShellOpen, u"file:///C:/Windows/system32/calc.exe", TargetRefusal::NotWebAddress},
      {0xC70B, ProgramAction::ShellOpen, u"\\\\server\\share\\run.exe", TargetRefusal::NetworkPath},
      {0xC40C, ProgramAction::PlaySound, u"//server/share/song.wav", TargetRefusal::NetworkPath},
      {0xC60D, ProgramAction::ShellOpen, u"\\\\?\\C:\\Docs", TargetRefusal::NetworkPath},
      {0xC50E, ProgramAction::ShellOpen, u"\\\\.\\kvdrvx", TargetRefusal::NetworkPath},
      {0xC710, ProgramAction::ShellOpen, u"\"\\\\srv\\s\\x.exe\"", TargetRefusal::NetworkPath},  // quoted
      {0xC511, ProgramAction::ShellOpen, u"file://srv/s/x.exe", TargetRefusal::NetworkPath},
      {0xC612, ProgramAction::ShellOpen, u"\\??\\UNC\\srv\\s\\x", TargetRefusal::NetworkPath},
      {0xC713, ProgramAction::ShellOpen, u"search-ms:query=x", TargetRefusal::NetworkPath},
      {0xC414, ProgramAction::PlaySound, u" \\\\srv\\song.wav", TargetRefusal::NetworkPath},
  };
  for (const Case& c : cases) {
    const auto action = DecodeProgramFunction(c.word, CarryingFunctionOf(c.word), *auxiliary);
    ASSERT_EQ(action.has_value(), c.kind.has_value()) << std::hex << c.word;
    if (!action) continue;
    EXPECT_EQ(action->kind, *c.kind) << std::hex << c.word;
    EXPECT_EQ(action->target, c.target) << std::hex << c.word;
    EXPECT_EQ(action->refusal, c.refusal) << std::hex << c.word;
  }
}

TEST(ProgramFunctions, RunOnlyForTheKeyThatCarriesThatFunction) {
  auto auxiliary = std::make_unique<AuxiliaryRecords>();
  WriteTextField((*auxiliary)[5].text, u"C:\\tool.exe");
  KeyMap keyMap{};
  keyMap[5] = ProgramFunctionCode(kStartProgram, 5);
  EXPECT_TRUE(DecodeProgramFunction(0xC705, keyMap, *auxiliary));
  EXPECT_FALSE(DecodeProgramFunction(0xC805, keyMap, *auxiliary));  // another function at that key
  EXPECT_FALSE(DecodeProgramFunction(0xC105, keyMap, *auxiliary));
  EXPECT_FALSE(DecodeProgramFunction(0xC706, keyMap, *auxiliary));  // another key
  keyMap[5] = ProgramFunctionCode(kStartProgram, 6);                 // the code names another position
  EXPECT_FALSE(DecodeProgramFunction(0xC705, keyMap, *auxiliary));
  keyMap[5] = 0x00040000;  // a plain key (A)
  EXPECT_FALSE(DecodeProgramFunction(0xC705, keyMap, *auxiliary));
}

TEST(DeviceNames, KeyboardInterfaceIgnoresCase) {
  EXPECT_TRUE(IsKeyboardInterfaceName(u"\\\\?\\USB#VID_5E7D&PID_4005#6&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"));
  EXPECT_TRUE(IsKeyboardInterfaceName(u"\\\\?\\usb#vid_5e7d&pid_4005#x"));
  EXPECT_FALSE(IsKeyboardInterfaceName(u"\\\\?\\USB#VID_5E7D&PID_4006#x"));
  EXPECT_FALSE(IsKeyboardInterfaceName(u""));
}

// A device notification's record as the system hands it over: exactly as long as its
// size field says (so that a read past it shows under the sanitizers).
std::vector<unsigned char> DeviceRecord(uint32_t size, uint32_t type, std::u16string_view name) {
  std::vector<unsigned char> record(std::max<std::size_t>(size, 4));
  std::memcpy(record.data(), &size, 4);
  if (record.size() >= 8) std::memcpy(record.data() + 4, &type, 4);
  for (std::size_t i = 0; i < name.size() && 28 + 2 * i + 1 < record.size(); ++i) {
    record[28 + 2 * i] = static_cast<unsigned char>(name[i] & 0xFF);
    record[28 + 2 * i + 1] = static_cast<unsigned char>(name[i] >> 8);
  }
  return record;
}

TEST(DeviceNames, InterfaceNameIsReadWithinTheRecord) {
  const std::u16string name = u"\\\\?\\usb#vid_5e7d&pid_4005#x";
  const uint32_t full = static_cast<uint32_t>(28 + 2 * (name.size() + 1));
  struct Case {
    const char* what;
    uint32_t size, type;
    std::optional<std::u16string> expected;
  } cases[] = {
      {"interface record", full, 5, name},
      {"name without terminator", full - 2, 5, name},
      {"cut inside the name", 28 + 6, 5, u"\\\\?"},
      {"no room for a name", 28, 5, u""},
      {"shorter than an interface record", 27, 5, std::nullopt},
      {"only the size field", 4, 5, std::nullopt},
      {"a volume record", full, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto record = DeviceRecord(c.size, c.type, name);
    EXPECT_EQ(DeviceInterfaceName(record.data()), c.expected) << c.what;
  }
  EXPECT_EQ(DeviceInterfaceName(nullptr), std::nullopt);
}

TEST(ProgramLinks, SwitchOnlyForExactNamesOfOtherProfiles) {
  ProgramLinkTable links{};
  links[1].linkOn = 1;
  WriteTextField(links[1].program, u"C:\\Games\\Game.exe");
  links[2].linkOn = 0;
  WriteTextField(links[2].program, u"C:\\Tools\\edit.exe");
  links[3].linkOn = 1;  // on, but no program
  EXPECT_TRUE(AnyLinkOn(links));
  EXPECT_EQ(LinkedProfileFor(links, u"Game.exe", 0), 1);
  EXPECT_EQ(LinkedProfileFor(links, u"game.exe", 0), -1);  // case counts
  EXPECT_EQ(LinkedProfileFor(links, u"Game.exe", 1), -1);  // already the stored profile
  EXPECT_EQ(LinkedProfileFor(links, u"edit.exe", 0), -1);  // link off
  EXPECT_EQ(LinkedProfileFor(links, u"", 0), -1);
  EXPECT_FALSE(AnyLinkOn(ProgramLinkTable{}));
}

TEST(ProgramLinks, AlreadyLinkedIsASubstringIgnoringCase) {
  ProgramLinkTable links{};
  WriteTextField(links[0].program, u"C:\\Games\\SuperGame.exe");
  EXPECT_TRUE(IsProgramAlreadyLinked(links, u"game.EXE"));
  EXPECT_TRUE(IsProgramAlreadyLinked(links, u"SuperGame.exe"));
  EXPECT_FALSE(IsProgramAlreadyLinked(links, u"other.exe"));
  EXPECT_FALSE(IsProgramAlreadyLinked(links, u""));
  EXPECT_EQ(FileNamePart(u"C:\\a\\b.exe"), u"b.exe");
  EXPECT_EQ(FileNamePart(u"b.exe"), u"b.exe");
}

TEST(ProgramLinks, ForegroundProgramIsNamedByItsImageFile) {
  const struct {
    std::u16string_view path, name;
  } cases[] = {
      {u"C:\\Games\\Quest Game.exe", u"Quest Game.exe"},
      {u"\\Device\\HarddiskVolume2\\Tools\\edit.exe", u"edit.exe"},
      {u"edit.exe", u"edit.exe"},
      {u"C:\\Games\\", u""},
      {u"C:\\Games\\\\", u""},
      {u"C:/Games/Quest.exe", u"Quest.exe"},
      {u"C:\\Games/sub\\run.exe", u"run.exe"},
      {u"C:\\Games\\sub/run.exe", u"run.exe"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramBaseName(c.path), c.name);
}

}  // namespace
