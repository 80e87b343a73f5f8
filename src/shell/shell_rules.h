#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/profile_blocks.h"

// Why a key's stored target is not run. The targets come from the registry, profile files
// and imported backups, and the program runs with administrator rights.
enum class TargetRefusal {
  None,
  NotWebAddress,  // a web-address function whose text is not an http or https address
  NetworkPath,    // a program, file, folder or sound on a network or device path
};

// What a key event word asks the program to do.
struct ProgramAction {
  enum Kind { Capture, PlaySound, ShellOpen } kind;
  std::u16string target;  // capture command line, sound file or what the shell opens
  TargetRefusal refusal = TargetRefusal::None;
};

// Decodes the event word the keyboard reports for a key that carries a program function
// (bits 14 and 15 set, function 1 to 8 in bits 8 to 11, key position in the low byte).
// Nothing for other words, for positions past the last key, for a key whose code in
// `keyMap` is not that function at that position, and for functions whose text is empty.
// A target that must not run comes back with its refusal.
std::optional<ProgramAction> DecodeProgramFunction(uint32_t eventWord, const KeyMap& keyMap,
                                                   const AuxiliaryRecords& auxiliary);

// A path that names a network share or a device (\\server\..., \\?\..., \\.\..., \??\...,
// with either slash, quoted or not) or anything behind a scheme ("file:", "search-ms:").
// Mapped network drives are the launcher's to find.
bool IsNetworkOrDevicePath(std::u16string_view path);

// A device interface name that belongs to the keyboard (vendor and product, any case).
bool IsKeyboardInterfaceName(std::u16string_view name);

// The interface name of a device notification's record (a DEV_BROADCAST_HDR that reports a
// device interface), read within the size the record gives; nothing for other records.
// The record is as long as its first field says, and never shorter than that field.
std::optional<std::u16string> DeviceInterfaceName(const unsigned char* record);

// The part of a path after its last backslash (the whole text when it has none).
std::u16string_view FileNamePart(std::u16string_view path);

// The file name of a program's image path: the part after its last backslash or slash.
std::u16string_view ProgramBaseName(std::u16string_view imagePath);

// The profile a program link switches to for the program in the foreground (its module's
// base name; case counts), or -1. Links of the stored current profile do not switch.
int LinkedProfileFor(const ProgramLinkTable& links, std::u16string_view foregroundName, int storedProfile);
bool AnyLinkOn(const ProgramLinkTable& links);

// A program file name that some profile's program text already contains (ignoring case).
bool IsProgramAlreadyLinked(const ProgramLinkTable& links, std::u16string_view fileName);
