// The portable build has no keyboard layout to ask: it answers as a US layout would.
#include "model/key_codes.h"

char16_t KeyboardLayoutCharacter(uint8_t virtualKey) {
  if (virtualKey >= 0x41 && virtualKey <= 0x5A) return static_cast<char16_t>(u'a' + (virtualKey - 0x41));
  if (virtualKey >= 0x30 && virtualKey <= 0x39) return static_cast<char16_t>(virtualKey);
  switch (virtualKey) {
    case 0xBA: return u';';
    case 0xBB: return u'=';
    case 0xBC: return u',';
    case 0xBD: return u'-';
    case 0xBE: return u'.';
    case 0xBF: return u'/';
    case 0xC0: return u'`';
    case 0xDB: return u'[';
    case 0xDC: return u'\\';
    case 0xDD: return u']';
    case 0xDE: return u'\'';
    case 0xE2: return u'\\';
    default: return 0;
  }
}
