// TestTree: a fresh temporary folder for the project tests, with helpers to
// lay out feature trees (folders, files, shortcuts) and removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/temp_folder.h"

namespace vexa {

class TestTree {
public:
  TestTree() : folder_("vexa-project"), root_(folder_.root().Text()) {}
  TestTree(const TestTree&) = delete;
  TestTree& operator=(const TestTree&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }

  // Writes a file (making its folders) and returns its full path.
  std::string file(const std::string& relative, const std::string& contents = "") const {
    std::filesystem::path p(path(relative));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contents;
    return p.string();
  }
  std::string folder(const std::string& relative) const {
    std::filesystem::create_directories(path(relative));
    return path(relative);
  }
  // A host shortcut: a symbolic link (named "*.lnk") to target.
  void shortcut(const std::string& relative, const std::string& target) const {
    std::filesystem::path p(path(relative));
    std::filesystem::create_directories(p.parent_path());
    std::filesystem::create_symlink(target, p);
  }
  bool exists(const std::string& relative) const {
    std::error_code ignored;
    return std::filesystem::exists(path(relative), ignored);
  }

private:
  TempFolder folder_;  // removed with everything beneath it
  std::string root_;
};

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

}  // namespace vexa
