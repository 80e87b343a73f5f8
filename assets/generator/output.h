#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "layout/geometry.h"

// Writes the pictures and remembers each one for the contact sheet.
class Output {
 public:
  Output(std::string skinsFolder, std::string resourceFolder);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // A file under the programs' folder, named as the programs name it ("skins\\x.bmp"); the
  // sets of other scales than 100 % go to a folder of their own (see SkinPathForPercent).
  void SkinBmp(const char* programPath, cairo_surface_t* surface);
  void SkinPng(const char* programPath, cairo_surface_t* surface);
  void SkinSet(const SkinFiles& files, cairo_surface_t* normal, cairo_surface_t* down, cairo_surface_t* over);
  // Files in the resource folder, bound into the programs by the resource scripts; other
  // scales than 100 % write to a subfolder named after the percentage.
  void ResourceBmp(const std::string& file, cairo_surface_t* surface);
  void ResourcePng(const std::string& file, cairo_surface_t* surface);
  void ResourceIco(const std::string& file, const std::vector<cairo_surface_t*>& sizes);
  void ResourceCur(const std::string& file, cairo_surface_t* surface, Point hotSpot);
  void ResourceWav(const std::string& file, const std::vector<int16_t>& samples, uint16_t channels,
                   uint32_t samplesPerSecond);

  bool failed() const { return failed_; }

  struct Entry {
    std::string name;
    cairo_surface_t* surface;  // a reference held for the contact sheet
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  // Paths of the set of the current draw scale.
  std::string SkinPath(const char* programPath);
  std::string ResourcePath(const std::string& file);
  void Keep(const std::string& name, cairo_surface_t* surface);
  void Check(bool written, const std::string& path);

  std::string skinsParent_;
  std::string resources_;
  std::vector<Entry> entries_;
  bool failed_ = false;
};

// The painters; each writes its pictures through the output and takes over no surface.
void PaintMainWindow(Output& out);
void PaintKeyboardPage(Output& out);
void PaintLightingPage(Output& out);
void PaintMacroPage(Output& out);
void PaintKeySetting(Output& out);
void PaintEditors(Output& out);
void PaintDialogs(Output& out);
void PaintSmallSkins(Output& out);
void PaintLanguagePictures(Output& out);
void PaintIconsAndCursors(Output& out);
void PaintConfirmationBar(Output& out);
void WriteCaptureSound(Output& out);
bool WriteContactSheet(const Output& out, const std::string& path);
