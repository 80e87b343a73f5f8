#pragma once

#include <windows.h>

#include <string>

// The application object: one per program. Keeps GDI+ started for the whole run and
// knows the program folder. A program whose first window draws nothing with GDI+ starts
// it later itself (StartGdiplus), so that its start does not wait for GDI+ and the
// libraries it loads.
class CWinApp {
 public:
  enum class GdiplusStart { AtOnce, OnRequest };

  explicit CWinApp(GdiplusStart gdiplus = GdiplusStart::AtOnce);
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual ~CWinApp();

  // Returns false to end the program at once (the usual case for dialog-based programs,
  // whose modal main dialog runs inside InitInstance).
  virtual bool InitInstance() { return false; }
  virtual int ExitInstance() { return exitCode_; }
  // Runs InitInstance and, when it asks for it, the message loop.
  int Run();

  HINSTANCE Instance() const { return ::GetModuleHandleW(nullptr); }

 protected:
  int exitCode_ = 0;
};

// Starts GDI+ for the rest of the run; nothing when it runs already. User-interface thread.
void StartGdiplus();

// Libraries load only from the program's folder and the system folder: never from the
// current folder or the search path, where another user may have placed one. Called first
// thing by each program.
void RestrictLibrarySearch();

// The folder of the running program with a trailing backslash.
std::wstring ProgramFolder();

// Starts GDI+ for the life of the object (tests and programs without an application object).
class CGdiplusSession {
 public:
  CGdiplusSession();
  ~CGdiplusSession();
  CGdiplusSession(const CGdiplusSession&) = delete;
  CGdiplusSession& operator=(const CGdiplusSession&) = delete;

 private:
  ULONG_PTR token_ = 0;
};
