#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/registry.h"

inline constexpr std::u16string_view kMacroRootKey = u"Software\\TAVIX\\Z38\\Macro\\";

struct MacroListEntry {
  uint32_t id;
  std::u16string name;
};

// The macros in the registry: one subkey per macro, named by its id in eight lower-case
// hexadecimal digits, holding the record as its default value.
class MacroStore {
 public:
  explicit MacroStore(Registry& registry) : registry_(registry) {}

  static std::u16string SubKeyName(uint32_t id);
  static std::u16string MacroKey(uint32_t id);

  // (id, name) of every valid record, in the registry's order; invalid entries are skipped.
  std::vector<MacroListEntry> Enumerate();
  // The stored record, or nothing when the key or value is missing or not binary.
  std::optional<std::vector<uint8_t>> Read(uint32_t id);
  // Writes a valid record; a macro stored for the first time gets use count 0 and press-only 0xFF.
  bool Write(std::span<const uint8_t> record);
  // Replaces the record of an existing macro; never creates one.
  bool Update(std::span<const uint8_t> record);
  // Success also when there is no macro root; failure only when a deletion failed.
  bool Delete(uint32_t id);
  // Renames a stored macro. Nothing happens (and true) when no record is stored under the id.
  bool Rename(uint32_t id, std::u16string_view name);
  // Saves an edited macro: the stored use count is carried over (0 for a new one).
  bool Save(std::vector<uint8_t>& record);
  // Changes the use count of a stored macro by one assignment (byte arithmetic).
  bool ChangeUseCount(uint32_t id, int delta);

  bool Exists(uint32_t id);
  // The id for a new macro made at this tick count: the tick's low 24 bits, moved on to the
  // next id that is neither stored nor 0 (nor in `taken`) so a new macro never overwrites another.
  uint32_t NewMacroId(uint32_t tickCount, std::span<const uint32_t> taken = {});

 private:
  static bool Acceptable(std::span<const uint8_t> record);
  Registry& registry_;
};
