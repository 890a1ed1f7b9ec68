// The shipped folders beside the executable or in the installed tree.
#include "driver/templates_folder.h"

#include "platform/folders.h"
#include "platform/path_text.h"

namespace vexa {

// Tries the folder beside the program, then the one in the installed tree; when neither exists it
// still returns the path beside the program, so callers can't take the result as proof of a
// folder.
String shippedFolderFor(const char* programPath, const char* name) {
  String programFolder = folderOf(programPath);
  String beside(programFolder);
  beside += "/";
  beside += name;
  if (folderExists(beside.Text()) || programFolder.IsEmpty()) return beside;
  // One level up: /usr/bin/vexa leads to /usr/share/vexa/codetemplates.
  String installed = folderOf(programFolder.Text());
  installed += "/share/vexa/";
  installed += name;
  if (folderExists(installed.Text())) return installed;
  return beside;
}

String templatesFolderFor(const char* programPath) { return shippedFolderFor(programPath, "codetemplates"); }

}  // namespace vexa
