// The page's place checked against the equation files and the feature
// folders.
#include "view/page_conflict.h"

#include "platform/path_text.h"
#include "project/output_directory_check.h"
#include "project/project.h"

namespace vexa {

// Compares the page's physical path with each equation file, then its folder with each feature
// folder, and returns at the first match, so an equation file is reported ahead of a folder. The
// messages show pagePath as given, not the resolved form.
String pageConflict(const Project& project, const String& pagePath) {
  String page = physicalPath(pagePath);
  String text;
  for (const String& file : project.equationFiles()) {
    if (physicalPath(file) != page) continue;
    text.Format("page %s would replace the equation file", pagePath.Text());
    return text;
  }
  String folder = folderOf(page.Text());
  ResolvedParent parent;
  for (const Feature* feature : project) {
    if (physicalPath(feature->folder, parent) != folder) continue;
    text.Format("page %s would lie in the folder of feature %s", pagePath.Text(), feature->name.Text());
    return text;
  }
  return text;
}

}  // namespace vexa
