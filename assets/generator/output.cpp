#include "output.h"

#include <cstdio>
#include <filesystem>

#include "drawing.h"
#include "image_files.h"

namespace fs = std::filesystem;

Output::Output(std::string skinsFolder, std::string resourceFolder)
    : skinsParent_(fs::path(skinsFolder).parent_path().string()), resources_(std::move(resourceFolder)) {
  fs::create_directories(resources_);
}

Output::~Output() {
  for (Entry& entry : entries_) cairo_surface_destroy(entry.surface);
}

std::string Output::SkinPath(const char* programPath) {
  std::string relative = SkinPathForPercent(programPath, DrawScale().Percent());
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  fs::path path = fs::path(skinsParent_) / relative;
  fs::create_directories(path.parent_path());
  return path.string();
}

std::string Output::ResourcePath(const std::string& file) {
  if (DrawScale().IsIdentity()) return resources_ + "/" + file;
  const std::string folder = resources_ + "/" + std::to_string(DrawScale().Percent());
  fs::create_directories(folder);
  return folder + "/" + file;
}

void Output::Keep(const std::string& name, cairo_surface_t* surface) {
  // The sheet shows the 100 % pictures; the other sets are the same drawings.
  if (!DrawScale().IsIdentity()) return;
  entries_.push_back({name, cairo_surface_reference(surface)});
}

void Output::Check(bool written, const std::string& path) {
  if (!written) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    failed_ = true;
  }
}

void Output::SkinBmp(const char* programPath, cairo_surface_t* surface) {
  std::string path = SkinPath(programPath);
  Check(WriteBmp24(path, surface), path);
  Keep(programPath, surface);
}

void Output::SkinPng(const char* programPath, cairo_surface_t* surface) {
  std::string path = SkinPath(programPath);
  Check(WritePng(path, surface), path);
  Keep(programPath, surface);
}

void Output::SkinSet(const SkinFiles& files, cairo_surface_t* normal, cairo_surface_t* down, cairo_surface_t* over) {
  SkinBmp(files.normal, normal);
  SkinBmp(files.over, over);
  SkinBmp(files.down, down);
}

void Output::ResourceBmp(const std::string& file, cairo_surface_t* surface) {
  std::string path = ResourcePath(file);
  Check(WriteBmp24(path, surface), path);
  Keep("resource " + file, surface);
}

void Output::ResourcePng(const std::string& file, cairo_surface_t* surface) {
  std::string path = ResourcePath(file);
  Check(WritePng(path, surface), path);
  Keep("resource " + file, surface);
}

void Output::ResourceIco(const std::string& file, const std::vector<cairo_surface_t*>& sizes) {
  std::string path = ResourcePath(file);
  Check(WriteIco(path, sizes), path);
  for (cairo_surface_t* s : sizes) {
    Keep("resource " + file + " " + std::to_string(cairo_image_surface_get_width(s)), s);
  }
}

void Output::ResourceCur(const std::string& file, cairo_surface_t* surface, Point hotSpot) {
  std::string path = ResourcePath(file);
  Check(WriteCur(path, surface, DrawScale()(hotSpot)), path);
  Keep("resource " + file, surface);
}

void Output::ResourceWav(const std::string& file, const std::vector<int16_t>& samples, uint16_t channels,
                         uint32_t samplesPerSecond) {
  std::string path = ResourcePath(file);
  Check(WriteWav(path, samples, channels, samplesPerSecond), path);
}
