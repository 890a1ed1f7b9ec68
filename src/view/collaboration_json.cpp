// The collaboration model written as JSON, field by field in the page's order.
#include "view/collaboration_json.h"

#include "view/json_writer.h"

namespace vexa {

namespace {

// Turns a collaboration model into JSON text by walking it from the outside in. collaborationJson
// opens the top object and hands each feature to writeFeature and each module to writeModule,
// which uses writeTexts for its two member lists. All of them append to the same JsonWriter, so
// call order is output order, and each begin needs its matching end before the caller goes on.
void writeFeature(JsonWriter& json, const CollaborationFeature& feature) {
  json.beginObject();
  json.field("name", feature.name);
  json.field("folder", feature.folder);
  json.field("unit", feature.unit);
  json.field("binding", feature.binding);
  json.field("config", feature.config);
  json.field("derivative", feature.derivative);
  json.field("derivativeOf", feature.derivativeOf);
  json.endObject();
}

void writeTexts(JsonWriter& json, const char* name, const Array<String>& texts) {
  json.key(name);
  json.beginArray();
  for (const String& text : texts) json.string(text);
  json.endArray();
}

void writeModule(JsonWriter& json, const CollaborationModule& module) {
  json.beginObject();
  json.field("feature", module.feature);
  json.field("kind", module.refines ? "refines" : "introduces");
  json.field("file", module.file);
  json.field("source", module.source);
  json.field("line", module.line);
  writeTexts(json, "adds", module.adds);
  writeTexts(json, "refines", module.refined);
  json.endObject();
}

}  // namespace

String collaborationJson(const CollaborationModel& model) {
  JsonWriter json;
  json.beginObject();
  json.field("version", 1);
  json.field("product", model.product);
  json.field("equation", model.equation);
  json.key("features");
  json.beginArray();
  // Written in model order without skipping any, because a module's "feature" number is an index
  // into this array: 0 means the first feature written here.
  for (const CollaborationFeature& feature : model.features) writeFeature(json, feature);
  json.endArray();
  json.key("classes");
  json.beginArray();
  for (const CollaborationClass& c : model.classes) {
    json.beginObject();
    json.field("name", c.name);
    json.key("modules");
    json.beginArray();
    for (const CollaborationModule& module : c.modules) writeModule(json, module);
    json.endArray();
    json.endObject();
  }
  json.endArray();
  json.endObject();
  return json.text();
}

}  // namespace vexa
