#include "dialogs/setting_dlg.h"

bool RunKeySettingDialog(CWnd* parent, int keyPosition, uint32_t& code, std::u16string& text) {
  (void)parent;
  (void)keyPosition;
  (void)code;
  (void)text;
  return false;
}
