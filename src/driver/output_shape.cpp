// The hash of what shapes the outputs besides the sources.
#include "driver/output_shape.h"

#include "codegen/template_store.h"
#include "output/content_hash.h"
#include "project/run_options.h"

namespace vexa {

// Spells the version, dialect, line, folder and namespace choices as lines of text, hashes that,
// then hashes the templates' own hash with the result passed along.
uint64_t outputShape(const RunOptions& options, const String& equationName, const TemplateStore& templates) {
  String text = "vexa " VEXA_VERSION "\n";
  // Both settings of an option add a word, so switching one always changes the text.
  text += options.gpp ? "gpp\n" : "msvc\n";
  text += options.noline ? "noline\n" : "lines\n";
  text += options.linkdir ? "linkdir\n" : "one folder\n";
  String name = options.namespaceFor(equationName);
  text += "namespace ";
  text += name;
  text += "\n";
  uint64_t hash = hashBytes(text.Text(), text.Length());
  uint64_t templateHash = templates.textHash();
  return hashBytes(&templateHash, sizeof templateHash, hash);
}

}  // namespace vexa
