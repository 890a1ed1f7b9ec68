// JsonWriter: escaping of strings and the commas between elements.
#include "view/json_writer.h"

#include <cstring>

#include "view/utf8_text.h"

namespace vexa {

namespace {

// The escape of an ASCII byte; null for one written as it is.
const char* jsonEscape(unsigned char c, char* buffer) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '<': return "\\u003c";
    case '>': return "\\u003e";
    case '&': return "\\u0026";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
  }
  if (c >= 0x20) return nullptr;
  static const char kHex[] = "0123456789abcdef";
  memcpy(buffer, "\\u00", 4);
  buffer[4] = kHex[c >> 4];
  buffer[5] = kHex[c & 15];
  buffer[6] = '\0';
  return buffer;
}

}  // namespace

void appendJsonString(String& out, const char* text, uint32_t n) {
  out += '"';
  appendWellFormed(out, text, n, jsonEscape);
  out += '"';
}

void JsonWriter::separate() {
  // The key has already placed the comma, so its value gets none; the flag is cleared for the
  // member after it.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // A value outside any object or array has no neighbour to be parted from.
  if (empty_.empty()) return;
  if (!empty_.back()) out_ += ',';
  empty_.back() = false;
}

void JsonWriter::open(char bracket) {
  // Must come before the push: the comma belongs to the enclosing object or array, whose flag this
  // also clears.
  separate();
  out_ += bracket;
  empty_.push_back(true);
}

void JsonWriter::close(char bracket) {
  out_ += bracket;
  // The enclosing flag is on top again, already false, so the next element there gets a comma.
  empty_.pop_back();
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(const char* name) {
  separate();
  appendJsonString(out_, name, static_cast<uint32_t>(strlen(name)));
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::string(const String& text) {
  separate();
  appendJsonString(out_, text.Text(), text.Length());
}

void JsonWriter::string(const char* text) {
  separate();
  appendJsonString(out_, text, static_cast<uint32_t>(strlen(text)));
}

void JsonWriter::number(int32_t value) {
  separate();
  out_.AppendNumber(value);
}

void JsonWriter::boolean(bool value) {
  separate();
  out_ += value ? "true" : "false";
}

}  // namespace vexa
