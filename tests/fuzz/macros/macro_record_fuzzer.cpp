// Arbitrary bytes as a stored macro: the macro list, the event list and the keyboard's
// encoding are made from it. Nothing may read past the record, and what the page loads
// must save back to the same events.
#include <cstdlib>
#include <cstring>

#include "device/macro_encoding.h"
#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "model/memory_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the value's type; the rest is the value.
  const auto type = static_cast<RegistryType>(data[0] & 7);
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  MemoryRegistry registry;
  MacroStore store(registry);
  const std::u16string key = MacroStore::MacroKey(0x123456);
  registry.CreateKey(key);
  registry.WriteValue(key, u"", type, bytes);

  for (const MacroListEntry& entry : store.Enumerate()) {
    if (entry.name.size() > kMacroNameUnits) std::abort();
  }
  const auto record = store.Read(0x123456);
  if (!record) return 0;
  const LoadedMacro loaded = LoadEventItems(*record);
  const EncodedMacro encoded = EncodeMacro(*record);
  if ((encoded.nextEntry == 0) != record->empty() || encoded.nextEntry > kLastEncodedEntry + 1) std::abort();
  if (MacroRecordView(*record).IsValid()) EncodeMacro(CutToFirstEvent(*record));

  // A save of the loaded list gives back the events that were shown.
  auto rebuilt = BuildMacroRecord(loaded.items, MacroRecordView(*record).Name(), 0x123456, loaded.repeatText);
  if (loaded.items.empty() != !rebuilt) std::abort();
  if (rebuilt) {
    const MacroRecordView view(*rebuilt);
    if (view.EventCount() != loaded.items.size()) std::abort();
    for (uint32_t i = 0; i < view.EventCount(); ++i) {
      if (view.Event(i) != MacroRecordView(*record).Event(i)) std::abort();
    }
    store.Save(*rebuilt);
    store.Rename(0x123456, u"renamed");
  }
  return 0;
}
