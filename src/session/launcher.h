#pragma once

#include <string_view>

// How the program starts what the user chose. The program runs with administrator rights;
// programs, files, folders, web addresses and the capture tool are started at the user's
// own rights where the system offers that.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts the program file `application` (a full path) with `commandLine`.
  virtual bool StartProgram(std::u16string_view application, std::u16string_view commandLine) = 0;
  // Has the shell open a file, folder, program or web address.
  virtual bool Open(std::u16string_view target) = 0;
  virtual bool PlaySoundFile(std::u16string_view file) = 0;
  virtual bool FileExists(std::u16string_view path) = 0;
  // A path on a drive letter that is mapped to a network share.
  virtual bool IsOnNetworkDrive(std::u16string_view path) = 0;
};
