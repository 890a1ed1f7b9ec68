// The templates folder beside the executable or in the installed tree.
#include "driver/templates_folder.h"

#include "platform/folders.h"
#include "platform/path_text.h"

namespace vexa {

String templatesFolderFor(const char* programPath) {
  String programFolder = folderOf(programPath);
  String beside(programFolder);
  beside += "/codetemplates";
  if (folderExists(beside.Text()) || programFolder.IsEmpty()) return beside;
  String installed = folderOf(programFolder.Text());
  installed += "/share/vexa/codetemplates";
  if (folderExists(installed.Text())) return installed;
  return beside;
}

}  // namespace vexa
