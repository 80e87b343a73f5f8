// Arbitrary bytes as stored profile data: values of any size and type in the registry,
// then every key's display text. Nothing may read past a block or a text field.
#include <cstring>
#include <memory>

#include "model/key_codes.h"
#include "model/memory_registry.h"
#include "model/profile_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const KeyMap factory = BuildFactoryKeyMap();
  MemoryRegistry registry;
  ProfileStore store(registry, "/nonexistent-fuzz-folder", factory);
  const auto key = ProfileStore::ProfileKey(0);
  registry.CreateKey(key);

  // The first bytes choose how the input is cut into the four values and their types.
  const std::u16string_view names[] = {u"Matrix", u"AuxInfo", u"MacroUseCount", u"ConfigInfo"};
  size_t offset = 0;
  for (int i = 0; i < 4 && offset + 3 <= size; ++i) {
    const auto type = static_cast<RegistryType>(data[offset] & 7);
    size_t length = (static_cast<size_t>(data[offset + 1]) << 8 | data[offset + 2]) * 4;
    offset += 3;
    length = std::min(length, size - offset);
    registry.WriteValue(key, names[i], type, {data + offset, length});
    offset += length;
  }
  auto buffers = std::make_unique<ProfileBuffers>();
  store.LoadProfile(0, *buffers);

  // Then the rest of the input over the loaded buffers, as a damaged file would give.
  std::memcpy(buffers.get(), data + offset, std::min(size - offset, sizeof(ProfileBuffers)));
  for (int position = 0; position <= kKeyPositionCount; ++position) {
    GetActionText(position, buffers->keyMap, buffers->auxiliary, [](uint32_t id) {
      return id & 1 ? std::u16string(u"macro") : std::u16string();
    });
  }
  return 0;
}
