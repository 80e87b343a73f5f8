#pragma once

#include "framework/app.h"

// The application object of the configuration program: hands over to a running instance,
// binds the hook library and runs the main window until it ends.
class CTavixZ91KbConfigApp : public CWinApp {
 public:
  // The program starts hidden: GDI+ starts once the notification icon is up (or for a
  // message box before that).
  CTavixZ91KbConfigApp() : CWinApp(GdiplusStart::OnRequest) {}
  bool InitInstance() override;
};
